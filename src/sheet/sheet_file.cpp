#include "sheet/sheet_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

#include "disk/replace_file.h"
#include "form/utf8.h"
#include "sheet/form1.h"

namespace velmora {

namespace {

constexpr int print_zone = 14;

// One line of the file, with its column counted in characters.
class Line {
public:
    Line& item(std::string_view text)
    {
        text_ += text;
        column_ += int(character_count(text));
        return *this;
    }
    // Blanks up to the start of the next zone: at least one, even on a zone start.
    Line& zone()
    {
        const int next = print_zone * (column_ / print_zone + 1);
        text_.append(std::size_t(next - column_), ' ');
        column_ = next;
        return *this;
    }
    std::string end() { return text_ + "\r\n"; }

private:
    std::string text_;
    int column_ = 0;
};

std::string two_columns(std::string_view left_label, std::string_view left, std::string_view right_label,
                        std::string_view right)
{
    return Line().item(left_label).item(left).zone().item("").zone().item(right_label).item(right).end();
}

// Line breaks typed into a field are written as CR LF whatever the platform gave.
std::string with_crlf(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::string sheet_file(const Form1& f)
{
    auto text = [&f](Id id) -> const std::string& { return f.control(id).text; };
    const std::string empty = "\r\n";
    std::string out;
    out += Line().item("Name:  ").item(text(Id::PCname)).end();
    out += Line()
               .item("Race:  ")
               .item(text(Id::Current_race))
               .zone()
               .item("Background:  ")
               .item(text(Id::Current_background))
               .end();
    out += empty;
    out += Line().item("Level:  ").item(text(Id::Clevel)).end();
    out += empty;
    out += "Alternative Background: " + with_crlf(text(Id::alternativebackground)) + "\r\n";
    out += empty;
    out += Line().item("                  Primary Statistics").end();
    out += empty;
    out += two_columns("Strength:      ", text(Id::Adjstrength), "Intelligence:  ", text(Id::Adjintelligence));
    out += two_columns("Constitution:  ", text(Id::Adjconstitution), "Willpower:     ", text(Id::Adjwillpower));
    out += two_columns("Dexterity:     ", text(Id::Adjdexterity), "Perception:    ", text(Id::Adjperception));
    out += two_columns("Charisma:      ", text(Id::Adjcharisma), "Beauty:        ", text(Id::Adjbeauty));
    out += empty;
    out += Line().item("Hitpoints: ").item(text(Id::hitpoints)).item("      Fatigue: ").item(text(Id::fatigue)).end();
    out += empty;
    out += two_columns("Carry Weight: ", text(Id::Carryweight), "Damage Bonus: ", text(Id::Damagebonus));
    out += empty;
    out += two_columns("Armor Class adj.: ", text(Id::ACadj), "Speed: ", text(Id::Speed));
    out += empty;
    out += empty;
    out += Line().item("                           Skills").end();
    out += empty;
    out += two_columns("Bow:         ", text(Id::bow), "Dodge:             ", text(Id::dodge));
    out += two_columns("Melee:       ", text(Id::melee), "Throwing:          ", text(Id::throwing));
    out += two_columns("Backstab:    ", text(Id::backstab), "Pick Pocket:       ", text(Id::pickpocket));
    out += two_columns("Prowling:    ", text(Id::prowling), "Spot Trap:         ", text(Id::spottrap));
    out += two_columns("Gambling:    ", text(Id::gambling), "Haggle:            ", text(Id::haggle));
    out += two_columns("Heal:        ", text(Id::heal), "Persuasion:        ", text(Id::persuasion));
    out += two_columns("Repair:      ", text(Id::repair), "Firearms:          ", text(Id::firearms));
    out += two_columns("Pick Locks:  ", text(Id::picklocks), "Arm/Disarm Traps:  ", text(Id::adtraps));
    out += empty;
    out += empty;
    out += Line().item("   Spells/Schematics").end();
    out += empty;
    for (const std::string& entry : f.control(Id::purchased).items)
        out += Line().item(entry).end();
    return out;
}

std::string with_default_extension(const std::string& name, std::string_view ext)
{
    const std::filesystem::path path(name);
    const std::string file = path.filename().string();
    // A leading dot alone (".profile") is not an extension; "." names a folder.
    if (ext.empty() || file.empty() || file == "." || file.find('.', 1) != std::string::npos)
        return name;
    return name + "." + std::string(ext);
}

namespace {

// The file of `path` as a message names it: the last part alone, with its "/" when the
// name ends in one (a folder was given where a file was meant).
std::string file_name_of(const std::string& path)
{
    const std::size_t end = path.find_last_not_of('/');
    if (end == std::string::npos)
        return path;
    const std::size_t slash = path.rfind('/', end);
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string name = path.substr(start, end + 1 - start);
    if (end + 1 < path.size())
        name += '/';
    return name;
}

// The verdicts of a failed save: the file as it was, or a file that may have lost a byte or
// its length. They open the message line, which shows the start of its text, so that whether
// the sheet was saved shows whatever the reason and the name.
constexpr std::string_view not_saved = "Not saved";
constexpr std::string_view may_be_damaged = "Not saved, file may be damaged";

std::string failure_message(Replacement::Outcome outcome, std::string_view reason, const std::string& path)
{
    std::string message(outcome == Replacement::Outcome::not_saved ? not_saved : may_be_damaged);
    message.append(": ").append(reason);
    if (!path.empty())
        message.append(": ").append(file_name_of(path));
    return message;
}

// A flag raised for as long as it lives, however the scope is left.
class Raised {
public:
    explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
    ~Raised() { flag_ = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& flag_;
};

} // namespace

// No exception leaves: it would end the program from the window's event handler, and the
// unsaved character with it.
void Form1::SAVE_Click()
{
    if (savefile == nullptr || saving_)
        return;
    const Raised modal(saving_);
    std::string name;
    Replacement result;
    std::string_view reason;
    // Writing throws nothing: what can throw comes before it (the dialog, the sheet's bytes)
    // and leaves the file as it was.
    const auto gave_up = [&](std::string_view why) {
        result.outcome = Replacement::Outcome::not_saved;
        reason = why;
    };
    try {
        savefile->ShowSave();
        name = savefile->FileName();
        if (name.empty())
            return;
        name = with_default_extension(name, savefile->DefaultExt);
        const std::string bytes = sheet_file(*this);
        result = replace_file(name, bytes, wait_for_file);
        reason = result.reason;
    } catch (const std::bad_alloc&) {
        gave_up(std::strerror(ENOMEM));
    } catch (...) {
        gave_up("Unexpected error");
    }
    if (result.outcome == Replacement::Outcome::saved) {
        // The failure that this save mends no longer stands; any other message does.
        if (!save_failure_.empty() && message_window.text == save_failure_)
            message_window.text.clear();
        save_failure_.clear();
        return;
    }
    try {
        save_failure_ = failure_message(result.outcome, reason, name);
        message_window.text = save_failure_;
    } catch (const std::bad_alloc&) {
        // The verdict alone, true of either failure, and short enough to fit the room that
        // every string has of its own: it is written however little memory is left.
        save_failure_ = not_saved;
        message_window.text = not_saved;
    }
}

} // namespace velmora
