#include "window/text_fields.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "sheet/form1.h"
#include "sheet/layout.h"

namespace velmora {

// How a field applies its limit. The form decides what goes in (`Form1::Fit`): each change is
// put to it as an edit of the text it holds, and the field shows exactly what it took.
// - The one-line field has a gate in Qt: its validator sees every change before Qt takes it.
//   A change the form takes whole passes. One made within the field's own event (a key, a
//   paste, a drop, an input method) that the form would cut is refused, which Qt reverts
//   leaving no undo step, and once the event is over what the form takes goes in at the same
//   place as an edit, and an undo step, of its own. A text set from outside the field's events
//   is taken as a whole new text and cut at once; Qt clears the history of a text set that way.
// - The multi-line field has no such gate, so its keys, input methods, pastes and drops are
//   fitted before they reach its document: each leaves one undo step that holds what went in,
//   or none. The document then reports every change, before it lays the text out, and the form
//   makes the same edit. A change that came past those paths and that the form cut is rewritten
//   there and then to what it took, clearing the history, as above.
// - An assistive tool's edits (its insert, delete and replace, and a set of the whole text) do
//   not reach the widgets as such: each field's accessible interface is the toolkit's own, but
//   for those, which go in as the form takes them, as a paste of the same text at the same place
//   would, in one edit and an undo step of its own, or not at all. A read-only field takes none.
// - A move within one field puts the text between where it was and where it lands in its new
//   order, in one edit that needs no room. A move between fields, or from another program,
//   takes its text out of the source only when the target took all of it; else the source
//   keeps it, as after a copy, and the target has what fitted.
// - The widgets count positions in UTF-16 units and the form in characters. An edit that would
//   cut a character in two takes all of it (an insertion between its halves goes in after it).

namespace {

QString qt(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Text in UTF-8, as the form takes it. Half of a surrogate pair alone is no character and is
// left out.
std::string utf8(QStringView text)
{
    QString whole;
    whole.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            whole += text[i];
            whole += text[++i];
        } else if (!text[i].isSurrogate()) {
            whole += text[i];
        }
    }
    return whole.toStdString();
}

// Characters (code points) in text the form holds: a surrogate pair is one.
std::size_t characters(QStringView text)
{
    return std::size_t(text.size() -
                       std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); }));
}

// Whether UTF-16 position `unit` of `text` falls between the two halves of a character.
bool splits(QStringView text, qsizetype unit)
{
    return unit > 0 && unit < text.size() && text[unit - 1].isHighSurrogate() && text[unit].isLowSurrogate();
}

// An edit as a widget counts it: UTF-16 units [from_unit, to_unit) of the text it held give way
// to `inserted`.
struct UnitEdit {
    qsizetype from_unit = 0;
    qsizetype to_unit = 0;
    QString inserted;
};

