// Where the window's actions and the keyboard focus go while the save dialog is open, after it
// closes, and when the list that has the focus is hidden.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <map>

#include "shown_window.h"
#include "snapshot.h"
#include "window/save_dialog_qt.h"

namespace velmora::test {
namespace {

QByteArray bytes_of(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The real dialog, in a folder of its own that is also the working folder, so that whatever
// it would save lands there.
class ModalSaveDialog : public ::testing::Test, public ShownWindow {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exposed);
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override
    {
        QDir::setCurrent(was);
        QtSaveDialog::setNextFileName(std::nullopt);
    }

    // Runs `during` once the dialog that SAVE opens is showing, then cancels it if it is still
    // open; any other modal dialog that opens meanwhile is counted and cancelled at once.
    void whileTheDialogShows(const std::function<void(QWidget* dialog)>& during)
    {
        QWidget* dialog = nullptr;
        QTimer others;
        QObject::connect(&others, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr && modal != dialog && qobject_cast<QDialog*>(modal)) {
                ++other_dialogs;
                static_cast<QDialog*>(modal)->reject();
            }
        });
        bool ran = false;
        QTimer::singleShot(0, [&] {
            dialog = QApplication::activeModalWidget();
            ASSERT_NE(qobject_cast<QDialog*>(dialog), nullptr) << "no dialog shows";
            others.start(10);
            during(dialog);
            ran = true;
            others.stop();
            if (dialog->isVisible())
                static_cast<QDialog*>(dialog)->reject();
        });
        click(Id::SAVE);
        EXPECT_TRUE(ran);
    }

    QTemporaryDir dir;
    const QString was = QDir::currentPath();
    int other_dialogs = 0;
};

// While the dialog is open, nothing reaches the sheet: an assistive tool's presses,
// selections and edits, the window's own forwarders, a second SAVE. Every control says it is
// not sensitive yet looks as it did, and the cancel writes nothing, also over an earlier save.
TEST_F(ModalSaveDialog, TheWindowTakesNoActionWhileItIsOpen)
{
    const QString earlier = dir.filePath(QStringLiteral("b.txt"));
    QtSaveDialog::setNextFileName(earlier);
    click(Id::SAVE);
    const QByteArray saved = bytes_of(earlier);
    ASSERT_FALSE(saved.isEmpty());

    // Controls with text, a selected entry and scroll bars, none of them focused.
    QTest::keyClicks(window.widget(Id::PCname), QStringLiteral("Brannoc"));
    window.widget(Id::Background_Selection)->setFocus();
    const Id looks[] = {Id::PCname, Id::Strength, Id::Race_Selection, Id::alternativebackground};
    std::map<Id, QImage> images;
    for (const Id id : looks)
        images[id] = window.widget(id)->grab().toImage();
    const Snapshot before(form);

    whileTheDialogShows([&](QWidget*) {
        for (std::size_t i = 0; i < control_count; ++i)
            EXPECT_FALSE(window.widget(Id(i))->isEnabled()) << layout_of(Id(i)).name;
        for (const Id id : {Id::ST_plus, Id::SAVE, Id::Race_Selection, Id::PCname})
            EXPECT_TRUE(accessible(id)->state().disabled) << layout_of(id).name;
        for (const Id id : looks)
            EXPECT_TRUE(window.widget(id)->grab().toImage() == images[id]) << layout_of(id).name << " looks otherwise";

        press(Id::ST_plus);
        press(Id::levelup);
        act(accessibleEntry(Id::Race_Selection, 2), QStringLiteral("Toggle"));
        accessible(Id::PCname)->editableTextInterface()->insertText(0, QStringLiteral("X"));
        accessible(Id::alternativebackground)->editableTextInterface()->insertText(0, QStringLiteral("Y"));
        // As if an event got through to the window all the same.
        window.clicked(Id::ST_plus);
        window.selected(Id::Magick_list, 3);
        window.doubleClicked(Id::Race_Selection);
        press(Id::SAVE);
        window.clicked(Id::SAVE);
        QTest::qWait(150); // longer than an animated click

        EXPECT_TRUE(changed_controls(before, Snapshot(form)).empty());
        EXPECT_EQ(other_dialogs, 0);
        EXPECT_EQ(shown(Id::PCname), QStringLiteral("Brannoc"));
        EXPECT_EQ(shown(Id::alternativebackground), QString());
        EXPECT_TRUE(showsFormsEntry(Id::Race_Selection));
        EXPECT_TRUE(showsFormsEntry(Id::Magick_list));
    });

    QTest::qWait(150);
    EXPECT_EQ(other_dialogs, 0);
    EXPECT_TRUE(changed_controls(before, Snapshot(form)).empty());
    EXPECT_EQ(bytes_of(earlier), saved);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("b.txt")});
    for (std::size_t i = 0; i < control_count; ++i)
        EXPECT_TRUE(window.widget(Id(i))->isEnabled()) << layout_of(Id(i)).name;
    click(Id::ST_plus);
    EXPECT_EQ(shown(Id::Strength), QStringLiteral("9")) << "the window acts again";
}

