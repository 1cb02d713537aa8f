#include "window/face_button.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>

namespace velmora {

namespace {

// What an assistive tool sees of a face button: a push button named by its caption. Its
// press is one click, made as soon as the call has returned: the toolkit's own press animates
// a click over a tenth of a second and starts that time again at each new press, so that
// presses that came quicker were lost; and a click made within the call would hold the tool
// there for as long as the dialog that SAVE opens stays open.
class AccessibleFaceButton : public QAccessibleWidget {
public:
    explicit AccessibleFaceButton(FaceButton* button) : QAccessibleWidget(button, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked()"));
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        return state;
    }
    // A disabled button offers no press, and takes none.
    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            QMetaObject::invokeMethod(button(), &FaceButton::click, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(action);
    }

private:
    FaceButton* button() const { return static_cast<FaceButton*>(widget()); }
};

QAccessibleInterface* accessible_face_button(const QString& class_name, QObject* object)
{
    if (class_name != QLatin1String(FaceButton::staticMetaObject.className()))
        return nullptr;
    auto* button = qobject_cast<FaceButton*>(object);
    return button != nullptr ? new AccessibleFaceButton(button) : nullptr;
}

// Return and keypad Enter as space: down on the press, a click on the release, one click
// however long the key is held.
template <typename Handle>
void as_space(QKeyEvent* event, Handle handle)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return handle(event);
    QKeyEvent space(event->type(), Qt::Key_Space, event->modifiers(), QStringLiteral(" "), event->isAutoRepeat(),
                    event->count());
    handle(&space);
    event->setAccepted(space.isAccepted());
}

} // namespace

FaceButton::FaceButton(const QString& caption, QColor face, QColor text, QWidget* parent)
    : QPushButton(caption, parent), face_(face), text_(text)
{
    // Before any tool asks for a button's interface: the toolkit keeps the first one it made.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(accessible_face_button);
        return true;
    }();
}

void FaceButton::paintEvent(QPaintEvent*)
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

void FaceButton::keyPressEvent(QKeyEvent* event)
{
    as_space(event, [this](QKeyEvent* key) { QPushButton::keyPressEvent(key); });
}

void FaceButton::keyReleaseEvent(QKeyEvent* event)
{
    as_space(event, [this](QKeyEvent* key) { QPushButton::keyReleaseEvent(key); });
}

} // namespace velmora