// The smallest edit that turns `was` into `now`. A change beside a repeated letter could be
// matched on either side of it; given the cursor's unit in `now`, it is taken to end there at
// the latest, as what a key or a paste puts in ends at the cursor.
UnitEdit difference(QStringView was, QStringView now, qsizetype cursor_unit)
{
    const qsizetype shorter = std::min(was.size(), now.size());
    const qsizetype after_cursor = now.size() - std::clamp<qsizetype>(cursor_unit, 0, now.size());
    qsizetype suffix = 0;
    while (suffix < shorter && suffix < after_cursor && was[was.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    qsizetype prefix = 0;
    while (prefix < shorter - suffix && was[prefix] == now[prefix])
        ++prefix;
    return {prefix, was.size() - suffix, now.sliced(prefix, now.size() - suffix - prefix).toString()};
}

// The edit over whole characters of `was`: an end that cuts a character moves out past it,
// the inserted text taking along what the widget still shows of it, and an insertion between
// its halves goes in after it.
UnitEdit whole_characters(QStringView was, const UnitEdit& edit)
{
    UnitEdit whole = edit;
    if (edit.from_unit == edit.to_unit) {
        if (splits(was, edit.from_unit)) {
            whole.from_unit = edit.from_unit - 1;
            whole.to_unit = edit.from_unit + 1;
            whole.inserted = was.sliced(whole.from_unit, 2).toString() + edit.inserted;
        }
        return whole;
    }
    if (splits(was, edit.from_unit))
        whole.inserted.prepend(was[--whole.from_unit]);
    if (splits(was, edit.to_unit))
        whole.inserted.append(was[whole.to_unit++]);
    return whole;
}

// What the form took of an edit.
struct Taken {
    UnitEdit edit; // over whole characters of the text the form held
    QString kept;  // what the form put in place of `edit.inserted`
    QString shown; // what the widget shows over that range after its own edit
    bool asShown() const { return kept == shown; }
};

// The text the form holds for one editable field, asked and edited in the widgets' units.
class HeldText {
public:
    HeldText(Form1& form, Id id) : form_(form), id_(id) {}

    QString text() const { return qt(form_.control(id_).text); }

    // What the form would take of `edit`; nothing changes.
    Taken fit(const UnitEdit& edit) const { return take(edit, false); }
    // The edit made in the form.
    Taken make(const UnitEdit& edit) { return take(edit, true); }

private:
    Taken take(const UnitEdit& asked, bool make) const
    {
        const QString was = text();
        UnitEdit edit = asked;
        edit.from_unit = std::clamp<qsizetype>(edit.from_unit, 0, was.size());
        edit.to_unit = std::clamp(edit.to_unit, edit.from_unit, was.size());
        Taken t;
        t.edit = whole_characters(was, edit);
        t.shown = was.sliced(t.edit.from_unit, edit.from_unit - t.edit.from_unit) + edit.inserted +
                  was.sliced(edit.to_unit, t.edit.to_unit - edit.to_unit);
        const std::size_t first = characters(QStringView(was).first(t.edit.from_unit));
        const std::size_t last =
            first + characters(QStringView(was).sliced(t.edit.from_unit, t.edit.to_unit - t.edit.from_unit));
        if (!form_.Editable(id_)) {
            // The form takes no edit now (a save is under way): what the range held stays.
            t.kept = was.sliced(t.edit.from_unit, t.edit.to_unit - t.edit.from_unit);
            return t;
        }
        const std::string in = utf8(t.edit.inserted);
        t.kept = qt(make ? form_.Edit(id_, first, last, in) : form_.Fit(id_, first, last, in));
        return t;
    }

    Form1& form_;
    Id id_;
};

// Text dropped onto a field: a move from the field itself is put in its new place; anything
// else goes in as the form takes it, and a move gives up its text only where all went in.
// `Field` tells where a drop lands, what it moved of its own, its text, and makes edits.
template <typename Field>
void drop(Field* field, QDropEvent* event)
{
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    const qsizetype at = field->unitAt(event->position());
    if (const std::optional<std::pair<qsizetype, qsizetype>> own = field->ownDrag(event)) {
        const auto [start, end] = *own;
        if (at >= start && at <= end) {
            event->ignore();
            return;
        }
        const QString text = field->units();
        const QString moved = text.sliced(start, end - start);
        if (at < start)
            field->edit(at, end, moved + text.sliced(at, start - at));
        else
            field->edit(start, at, text.sliced(end, at - end) + moved);
        const qsizetype put = at < start ? at : at - moved.size();
        field->select(put, put + moved.size());
        event->acceptProposedAction();
        return;
    }
    const Taken t = field->held().fit({at, at, Field::arriving(event->mimeData()->text())});
    const bool whole = t.asShown();
    if (t.kept.isEmpty() || (!whole && !(event->possibleActions() & Qt::CopyAction))) {
        event->ignore();
        return;
    }
    field->edit(t.edit.from_unit, t.edit.to_unit, t.kept);
    event->setDropAction(whole ? event->proposedAction() : Qt::CopyAction);
    event->accept();
}

// An edit an assistive tool asks of a field, in its units: what the form takes of it goes in
// as one edit of the user's, as a paste of the same text at the same place would.
template <typename Field>
void assistive_edit(Field* field, qsizetype from, qsizetype to, const QString& text)
{
    const Taken t = field->held().fit({from, to, Field::arriving(text)});
    const QString held = field->held().text();
    // Nothing changes, as in a full field or while the form takes no edit: no undo step either.
    if (QStringView(held).sliced(t.edit.from_unit, t.edit.to_unit - t.edit.from_unit) == t.kept)
        return;
    field->editAsStep(t.edit.from_unit, t.edit.to_unit, t.kept);
}

// What an assistive tool reaches of a text field: the toolkit's own interface, whose edits of
// the text (and a set of its value) are the field's own instead, or refused where the user
// cannot edit the field (the toolkit's would change what a read-only field shows). The toolkit
// makes its interfaces only through its cache: asked for the field while this one is made, it
// files its own there under an id that this one keeps, and deletes along with itself; the
// cache then gives this one, filed last, for the field.
class AccessibleField : public QAccessibleInterface, public QAccessibleEditableTextInterface {
public:
    // Units [from, to) of the field's text to give way to a text; empty for a read-only field.
    using Edit = std::function<void(qsizetype from, qsizetype to, const QString& text)>;

    AccessibleField(QAccessibleInterface* toolkit, Edit edit)
        : toolkit_(toolkit), toolkit_id_(QAccessible::uniqueId(toolkit)), edit_(std::move(edit))
    {
    }
    ~AccessibleField() override { QAccessible::deleteAccessibleInterface(toolkit_id_); }

    bool isValid() const override { return toolkit_->isValid(); }
    QObject* object() const override { return toolkit_->object(); }
    QWindow* window() const override { return toolkit_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        return toolkit_->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return toolkit_->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return toolkit_->childAt(x, y); }
    QAccessibleInterface* parent() const override { return toolkit_->parent(); }
    QAccessibleInterface* child(int index) const override { return toolkit_->child(index); }
    int childCount() const override { return toolkit_->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override { return toolkit_->indexOfChild(child); }
    QString text(QAccessible::Text t) const override { return toolkit_->text(t); }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value)
            replaceText(0, toolkit_->textInterface()->characterCount(), text);
        else
            toolkit_->setText(t, text);
    }
    QRect rect() const override { return toolkit_->rect(); }
    QAccessible::Role role() const override { return toolkit_->role(); }
    QAccessible::State state() const override { return toolkit_->state(); }
    QColor foregroundColor() const override { return toolkit_->foregroundColor(); }
    QColor backgroundColor() const override { return toolkit_->backgroundColor(); }
    void virtual_hook(int id, void* data) override { toolkit_->virtual_hook(id, data); }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return toolkit_->interface_cast(type);
    }

    void deleteText(int from, int to) override { replaceText(from, to, {}); }
    void insertText(int at, const QString& text) override { replaceText(at, at, text); }
    void replaceText(int from, int to, const QString& text) override
    {
        if (edit_)
            edit_(from, to, text);
    }

private:
    QAccessibleInterface* toolkit_;
    QAccessible::Id toolkit_id_;
    Edit edit_;
};