// An assistive tool's press on SAVE returns before the dialog opens: the tool is not held in
// its call for as long as the user keeps the dialog open.
TEST_F(ModalSaveDialog, APressOnSaveReturnsBeforeTheDialogOpens)
{
    bool returned = false;
    bool opened_after_return = false;
    bool closed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened_after_return = returned;
            closed = true;
            dialog->reject();
        }
    });
    poll.start(10);
    press(Id::SAVE);
    returned = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 5000)) << "no dialog showed";
    EXPECT_TRUE(opened_after_return);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "the cancel wrote";
}

// The focus comes back to the control that had it, whichever it was.
TEST_F(ModalSaveDialog, FocusComesBackWhereItWas)
{
    for (const Id id : {Id::Spell_list, Id::PCname, Id::ST_plus}) {
        SCOPED_TRACE(std::string(layout_of(id).name));
        window.widget(id)->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), window.widget(id));
        whileTheDialogShows([](QWidget*) {});
        EXPECT_EQ(window.focusWidget(), window.widget(id));
        // The offscreen platform gives the activation back to no window.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(QApplication::focusWidget(), window.widget(id));
    }
}

// Every text field keeps its selection and cursor across the dialog, cancelled or saved: the
// focus comes back to a field that shows and types as it did before.
TEST_F(ModalSaveDialog, FieldsKeepTheirSelectionAndCursor)
{
    struct Case {
        const char* what;
        Id field;
        void (*place)(QWidget*); // after "Hello World" was typed
        QString after;           // after "Q" is typed once the dialog has gone
    };
    const auto last_word = [](QWidget* f) {
        QTest::keyClick(f, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    };
    const auto in_word = [](QWidget* f) {
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(f, Qt::Key_Left);
    };
    const Case cases[] = {
        {"the name with its last word selected", Id::PCname, last_word, QStringLiteral("Hello Q")},
        {"the name with the cursor in a word", Id::PCname, in_word, QStringLiteral("Hello WoQrld")},
        {"the background with its last word selected", Id::alternativebackground, last_word, QStringLiteral("Hello Q")},
    };
    const auto selected = [](QWidget* f) {
        if (auto* line = qobject_cast<QLineEdit*>(f))
            return line->selectedText();
        return static_cast<QPlainTextEdit*>(f)->textCursor().selectedText();
    };
    int saves = 0;
    for (const bool save : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (save ? ", saved" : ", cancelled"));
            QWidget* field = window.widget(c.field);
            set_text(field, QString());
            field->setFocus(Qt::MouseFocusReason);
            // What the window's activation left to do has been done, as by the time a user
            // clicks.
            QCoreApplication::processEvents();
            QTest::keyClicks(field, QStringLiteral("Hello World"));
            c.place(field);
            const QString selection = selected(field);
            const int cursor = cursor_of(field);
            const QString file = QStringLiteral("sheet%1.txt").arg(++saves);

            whileTheDialogShows([&](QWidget* dialog) {
                if (!save)
                    return;
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                name->setText(dir.filePath(file));
                QTest::keyClick(name, Qt::Key_Return);
            });
            EXPECT_EQ(QFile::exists(dir.filePath(file)), save);
            // The offscreen platform gives the activation back to no window.
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            ASSERT_EQ(QApplication::focusWidget(), field);
            EXPECT_EQ(selected(field), selection);
            EXPECT_EQ(cursor_of(field), cursor);
            QTest::keyClicks(field, QStringLiteral("Q"));
            EXPECT_EQ(shown(c.field), c.after);
        }
    EXPECT_EQ(other_dialogs, 0);
}

// Each showing of the dialog answers for itself: a cancel gives no name, whatever a showing
// within it chose.
TEST_F(ModalSaveDialog, EachShowingAnswersForItself)
{
    QtSaveDialog dialog(&window);
    QTimer::singleShot(0, [&] {
        auto* first = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(first, nullptr);
        QtSaveDialog::setNextFileName(QStringLiteral("b.txt"));
        dialog.ShowSave();
        EXPECT_EQ(dialog.FileName(), "b.txt");
        first->reject();
    });
    dialog.ShowSave();
    EXPECT_EQ(dialog.FileName(), "");
}

// A focused list that the panel's buttons hide gives the keyboard focus to the list that
// takes its place, so that the next key does not land in the name.
TEST(WindowFocus, AHiddenListGivesTheFocusToTheListInItsPlace)
{
    struct Case {
        Id focused, button, gets;
    };
    const Case cases[] = {
        {Id::Spell_list, Id::Tech_select, Id::Schematic_list},
        {Id::Magick_list, Id::Tech_select, Id::Tech_list},
        {Id::Schematic_list, Id::Magick_select, Id::Spell_list},
        {Id::Tech_list, Id::Magick_select, Id::Magick_list},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(layout_of(c.focused).name) + ", then " + std::string(layout_of(c.button).name));
        ShownWindow w;
        ASSERT_TRUE(w.exposed);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        if (!w.window.widget(c.focused)->isVisible())
            w.click(c.button == Id::Tech_select ? Id::Magick_select : Id::Tech_select);
        ASSERT_TRUE(w.window.widget(c.focused)->isVisible());
        w.window.widget(c.focused)->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), w.window.widget(c.focused));

        w.click(c.button);
        EXPECT_FALSE(w.window.widget(c.focused)->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w.window.widget(c.gets));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
        EXPECT_EQ(w.form.PCname.text, "");
        EXPECT_EQ(w.shown(Id::PCname), QString());
    }
}

} // namespace
} // namespace velmora::test
