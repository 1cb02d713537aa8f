#include "window/list_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOption>

#include "window/main_window.h"

namespace velmora {

ListWidget::ListWidget(MainWindow* window, Id id, QWidget* parent) : QListWidget(parent), window_(window), id_(id) {}

void ListWidget::showForm(const std::vector<std::string>& items, int index)
{
    const QScopedValueRollback<bool> writing(writing_, true);
    if (items != items_) {
        clear();
        for (const std::string& item : items)
            addItem(QString::fromStdString(item));
        items_ = items;
    }
    // Compared with what the list shows, not with what was last written: Qt changes it
    // its own way too (ctrl deselects). Setting the current row selects that row alone.
    if (!showsEntry(index))
        setCurrentRow(index);
}

bool ListWidget::event(QEvent* event)
{
    const QScopedValueRollback<int> within(events_, events_ + 1);
    return QListWidget::event(event);
}

// The mouse's events come through the viewport.
bool ListWidget::viewportEvent(QEvent* event)
{
    const QScopedValueRollback<int> within(events_, events_ + 1);
    return QListWidget::viewportEvent(event);
}

void ListWidget::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QListWidget::selectionChanged(selected, deselected);
    if (events_ > 0 || writing_)
        return;
    const QModelIndexList now = selectionModel()->selectedIndexes();
    if (now.size() == 1 && selected.contains(now.front())) {
        window_->selected(id_, now.front().row());
        return;
    }
    if (putBackPending_)
        return;
    putBackPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            putBackPending_ = false;
            window_->mirror();
        },
        Qt::QueuedConnection);
}

// With nothing selected no entry is current, and Qt then moves to the first entry
// whatever the key: End goes to the last.
QModelIndex ListWidget::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action == MoveEnd && !currentIndex().isValid() && count() > 0)
        return model()->index(count() - 1, 0);
    return QListWidget::moveCursor(action, modifiers);
}

void ListWidget::mousePressEvent(QMouseEvent* event)
{
    const int row = indexAt(event->position().toPoint()).row();
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && row >= 0)
        window_->selected(id_, row);
    else
        window_->mirror();
}

// Dragging with the button held moves the selection from entry to entry.
void ListWidget::mouseMoveEvent(QMouseEvent* event)
{
    const int before = currentRow();
    QListWidget::mouseMoveEvent(event);
    if ((event->buttons() & Qt::LeftButton) && currentRow() != before && currentRow() >= 0)
        window_->selected(id_, currentRow());
}

// Qt changes the selection on the release too: a ctrl+click takes it away, and a press
// on the empty area released over an entry selects that entry.
void ListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    settle();
}

// Also on the empty area, with whatever is selected.
void ListWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        window_->doubleClicked(id_);
}

void ListWidget::keyPressEvent(QKeyEvent* event)
{
    // Space with nothing selected selects the first entry, as the movement keys do.
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) && !currentIndex().isValid() && count() > 0)
        selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
    QListWidget::keyPressEvent(event);
    settle();
}

// Qt makes the first entry current on focus without selecting it, so that space would
// select it unheard and Home or Up would find nowhere to go. Focus can come while the
// window mirrors the form (a focused list hidden), so this list alone is put right.
void ListWidget::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    if (!selectionModel()->hasSelection())
        selectionModel()->clearCurrentIndex();
}

// Qt shows the focus on the current entry only: with none, it is shown round the first.
void ListWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListWidget::currentChanged(current, previous);
    if (!current.isValid() || !previous.isValid())
        viewport()->update();
}

void ListWidget::paintEvent(QPaintEvent* event)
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

// Whether it shows exactly this entry selected and current, or for -1 none of either.
bool ListWidget::showsEntry(int row) const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return currentRow() == row &&
           (row < 0 ? selected.isEmpty() : selected.size() == 1 && selected.front().row() == row);
}

// After Qt has handled a key or a release: an entry that it newly selected is the user's
// selection and runs the click step; anything else the form does not hold is put back.
void ListWidget::settle()
{
    const QList<QListWidgetItem*> chosen = selectedItems();
    const int shown = chosen.size() == 1 ? row(chosen.front()) : -1;
    if (shown >= 0 && shown != window_->form().control(id_).list_index)
        window_->selected(id_, shown);
    else
        window_->mirror();
}

} // namespace velmora