class LineField;

// Asks the form what it takes of each change of the one-line field's text.
class FieldValidator : public QValidator {
public:
    FieldValidator(HeldText held, LineField* field);
    State validate(QString& input, int& pos) const override;

private:
    HeldText held_;
    LineField* field_;
};

// The one-line editable field.
class LineField : public QLineEdit {
public:
    LineField(Form1& form, Id id, QWidget* parent) : QLineEdit(parent), held_(form, id)
    {
        setValidator(new FieldValidator(held_, this));
        // Every change of the text that Qt took, whoever made it (typing, paste, drop, undo,
        // input methods, accessibility); the window writes the form's text with signals blocked.
        connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
            // A change Qt took leaves nothing to put right.
            pending_.reset();
            held_.make(difference(held_.text(), now, cursorPosition()));
            // Qt's redo can leave the cursor past the end, where the next key would go in after
            // blanks nobody typed.
            if (cursorPosition() > now.size())
                setCursorPosition(int(now.size()));
        });
    }

    bool inEvent() const { return events_ > 0; }
    void correctAfterEvent(Taken t) { pending_ = std::move(t); }

    // What the drop above needs.
    const HeldText& held() const { return held_; }
    static QString arriving(const QString& text) { return text; }
    qsizetype unitAt(QPointF at) { return cursorPositionAt(at.toPoint()); }
    std::optional<std::pair<qsizetype, qsizetype>> ownDrag(const QDropEvent* event) const
    {
        return event->source() == this && event->dropAction() == Qt::MoveAction ? dragged_ : std::nullopt;
    }
    QString units() const { return text(); }
    void select(qsizetype from, qsizetype to) { setSelection(int(from), int(to - from)); }
    // Units [from, to) give way to `text`, as an edit of the user's and an undo step of its own.
    void edit(qsizetype from, qsizetype to, const QString& text)
    {
        if (to > from)
            select(from, to);
        else
            setCursorPosition(int(from));
        // Nothing to change, as where the form took no edit: no undo step either.
        if (QStringView(this->text()).sliced(from, to - from) == text)
            return;
        insert(text);
        endStep();
    }
    // The same, joined to no edit before it either, though it comes where the cursor is.
    void editAsStep(qsizetype from, qsizetype to, const QString& text)
    {
        endStep();
        edit(from, to, text);
    }

