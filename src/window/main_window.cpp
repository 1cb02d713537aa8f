#include "window/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>

#include "window/face_button.h"
#include "window/list_widget.h"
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

// A character that no control's text holds: the window is taken to show it alone in every
// text before its first mirror.
constexpr char never_shown = '\x01';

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
    form_.wait_for_file = [this](std::chrono::milliseconds time) { return waitForFile(time); };
    build();
    form_.Form_Load();
    mirror();
    widget(Id::Background_Selection)->setFocus();
}

MainWindow::~MainWindow()
{
    if (form_.savefile == save_dialog_.get())
        form_.savefile = nullptr;
    form_.wait_for_file = nullptr;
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
        // Colours and texts start from a state that differs from every real one, so that the
        // first mirror writes them all (a list shows its entries as it last wrote them).
        shown_[std::size_t(id)].fore = shown_[std::size_t(id)].back = 0xFFFFFFFFu;
        shown_[std::size_t(id)].text.assign(1, never_shown);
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

// While a save waits for another program to let go of the file, the window answers: it is
// painted, the ending signals, timers and an assistive tool's calls are served, and the form
// refuses whatever reaches it. The user's keys and mouse wait for the save to end (a few
// seconds at most), so that a click made meanwhile, on Quit too, acts then; on X, the window
// manager's close counts as the user's and waits too. False once the program is ending (the
// event loop was told to exit, before or during the wait): the save then gives up at once.
bool MainWindow::waitForFile(std::chrono::milliseconds time)
{
    QEventLoop loop;
    bool waited = false;
    QTimer::singleShot(time, &loop, [&] {
        waited = true;
        loop.quit();
    });
    // An exit asked for before returns at once; one asked for meanwhile ends the loop.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return waited;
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
