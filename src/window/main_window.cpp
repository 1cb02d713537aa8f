#include "window/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QTextCursor>

#include <algorithm>

#include "window/picture.h"
#include "window/save_dialog_qt.h"
#include "window/text_fields.h"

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

// A command button whose face is filled with its own colour, with a raised edge that sinks
// while it is pressed.
class FaceButton : public QPushButton {
public:
    FaceButton(const QString& caption, QColor face, QColor text, QWidget* parent)
        : QPushButton(caption, parent), face_(face), text_(text)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect r = rect();
        painter.fillRect(r, face_);
        const bool down = isDown();
        const QColor light = down ? QColor(64, 64, 64) : QColor(255, 255, 255);
        const QColor dark = down ? QColor(255, 255, 255) : QColor(64, 64, 64);
        painter.setPen(light);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(dark);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        painter.setPen(text_);
        painter.drawText(down ? r.translated(1, 1) : r, Qt::AlignCenter, text());
        if (hasFocus()) {
            painter.setPen(QPen(text_, 1, Qt::DotLine));
            painter.drawRect(r.adjusted(2, 2, -3, -3));
        }
    }

    // Return and keypad Enter press the focused button as space does: down on the press, a
    // click on the release, one click however long the key is held.
    void keyPressEvent(QKeyEvent* event) override
    {
        asSpace(event, [this](QKeyEvent* key) { QPushButton::keyPressEvent(key); });
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        asSpace(event, [this](QKeyEvent* key) { QPushButton::keyReleaseEvent(key); });
    }

private:
    template <typename Handle>
    static void asSpace(QKeyEvent* event, Handle handle)
    {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
            return handle(event);
        QKeyEvent space(event->type(), Qt::Key_Space, event->modifiers(), QStringLiteral(" "), event->isAutoRepeat(),
                        event->count());
        handle(&space);
        event->setAccepted(space.isAccepted());
    }

    QColor face_;
    QColor text_;
};

// A list that reports the user's own selections and double clicks, after Qt has handled them,
// and keeps no selection and no current entry that the form does not hold.
class ListWidget : public QListWidget {
public:
    ListWidget(MainWindow* window, Id id, QWidget* parent) : QListWidget(parent), window_(window), id_(id) {}

protected:
    // With nothing selected no entry is current, and Qt then moves to the first entry
    // whatever the key: End goes to the last.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        if (action == MoveEnd && !currentIndex().isValid() && count() > 0)
            return model()->index(count() - 1, 0);
        return QListWidget::moveCursor(action, modifiers);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const int row = indexAt(event->position().toPoint()).row();
        QListWidget::mousePressEvent(event);
        if (event->button() == Qt::LeftButton && row >= 0)
            window_->selected(id_, row);
        else
            window_->mirror();
    }
    // Dragging with the button held moves the selection from entry to entry.
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const int before = currentRow();
        QListWidget::mouseMoveEvent(event);
        if ((event->buttons() & Qt::LeftButton) && currentRow() != before && currentRow() >= 0)
            window_->selected(id_, currentRow());
    }
    // Qt changes the selection on the release too: a ctrl+click takes it away, and a press
    // on the empty area released over an entry selects that entry.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QListWidget::mouseReleaseEvent(event);
        settle();
    }
    // Also on the empty area, with whatever is selected.
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        QListWidget::mouseDoubleClickEvent(event);
        if (event->button() == Qt::LeftButton)
            window_->doubleClicked(id_);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Space with nothing selected selects the first entry, as the movement keys do.
        if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) && !currentIndex().isValid() &&
            count() > 0)
            selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
        QListWidget::keyPressEvent(event);
        settle();
    }
    // Qt makes the first entry current on focus without selecting it, so that space would
    // select it unheard and Home or Up would find nowhere to go. Focus can come while the
    // window mirrors the form (a focused list hidden), so this list alone is put right.
    void focusInEvent(QFocusEvent* event) override
    {
        QListWidget::focusInEvent(event);
        if (!selectionModel()->hasSelection())
            selectionModel()->clearCurrentIndex();
    }
    // Qt shows the focus on the current entry only: with none, it is shown round the first.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        QListWidget::currentChanged(current, previous);
        if (!current.isValid() || !previous.isValid())
            viewport()->update();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QListWidget::paintEvent(event);
        if (!hasFocus() || currentIndex().isValid() || count() == 0)
            return;
        QPainter painter(viewport());
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = visualItemRect(item(0));
        focus.backgroundColor = palette().color(QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }

private:
    // After Qt has handled a key or a release: an entry that it newly selected is the user's
    // selection and runs the click step; anything else the form does not hold is put back.
    void settle()
    {
        const QList<QListWidgetItem*> chosen = selectedItems();
        const int shown = chosen.size() == 1 ? row(chosen.front()) : -1;
        if (shown >= 0 && shown != window_->form().control(id_).list_index)
            window_->selected(id_, shown);
        else
            window_->mirror();
    }

    MainWindow* window_;
    Id id_;
};

// A text that no control holds: what the window is taken to show of every text and item
// before its first mirror.
constexpr std::string_view never_shown = "\x01";

// Whether a list shows exactly this entry selected and current, or for -1 none of either.
bool shows(const QListWidget* list, int row)
{
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return list->currentRow() == row &&
           (row < 0 ? selected.isEmpty() : selected.size() == 1 && selected.front().row() == row);
}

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
        case Kind::TextField: w = make_text_field(form_, row, this); break;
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
        // Colours, texts and items start from a state that differs from every real one,
        // so that the first mirror writes them all.
        shown_[std::size_t(id)].fore = shown_[std::size_t(id)].back = 0xFFFFFFFFu;
        shown_[std::size_t(id)].items.push_back(std::string(never_shown));
        shown_[std::size_t(id)].text = never_shown;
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
    if (c.kind == Kind::List) {
        auto* list = static_cast<QListWidget*>(w);
        if (c.items != was.items) {
            list->clear();
            for (const std::string& item : c.items)
                list->addItem(QString::fromStdString(item));
            was.items = c.items;
        }
        // Compared with what the list shows, not with what was last written: Qt changes it
        // its own way too (ctrl deselects). Setting the current row selects that row alone.
        if (!shows(list, c.list_index))
            list->setCurrentRow(c.list_index);
    }
    if (c.visible != was.visible) {
        w->setVisible(c.visible);
        was.visible = c.visible;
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