protected:
    bool event(QEvent* event) override
    {
        ++events_;
        const bool handled = QLineEdit::event(event);
        if (--events_ == 0 && pending_) {
            const Taken t = *std::exchange(pending_, std::nullopt);
            edit(t.edit.from_unit, t.edit.to_unit, t.kept);
        }
        return handled;
    }
    // Under a modal dialog the window takes the focus from the field until the dialog has gone.
    // Meanwhile the field keeps its selection, as while its window is not the active one, so
    // that it shows and types as before when the focus comes back.
    void focusOutEvent(QFocusEvent* event) override
    {
        if (QApplication::activeModalWidget() == nullptr)
            return QLineEdit::focusOutEvent(event);
        QFocusEvent inactive(event->type(), Qt::ActiveWindowFocusReason);
        QLineEdit::focusOutEvent(&inactive);
    }
    // The menu runs within this event, so that what its Paste brings is fitted as a key's is.
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        const QPointer<QMenu> menu = createStandardContextMenu();
        menu->exec(event->globalPos());
        delete menu;
    }

    // A press on the selection may start a drag of it; Qt's own drag of a line edit offers
    // only a copy, where a drag out of a text field moves.
    void mousePressEvent(QMouseEvent* event) override
    {
        const int at = cursorPositionAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && hasSelectedText() && at >= selectionStart() && at < selectionEnd()) {
            pressed_ = event->position().toPoint();
            return;
        }
        QLineEdit::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!pressed_) {
            QLineEdit::mouseMoveEvent(event);
        } else if ((event->position().toPoint() - *pressed_).manhattanLength() >= QApplication::startDragDistance()) {
            pressed_.reset();
            dragSelection();
        }
    }
    // A press on the selection released without a drag puts the cursor there.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!std::exchange(pressed_, std::nullopt))
            QLineEdit::mouseReleaseEvent(event);
        else
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
    }
    void dropEvent(QDropEvent* event) override { drop(this, event); }

