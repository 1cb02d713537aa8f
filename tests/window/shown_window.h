#pragma once
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <ostream>

#include <gtest/gtest.h>

#include "sheet/form1.h"
#include "window/main_window.h"

// Failures show the text, not its code units.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace velmora::test {

// Text pasted into a field as a user pastes it: into the clipboard, then ctrl+v.
inline void paste(QWidget* field, const QString& text)
{
    QApplication::clipboard()->setText(text);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// The cursor of either kind of text field, in UTF-16 units; putting it; setting the text.
inline int cursor_of(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->cursorPosition();
    return static_cast<QPlainTextEdit*>(field)->textCursor().position();
}

inline void put_cursor(QWidget* field, int at)
{
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->setCursorPosition(at);
        return;
    }
    auto* edit = static_cast<QPlainTextEdit*>(field);
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(at);
    edit->setTextCursor(cursor);
}

inline void set_text(QWidget* field, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->setText(text);
    else
        static_cast<QPlainTextEdit*>(field)->setPlainText(text);
}

// A loaded form in a real window on the screen, driven only through its widgets.
struct ShownWindow {
    Form1 form;
    MainWindow window{form};

    ShownWindow()
    {
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
    }

    bool exposed = false;

    template <typename W>
    W* as(Id id) const
    {
        auto* w = qobject_cast<W*>(window.widget(id));
        EXPECT_NE(w, nullptr) << "control " << int(id) << " is not a " << W::staticMetaObject.className();
        return w;
    }
    QListWidget* list(Id id) const { return as<QListWidget>(id); }

    // An editable field, its text set as by the program.
    QWidget* fieldHolding(Id id, const QString& text) const
    {
        QWidget* field = window.widget(id);
        set_text(field, text);
        return field;
    }

    // What the widget shows, whatever its kind.
    QString shown(Id id) const
    {
        QWidget* w = window.widget(id);
        if (auto* line = qobject_cast<QLineEdit*>(w))
            return line->text();
        if (auto* edit = qobject_cast<QPlainTextEdit*>(w))
            return edit->toPlainText();
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return button->text();
        ADD_FAILURE() << "control " << int(id) << " shows no text";
        return {};
    }

    void click(Id button, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(window.widget(button), Qt::LeftButton);
    }

    // The centre of an entry on the list's viewport, scrolled into view first; a null
    // point when the list has no such entry.
    QPoint entry(Id id, const QString& text) const
    {
        QListWidget* l = list(id);
        const QList<QListWidgetItem*> found = l->findItems(text, Qt::MatchExactly);
        if (found.size() != 1) {
            ADD_FAILURE() << "list " << int(id) << " has " << found.size() << " entries \"" << text.toStdString()
                          << "\"";
            return {};
        }
        l->scrollToItem(found.front());
        return l->visualItemRect(found.front()).center();
    }

    void clickAt(Id id, QPoint at) { QTest::mouseClick(list(id)->viewport(), Qt::LeftButton, {}, at); }

    // A user's double click: Qt delivers the first click, then the double click.
    void doubleClickAt(Id id, QPoint at)
    {
        clickAt(id, at);
        QTest::mouseDClick(list(id)->viewport(), Qt::LeftButton, {}, at);
    }

    void clickEntry(Id id, const QString& text)
    {
        const QPoint at = entry(id, text);
        if (!at.isNull())
            clickAt(id, at);
    }
    void doubleClickEntry(Id id, const QString& text)
    {
        const QPoint at = entry(id, text);
        if (!at.isNull())
            doubleClickAt(id, at);
    }

    // A control as an assistive tool reaches it.
    QAccessibleInterface* accessible(Id id) const
    {
        QAccessibleInterface* found = QAccessible::queryAccessibleInterface(window.widget(id));
        EXPECT_NE(found, nullptr) << "control " << int(id) << " has no accessible interface";
        return found;
    }
    // An entry of a list, as a cell of the list's table interface.
    QAccessibleInterface* accessibleEntry(Id id, int row) const
    {
        QAccessibleInterface* list = accessible(id);
        QAccessibleTableInterface* table = list != nullptr ? list->tableInterface() : nullptr;
        QAccessibleInterface* cell = table != nullptr ? table->cellAt(row, 0) : nullptr;
        EXPECT_NE(cell, nullptr) << "list " << int(id) << " offers no entry " << row;
        return cell;
    }
    // An action of an assistive tool ("Press", "Toggle") on one of those.
    static void act(QAccessibleInterface* target, const QString& action)
    {
        QAccessibleActionInterface* actions = target != nullptr ? target->actionInterface() : nullptr;
        ASSERT_NE(actions, nullptr) << "no action interface";
        actions->doAction(action);
    }
    void press(Id button) { act(accessible(button), QAccessibleActionInterface::pressAction()); }

    QStringList items(Id id) const
    {
        QStringList out;
        const QListWidget* l = list(id);
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }

    // Whether a list shows exactly the entry that the form holds for it, selected and
    // current, or no entry at all when the form holds none.
    ::testing::AssertionResult showsFormsEntry(Id id) const
    {
        const QListWidget* l = list(id);
        const int index = form.control(id).list_index;
        QStringList selected;
        for (const QListWidgetItem* item : l->selectedItems())
            selected << item->text();
        const QStringList expected = index >= 0 ? QStringList{l->item(index)->text()} : QStringList{};
        if (selected == expected && l->currentRow() == index)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the form holds entry " << index << ", the list selects {"
               << selected.join(QStringLiteral(", ")).toStdString() << "} with current row " << l->currentRow();
    }

    // The colour that fills most of the field's inside as drawn on the screen: the back
    // colour, whatever font draws the text over it.
    QColor fill(Id id) const
    {
        QWidget* w = window.widget(id);
        const QImage image = w->grab().toImage();
        const qreal scale = w->devicePixelRatioF();
        const QRect inside = QRect(QPoint(0, 0), w->size()).adjusted(3, 3, -3, -3);
        QHash<QRgb, int> count;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                ++count[image.pixel(int(x * scale), int(y * scale))];
        QRgb best = 0;
        int most = -1;
        for (auto it = count.cbegin(); it != count.cend(); ++it)
            if (it.value() > most) {
                best = it.key();
                most = it.value();
            }
        return QColor(best);
    }
};

} // namespace velmora::test
