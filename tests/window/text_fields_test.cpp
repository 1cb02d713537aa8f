// The two fields the user types into, driven as a user, a drag from elsewhere and an assistive
// tool drive them, on Qt's offscreen screen. Drops are sent as Qt delivers them at the end of
// a drag from another program; a drag that starts in the window is tried on a real X server.
#include <QAccessible>
#include <QDropEvent>
#include <QMimeData>
#include <QTextCursor>

#include <memory>

#include "shown_window.h"

namespace velmora::test {
namespace {

QString held(const ShownWindow& w, Id field) { return QString::fromStdString(w.form.control(field).text); }

// Where a drop lands on the field's widget (a multi-line field's viewport) to put its text
// before UTF-16 unit `unit`.
QPoint point_before(QWidget* field, int unit)
{
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        for (int x = 0; x < line->width(); ++x)
            if (line->cursorPositionAt(QPoint(x, line->height() / 2)) == unit)
                return {x, line->height() / 2};
        ADD_FAILURE() << "no place in the field puts the cursor before unit " << unit;
        return {};
    }
    auto* edit = static_cast<QPlainTextEdit*>(field);
    QTextCursor cursor(edit->document());
    cursor.setPosition(unit);
    return edit->cursorRect(cursor).center();
}

QWidget* drop_target(QWidget* field)
{
    auto* edit = qobject_cast<QPlainTextEdit*>(field);
    return edit != nullptr ? edit->viewport() : field;
}

struct Dropped {
    bool accepted;
    Qt::DropAction action;
};

// Text dropped from another program. Shift proposes a move, as on the desktop.
Dropped drop_text(QWidget* field, int unit, const QString& text, Qt::DropActions possible, bool move)
{
    QMimeData data;
    data.setText(text);
    QWidget* target = drop_target(field);
    const QPointF at = point_before(field, unit);
    const Qt::KeyboardModifiers keys = move ? Qt::ShiftModifier : Qt::NoModifier;
    QDragEnterEvent enter(at.toPoint(), possible, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, possible, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(target, &drop);
    return {drop.isAccepted(), drop.dropAction()};
}

// A drop takes what fits, as a paste does. A move gives up its text at its source only when
// all of it went in; otherwise the target reports a copy, so the source keeps it whole, and a
// source that allows no copy is refused.
TEST(TextFieldDrops, WhatDoesNotFitIsLeftOutAndAMoveBecomesACopy)
{
    struct Case {
        const char* what;
        Id field;
        QString before;
        int at;
        QString dropped;
        Qt::DropActions possible;
        bool move;
        QString after;
        Qt::DropAction reported; // IgnoreAction: refused
    };
    const Qt::DropActions either = Qt::CopyAction | Qt::MoveAction;
    const QString twenty = QStringLiteral("abcdefghijklmnopqrst");
    const QString background(2998, u'x');
    // clang-format off
    const Case cases[] = {
        {"a move that fits into the name", Id::PCname, QStringLiteral("abc"), 3, QStringLiteral("hello"), either, true,
         QStringLiteral("abchello"), Qt::MoveAction},
        {"a move into a name with room for two", Id::PCname, twenty, 10, QStringLiteral("hello"), either, true,
         QStringLiteral("abcdefghijheklmnopqrst"), Qt::CopyAction},
        {"a copy into a name with room for two", Id::PCname, twenty, 10, QStringLiteral("hello"), either, false,
         QStringLiteral("abcdefghijheklmnopqrst"), Qt::CopyAction},
        {"a move into a full name", Id::PCname, twenty + QStringLiteral("uv"), 0, QStringLiteral("hello"), either, true,
         twenty + QStringLiteral("uv"), Qt::IgnoreAction},
        {"a move that may not become a copy", Id::PCname, twenty, 10, QStringLiteral("hello"), Qt::MoveAction, true,
         twenty, Qt::IgnoreAction},
        {"a line break moved into the name becomes a blank", Id::PCname, QStringLiteral("ab"), 1,
         QStringLiteral("x\ny"), either, true, QStringLiteral("ax yb"), Qt::CopyAction},
        {"a move into a background with room for two", Id::alternativebackground, background, 0,
         QStringLiteral("hello"), either, true, QStringLiteral("he") + background, Qt::CopyAction},
        {"a move that fits into the background", Id::alternativebackground, QStringLiteral("ab"), 1,
         QStringLiteral("x\r\ny"), either, true, QStringLiteral("ax\nyb"), Qt::MoveAction},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownWindow w;
        ASSERT_TRUE(w.exposed);
        QWidget* field = w.fieldHolding(c.field, c.before);
        const Dropped d = drop_text(field, c.at, c.dropped, c.possible, c.move);
        EXPECT_EQ(w.shown(c.field), c.after);
        EXPECT_EQ(held(w, c.field), c.after);
        EXPECT_EQ(d.accepted, c.reported != Qt::IgnoreAction);
        if (d.accepted) {
            EXPECT_EQ(d.action, c.reported);
        }
    }
}

// A key the field has no room for is refused without a trace: undo goes back to before the
// paste that filled the field, and redo brings that paste back, with no refused key in it.
TEST(TextFieldUndo, ARefusedKeyLeavesNoUndoStep)
{
    struct Case {
        Id field;
        int at;
    };
    const QString name = QStringLiteral("abcdefghijklmnopqrstuv");
    const QString background = QStringLiteral("abcdef") + QString(2994, u'x');
    const Case cases[] = {
        {Id::PCname, 0},
        {Id::PCname, 11},
        {Id::PCname, 21},
        {Id::alternativebackground, 0},
        {Id::alternativebackground, 2},
        {Id::alternativebackground, 2999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(layout_of(c.field).name) + " at " + std::to_string(c.at));
        ShownWindow w;
        ASSERT_TRUE(w.exposed);
        QWidget* field = w.window.widget(c.field);
        const QString full = c.field == Id::PCname ? name : background;
        paste(field, full);
        put_cursor(field, c.at);
        QTest::keyClicks(field, QStringLiteral("T"));
        EXPECT_EQ(w.shown(c.field), full) << "after the key";
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(w.shown(c.field), QString()) << "after one undo";
        EXPECT_EQ(held(w, c.field), QString()) << "after one undo";
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(w.shown(c.field), full) << "after a redo";
        EXPECT_EQ(held(w, c.field), full) << "after a redo";
    }
}

// Redo puts back what was typed with the cursor at its end, where the next key goes.
TEST(TextFieldUndo, AKeyAfterARedoGoesInRightAfterTheText)
{
    ShownWindow w;
    ASSERT_TRUE(w.exposed);
    QWidget* name = w.window.widget(Id::PCname);
    QTest::keyClicks(name, QStringLiteral("abc"));
    paste(name, QStringLiteral("01234"));
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClicks(name, QStringLiteral("Q"));
    EXPECT_EQ(w.shown(Id::PCname), QStringLiteral("abcQ"));
    EXPECT_EQ(held(w, Id::PCname), QStringLiteral("abcQ"));
}

// An assistive tool edits through the field's accessible text, in UTF-16 units.
struct Accessible {
    QAccessibleTextInterface* text;
    QAccessibleEditableTextInterface* edit;
    QAccessibleInterface* field;
};

Accessible accessible(QWidget* field)
{
    QAccessibleInterface* in = QAccessible::queryAccessibleInterface(field);
    return {in->textInterface(), in->editableTextInterface(), in};
}

// Its "set text contents": the whole text replaced.
void set_contents(const Accessible& a, const QString& text) { a.edit->replaceText(0, a.text->characterCount(), text); }

// An edit whose ends fall between the two halves of a character outside the Basic Multilingual
// Plane takes the whole character (an insertion there goes in after it); none leaves half of
// one in the field or the sheet.
TEST(TextFieldAccessibility, AnEditNeverSplitsACharacter)
{
    const QString smile = QStringLiteral("\U0001F600");
    struct Case {
        const char* what;
        void (*edit)(const Accessible&);
        QString after;
    };
    const Case cases[] = {
        {"insert between the halves", [](const Accessible& a) { a.edit->insertText(2, QStringLiteral("x")); },
         QStringLiteral("A") + smile + QStringLiteral("xB")},
        {"insert before the character", [](const Accessible& a) { a.edit->insertText(1, QStringLiteral("x")); },
         QStringLiteral("Ax") + smile + QStringLiteral("B")},
        {"delete the first half", [](const Accessible& a) { a.edit->deleteText(1, 2); }, QStringLiteral("AB")},
        {"delete the second half", [](const Accessible& a) { a.edit->deleteText(2, 3); }, QStringLiteral("AB")},
        {"replace the second half", [](const Accessible& a) { a.edit->replaceText(2, 3, QStringLiteral("x")); },
         QStringLiteral("AxB")},
        {"insert half a character", [](const Accessible& a) { a.edit->insertText(3, QString(QChar(0xD83D))); },
         QStringLiteral("A") + smile + QStringLiteral("B")},
    };
    for (const Id id : {Id::PCname, Id::alternativebackground}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in " + std::string(layout_of(id).name));
            ShownWindow w;
            ASSERT_TRUE(w.exposed);
            const Accessible a = accessible(w.window.widget(id));
            set_contents(a, QStringLiteral("A") + smile + QStringLiteral("B"));
            c.edit(a);
            EXPECT_EQ(w.shown(id), c.after);
            EXPECT_EQ(held(w, id), c.after);
            EXPECT_EQ(a.text->text(0, a.text->characterCount()), c.after);
        }
    }
}

// Text an assistive tool puts into a field goes in as much as fits, where it was put, and
// pushes nothing out; a text set whole keeps its beginning. That is what a paste of the same
// text at the same place keeps, also where the old and the new text share an end.
TEST(TextFieldAccessibility, WhatComesGoesInAsFarAsItFits)
{
    const QString name = QStringLiteral("abcdefghijklmnopqrstuZ");
    const QString background = QString(2999, u'x') + QStringLiteral("Z");
    const QString bs(18, u'b');
    const QString long_bs(2996, u'b');
    // One long word: laid out whole, it would take a time that grows with its square.
    const QString huge(100000, u'y');
    struct Case {
        const char* what;
        Id field;
        QString before;
        void (*edit)(const Accessible&);
        QString after;
    };
    // clang-format off
    const Case cases[] = {
        {"an insertion at the start of a full name", Id::PCname, name,
         [](const Accessible& a) { a.edit->insertText(0, QStringLiteral("T")); }, name},
        {"an insertion into a name with room for two", Id::PCname, name.left(20),
         [](const Accessible& a) { a.edit->insertText(5, QStringLiteral("123")); },
         QStringLiteral("abcde12fghijklmnopqrst")},
        {"an insertion at the start of a full background", Id::alternativebackground, background,
         [](const Accessible& a) { a.edit->insertText(0, QStringLiteral("T")); }, background},
        {"an insertion in the middle of a full background", Id::alternativebackground, background,
         [](const Accessible& a) { a.edit->insertText(1500, QStringLiteral("T")); }, background},
        {"a long word set as the background", Id::alternativebackground, QStringLiteral("old"),
         [](const Accessible& a) { set_contents(a, QString(100000, u'y')); }, huge.left(3000)},
        {"a long word set as the name", Id::PCname, QStringLiteral("old"),
         [](const Accessible& a) { set_contents(a, QString(100000, u'y')); }, huge.left(22)},
        {"a name set that ends as the name did", Id::PCname, QStringLiteral("Bob"),
         [](const Accessible& a) { set_contents(a, QStringLiteral("Bobby the great Bob of Bob")); },
         QStringLiteral("Bobby the great Bob of")},
        {"a name set that starts and ends as the name did", Id::PCname, QStringLiteral("Anna"),
         [](const Accessible& a) { set_contents(a, QStringLiteral("Anna Maria Theresa von Anna")); },
         QStringLiteral("Anna Maria Theresa von")},
        {"a name set as its value", Id::PCname, QStringLiteral("Bob"),
         [](const Accessible& a) { a.field->setText(QAccessible::Value, QStringLiteral("Bobby the great Bob of Bob")); },
         QStringLiteral("Bobby the great Bob of")},
        {"an insertion into the name beside letters it repeats", Id::PCname, QStringLiteral("aaa") + bs,
         [](const Accessible& a) { a.edit->insertText(3, QStringLiteral("ba")); }, QStringLiteral("aaab") + bs},
        {"an insertion into the background beside letters it repeats", Id::alternativebackground,
         QStringLiteral("aaa") + long_bs,
         [](const Accessible& a) { a.edit->insertText(3, QStringLiteral("ba")); }, QStringLiteral("aaab") + long_bs},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownWindow w;
        ASSERT_TRUE(w.exposed);
        QWidget* field = w.fieldHolding(c.field, c.before);
        // The user's cursor at the end, where typing leaves it.
        put_cursor(field, int(c.before.size()));
        c.edit(accessible(field));
        EXPECT_EQ(w.shown(c.field), c.after);
        EXPECT_EQ(held(w, c.field), c.after);
    }
}

// A field the user cannot edit takes no assistive edit either: the window would show a CP
// count, a statistic or a description that the sheet does not hold.
TEST(TextFieldAccessibility, AReadOnlyFieldTakesNoEdit)
{
    struct Edit {
        const char* what;
        void (*edit)(const Accessible&);
    };
    const Edit edits[] = {
        {"its contents set", [](const Accessible& a) { set_contents(a, QStringLiteral("999")); }},
        {"its value set", [](const Accessible& a) { a.field->setText(QAccessible::Value, QStringLiteral("999")); }},
        {"an insertion", [](const Accessible& a) { a.edit->insertText(0, QStringLiteral("1")); }},
        {"a deletion", [](const Accessible& a) { a.edit->deleteText(0, 1); }},
    };
    ShownWindow w;
    ASSERT_TRUE(w.exposed);
    for (const Id id : {Id::CPs_remaining, Id::Strength, Id::background_explanations}) {
        const QString before = w.shown(id);
        ASSERT_FALSE(before.isEmpty());
        const Accessible a = accessible(w.window.widget(id));
        ASSERT_NE(a.edit, nullptr);
        for (const Edit& e : edits) {
            SCOPED_TRACE(std::string(e.what) + " in " + std::string(layout_of(id).name));
            e.edit(a);
            EXPECT_EQ(w.shown(id), before);
            EXPECT_EQ(held(w, id), before);
        }
    }
}

// Each assistive edit is one undo step of its own, joined to no key before or after it, also
// where the form cut what came: undo never shows a text that the field never held.
TEST(TextFieldUndo, EachAssistiveEditIsOneStepOfItsOwn)
{
    struct Edit {
        const char* what;
        void (*edit)(const Accessible&);
    };
    const Edit edits[] = {
        {"a set", [](const Accessible& a) { set_contents(a, QStringLiteral("Other")); }},
        {"an insertion at the end", [](const Accessible& a) { a.edit->insertText(5, QStringLiteral(" World")); }},
        {"an insertion at the start", [](const Accessible& a) { a.edit->insertText(0, QStringLiteral("Oh, ")); }},
        {"a deletion", [](const Accessible& a) { a.edit->deleteText(1, 4); }},
        {"a replacement", [](const Accessible& a) { a.edit->replaceText(1, 4, QStringLiteral("ELL")); }},
        {"a set over the limit", [](const Accessible& a) { set_contents(a, QString(5000, u'y')); }},
        {"an insertion over the limit", [](const Accessible& a) { a.edit->insertText(2, QString(5000, u'y')); }},
    };
    for (const Id id : {Id::PCname, Id::alternativebackground}) {
        for (const Edit& e : edits) {
            SCOPED_TRACE(std::string(e.what) + " in " + std::string(layout_of(id).name));
            ShownWindow w;
            ASSERT_TRUE(w.exposed);
            QWidget* field = w.window.widget(id);
            const Accessible a = accessible(field);
            QTest::keyClicks(field, QStringLiteral("Hello"));
            e.edit(a);
            const QString after = w.shown(id);
            ASSERT_NE(after, QStringLiteral("Hello"));
            EXPECT_EQ(held(w, id), after);
            // A key after it, where it goes in, is undone alone.
            QTest::keyClicks(field, QStringLiteral("!"));
            if (w.shown(id) != after) {
                QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
                EXPECT_EQ(w.shown(id), after) << "after undoing the key";
            }
            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(w.shown(id), QStringLiteral("Hello")) << "after undoing the edit";
            EXPECT_EQ(held(w, id), QStringLiteral("Hello")) << "after undoing the edit";
            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(w.shown(id), after) << "after a redo";
            EXPECT_EQ(held(w, id), after) << "after a redo";
        }
    }
}

// Closing the window while the name has the focus: the name loses it while the window is
// taken down, and what runs then must not reach into the window (the sanitizer build of the
// window tests reports any call on a window that is already partly gone).
TEST(TextFieldLifetime, TheWindowGoesWhileTheNameHasTheFocus)
{
    auto w = std::make_unique<ShownWindow>();
    ASSERT_TRUE(w->exposed);
    QWidget* name = w->window.widget(Id::PCname);
    w->window.activateWindow();
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Ana"));
    ASSERT_TRUE(name->hasFocus());
    w.reset();
}

// The pointer: the text cursor over the two fields the user types into and over the CP count,
// before and after a click into them; the arrow over the other read-only fields.
TEST(TextFieldPointer, TextCursorWhereTheLayoutSaysSo)
{
    ShownWindow w;
    ASSERT_TRUE(w.exposed);
    struct Case {
        Id id;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        {Id::PCname, Qt::IBeamCursor},         {Id::alternativebackground, Qt::IBeamCursor},
        {Id::CPs_remaining, Qt::IBeamCursor},  {Id::Strength, Qt::ArrowCursor},
        {Id::message_window, Qt::ArrowCursor}, {Id::background_explanations, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(layout_of(c.id).name);
        QWidget* field = drop_target(w.window.widget(c.id));
        EXPECT_EQ(field->cursor().shape(), c.shape) << "before a click";
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 2, field->height() / 2));
        QTest::mouseMove(field, QPoint(field->width() / 2 + 1, field->height() / 2));
        EXPECT_EQ(field->cursor().shape(), c.shape) << "after a click";
    }
}

} // namespace
} // namespace velmora::test
