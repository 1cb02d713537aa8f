#include "window/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>

#include <algorithm>
#include <optional>
#include <utility>

#include "window/face_button.h"
#include "window/list_widget.h"
#include "window/picture.h"
#include "window/save_dialog_qt.h"

namespace velmora {

QFont design_font(double points, bool bold, bool italic)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(int(points * 96.0 / 72.0 + 0.5));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

namespace {

QColor resolve(Colour c, const QPalette& palette)
{
    if (!is_scheme(c))
        return QColor(red_of(c), green_of(c), blue_of(c));
    switch (role_of(c)) {
    case Role::WindowBackground: return palette.color(QPalette::Base);
    case Role::WindowText: return palette.color(QPalette::Text);
    case Role::HighlightedText: return palette.color(QPalette::HighlightedText);
    case Role::ButtonFace: return palette.color(QPalette::Button);
    case Role::ButtonText: return palette.color(QPalette::ButtonText);
    case Role::Light3D: return palette.color(QPalette::Light);
    case Role::ToolTipBackground: return palette.color(QPalette::ToolTipBase);
    }
    return palette.color(QPalette::Base);
}

QFont font_of(const LayoutRow& row) { return design_font(row.points, row.bold, row.italic); }

Qt::Alignment alignment_of(const LayoutRow& row)
{
    return row.align == Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
}

QString qt(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The characters a multi-line field holds, as it shows them: its plain-text read would
// turn no-break spaces into blanks. Paragraph and line separators are its line breaks.
QString text_of(const QPlainTextEdit* edit)
{
    QString text = edit->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

// Characters (code points) in `text`: a surrogate pair is one.
std::size_t characters(QStringView text)
{
    std::size_t n = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        n += text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate() ? 0 : 1;
    return n;
}

// The one-line editable field. Every change of its text passes the validator before Qt takes
// it. Where the form would take only part of what came, the change is turned away, which Qt
// undoes exactly, keeping its undo history; once the event that made the change has ended,
// what the form takes goes in, in the same place, as the user's own edit.
class LineField : public QLineEdit {
public:
    struct Correction {
        int from;
        int removed;
        QString kept;
    };

    explicit LineField(QWidget* parent) : QLineEdit(parent)
    {
        // A change that Qt did take leaves nothing to put right.
        connect(this, &QLineEdit::textChanged, this, [this] { pending_.reset(); });
    }

    bool inEvent() const { return events_ > 0; }
    void correctAfterEvent(Correction correction) { pending_ = std::move(correction); }

protected:
    bool event(QEvent* event) override
    {
        ++events_;
        const bool handled = QLineEdit::event(event);
        if (--events_ == 0 && pending_) {
            const Correction c = *std::exchange(pending_, std::nullopt);
            if (c.removed > 0)
                setSelection(c.from, c.removed);
            else
                setCursorPosition(c.from);
            if (c.removed > 0 || !c.kept.isEmpty()) {
                insert(c.kept);
                // An undo step of its own, as a paste is: the line edit ends a step when the
                // cursor moves, so the next key does not join it.
                const int at = cursorPosition();
                if (!text().isEmpty()) {
                    setCursorPosition(at > 0 ? at - 1 : 1);
                    setCursorPosition(at);
                }
            }
        }
        return handled;
    }
    // The menu runs within this event, so that what its Paste brings is fitted as a key's is.
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        const QPointer<QMenu> menu = createStandardContextMenu();
        menu->exec(event->globalPos());
        delete menu;
    }

private:
    int events_ = 0;
    std::optional<Correction> pending_;
};

// The multi-line editable field. What a paste or a drop brings is fitted before it goes in,
// so that text far over the limit is never laid out and its undo step holds only what went
// in; the window puts right any other change after it is made.
class TextField : public QPlainTextEdit {
public:
    TextField(const MainWindow* window, Id id, QWidget* parent) : QPlainTextEdit(parent), window_(window), id_(id) {}

protected:
    void insertFromMimeData(const QMimeData* source) override
    {
        const QTextCursor cursor = textCursor();
        // The field holds a line break as one character, however the text spelt it.
        QString text = source->text();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        QMimeData fitted;
        fitted.setText(
            window_->fitted(id_, window_->editAt(id_, cursor.selectionStart(), cursor.selectionEnd(), text)));
        QPlainTextEdit::insertFromMimeData(&fitted);
    }

private:
    const MainWindow* window_;
    Id id_;
};

// Asks the form what it takes of each change of a one-line field's text.
class FieldValidator : public QValidator {
public:
    FieldValidator(const MainWindow* window, Id id, LineField* field)
        : QValidator(field), window_(window), id_(id), field_(field)
    {
    }

    State validate(QString& input, int& pos) const override
    {
        const MainWindow::FieldEdit e = window_->editOf(id_, input, pos);
        const QString kept = window_->fitted(id_, e);
        if (kept == e.inserted)
            return Acceptable;
        if (field_->inEvent()) {
            field_->correctAfterEvent({e.from, e.removed, kept});
            return Invalid;
        }
        // Set from outside an event (a program, an accessibility client): that clears the
        // undo history anyway, so the text is put right at once.
        input.replace(e.from, e.inserted.size(), kept);
        pos = e.from + int(kept.size());
        return Acceptable;
    }

private:
    const MainWindow* window_;
    Id id_;
    LineField* field_;
};

// A label as tall as two lines wraps its words. A one-line label whose caption is a few
// pixels wider in the substitute face than in the design's grows sideways instead of
// breaking or clipping the caption, keeping its left edge or, when centred, its centre.
void fit_label(QLabel* label, const LayoutRow& row)
{
    const QFontMetrics metrics(label->font());
    if (pixels(row.height) >= 2 * metrics.height()) {
        label->setWordWrap(true);
        return;
    }
    const int need = metrics.horizontalAdvance(label->text()) + 2;
    QRect bounds = label->geometry();
    if (need <= bounds.width())
        return;
    const int grow = need - bounds.width();
    if (row.align == Align::Centre)
        bounds.adjust(-grow / 2, 0, grow - grow / 2, 0);
    else
        bounds.setWidth(need);
    label->setGeometry(bounds);
}

} // namespace

MainWindow::MainWindow(Form1& form, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      form_(form), save_dialog_(std::make_unique<QtSaveDialog>(this))
{
    setWindowTitle(qt(window_caption));
    resize(pixels(window_client_width), pixels(window_client_height));
    // Under a modal dialog the controls are insensitive (see event()) but look as they did.
    QPalette palette = this->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        palette.setBrush(QPalette::Disabled, QPalette::ColorRole(role),
                         palette.brush(QPalette::Active, QPalette::ColorRole(role)));
    setPalette(palette);
    form_.savefile = save_dialog_.get();
    build();
    form_.Form_Load();
    mirror();
    widget(Id::Background_Selection)->setFocus();
}

MainWindow::~MainWindow()
{
    if (form_.savefile == save_dialog_.get())
        form_.savefile = nullptr;
}

void MainWindow::build()
{
    const QPalette base = QApplication::palette();
    for (const LayoutRow& row : layout_table) {
        QWidget* w = nullptr;
        const Id id = row.id;
        switch (row.kind) {
        case Kind::Button: {
            auto* button = new FaceButton(qt(row.text), resolve(row.back, base), resolve(row.fore, base), this);
            button->setFocusPolicy(Qt::TabFocus);
            connect(button, &QPushButton::clicked, this, [this, id] { clicked(id); });
            w = button;
            break;
        }
        case Kind::Label: {
            auto* label = new QLabel(qt(row.text), this);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(alignment_of(row) | Qt::AlignTop);
            w = label;
            break;
        }
        case Kind::TextField:
            if (row.multi_line) {
                auto* edit = row.read_only ? new QPlainTextEdit(this) : new TextField(this, id, this);
                edit->setReadOnly(row.read_only);
                edit->setVerticalScrollBarPolicy(row.scroll_bar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
                edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                edit->setTabChangesFocus(true);
                if (!row.text_cursor)
                    edit->viewport()->setCursor(Qt::ArrowCursor);
                if (!row.read_only)
                    connect(edit, &QPlainTextEdit::textChanged, this, [this, id, edit] {
                        if (!fitting_)
                            typed(id, text_of(edit), edit->textCursor().position());
                    });
                w = edit;
            } else {
                QLineEdit* edit = nullptr;
                if (row.read_only) {
                    edit = new QLineEdit(this);
                    edit->setReadOnly(true);
                } else {
                    auto* field = new LineField(this);
                    field->setValidator(new FieldValidator(this, id, field));
                    // Every change of the text, whoever makes it (typing, paste, drop, undo,
                    // input methods, accessibility); the mirror writes with signals blocked.
                    connect(field, &QLineEdit::textChanged, this,
                            [this, id, field](const QString& text) { typed(id, text, field->cursorPosition()); });
                    edit = field;
                }
                edit->setAlignment(alignment_of(row) | Qt::AlignVCenter);
                edit->setTextMargins(0, 0, 0, 0);
                if (!row.text_cursor)
                    edit->setCursor(Qt::ArrowCursor);
                w = edit;
            }
            break;
        case Kind::List: {
            auto* list = new ListWidget(this, id, this);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setUniformItemSizes(true);
            w = list;
            break;
        }
        }
        w->setObjectName(qt(row.name));
        // A control in the window's own font inherits it: setting it again costs a font
        // change on every such widget.
        if (const QFont font = font_of(row); font != this->font())
            w->setFont(font);
        // A label's place is fitted to its caption when the first mirror writes it.
        w->setGeometry(pixels(row.left), pixels(row.top), pixels(row.width), pixels(row.height));
        if (!row.tool_tip.empty())
            w->setToolTip(qt(row.tool_tip));
        widgets_[std::size_t(id)] = w;
        w->setVisible(row.visible);
        shown_[std::size_t(id)].visible = row.visible;
        // Colours and texts start from a state that differs from every real one, so that the
        // first mirror writes them all (a list shows its entries as it last wrote them).
        shown_[std::size_t(id)].fore = shown_[std::size_t(id)].back = 0xFFFFFFFFu;
        shown_[std::size_t(id)].text = "\x01";
    }
}

void MainWindow::mirror()
{
    for (std::size_t i = 0; i < control_count; ++i)
        mirror(Id(i));
}

void MainWindow::mirror(Id id)
{
    const Control& c = form_.control(id);
    Control& was = shown_[std::size_t(id)];
    QWidget* w = widget(id);
    const QSignalBlocker blocker(w);

    if (c.fore != was.fore || c.back != was.back) {
        QPalette palette = w->palette();
        const QPalette base = QApplication::palette();
        if (c.kind == Kind::Label) {
            palette.setColor(QPalette::WindowText, resolve(c.fore, base));
        } else if (c.kind == Kind::TextField || c.kind == Kind::List) {
            palette.setColor(QPalette::Base, resolve(c.back, base));
            palette.setColor(QPalette::Text, resolve(c.fore, base));
        }
        w->setPalette(palette);
        was.fore = c.fore;
        was.back = c.back;
    }
    if (c.text != was.text) {
        const QString text = QString::fromStdString(c.text);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const LayoutRow& row = layout_of(id);
            label->setText(text);
            label->setGeometry(pixels(row.left), pixels(row.top), pixels(row.width), pixels(row.height));
            fit_label(label, row);
        } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
            if (line->text() != text) {
                // Where the form changed what was typed, the cursor stays where it was.
                const int cursor = line->cursorPosition();
                line->setText(text);
                line->setCursorPosition(std::min(cursor, int(text.size())));
            }
        } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
            if (text_of(edit) != text) {
                edit->setPlainText(text);
                if (!edit->isReadOnly())
                    edit->moveCursor(QTextCursor::End);
            }
        }
        was.text = c.text;
    }
    if (c.kind == Kind::List)
        static_cast<ListWidget*>(w)->showForm(c.items, c.list_index);
    if (c.visible != was.visible) {
        if (!c.visible)
            handOverFocus(id);
        w->setVisible(c.visible);
        was.visible = c.visible;
    }
}

// A control about to be hidden while it has the focus hands it to the control that the form
// shows in its place (the magick and tech lists lie on each other), so that the next key goes
// where the user was; Qt would move it on to the next control that takes it, the name field.
void MainWindow::handOverFocus(Id hidden)
{
    if (focusWidget() != widget(hidden))
        return;
    const LayoutRow& place = layout_of(hidden);
    for (const LayoutRow& row : layout_table)
        if (row.id != hidden && row.kind == place.kind && row.left == place.left && row.top == place.top &&
            form_.control(row.id).visible) {
            mirror(row.id);
            widget(row.id)->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void MainWindow::clicked(Id id)
{
    form_.Click(id);
    mirror();
    if (form_.ended())
        emit ended();
}

void MainWindow::selected(Id list, int row)
{
    form_.Select(list, std::int16_t(row));
    mirror();
}

void MainWindow::doubleClicked(Id list)
{
    form_.DblClick(list);
    mirror();
}

MainWindow::FieldEdit MainWindow::editOf(Id field, const QString& now, int cursor) const
{
    const QString was = QString::fromStdString(form_.control(field).text);
    const auto shorter = std::min(was.size(), now.size());
    const auto after_cursor = now.size() - std::clamp<qsizetype>(cursor, 0, now.size());
    qsizetype suffix = 0;
    while (suffix < shorter && suffix < after_cursor && was[was.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    qsizetype prefix = 0;
    while (prefix < shorter - suffix && was[prefix] == now[prefix])
        ++prefix;
    // A surrogate pair stays whole, on one side or the other.
    if (prefix > 0 && now[prefix - 1].isHighSurrogate())
        --prefix;
    if (suffix > 0 && now[now.size() - suffix].isLowSurrogate())
        --suffix;

    return editAt(field, int(prefix), int(was.size() - suffix), now.mid(prefix, now.size() - suffix - prefix));
}

MainWindow::FieldEdit MainWindow::editAt(Id field, int from, int to, const QString& inserted) const
{
    const QString was = QString::fromStdString(form_.control(field).text);
    FieldEdit e;
    e.from = from;
    e.removed = to - from;
    e.first = characters(QStringView(was).left(from));
    e.last = e.first + characters(QStringView(was).mid(from, e.removed));
    e.inserted = inserted;
    return e;
}

QString MainWindow::fitted(Id field, const FieldEdit& edit) const
{
    return QString::fromStdString(form_.Fit(field, edit.first, edit.last, edit.inserted.toStdString()));
}

void MainWindow::typed(Id field, const QString& now, int cursor)
{
    const FieldEdit e = editOf(field, now, cursor);
    const QString kept = QString::fromStdString(form_.Edit(field, e.first, e.last, e.inserted.toStdString()));
    auto* edit = qobject_cast<QPlainTextEdit*>(widget(field));
    if (edit != nullptr && kept != e.inserted) {
        // Only part of what came went in: the field shows what did, in the same undo step as
        // the edit itself, with the cursor right after it.
        QTextDocument* document = edit->document();
        const bool undoable = document->isUndoAvailable();
        const QScopedValueRollback<bool> fitting(fitting_, true);
        QTextCursor cursor(document);
        cursor.joinPreviousEditBlock();
        cursor.setPosition(e.from);
        cursor.setPosition(e.from + int(e.inserted.size()), QTextCursor::KeepAnchor);
        cursor.insertText(kept);
        cursor.endEditBlock();
        // A text set as a whole is no undo step; neither is putting it right.
        if (!undoable)
            document->clearUndoRedoStacks();
        edit->setTextCursor(cursor);
    }
    // The one-line field took only what the form takes (see its validator). Anything that
    // still differs is written over with the form's text.
    shown_[std::size_t(field)].text = "\x01";
    mirror(field);
}

void MainWindow::showAtStart()
{
    if (const QScreen* screen = QApplication::primaryScreen()) {
        QRect bounds(QPoint(0, 0), size());
        bounds.moveCenter(screen->availableGeometry().center());
        setGeometry(bounds);
    }
    showMaximized();
    widget(Id::Background_Selection)->setFocus();
}

// While a modal dialog (SAVE's) blocks the window, every control is disabled: an assistive
// tool then sees it as not sensitive, and a button takes no press. The form refuses events
// meanwhile all the same.
bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
        setControlsEnabled(event->type() == QEvent::WindowUnblocked);
    return QWidget::event(event);
}

// The focus comes back where it was. It is taken first, as a disabled control that has it
// hands it on to the next control.
void MainWindow::setControlsEnabled(bool enabled)
{
    if (!enabled) {
        refocus_ = focusWidget();
        if (refocus_)
            refocus_->clearFocus();
    }
    for (QWidget* w : widgets_)
        w->setEnabled(enabled);
    if (enabled && refocus_) {
        refocus_->setFocus(Qt::OtherFocusReason);
        refocus_.clear();
    }
}

void MainWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The back colour shows only where the window is larger than the picture.
    const QColor back(red_of(window_back_colour), green_of(window_back_colour), blue_of(window_back_colour));
    for (const QRect& beyond : event->region() - QRect(0, 0, wood_picture.width, wood_picture.height))
        painter.fillRect(beyond, back);
    draw(painter, wood_picture, event->region());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit ended();
}

} // namespace velmora
