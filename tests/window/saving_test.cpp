// SAVE in the window: while the save waits for another program to let go of the file, the
// window answers and nothing acts on the sheet; then the message line tells what became of
// the file, its verdict first and whole in the narrow line.
#include <QCoreApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "disk/save_seam.h"
#include "sheet/sheet_file.h"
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

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

const QByteArray old_sheet = "old sheet\r\n";

// A file with a second name, so that a save rewrites it in place under a lock, held by a
// `flock` on a descriptor of the test's own, as another program would hold it.
class HeldFile : public ::testing::Test, public ShownWindow {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exposed);
        ASSERT_TRUE(dir.isValid());
        write(held, old_sheet);
        ASSERT_EQ(::link(QFile::encodeName(held).constData(), QFile::encodeName(dir.filePath("copy.txt")).constData()),
                  0);
        holder = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(holder, 0) << std::strerror(errno);
        ASSERT_EQ(::flock(holder, LOCK_EX), 0) << std::strerror(errno);
    }
    void TearDown() override
    {
        letGo();
        QtSaveDialog::setNextFileName(std::nullopt);
    }
    void letGo()
    {
        if (holder >= 0)
            ::close(holder);
        holder = -1;
    }
    void saveIntoHeld()
    {
        QtSaveDialog::setNextFileName(held);
        click(Id::SAVE);
    }

    QTemporaryDir dir;
    const QString held = dir.filePath(QStringLiteral("held.txt"));
    int holder = -1;
};

// While the save waits, timers run (so do paints and the ending signals), and every way in
// is refused: an assistive tool's presses, selections and edits,
// keys that reach a field, the window's own forwarders, a second SAVE. Afterwards the line
// says that the sheet was not saved, and a save once the file is free writes it.
TEST_F(HeldFile, TheWindowAnswersWhileTheSaveWaitsAndTakesNoAction)
{
    const Snapshot before(form);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks > 1)
            return;
        press(Id::ST_plus);
        press(Id::levelup);
        press(Id::SAVE);
        act(accessibleEntry(Id::Race_Selection, 2), QStringLiteral("Toggle"));
        accessible(Id::PCname)->editableTextInterface()->insertText(0, QStringLiteral("X"));
        QTest::keyClicks(window.widget(Id::alternativebackground), QStringLiteral("typed"));
        window.clicked(Id::ST_plus);
        window.clicked(Id::SAVE);
        window.selected(Id::Magick_list, 3);
        window.doubleClicked(Id::Race_Selection);
    });
    timer.start(10);
    saveIntoHeld();
    timer.stop();

    EXPECT_GT(ticks, 1) << "no timer ran while the save waited";
    EXPECT_EQ(changed_controls(before, Snapshot(form)), std::set<std::string>{"message_window"});
    EXPECT_EQ(shown(Id::PCname), QString());
    EXPECT_EQ(shown(Id::alternativebackground), QString());
    EXPECT_TRUE(showsFormsEntry(Id::Race_Selection));
    EXPECT_TRUE(showsFormsEntry(Id::Magick_list));
    const QString message = shown(Id::message_window);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Not saved: "))) << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral(": held.txt"))) << message.toStdString();
    EXPECT_EQ(bytes_of(held), old_sheet);

    letGo();
    saveIntoHeld();
    EXPECT_EQ(shown(Id::message_window), QString());
    EXPECT_EQ(bytes_of(held).toStdString(), sheet_file(form));
    click(Id::ST_plus);
    EXPECT_EQ(shown(Id::Strength), QStringLiteral("9")) << "the window acts again";
}

// Once the program is to end, whether that was asked before a wait or during it, the wait
// says so and the save gives up at once, writing nothing.
TEST_F(HeldFile, TheSaveGivesUpOnceTheProgramIsEnding)
{
    enum class When { before_a_wait, during_a_wait };
    for (const When when : {When::before_a_wait, When::during_a_wait}) {
        SCOPED_TRACE(when == When::before_a_wait ? "before a wait" : "during a wait");
        const WaitForFile window_wait = form.wait_for_file;
        std::vector<bool> answers;
        form.wait_for_file = [&](std::chrono::milliseconds time) {
            if (answers.size() == 2) {
                if (when == When::before_a_wait)
                    QCoreApplication::exit(0);
                else
                    QTimer::singleShot(time / 2, [] { QCoreApplication::exit(0); });
            }
            answers.push_back(window_wait(time));
            return bool(answers.back());
        };
        saveIntoHeld();
        form.wait_for_file = window_wait;
        // The exit holds for every later loop until the application's own loop runs again.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();

        EXPECT_EQ(answers, (std::vector<bool>{true, true, false}));
        EXPECT_TRUE(shown(Id::message_window).startsWith(QStringLiteral("Not saved: ")))
            << shown(Id::message_window).toStdString();
        EXPECT_EQ(bytes_of(held), old_sheet);
    }
}

// The line shows the start of its text, in the 217 pixels of a field: whatever the reason and
// the name that follow, the verdict is whole there.
TEST(MessageLine, TheVerdictIsWholeInTheLine)
{
    struct Case {
        const char* what;
        bool second_name; // else a new file
        std::vector<SaveStep> failing;
        int error;
        QString verdict;
    };
    const Case cases[] = {
        {"not saved", false, {SaveStep::make_file}, EPERM, QStringLiteral("Not saved")},
        {"may be damaged",
         true,
         {SaveStep::flush, SaveStep::put_back},
         EIO,
         QStringLiteral("Not saved, file may be damaged")},
    };
    ShownWindow w;
    ASSERT_TRUE(w.exposed);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto* line = w.as<QLineEdit>(Id::message_window);
    ASSERT_NE(line, nullptr);
    // Qt draws a field's text 2 pixels in from its frame, on either side.
    const int frame = line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line);
    const int room = line->contentsRect().width() - 2 * frame - 2 * 2;
    const QFontMetrics metrics(line->font());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = dir.filePath(QStringLiteral("%1 character-sheet.txt").arg(&c - cases));
        if (c.second_name) {
            write(file, old_sheet);
            ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(file + ".copy").constData()), 0);
        }
        set_save_seam([&c](SaveStep step) {
            return std::find(c.failing.begin(), c.failing.end(), step) != c.failing.end() ? c.error : 0;
        });
        QtSaveDialog::setNextFileName(file);
        w.click(Id::SAVE);
        set_save_seam({});

        const QString message = line->text();
        ASSERT_TRUE(message.startsWith(c.verdict + QStringLiteral(": "))) << message.toStdString();
        EXPECT_GT(metrics.horizontalAdvance(message), room) << "the whole message fits: no test of its start";
        EXPECT_EQ(line->cursorPosition(), 0) << "the line does not show the start of its text";
        EXPECT_LE(metrics.horizontalAdvance(c.verdict + u':'), room) << message.toStdString();
        std::cout << "note: \"" << c.verdict.toStdString() << ":\" takes "
                  << metrics.horizontalAdvance(c.verdict + u':') << " of " << room << " pixels in "
                  << QFontInfo(line->font()).family().toStdString() << '\n';
    }
}

} // namespace
} // namespace velmora::test
