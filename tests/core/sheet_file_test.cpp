#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "disk/save_seam.h"
#include "files.h"
#include "fixture.h"
#include "scripted_save_dialog.h"
#include "sheet/layout.h"
#include "sheet/sheet_file.h"
#include "snapshot.h"
#include "table_rows.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace test;

// The sheet of a window just loaded, line by line as a reader sees it.
const std::string startup_sheet_text = R"(Name:  
Race:  Human/male           Background:  none

Level:  1

Alternative Background: 

                  Primary Statistics

Strength:      8                          Intelligence:  8
Constitution:  8                          Willpower:     8
Dexterity:     8                          Perception:    8
Charisma:      8                          Beauty:        8

Hitpoints: 30      Fatigue: 30

Carry Weight: 000                         Damage Bonus: 00

Armor Class adj.: 00                      Speed: 00


                           Skills

Bow:         0                            Dodge:             0
Melee:       0                            Throwing:          0
Backstab:    0                            Pick Pocket:       0
Prowling:    0                            Spot Trap:         0
Gambling:    0                            Haggle:            0
Heal:        0                            Persuasion:        0
Repair:      0                            Firearms:          0
Pick Locks:  0                            Arm/Disarm Traps:  0


   Spells/Schematics

)";

std::string with_crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The bytes of the file split at CR LF; a bare CR or LF, or a last line without its
// line end, is a fault of its own.
std::vector<std::string> crlf_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            lines.push_back(line);
            line.clear();
            ++i;
        } else {
            if (bytes[i] == '\r' || bytes[i] == '\n')
                ADD_FAILURE() << "bare line break at byte " << i;
            line += bytes[i];
        }
    }
    if (!line.empty())
        ADD_FAILURE() << "last line has no CR LF: \"" << line << '"';
    return lines;
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

using test::Snapshot;

// What changed on the sheet since `before`: the names of the controls, and "window-level
// state" for the rest; the message line is left out when `but_message`.
std::set<std::string> sheet_changes(const Snapshot& before, Form1& form, bool but_message)
{
    const Snapshot after(form);
    std::set<std::string> changed = changed_controls(before, after);
    if (but_message)
        changed.erase("message_window");
    if (before.window != after.window)
        changed.insert("window-level state");
    return changed;
}

// A loaded window whose SAVE button shows a scripted dialog, and a fresh folder to save in.
class SaveSheet : public test::LoadedForm {
protected:
    SaveSheet() { form.savefile = &dialog; }

    void save_as(const fs::path& name)
    {
        dialog.answer = name.string();
        click(Id::SAVE);
    }

    // The message of a failed save: one line, the verdict first, then the reason, then the
    // file by its name alone, so that the narrow line shows whether the sheet was saved
    // whatever folder the file is in.
    void expect_not_saved(const std::string& file_name, const std::string& reason)
    {
        expect_not_saved_message(text(Id::message_window), file_name, reason);
    }
    static void expect_not_saved_message(const std::string& message, const std::string& file_name,
                                         const std::string& reason)
    {
        const std::string head = "Not saved: ";
        const std::string tail = ": " + file_name;
        EXPECT_EQ(message.find_first_of("\r\n"), std::string::npos) << message;
        if (reason.empty()) {
            EXPECT_GT(message.size(), head.size() + tail.size()) << "no reason given: " << message;
            EXPECT_TRUE(message.starts_with(head)) << message;
            EXPECT_TRUE(message.ends_with(tail)) << message;
        } else {
            EXPECT_EQ(message, head + reason + tail);
        }
    }

    test::TestFolder folder;
    const fs::path& dir = folder.path;
    test::ScriptedSaveDialog dialog;
};

using SheetFile = test::LoadedForm;

// ---------------------------------------------------------------- the bytes of the sheet

TEST_F(SaveSheet, StartupSheetIsTheWholeFileByteForByte)
{
    const std::string expected = with_crlf(startup_sheet_text);
    ASSERT_EQ(expected.size(), 1111u);
    EXPECT_EQ(crlf_lines(expected).size(), 35u);

    EXPECT_EQ(sheet_file(form), expected);

    save_as(dir / "start.txt");
    EXPECT_EQ(dialog.shown, 1);
    const std::string saved = read_bytes(dir / "start.txt");
    EXPECT_EQ(saved.size(), 1111u);
    EXPECT_EQ(saved, expected);
}

struct LineCase {
    const char* what;
    std::function<void(Form1&)> change;
    std::size_t line_count;
    std::vector<std::pair<std::size_t, std::string>> lines; // line number from 1, its text
};

const std::string primary_heading = "                  Primary Statistics";
const std::string purchases_heading = "   Spells/Schematics";

