#pragma once
#include <QListWidget>

#include <string>
#include <vector>

#include "tables/control_id.h"

namespace velmora {

class MainWindow;

// A list that reports the user's own selections and double clicks to the window, and keeps no
// selection and no current entry that the form does not hold.
//
// What keys and the mouse change is settled once Qt has handled the event. Any other change
// of the selection (an assistive tool's toggle of an entry or selection of a row, a program's
// call) is settled as it comes: one entry newly selected is the user's choice and runs the
// click step at once, as a click on it would; anything else is put back as soon as the call
// that made it has returned, since such a selection comes in steps (cleared, then selected).
class ListWidget : public QListWidget {
public:
    ListWidget(MainWindow* window, Id id, QWidget* parent);

    // Shows the form's entries, and its selected entry selected and current (none for -1).
    void showForm(const std::vector<std::string>& items, int index);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool showsEntry(int row) const;
    void settle();

    MainWindow* window_;
    Id id_;
    std::vector<std::string> items_; // the entries it shows
    int events_ = 0;                 // its own events being handled, nested
    bool writing_ = false;           // the form is being written into it
    bool putBackPending_ = false;
};

} // namespace velmora
