#pragma once
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>

#include "sheet/form1.h"

namespace velmora {

class QtSaveDialog;

// A like sans-serif face for the design's fonts, at their point sizes at 96 dots per inch.
QFont design_font(double points, bool bold, bool italic = false);

// The one window: draws the form's controls where the layout table puts them, forwards
// every user event to the form, then mirrors the form back into the widgets. It holds
// no rule of its own.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Builds every control from the layout table, runs the form's load step and shows
    // its result; the window is not shown yet.
    explicit MainWindow(Form1& form, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens the window maximised, its restored bounds centred on the screen.
    void showAtStart();

    QWidget* widget(Id id) const { return widgets_[std::size_t(id)]; }
    Form1& form() { return form_; }

    // Writes the form's state into the widgets without raising any handler.
    void mirror();

    // Events of the widgets, forwarded to the form.
    void clicked(Id id);
    void selected(Id list, int row);
    void doubleClicked(Id list);

signals:
    // Quit was clicked, or the window was closed: the program ends now.
    void ended();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    bool waitForFile(std::chrono::milliseconds time);
    void mirror(Id id);
    void handOverFocus(Id hidden);
    void setControlsEnabled(bool enabled);

    Form1& form_;
    std::unique_ptr<QtSaveDialog> save_dialog_;
    std::array<QWidget*, control_count> widgets_{};
    std::array<Control, control_count> shown_; // what the widgets show now
    QPointer<QWidget> refocus_;                // had the focus when a modal dialog blocked the window
};

} // namespace velmora