const LineCase line_cases[] = {
    {"five-letter race caption: background two blanks after it, at column 14",
     [](Form1& f) { f.Current_race.text = "Dwarf"; },
     35,
     {{2, "Race:  Dwarf  Background:  none"}}},
    {"the other five-letter caption, after a race was applied",
     [](Form1& f) {
         f.Current_race.text = "Gnome";
         f.Current_background.text = "None";
     },
     35,
     {{2, "Race:  Gnome  Background:  None"}}},
    {"a longer race caption puts the background at column 28",
     [](Form1& f) { f.Current_race.text = "Half-Ogre/male"; },
     35,
     {{2, "Race:  Half-Ogre/male" + blanks(7) + "Background:  none"}}},
    {"columns of a caption are counted in characters, not bytes",
     [](Form1& f) { f.Current_race.text = "Zw\xC3\xABrg"; },
     35,
     {{2, "Race:  Zw\xC3\xABrg  Background:  none"}}},
    {"quarter and negative skill values keep the right column at 42",
     [](Form1& f) {
         f.bow.text = "0.25";
         f.dodge.text = "1.5";
         f.melee.text = "-0.5";
         f.throwing.text = "4.75";
         f.picklocks.text = "5.5";
         f.adtraps.text = "-0.25";
     },
     35,
     {{24, "Bow:         0.25" + blanks(25) + "Dodge:             1.5"},
      {25, "Melee:       -0.5" + blanks(25) + "Throwing:          4.75"},
      {31, "Pick Locks:  5.5" + blanks(26) + "Arm/Disarm Traps:  -0.25"}}},
    {"two-digit statistics keep the right column at 42",
     [](Form1& f) {
         f.Adjstrength.text = "18";
         f.Adjintelligence.text = "20";
         f.Adjconstitution.text = "12";
         f.Adjwillpower.text = "9";
         f.Adjcharisma.text = "1";
         f.Adjbeauty.text = "10";
     },
     35,
     {{10, "Strength:      18" + blanks(25) + "Intelligence:  20"},
      {11, "Constitution:  12" + blanks(25) + "Willpower:     9"},
      {13, "Charisma:      1" + blanks(26) + "Beauty:        10"}}},
    {"level, hit points, fatigue and derived values as they stand",
     [](Form1& f) {
         f.Clevel.text = "12";
         f.hitpoints.text = "46";
         f.fatigue.text = "40";
         f.Carryweight.text = "10000";
         f.Damagebonus.text = "+2";
         f.ACadj.text = "-3";
         f.Speed.text = "25";
     },
     35,
     {{4, "Level:  12"},
      {15, "Hitpoints: 46      Fatigue: 40"},
      {17, "Carry Weight: 10000" + blanks(23) + "Damage Bonus: +2"},
      {19, "Armor Class adj.: -3" + blanks(22) + "Speed: 25"}}},
    {"a name of 22 characters is printed whole",
     [](Form1& f) { f.Type(Id::PCname, "Abcdefghijklmnopqrstuv"); },
     35,
     {{1, "Name:  Abcdefghijklmnopqrstuv"}}},
    {"a name with non-ASCII letters is written in UTF-8",
     [](Form1& f) { f.Type(Id::PCname, "Brynjólfur Ærøskøbing"); },
     35,
     {{1, "Name:  Brynj\xC3\xB3lfur \xC3\x86r\xC3\xB8sk\xC3\xB8"
          "bing"}}},
    {"each line break pasted into the name becomes a blank",
     [](Form1& f) { f.Type(Id::PCname, "a\r\nb\rc\nd"); },
     35,
     {{1, "Name:  a b c d"}}},
    {"a line break counts as one character toward the name's 22",
     [](Form1& f) { f.Type(Id::PCname, "Abcdefghijklmnopqrstu\r\nvw"); },
     35,
     {{1, "Name:  Abcdefghijklmnopqrstu "}}},
    {"other control characters reach neither field; the background keeps tabs and line breaks",
     [](Form1& f) {
         f.Type(Id::PCname, std::string("A\0b\x07"
                                        "c\x1b[d\te\x7f",
                                        11));
         f.Type(Id::alternativebackground, std::string("x\ty\0z\x1b\x01\nw\x1f", 11));
     },
     36,
     {{1, "Name:  Abc[de"}, {6, "Alternative Background: x\tyz"}, {7, "w"}, {8, ""}}},
    {"DEL and the C1 controls reach neither field",
     [](Form1& f) {
         f.Type(Id::PCname, "A\x7f"
                            "b\xC2\x80"
                            "c\xC2\x9F");
         f.Type(Id::alternativebackground, "x\x7f"
                                           "y\xC2\x9B"
                                           "z");
     },
     35,
     {{1, "Name:  Abc"}, {6, "Alternative Background: xyz"}}},
    {"NEL, LS and PS in the name become blanks; in the background, line breaks of the file",
     [](Form1& f) {
         f.Type(Id::PCname, "a\xC2\x85"
                            "b\xE2\x80\xA8"
                            "c\xE2\x80\xA9"
                            "d");
         f.Type(Id::alternativebackground, "x\xC2\x85"
                                           "y");
     },
     36,
     {{1, "Name:  a b c d"}, {6, "Alternative Background: x"}, {7, "y"}, {8, ""}}},
    {"an alternative background over two lines moves every later line down",
     [](Form1& f) { f.Type(Id::alternativebackground, "a\nb"); },
     36,
     {{6, "Alternative Background: a"}, {7, "b"}, {8, ""}, {9, primary_heading}, {35, purchases_heading}, {36, ""}}},
    {"CR LF typed into the alternative background stays one line break",
     [](Form1& f) { f.Type(Id::alternativebackground, "a\r\nb"); },
     36,
     {{6, "Alternative Background: a"}, {7, "b"}, {8, ""}, {9, primary_heading}}},
    {"empty and trailing lines of the alternative background are kept",
     [](Form1& f) { f.Type(Id::alternativebackground, "first\n\nthird\n"); },
     38,
     {{6, "Alternative Background: first"},
      {7, ""},
      {8, "third"},
      {9, ""},
      {10, ""},
      {11, primary_heading},
      {37, purchases_heading},
      {38, ""}}},
    {"a name bought twice gives two equal lines",
     [](Form1& f) {
         f.purchased.items = {"Poison", "Poison"};
     },
     37,
     {{34, purchases_heading}, {35, ""}, {36, "Poison"}, {37, "Poison"}}},
    {"purchases are listed in the order they were bought",
     [](Form1& f) {
         f.purchased.items = {"Shock", "Blinding Flash"};
     },
     37,
     {{36, "Shock"}, {37, "Blinding Flash"}}},
};

