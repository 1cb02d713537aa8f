// The real Save As dialog, driven from inside it as a user drives it: a name typed into
// its field, Return, and a look at the message it shows over itself.
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "sheet/sheet_file.h"
#include "shown_window.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// What the dialog did with one typed name.
struct Answer {
    QString message; // the text of the message shown over the dialog; empty when none showed
    bool closed = false;
};

class RealSaveDialog : public ::testing::Test, public ShownWindow {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exposed);
        ASSERT_TRUE(dir.isValid());
    }
    // Qt cannot remove names that are not UTF-8.
    void TearDown() override { fs::remove_all(at("")); }

    // Clicks SAVE and runs `step` on the dialog once it shows; the dialog is cancelled if it
    // is still open after it.
    void open(const std::function<void(QFileDialog*)>& step)
    {
        bool done = false;
        whenShown<QFileDialog>([&](QFileDialog* dialog) {
            step(dialog);
            if (dialog->isVisible())
                dialog->reject();
            done = true;
        });
        click(Id::SAVE);
        QElapsedTimer clock;
        clock.start();
        while (!done && clock.elapsed() < 10000)
            QTest::qWait(10);
        EXPECT_TRUE(done) << "the dialog did not show";
    }

    // Types each name into the dialog in turn, with Return, until one closes it; a message
    // shown over the dialog is answered with `reply`.
    std::vector<Answer> save(const std::vector<QString>& names, QMessageBox::StandardButton reply = QMessageBox::No)
    {
        std::vector<Answer> answers;
        open([&](QFileDialog* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            for (const QString& name : names) {
                Answer answer;
                edit->setText(name);
                QTimer watch;
                QObject::connect(&watch, &QTimer::timeout, [&] {
                    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                        answer.message = box->text();
                        box->button(reply) ? box->button(reply)->click() : box->reject();
                    }
                });
                watch.start(10);
                QTest::keyClick(edit, Qt::Key_Return);
                watch.stop();
                answer.closed = !dialog->isVisible();
                answers.push_back(answer);
                if (answer.closed)
                    break;
            }
        });
        return answers;
    }

    // Runs `step` once a modal W shows.
    template <typename W>
    void whenShown(std::function<void(W*)> step)
    {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, step] {
            if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget()); w && w->isVisible()) {
                poll->stop();
                poll->deleteLater();
                step(w);
            }
        });
        poll->start(10);
    }

    // A path in the test's folder, as bytes (names here need not be UTF-8), and as the
    // dialog shows it.
    fs::path at(const std::string& name) const { return fs::path(dir.path().toStdString()) / name; }
    QString shown(const std::string& name) const
    {
        return QFile::decodeName(QByteArray::fromStdString(at(name).string()));
    }

    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(at(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream file(at(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    // Every name in a folder of the test's, as bytes.
    std::vector<std::string> names_in(const std::string& name = "") const
    {
        std::vector<std::string> out;
        for (const fs::directory_entry& entry : fs::directory_iterator(at(name)))
            out.push_back(entry.path().filename());
        return out;
    }

    QTemporaryDir dir;
};

// A control character or a line or paragraph separator would be saved into the name unseen:
// each is refused with a message that names it, and the dialog stays open for another name.
TEST_F(RealSaveDialog, NameWithAControlCharacterIsRefusedInTheDialog)
{
    struct Case {
        QString name;
        QString named; // how the message names the character
    };
    // clang-format off
    const std::vector<Case> cases = {
        {QStringLiteral("he\nro"),         QStringLiteral("a line break after \"%1/he\"")},
        {QStringLiteral("hero\n\n"),       QStringLiteral("a line break after \"%1/hero\"")},
        {QStringLiteral("he\rro"),         QStringLiteral("a carriage return after \"%1/he\"")},
        {QStringLiteral("he\tro"),         QStringLiteral("a tab after \"%1/he\"")},
        {QStringLiteral("hero\x01"),       QStringLiteral("the control character U+0001 after \"%1/hero\"")},
        {QStringLiteral("he\x1bro"),       QStringLiteral("the control character U+001B after \"%1/he\"")},
        {QStringLiteral("hero\x7f"),       QStringLiteral("the control character U+007F after \"%1/hero\"")},
        {QStringLiteral("he\u0085ro"),     QStringLiteral("the control character U+0085 after \"%1/he\"")},
        {QStringLiteral("hero\u009f.txt"), QStringLiteral("the control character U+009F after \"%1/hero\"")},
        {QStringLiteral("he\u2028ro"),     QStringLiteral("the line separator U+2028 after \"%1/he\"")},
        {QStringLiteral("hero\u2029.txt"), QStringLiteral("the paragraph separator U+2029 after \"%1/hero\"")},
    };
    // clang-format on
    for (const Case& c : cases) {
        const QString typed = dir.path() + u'/' + c.name;
        const std::vector<Answer> answers = save({typed});
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_TRUE(answers[0].message.contains(c.named.arg(dir.path()))) << answers[0].message.toStdString();
        EXPECT_FALSE(answers[0].closed) << typed.toStdString();
    }
    // Typed in the dialog's folder, the name itself starts with the tab.
    const std::vector<Answer> answers = save({dir.path(), QStringLiteral("\thero")});
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[1].message.startsWith(QStringLiteral("The name starts with a tab.")))
        << answers[1].message.toStdString();
    EXPECT_TRUE(names_in().empty());
}

// One line break at the end, as a copy out of a terminal carries, is dropped: the name is
// the file that is there, the dialog asks before it replaces it, and no other name is made.
TEST_F(RealSaveDialog, OneLineBreakAtTheEndOfAPasteIsDropped)
{
    for (const QString& end : {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r")}) {
        write("hero.txt", "old hero");
        const std::vector<Answer> answers = save({shown("hero.txt") + end}, QMessageBox::Yes);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].message, QStringLiteral("hero.txt already exists.\nDo you want to replace it?"));
        EXPECT_TRUE(answers[0].closed);
        EXPECT_EQ(read("hero.txt"), sheet_file(form));
        EXPECT_EQ(names_in(), std::vector<std::string>{"hero.txt"});
    }
}

// Names whose bytes are not valid UTF-8 show with U+FFFD in their place. A name typed
// with U+FFFD is the one entry of its folder that reads so, and is refused where two do;
// no file is made under the three bytes of U+FFFD in their place.
TEST_F(RealSaveDialog, NamesThatAreNotUtf8AreFoundByTheirBytesOrRefused)
{
    const std::string lone = "d\xff";
    const std::string cafe = "caf\xe9";
    const std::string sibling = "caf\xef\xbf\xbd";
    for (const std::string& name : {lone, cafe, sibling})
        fs::create_directory(at(name));
    write(lone + "/sheet.txt", "old lone");

    std::vector<Answer> answers = save({dir.path() + QStringLiteral("/d\uFFFD/sheet")}, QMessageBox::Yes);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].message, QStringLiteral("sheet.txt already exists.\nDo you want to replace it?"));
    EXPECT_EQ(read(lone + "/sheet.txt"), sheet_file(form));

    answers = save({dir.path() + QStringLiteral("/caf\uFFFD/sheet")});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].message.startsWith(
        QStringLiteral("More than one name in %1 reads as \"caf\uFFFD\"").arg(dir.path())))
        << answers[0].message.toStdString();
    EXPECT_FALSE(answers[0].closed);
    EXPECT_TRUE(names_in(cafe).empty());
    EXPECT_TRUE(names_in(sibling).empty());
    EXPECT_FALSE(fs::exists(at("d\xef\xbf\xbd")));
}

