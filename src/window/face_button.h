#pragma once
#include <QColor>
#include <QPushButton>

namespace velmora {

// A command button whose face is filled with its own colour, with a raised edge that sinks
// while it is pressed. Return and keypad Enter press it as space does; an assistive tool's
// press is one click, made at once.
class FaceButton : public QPushButton {
    Q_OBJECT
public:
    FaceButton(const QString& caption, QColor face, QColor text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QColor face_;
    QColor text_;
};

} // namespace velmora