TEST_F(SheetFile, LinesFollowTheFieldsTheyPrint)
{
    const std::vector<std::string> startup = crlf_lines(with_crlf(startup_sheet_text));
    for (const LineCase& c : line_cases) {
        SCOPED_TRACE(c.what);
        Form1 f;
        f.Form_Load();
        c.change(f);
        const std::vector<std::string> lines = crlf_lines(sheet_file(f));
        ASSERT_EQ(lines.size(), c.line_count);
        std::set<std::size_t> checked;
        for (const auto& [number, expected] : c.lines) {
            EXPECT_EQ(lines[number - 1], expected) << "line " << number;
            checked.insert(number);
        }
        // With no line added, everything else is still the start-up sheet.
        if (c.line_count == startup.size()) {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (!checked.count(i + 1)) {
                    EXPECT_EQ(lines[i], startup[i]) << "line " << i + 1;
                }
            }
        }
    }
}

// ---------------------------------------------------------------- the SAVE button

TEST_F(SaveSheet, CancelWritesNothing)
{
    dialog.answer = "";
    click(Id::SAVE);
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_TRUE(entries(dir).empty());
    EXPECT_EQ(text(Id::message_window), "");
}

TEST_F(SaveSheet, CancelAfterASaveLeavesThatFileAlone)
{
    const fs::path target = dir / "hero.txt";
    save_as(target);
    const std::string first = read_bytes(target);
    ASSERT_EQ(first, sheet_file(form));

    set(Id::PCname, "Changed");
    dialog.answer = "";
    click(Id::SAVE);

    EXPECT_EQ(dialog.shown, 2);
    EXPECT_EQ(read_bytes(target), first);
    EXPECT_EQ(entries(dir), std::set<std::string>{"hero.txt"});
}