private:
    // The line edit ends an undo step when the cursor moves, so that the next edit does not
    // join it.
    void endStep()
    {
        const int at = cursorPosition();
        if (!text().isEmpty()) {
            setCursorPosition(at > 0 ? at - 1 : 1);
            setCursorPosition(at);
        }
    }

    void dragSelection()
    {
        const qsizetype start = selectionStart();
        dragged_ = std::pair{start, start + selectedText().size()};
        auto* data = new QMimeData;
        data->setText(selectedText());
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        // Within this field the drop has put the text in its new place already.
        if (done == Qt::MoveAction && drag->target() != this)
            edit(dragged_->first, dragged_->second, {});
        dragged_.reset();
    }

    HeldText held_;
    int events_ = 0;
    std::optional<Taken> pending_;
    std::optional<QPoint> pressed_;                          // a press on the selection
    std::optional<std::pair<qsizetype, qsizetype>> dragged_; // units of the selection being dragged
};

FieldValidator::FieldValidator(HeldText held, LineField* field) : QValidator(field), held_(held), field_(field) {}

QValidator::State FieldValidator::validate(QString& input, int& pos) const
{
    const bool in_event = field_->inEvent();
    const QString was = held_.text();
    // Within the field's events the cursor shows where a change ends; from outside them, a
    // text is set whole.
    const Taken t = held_.fit(in_event ? difference(was, input, pos) : UnitEdit{0, was.size(), input});
    if (t.asShown())
        return Acceptable;
    if (in_event) {
        field_->correctAfterEvent(t);
        return Invalid;
    }
    input = was.first(t.edit.from_unit) + t.kept + was.sliced(t.edit.to_unit);
    pos = int(t.edit.from_unit + t.kept.size());
    return Acceptable;
}

// A multi-line field, read-only or not. Qt's scrolls while a selection is dragged past its
// edge, on a timer that sends it moves with the left button held. When its text was dragged
// out and dropped meanwhile, the drag took the release, so the timer goes on, and its next
// move starts a second drag that no button holds: the next click anywhere would drop the text
// again. A move while no button is held ends the press instead, as its release would have.
class PlainTextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if ((event->buttons() & Qt::LeftButton) && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
            QMouseEvent release(QEvent::MouseButtonRelease, event->position(), event->scenePosition(),
                                event->globalPosition(), Qt::LeftButton, Qt::NoButton, event->modifiers());
            QPlainTextEdit::mouseReleaseEvent(&release);
            return;
        }
        QPlainTextEdit::mouseMoveEvent(event);
    }
};

// The multi-line editable field.
class TextField : public PlainTextEdit {
public:
    TextField(Form1& form, Id id, QWidget* parent) : PlainTextEdit(parent), held_(form, id)
    {
        connect(document(), &QTextDocument::contentsChange, this,
                [this](int from_unit, int removed, int added) { changed(from_unit, removed, added); });
    }