// The dialog cannot show a folder whose name is not valid UTF-8: sent there, it says so and
// stays where it was, and a name typed next is saved in the folder it shows, asking first
// about the file there. The dialog that opens next starts in that folder too.
TEST_F(RealSaveDialog, AFolderTheDialogCannotShowIsNotWhereItSaves)
{
    const std::string cafe = "caf\xe9";
    fs::create_directory(at(cafe));
    write("hero.txt", "old hero");

    std::vector<Answer> answers = save({dir.path(), shown(cafe), QStringLiteral("hero.txt")}, QMessageBox::Yes);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers[1].message.startsWith(QStringLiteral("The dialog cannot show %1,").arg(shown(cafe))))
        << answers[1].message.toStdString();
    EXPECT_FALSE(answers[1].closed);
    EXPECT_EQ(answers[2].message, QStringLiteral("hero.txt already exists.\nDo you want to replace it?"));
    EXPECT_TRUE(answers[2].closed);
    EXPECT_EQ(read("hero.txt"), sheet_file(form));
    EXPECT_TRUE(names_in(cafe).empty());

    // Sent there and cancelled: the next dialog still saves in the folder it shows.
    write("hero.txt", "old hero");
    answers = save({dir.path(), shown(cafe)});
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1].closed);
    answers = save({QStringLiteral("hero.txt")}, QMessageBox::Yes);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].message, QStringLiteral("hero.txt already exists.\nDo you want to replace it?"));
    EXPECT_EQ(read("hero.txt"), sheet_file(form));
    EXPECT_TRUE(names_in(cafe).empty());
}

// The planner keeps no settings, and takes none from the system either: what the system's
// QtProject.conf (in /etc/xdg, or in the folders of XDG_CONFIG_DIRS, which stand in for it
// here) says of a file dialog, such as its view, does not reach the planner's dialog. Qt
// finds where the settings are once a process, so the test runs itself again with the
// variable set, and the dialog is looked at there.
TEST_F(RealSaveDialog, TheSystemsSettingsDoNotReachTheDialog)
{
    const QString child = QStringLiteral("VELMORA_TEST_SYSTEM_SETTINGS");
    if (qEnvironmentVariableIsSet(child.toLatin1().constData())) {
        open([](QFileDialog* dialog) { EXPECT_EQ(dialog->viewMode(), QFileDialog::Detail); });
        return;
    }
    fs::create_directories(at("xdg"));
    write("xdg/QtProject.conf", "[FileDialog]\nviewMode=List\n");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), shown("xdg"));
    environment.insert(child, QStringLiteral("1"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=RealSaveDialog.TheSystemsSettingsDoNotReachTheDialog")});
    const bool ended = run.waitForFinished(60000);
    if (!ended)
        run.kill();
    const std::string output = run.readAll().toStdString();
    ASSERT_TRUE(ended) << "the run with the system's settings did not end within 60 s:\n" << output;
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(run.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

} // namespace
} // namespace velmora::test