// From the click on SAVE until the file is written, no event acts: every button (SAVE and
// Quit among them), a selection and a double click on every list, an edit of every field,
// made while the dialog shows or while the file is being written (where the window answers
// while the save waits for another program's hold on the file). The save then writes the
// sheet as it was when SAVE was clicked, or nothing on a cancel; afterwards events act again.
TEST_F(SaveSheet, NoEventActsWhileASaveIsUnderWay)
{
    enum class When { dialog_cancelled, dialog_answered, writing };
    std::size_t files = 0; // in the folder after each case
    for (const When when : {When::dialog_cancelled, When::dialog_answered, When::writing}) {
        const bool cancelled = when == When::dialog_cancelled;
        SCOPED_TRACE(int(when));
        const fs::path target = dir / ("case-" + std::to_string(int(when)) + ".txt");
        const std::string sheet = sheet_file(form);
        const Snapshot before(form);
        bool made = false;
        const auto make_events = [&] {
            if (made)
                return; // once; a second dialog is counted below
            made = true;
            for (const LayoutRow& row : layout_table)
                switch (row.kind) {
                case Kind::Button: form.Click(row.id); break;
                case Kind::List:
                    form.Select(row.id, 1);
                    form.DblClick(row.id);
                    break;
                case Kind::TextField: form.Edit(row.id, 0, 0, "typed"); break;
                case Kind::Label: break;
                }
            EXPECT_EQ(sheet_changes(before, form, false), std::set<std::string>{});
        };
        dialog.shown = 0;
        dialog.answer = cancelled ? "" : target.string();
        if (when == When::writing)
            set_save_seam([&](SaveStep) {
                make_events();
                return 0;
            });
        else
            dialog.while_shown = make_events;
        click(Id::SAVE);
        dialog.while_shown = nullptr;
        set_save_seam({});

        EXPECT_TRUE(made);
        EXPECT_EQ(dialog.shown, 1);
        EXPECT_FALSE(form.ended());
        EXPECT_EQ(sheet_changes(before, form, false), std::set<std::string>{});
        if (cancelled)
            EXPECT_FALSE(fs::exists(target));
        else
            EXPECT_EQ(read_bytes(target), sheet);
        files += cancelled ? 0 : 1;
        EXPECT_EQ(entries(dir).size(), files);
    }
    click(Id::ST_plus);
    EXPECT_EQ(text(Id::Strength), "9");
    form.Select(Id::Race_Selection, 2);
    EXPECT_EQ(text(Id::background_explanations), test::race_row(2).description);
}