    // What the drop above needs.
    const HeldText& held() const { return held_; }
    // The field holds a line break as one character, however the text spelt it.
    static QString arriving(QString text)
    {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        return text;
    }
    qsizetype unitAt(QPointF at) const { return cursorForPosition(at.toPoint()).position(); }
    std::optional<std::pair<qsizetype, qsizetype>> ownDrag(const QDropEvent* event) const
    {
        if (event->source() != viewport() || event->dropAction() != Qt::MoveAction)
            return std::nullopt;
        const QTextCursor c = textCursor();
        return std::pair<qsizetype, qsizetype>{c.selectionStart(), c.selectionEnd()};
    }
    // Block ends show as paragraph separators, each one unit as in the document.
    QString units() const { return document()->toRawText(); }
    void select(qsizetype from, qsizetype to)
    {
        QTextCursor c(document());
        c.setPosition(int(from));
        c.setPosition(int(to), QTextCursor::KeepAnchor);
        setTextCursor(c);
    }
    // Units [from, to) give way to `text`, as one edit of the user's, the cursor after it.
    void edit(qsizetype from, qsizetype to, const QString& text) { setTextCursor(replace(from, to, text)); }
    // The same, as an undo step of its own (the document would add the next key to its last
    // insertion), where the user's cursor stays as the text around it moves.
    void editAsStep(qsizetype from, qsizetype to, const QString& text)
    {
        replace(from, to, text);
        key_apart_ = true;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QString text = putBy(event);
        if (text.isEmpty())
            return QPlainTextEdit::keyPressEvent(event);
        const QTextCursor c = textCursor();
        const QString kept = held_.fit({c.selectionStart(), c.selectionEnd(), text}).kept;
        if (kept == text)
            return type(event);
        // A key with no room is refused; one that brings several characters brings what fits.
        event->accept();
        if (kept.isEmpty())
            return;
        QKeyEvent fitted(event->type(), event->key(), event->modifiers(), kept, event->isAutoRepeat(), event->count());
        type(&fitted);
    }
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        const QString text = event->commitString();
        if (text.isEmpty())
            return QPlainTextEdit::inputMethodEvent(event);
        const QTextCursor c = textCursor();
        const qsizetype from = c.hasSelection() ? c.selectionStart() : c.position() + event->replacementStart();
        const qsizetype to = c.hasSelection() ? c.selectionEnd() : from + event->replacementLength();
        const QString kept = held_.fit({from, to, text}).kept;
        if (kept == text)
            return QPlainTextEdit::inputMethodEvent(event);
        QInputMethodEvent fitted(event->preeditString(), event->attributes());
        fitted.setCommitString(kept, event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&fitted);
        event->setAccepted(fitted.isAccepted());
    }
    // A paste, fitted before it goes in, so that text far over the limit is never laid out.
    void insertFromMimeData(const QMimeData* source) override
    {
        const QTextCursor c = textCursor();
        QMimeData fitted;
        fitted.setText(held_.fit({c.selectionStart(), c.selectionEnd(), arriving(source->text())}).kept);
        QPlainTextEdit::insertFromMimeData(&fitted);
    }
    void dropEvent(QDropEvent* event) override { drop(this, event); }

private:
    QTextCursor replace(qsizetype from, qsizetype to, const QString& text)
    {
        QTextCursor c(document());
        c.setPosition(int(from));
        c.setPosition(int(to), QTextCursor::KeepAnchor);
        c.beginEditBlock();
        c.insertText(text);
        c.endEditBlock();
        return c;
    }

    // A key that types. After an edit that no key may join, it goes in as a block of its own,
    // which the keys that follow it join.
    void type(QKeyEvent* event)
    {
        if (!std::exchange(key_apart_, false))
            return QPlainTextEdit::keyPressEvent(event);
        QTextCursor c = textCursor();
        c.beginEditBlock();
        QPlainTextEdit::keyPressEvent(event);
        c.endEditBlock();
    }

    // What a key puts in: a line break for Return and Enter, else the text it carries where Qt
    // types it (as its text controls decide: not with ctrl, printable or a format character);
    // nothing for a key that moves, deletes or runs a command.
    static QString putBy(const QKeyEvent* event)
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            return QStringLiteral("\n");
        const QString text = event->text();
        if (text.isEmpty())
            return {};
        const QChar c = text.front();
        if (c.category() == QChar::Other_Format)
            return text;
        if (event->modifiers() == Qt::ControlModifier ||
            event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier))
            return {};
        const bool pair = c.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate();
        return c.isPrint() || c.category() == QChar::Other_PrivateUse || pair ? text : QString();
    }

    // The document changed units [from_unit, from_unit + removed) into
    // [from_unit, from_unit + added): the form makes the same edit.
    void changed(qsizetype from_unit, qsizetype removed, qsizetype added)
    {
        // The window writes the form's own text with signals blocked.
        if (signalsBlocked() || rewriting_)
            return;
        // Another edit came between: the next key is not beside the last one's insertion.
        key_apart_ = false;
        // The document counts one unit more than its text: the end of its last paragraph.
        const qsizetype was_length = held_.text().size();
        const qsizetype now_length = document()->characterCount() - 1;
        from_unit = std::min(from_unit, was_length);
        removed = std::min(removed, was_length - from_unit);
        added = std::min(added, now_length - from_unit);
        QTextCursor c(document());
        c.setPosition(int(from_unit));
        c.setPosition(int(from_unit + added), QTextCursor::KeepAnchor);
        QString inserted = c.selectedText();
        inserted.replace(QChar::ParagraphSeparator, u'\n');
        inserted.replace(QChar::LineSeparator, u'\n');
        const Taken t = held_.make({from_unit, from_unit + removed, inserted});
        if (t.asShown())
            return;
        const QScopedValueRollback<bool> rewriting(rewriting_, true);
        QTextCursor fix(document());
        fix.setPosition(int(t.edit.from_unit));
        fix.setPosition(int(t.edit.from_unit + t.shown.size()), QTextCursor::KeepAnchor);
        fix.insertText(t.kept);
        document()->clearUndoRedoStacks();
    }

    HeldText held_;
    bool rewriting_ = false; // the field is being made to show what the form took
    bool key_apart_ = false; // the last change was an edit that no key may join
};

