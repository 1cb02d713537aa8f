#include "sheet/sheet_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace fs = std::filesystem;

// The file that opening `path` for writing would write: a link, or a chain of links, is
// followed to the name it points at, whether that file exists yet or not. Empty when the
// links go round in a loop.
fs::path followed_links(fs::path path)
{
    constexpr int most_links = 40; // as many as the system itself follows
    for (int links = 0; links <= most_links; ++links) {
        std::error_code ec;
        if (!fs::is_symlink(path, ec))
            return path;
        const fs::path to = fs::read_symlink(path, ec);
        if (ec)
            return path;
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return {};
}

const char* const not_a_regular_file = "Not a regular file";

// Writes all of `bytes` at `offset`; false with errno set when the system refused.
bool write_all(int fd, std::string_view bytes, off_t offset)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + written, bytes.size() - written, offset + off_t(written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += std::size_t(n);
    }
    return true;
}

// Empties the existing regular file `target` and writes `bytes` into it, keeping its
// inode, so its other names, owner and mode stay as they were. The room for the new text
// is taken first: when the disk is full the old text is still whole.
std::string rewrite_in_place(const fs::path& target, std::string_view bytes)
{
    // Without blocking: a pipe put there meanwhile would wait for a reader.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    auto fail = [fd](const std::string& reason) {
        ::close(fd);
        return reason;
    };
    struct stat opened {};
    if (::fstat(fd, &opened) != 0)
        return fail(std::strerror(errno));
    if (!S_ISREG(opened.st_mode))
        return fail(not_a_regular_file);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return fail(std::strerror(errno));

    // Only what lies past the old end needs new room; reserving it there never touches
    // the old bytes, also where the system has to fake the reservation by writing zeros.
    const off_t length = off_t(bytes.size());
    if (length > opened.st_size) {
        const int error = ::posix_fallocate(fd, opened.st_size, length - opened.st_size);
        if (error != 0) {
            [[maybe_unused]] const int ignored = ::ftruncate(fd, opened.st_size);
            return fail(std::strerror(error));
        }
    }
    if (!write_all(fd, bytes, 0) || ::ftruncate(fd, length) != 0 || ::fsync(fd) != 0)
        return fail(std::strerror(errno));
    if (::close(fd) != 0)
        return std::strerror(errno);
    return {};
}

// Writes `bytes` to a new file beside `target` and renames it over `target`. `existing`
// is the file being replaced, if any: the new one gets its owner, group and mode. Sets
// `rewrite` instead of failing where only rewriting the existing file can keep it as it
// was: no new file may be made in its folder, its owner cannot be given to the new file,
// or the rename is refused.
std::string write_and_rename(const fs::path& target, const struct stat* existing, std::string_view bytes, bool& rewrite)
{
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // A short name of fixed length, so that any name the file system takes can be saved.
    std::string temp = (folder / ".velmora-XXXXXX").string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        rewrite = existing != nullptr;
        return std::strerror(errno);
    }
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        return std::string(std::strerror(error));
    };

    mode_t mode;
    if (existing != nullptr) {
        struct stat made {};
        if (::fstat(fd, &made) != 0)
            return fail(errno);
        if (made.st_uid != existing->st_uid || made.st_gid != existing->st_gid) {
            if (::fchown(fd, existing->st_uid, existing->st_gid) != 0) {
                rewrite = true;
                return fail(errno);
            }
        }
        // After the owner: changing it can clear the set-id bits.
        mode = existing->st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0)
        return fail(errno);

    if (!write_all(fd, bytes, 0) || ::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return std::strerror(error);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        rewrite = existing != nullptr;
        return std::strerror(error);
    }
    return {};
}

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

} // namespace

std::string write_file_replacing(const std::string& path, std::string_view bytes)
{
    // Saving over a link writes the file it points to, as opening the name would.
    const fs::path target = followed_links(path);
    if (target.empty())
        return std::strerror(ELOOP);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) {
        if (S_ISDIR(existing.st_mode))
            return std::strerror(EISDIR);
        // A pipe, a device or a socket is never replaced by a file.
        if (!S_ISREG(existing.st_mode))
            return not_a_regular_file;
        // Renaming would replace a file that may not be written; refuse it as writing would.
        if (::access(target.c_str(), W_OK) != 0)
            return std::strerror(errno);
        // A swap would leave its other names with the old text.
        if (existing.st_nlink > 1)
            return rewrite_in_place(target, bytes);
    }
    bool rewrite = false;
    const std::string error = write_and_rename(target, exists ? &existing : nullptr, bytes, rewrite);
    return rewrite ? rewrite_in_place(target, bytes) : error;
}

void Form1::SAVE_Click()
{
    if (savefile == nullptr)
        return;
    save_dialog_showing_ = true;
    savefile->ShowSave();
    save_dialog_showing_ = false;
    std::string name = savefile->FileName();
    if (name.empty())
        return;
    name = with_default_extension(name, savefile->DefaultExt);
    const std::string error = write_file_replacing(name, sheet_file(*this));
    if (!error.empty()) {
        // The reason first: the line is narrow, and a name can be long.
        message_window.text = error + ": " + file_name_of(name) + " not saved";
        save_failure_ = message_window.text;
        return;
    }
    // The failure that this save mends no longer stands; any other message does.
    if (!save_failure_.empty() && message_window.text == save_failure_)
        message_window.text.clear();
    save_failure_.clear();
}

} // namespace velmora