TEST_F(SaveSheet, DefaultExtensionOnlyForANameWithoutOne)
{
    struct Case {
        std::string typed, written;
    };
    const Case cases[] = {
        {"hero", "hero.txt"},         {"hero.sheet", "hero.sheet"},
        {"hero.TXT", "hero.TXT"},     {"old.d/hero", "old.d/hero.txt"}, // a dot in a folder name is no extension
        {".notes", ".notes.txt"},                                       // nor is a leading dot alone
        {".notes.txt", ".notes.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const fs::path folder = dir / ("case-" + std::to_string(&c - cases));
        fs::create_directories(folder / "old.d");
        save_as(folder / c.typed);
        EXPECT_EQ(entries(folder), (std::set<std::string>{"old.d/", c.written}));
        EXPECT_EQ(read_bytes(folder / c.written), sheet_file(form));
        // The dialog completes a name before it checks it; completing it again changes nothing.
        const std::string completed = (folder / c.written).string();
        EXPECT_EQ(with_default_extension(completed, dialog.DefaultExt), completed);
    }
    EXPECT_EQ(text(Id::message_window), "");
}

TEST_F(SaveSheet, SavingAgainReplacesTheWholeFile)
{
    const fs::path target = dir / "hero.txt";
    set(Id::PCname, "First");
    form.purchased.items = {"Poison", "Poison"};
    save_as(target);
    ASSERT_EQ(read_bytes(target), sheet_file(form));

    // The second sheet is shorter: nothing of the first may remain after it.
    set(Id::PCname, "Second");
    form.purchased.items.clear();
    save_as(target);

    const std::string saved = read_bytes(target);
    EXPECT_EQ(saved, sheet_file(form));
    EXPECT_EQ(crlf_lines(saved).size(), 35u);
    EXPECT_EQ(saved.find("First"), std::string::npos);
    EXPECT_EQ(entries(dir), std::set<std::string>{"hero.txt"});
}

TEST_F(SaveSheet, ChangesNothingOnTheSheetAndKeepsTheMessage)
{
    click(Id::ST_plus);
    click(Id::bow_plus);
    form.Type(Id::PCname, "Kestrel");
    set(Id::message_window, "No CPs left");
    const Snapshot before(form);

    save_as(dir / "hero.txt");

    ASSERT_TRUE(fs::exists(dir / "hero.txt"));
    EXPECT_EQ(sheet_changes(before, form, false), std::set<std::string>{});
    EXPECT_EQ(text(Id::message_window), "No CPs left");
}

TEST_F(SaveSheet, ReplacedFileKeepsItsMode)
{
    const fs::path target = dir / "hero.txt";
    write_bytes(target, "old sheet\r\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    save_as(target);

    EXPECT_EQ(read_bytes(target), sheet_file(form));
    EXPECT_EQ(mode_of(target), mode_t(0640));
}

TEST_F(SaveSheet, NewFileGetsTheUsualMode)
{
    const mode_t mask = ::umask(022);
    save_as(dir / "hero.txt");
    ::umask(mask);
    EXPECT_EQ(mode_of(dir / "hero.txt"), mode_t(0644));
}

TEST_F(SaveSheet, SavingThroughALinkWritesTheFileItPointsTo)
{
    const fs::path real = dir / "real.txt";
    const fs::path link = dir / "link.txt";
    write_bytes(real, "old sheet\r\n");
    fs::create_symlink(real, link);

    save_as(link);

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read_bytes(real), sheet_file(form));
    EXPECT_EQ(entries(dir), (std::set<std::string>{"link.txt", "real.txt"}));
}

// A link to a file not yet there creates that file, as opening the link would.
TEST_F(SaveSheet, SavingThroughALinkCreatesTheFileItPointsTo)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links; // name, what it points to
    };
    const Case cases[] = {
        {"a link relative to its folder", {{"link.txt", "real/new.txt"}}},
        {"a chain of two links", {{"link.txt", "middle.txt"}, {"middle.txt", "real/new.txt"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir / ("case-" + std::to_string(&c - cases));
        fs::create_directories(folder / "real");
        for (const auto& [name, to] : c.links)
            fs::create_symlink(to, folder / name);

        save_as(folder / "link.txt");

        EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
        EXPECT_EQ(read_bytes(folder / "real" / "new.txt"), sheet_file(form));
        EXPECT_EQ(entries(folder / "real"), std::set<std::string>{"new.txt"});
        EXPECT_EQ(text(Id::message_window), "");
    }
}

// The temporary file beside the target must not make a valid long name too long.
TEST_F(SaveSheet, NamesAsLongAsTheFileSystemTakesAreSaved)
{
    const long longest = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 12);
    for (const long length : {longest - 7, longest}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(std::size_t(length - 4), 'n') + ".txt";
        save_as(dir / name);
        EXPECT_EQ(text(Id::message_window), "");
        EXPECT_EQ(read_bytes(dir / name), sheet_file(form));
        EXPECT_EQ(entries(dir), std::set<std::string>{name});
        fs::remove(dir / name);
    }
    const std::string too_long = std::string(std::size_t(longest - 3), 'n') + ".txt";
    save_as(dir / too_long);
    expect_not_saved(too_long, std::strerror(ENAMETOOLONG));
    EXPECT_TRUE(entries(dir).empty());
}

// ---------------------------------------------------------------- failed saves

const std::string old_bytes = "Name:  Old\r\nthe sheet saved before\r\n";

TEST_F(SaveSheet, FailsIntoAMissingFolder)
{
    struct Case {
        std::string typed, shown;
    };
    const Case cases[] = {
        {"missing/hero", "hero.txt"},
        // A folder name typed with its "/" is not a file name to complete.
        {"nf2/", "nf2/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        set(Id::message_window, "No CPs left");
        const Snapshot before(form);

        save_as(dir.string() + "/" + c.typed);

        expect_not_saved(c.shown, std::strerror(ENOENT));
        EXPECT_EQ(sheet_changes(before, form, true), std::set<std::string>{});
        EXPECT_TRUE(entries(dir).empty());
    }
}

// A save that succeeds removes what an earlier failed save wrote, and nothing else.
TEST_F(SaveSheet, ASaveThatSucceedsRemovesTheEarlierFailure)
{
    struct Case {
        const char* what;
        std::string between; // a message shown after the failure, or none
        std::string left;
    };
    const Case cases[] = {
        {"the failure still shows", "", ""},
        {"another message took its place", "No CPs left", "No CPs left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        save_as(dir / "missing" / "hero");
        ASSERT_NE(text(Id::message_window), "");
        if (!c.between.empty())
            set(Id::message_window, c.between);

        save_as(dir / "hero");

        EXPECT_EQ(read_bytes(dir / "hero.txt"), sheet_file(form));
        EXPECT_EQ(text(Id::message_window), c.left);
    }
    // Only a failure's own text goes: a later success with no failure before it keeps
    // whatever the line shows.
    set(Id::message_window, "No CPs left!");
    save_as(dir / "hero");
    EXPECT_EQ(text(Id::message_window), "No CPs left!");
}

// Where the old bytes could not be put back, the line says the file may be damaged, not
// that it was not saved; a later save that succeeds removes that message too.
TEST_F(SaveSheet, AFileThatMayBeDamagedIsSaidToBe)
{
    const fs::path target = dir / "a.txt";
    write_bytes(target, old_bytes + old_bytes);
    fs::create_hard_link(target, dir / "b.txt"); // rewritten in place
    set_save_seam([](SaveStep step) { return step == SaveStep::flush || step == SaveStep::put_back ? EIO : 0; });
    save_as(target);
    set_save_seam({});

    EXPECT_EQ(text(Id::message_window),
              std::string("Not saved, file may be damaged: ") + std::strerror(EIO) + ": a.txt");

    save_as(target);
    EXPECT_EQ(text(Id::message_window), "");
    EXPECT_EQ(read_bytes(dir / "b.txt"), sheet_file(form));
}

// Whatever failed, the line opens with the verdict, then the reason and the name: it shows
// the start of its text, and that start tells whether the sheet was saved.
TEST_F(SaveSheet, TheVerdictOpensTheMessageLine)
{
    struct Case {
        const char* what;
        bool exists, second_name;
        std::vector<SaveStep> failing;
        int error;
        std::string verdict;
    };
    const std::string not_saved = "Not saved";
    const std::string may_be_damaged = "Not saved, file may be damaged";
    const Case cases[] = {
        {"a new file that cannot be made", false, false, {SaveStep::make_file}, EACCES, not_saved},
        {"a swap whose new file cannot be flushed", true, false, {SaveStep::flush}, EIO, not_saved},
        {"a swap whose folder cannot be flushed", true, false, {SaveStep::flush_folder}, EIO, may_be_damaged},
        {"a rewrite whose old bytes cannot be put back",
         true,
         true,
         {SaveStep::flush, SaveStep::put_back},
         EIO,
         may_be_damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir / ("case-" + std::to_string(&c - cases));
        fs::create_directory(folder);
        const fs::path target = folder / "character sheet of a hero.txt";
        if (c.exists)
            write_bytes(target, old_bytes);
        if (c.second_name)
            fs::create_hard_link(target, folder / "copy.txt");
        set_save_seam([&c](SaveStep step) {
            return std::find(c.failing.begin(), c.failing.end(), step) != c.failing.end() ? c.error : 0;
        });
        save_as(target);
        set_save_seam({});

        EXPECT_EQ(text(Id::message_window),
                  c.verdict + ": " + std::strerror(c.error) + ": character sheet of a hero.txt");
    }
}

// Whether the address sanitizer watches this build: GCC says so one way, clang another.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_sanitizer = true;
#elif defined(__has_feature)
constexpr bool address_sanitizer = __has_feature(address_sanitizer);
#else
constexpr bool address_sanitizer = false;
#endif

// Running out of memory while the sheet's bytes are built ends nothing: the save says that
// the sheet was not saved, and the program goes on. The memory is limited in a child process,
// whose sheet holds a text too long to copy within that limit.
TEST_F(SaveSheet, RunningOutOfMemoryIsANotSavedSheet)
{
    if (address_sanitizer)
        GTEST_SKIP() << "the address sanitizer reserves more address space than a limit leaves, and "
                        "ends the program where an allocation fails";
    const fs::path target = dir / "hero.txt";
    dialog.answer = target.string();
    constexpr std::size_t long_text = std::size_t(64) << 20;
    const ChildRun run = run_in_child([&](std::string& message) {
        form.alternativebackground.text.assign(long_text, 'x');
        // What the process holds now and a little more, well short of another copy of the text.
        std::ifstream statm("/proc/self/statm");
        std::size_t pages = 0;
        if (!(statm >> pages))
            return 2;
        const rlim_t room = pages * std::size_t(::sysconf(_SC_PAGESIZE)) + (std::size_t(16) << 20);
        const rlimit limit{room, room};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            return 2;
        try {
            form.SAVE_Click();
        } catch (...) {
            return 4; // in the window, the end of the program
        }
        message = form.message_window.text;
        form.Click(Id::ST_plus); // the window acts again
        return form.Strength.text == "9" ? 0 : 3;
    });
    ASSERT_TRUE(run.ran);
    ASSERT_TRUE(WIFEXITED(run.status)) << "the saving process was killed by signal " << WTERMSIG(run.status);
    ASSERT_NE(WEXITSTATUS(run.status), 2) << "could not limit the memory";
    ASSERT_NE(WEXITSTATUS(run.status), 4) << "an exception left SAVE";
    EXPECT_NE(WEXITSTATUS(run.status), 3) << "the window took no event after the save";
    expect_not_saved_message(run.report, "hero.txt", std::strerror(ENOMEM));
    EXPECT_TRUE(entries(dir).empty());
}

TEST_F(SaveSheet, FailsOnALinkThatLoops)
{
    fs::create_symlink("b.txt", dir / "a.txt");
    fs::create_symlink("a.txt", dir / "b.txt");

    save_as(dir / "a.txt");

    expect_not_saved("a.txt", std::strerror(ELOOP));
    EXPECT_TRUE(fs::is_symlink(dir / "a.txt"));
    EXPECT_EQ(entries(dir), (std::set<std::string>{"a.txt", "b.txt"}));
}

// A new file needs the right to write in its folder.
TEST_F(SaveSheet, FailsInAFolderWithoutWriteRight)
{
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    write_bytes(locked / "other.txt", old_bytes);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    const std::string message = without_rights([&] {
        save_as(locked / "hero");
        return text(Id::message_window);
    });

    expect_not_saved_message(message, "hero.txt", std::strerror(EACCES));
    EXPECT_EQ(entries(locked), std::set<std::string>{"other.txt"});
    EXPECT_EQ(read_bytes(locked / "other.txt"), old_bytes);
}

// Saving replaces the file by a rename, which a writable folder would allow: a file that
// may not be written is refused all the same.
TEST_F(SaveSheet, FailsOnAFileWithoutWriteRight)
{
    const fs::path target = dir / "hero.txt";
    write_bytes(target, old_bytes);
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir, fs::perms::all);
    const std::set<std::string> listed = entries(dir);

    const std::string message = without_rights([&] {
        save_as(target);
        return text(Id::message_window);
    });

    expect_not_saved_message(message, "hero.txt", std::strerror(EACCES));
    EXPECT_EQ(read_bytes(target), old_bytes);
    EXPECT_EQ(entries(dir), listed);
}

TEST_F(SaveSheet, FailsWhenTheNameIsAFolder)
{
    const fs::path folder = dir / "hero.txt";
    fs::create_directory(folder);
    write_bytes(folder / "inside.txt", old_bytes);
    const Snapshot before(form);

    save_as(folder);

    expect_not_saved("hero.txt", std::strerror(EISDIR));
    EXPECT_EQ(sheet_changes(before, form, true), std::set<std::string>{});
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(read_bytes(folder / "inside.txt"), old_bytes);
    EXPECT_EQ(entries(dir), (std::set<std::string>{"hero.txt/", "hero.txt/inside.txt"}));
}

// A full disk, made by limiting the size of any file this process writes: the save runs
// in a child process that reports the message line and whether the sheet stayed as it was.
// A file with a second name is rewritten in place, and its room is taken before its old
// text is touched.
TEST_F(SaveSheet, FailsOnAFullDisk)
{
    for (const bool second_name : {false, true}) {
        SCOPED_TRACE(second_name ? "a file with a second name" : "a file with one name");
        const fs::path folder = dir / (second_name ? "linked" : "single");
        fs::create_directory(folder);
        const fs::path target = folder / "hero.txt";
        write_bytes(target, old_bytes);
        if (second_name)
            fs::create_hard_link(target, folder / "copy.txt");
        const std::set<std::string> listed = entries(folder);
        dialog.answer = target.string();
        const Snapshot before(form);

        const ChildRun run = run_in_child([&](std::string& message) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{256, 256};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 2;
            form.SAVE_Click();
            message = form.message_window.text;
            return sheet_changes(before, form, true).empty() ? 0 : 3;
        });
        ASSERT_TRUE(run.ran);
        ASSERT_TRUE(WIFEXITED(run.status)) << "the saving process was killed";
        ASSERT_NE(WEXITSTATUS(run.status), 2) << "could not limit the file size";
        EXPECT_NE(WEXITSTATUS(run.status), 3) << "a failed save changed the sheet";

        expect_not_saved_message(run.report, "hero.txt", "");
        EXPECT_EQ(read_bytes(target), old_bytes);
        EXPECT_EQ(entries(folder), listed);
        if (second_name) {
            EXPECT_EQ(read_bytes(folder / "copy.txt"), old_bytes);
        }
    }
}

// ---------------------------------------------------------------- what is replaced, and how

// A pipe, a device or a socket is never replaced by a file, nor written to.
TEST_F(SaveSheet, OnlyARegularFileIsReplaced)
{
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> make; // false: cannot be made here
        bool through_a_link;
    };
    const Case cases[] = {
        {"a named pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0666) == 0; }, false},
        {"a link to a named pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0666) == 0; }, true},
        {"a socket",
         [](const fs::path& p) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             if (p.string().size() >= sizeof address.sun_path)
                 return false;
             std::strcpy(address.sun_path, p.c_str());
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             if (fd >= 0)
                 ::close(fd);
             return bound;
         },
         false},
        // The null device's numbers; only a superuser may make a device.
        {"a character device",
         [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir / ("case-" + std::to_string(&c - cases));
        fs::create_directory(folder);
        const fs::path thing = folder / "thing.txt";
        if (!c.make(thing)) {
            std::cout << "note: " << c.what << " not tried, it cannot be made here: " << std::strerror(errno) << '\n';
            continue;
        }
        const fs::path typed = c.through_a_link ? folder / "link.txt" : thing;
        if (c.through_a_link)
            fs::create_symlink("thing.txt", typed);
        const std::set<std::string> listed = entries(folder);
        const fs::file_type type = fs::symlink_status(thing).type();

        save_as(typed);

        expect_not_saved(typed.filename().string(), "Not a regular file");
        EXPECT_EQ(fs::symlink_status(thing).type(), type);
        EXPECT_EQ(entries(folder), listed);
    }
}

// Other names of the file show the new sheet too: the file is rewritten, not swapped.
TEST_F(SaveSheet, AFileWithASecondNameIsRewrittenUnderBoth)
{
    const fs::path target = dir / "a.txt";
    write_bytes(target, old_bytes + old_bytes + old_bytes);
    fs::create_hard_link(target, dir / "b.txt");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const struct stat before = stat_of(target);

    save_as(target);

    EXPECT_EQ(text(Id::message_window), "");
    EXPECT_EQ(read_bytes(target), sheet_file(form));
    EXPECT_EQ(read_bytes(dir / "b.txt"), sheet_file(form));
    const struct stat after = stat_of(target);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode & 07777, mode_t(0640));
    EXPECT_EQ(entries(dir), (std::set<std::string>{"a.txt", "b.txt"}));

    // A shorter sheet leaves nothing of the longer one behind.
    form.purchased.items = {"Poison"};
    save_as(target);
    form.purchased.items.clear();
    save_as(dir / "b.txt");
    EXPECT_EQ(read_bytes(target), sheet_file(form));
}

// A writable file in a folder where nothing new may be made is rewritten in place.
TEST_F(SaveSheet, AWritableFileInAFolderThatTakesNoNewFileIsRewritten)
{
    struct Case {
        const char* what;
        bool immutable; // else: the folder has no write right
    };
    const Case cases[] = {{"a folder without write right", false}, {"an immutable folder", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir / ("case-" + std::to_string(&c - cases));
        fs::create_directory(folder);
        const fs::path target = folder / "hero.txt";
        write_bytes(target, old_bytes);
        // Writable by the user whose rights the save runs with, whoever made it.
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                    fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
        const struct stat before = stat_of(target);

        std::string message;
        if (c.immutable) {
            if (!set_inode_flags(folder, FS_IMMUTABLE_FL, true)) {
                std::cout << "note: " << c.what << " not tried, the flag cannot be set here\n";
                continue;
            }
            save_as(target);
            message = text(Id::message_window);
            EXPECT_TRUE(set_inode_flags(folder, FS_IMMUTABLE_FL, false));
        } else {
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
            message = without_rights([&] {
                save_as(target);
                return text(Id::message_window);
            });
        }

        EXPECT_EQ(message, "");
        EXPECT_EQ(read_bytes(target), sheet_file(form));
        EXPECT_EQ(stat_of(target).st_ino, before.st_ino);
        EXPECT_EQ(stat_of(target).st_mode, before.st_mode);
        EXPECT_EQ(entries(folder), std::set<std::string>{"hero.txt"});
    }
}

// A superuser saving over another user's file leaves it that user's; a user saving over a
// writable file of another user cannot give a new file that owner, and rewrites it.
TEST_F(SaveSheet, TheOwnerOfAReplacedFileIsKept)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "only a superuser can make files of another user";
    struct Case {
        const char* what;
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool saved_as_root;
    };
    const Case cases[] = {
        {"root saves over another user's file", 65534, 65534, 0640, true},
        {"root saves over another user's file with set-id bits", 65534, 65534, 06754, true},
        {"another user saves over root's writable file", 0, 0, 0666, false},
    };
    fs::permissions(dir, fs::perms::all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = dir / ("case-" + std::to_string(&c - cases) + ".txt");
        write_bytes(target, old_bytes);
        ASSERT_EQ(::chown(target.c_str(), c.owner, c.group), 0) << std::strerror(errno);
        ASSERT_EQ(::chmod(target.c_str(), c.mode), 0) << std::strerror(errno);

        std::string message;
        if (c.saved_as_root) {
            save_as(target);
            message = text(Id::message_window);
        } else {
            message = without_rights([&] {
                save_as(target);
                return text(Id::message_window);
            });
        }

        EXPECT_EQ(message, "");
        EXPECT_EQ(read_bytes(target), sheet_file(form));
        const struct stat after = stat_of(target);
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.group);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
    }
    EXPECT_EQ(entries(dir), (std::set<std::string>{"case-0.txt", "case-1.txt", "case-2.txt"}));
}

} // namespace
} // namespace velmora