// A read-only one-line field: a class of its own, so that its accessible interface is known.
class ReadOnlyLine : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
};

// The accessible interfaces of the text fields.
QAccessibleInterface* accessible_field(const QString&, QObject* object)
{
    // Asked again below for the toolkit's own interface, which this one then wraps.
    static bool asking = false;
    if (asking)
        return nullptr;
    AccessibleField::Edit edit;
    if (auto* line = dynamic_cast<LineField*>(object))
        edit = [line](qsizetype from, qsizetype to, const QString& text) { assistive_edit(line, from, to, text); };
    else if (auto* text = dynamic_cast<TextField*>(object))
        edit = [text](qsizetype from, qsizetype to, const QString& in) { assistive_edit(text, from, to, in); };
    else if (dynamic_cast<ReadOnlyLine*>(object) == nullptr && dynamic_cast<PlainTextEdit*>(object) == nullptr)
        return nullptr;
    QAccessibleInterface* toolkit = nullptr;
    {
        const QScopedValueRollback<bool> again(asking, true);
        toolkit = QAccessible::queryAccessibleInterface(object);
    }
    return toolkit != nullptr ? new AccessibleField(toolkit, std::move(edit)) : nullptr;
}

} // namespace

QString text_of(const QPlainTextEdit* edit)
{
    QString text = edit->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

QWidget* make_text_field(Form1& form, const LayoutRow& row, QWidget* parent)
{
    // Before any tool asks for a field's interface: the toolkit keeps the first one it made.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(accessible_field);
        return true;
    }();
    // Qt gives a read-only field the arrow, so the pointer is set after that.
    const Qt::CursorShape pointer = row.text_cursor ? Qt::IBeamCursor : Qt::ArrowCursor;
    if (row.multi_line) {
        QPlainTextEdit* edit = row.read_only ? new PlainTextEdit(parent) : new TextField(form, row.id, parent);
        edit->setReadOnly(row.read_only);
        edit->setVerticalScrollBarPolicy(row.scroll_bar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setTabChangesFocus(true);
        edit->viewport()->setCursor(pointer);
        return edit;
    }
    QLineEdit* edit =
        row.read_only ? static_cast<QLineEdit*>(new ReadOnlyLine(parent)) : new LineField(form, row.id, parent);
    edit->setReadOnly(row.read_only);
    edit->setAlignment((row.align == Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    edit->setTextMargins(0, 0, 0, 0);
    edit->setCursor(pointer);
    return edit;
}

} // namespace velmora
