#include "replace_file.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "save_seam.h"

namespace velmora {

namespace {

std::function<int(SaveStep)>& seam()
{
    static std::function<int(SaveStep)> installed;
    return installed;
}

// Lets a test's seam step in before `step`: true, with errno set, where the step is to fail.
bool seam_fails(SaveStep step)
{
    if (!seam())
        return false;
    const int error = seam()(step);
    if (error == 0)
        return false;
    errno = error;
    return true;
}

// An open file descriptor, closed with its owner.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept
    {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~Fd() { close(); }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    void close()
    {
        if (fd_ >= 0) {
            const int kept = errno; // a close after a failure must not change its reason
            ::close(fd_);
            errno = kept;
        }
    }
    int fd_ = -1;
};

Replacement not_saved(std::string reason) { return {Replacement::Outcome::not_saved, std::move(reason)}; }
Replacement not_saved(int error) { return not_saved(std::strerror(error)); }
Replacement may_be_damaged(int error) { return {Replacement::Outcome::may_be_damaged, std::strerror(error)}; }

const char* const not_a_regular_file = "Not a regular file";
const char* const changed_while_saving = "Changed while saving";
const char* const in_use = "In use by another program";

// How long one save waits, in all, for another program to let go of the file, and how long at
// a time: enough for a holder that behaves well to finish.
constexpr std::chrono::milliseconds longest_wait{2000}, wait_step{50};

// The waits of one save while another program holds the file. The total counts the times
// asked for, not a clock, so that a caller's `wait` that returns early ends no later.
class Patience {
public:
    explicit Patience(const WaitForFile& wait) : wait_(wait) {}

    // Waits a short time; the verdict instead where the bound has passed or the caller gave up.
    std::optional<Replacement> wait_more()
    {
        if (waited_ >= longest_wait)
            return not_saved(in_use);
        waited_ += wait_step;
        if (!wait_)
            std::this_thread::sleep_for(wait_step);
        else if (!wait_(wait_step))
            return not_saved(ECANCELED);
        return std::nullopt;
    }

private:
    const WaitForFile& wait_;
    std::chrono::milliseconds waited_{0};
};

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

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

bool flush(int fd) { return !seam_fails(SaveStep::flush) && ::fsync(fd) == 0; }

// Flushes the names in `folder` once the file `file` is in place.
bool flush_folder(int folder, int file)
{
    if (seam_fails(SaveStep::flush_folder))
        return false;
    const Fd opened(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened)
        return ::fsync(opened.get()) == 0;
    // A folder that may be written but not read: flushing its whole file system is left.
    return errno == EACCES && ::syncfs(file) == 0;
}

// ---------------------------------------------------------------- where the file is

// Where the bytes go: a name in an open folder, and what is there now.
struct Target {
    std::string refused; // why nothing can be saved there; empty when something can
    Fd folder;           // opened for lookups only
    std::string name;
    bool exists = false;
    struct stat examined {}; // the file there, when it exists
};

Target refusal(std::string reason)
{
    Target target;
    target.refused = std::move(reason);
    return target;
}
Target refusal(int error) { return refusal(std::strerror(error)); }

// The folder part and the last name of `path`, as the system splits them.
std::pair<std::string, std::string> split(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// As many links as the system follows in one lookup.
constexpr int most_links = 40;

// The folder and name that `path` leads to. The system's own lookup says which links are
// followed (it alone knows where its rules forbid one); the same lookup is then made a link at
// a time, to find the name and folder the file is saved under, and both must reach one file.
Target find_target(const std::string& path)
{
    if (path.empty())
        return refusal(ENOENT);
    const Fd probe(::open(path.c_str(), O_PATH | O_CLOEXEC));
    struct stat probed {};
    if (!probe) {
        if (errno != ENOENT)
            return refusal(errno);
    } else {
        if (::fstat(probe.get(), &probed) != 0)
            return refusal(errno);
        if (S_ISDIR(probed.st_mode))
            return refusal(EISDIR);
        // A pipe, a device or a socket is never replaced by a file.
        if (!S_ISREG(probed.st_mode))
            return refusal(not_a_regular_file);
    }

    Target target;
    auto [folder, name] = split(path);
    target.folder = Fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (int links = 0;; ++links) {
        if (!target.folder)
            return refusal(errno);
        // A name that ends in "/" and leads to nothing names a folder to be made.
        if (name.empty())
            return refusal(ENOENT);
        if (::fstatat(target.folder.get(), name.c_str(), &target.examined, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return refusal(errno);
            break;
        }
        if (!S_ISLNK(target.examined.st_mode)) {
            target.exists = true;
            break;
        }
        if (links == most_links)
            return refusal(ELOOP);
        char to[PATH_MAX];
        const ssize_t length = ::readlinkat(target.folder.get(), name.c_str(), to, sizeof to);
        if (length < 0)
            return refusal(errno);
        if (std::size_t(length) == sizeof to)
            return refusal(ENAMETOOLONG);
        const std::string link(to, std::size_t(length));
        auto [to_folder, to_name] = split(link);
        const int from = link.front() == '/' ? AT_FDCWD : target.folder.get();
        target.folder = Fd(::openat(from, to_folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        name = std::move(to_name);
    }
    const bool agree = probe ? target.exists && same_file(target.examined, probed) : !target.exists;
    if (!agree)
        return refusal(changed_while_saving);
    target.name = std::move(name);
    return target;
}

// ---------------------------------------------------------------- what a file carries

using Attribute = std::pair<std::string, std::string>; // name, value

// What `call(buffer, size)` gives, with the size asked first, as the xattr calls work.
template <class Call>
std::optional<std::string> sized(Call call)
{
    for (int tries = 0; tries < 4; ++tries) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::string out(std::size_t(size), '\0');
        const ssize_t got = size == 0 ? 0 : call(out.data(), out.size());
        if (got >= 0) {
            out.resize(std::size_t(got));
            return out;
        }
        if (errno != ERANGE) // grown since it was measured
            return std::nullopt;
    }
    return std::nullopt;
}

// Every extended attribute of the file `fd`, the ACL among them; nothing where the file
// system keeps none.
std::optional<std::vector<Attribute>> attributes_of(int fd)
{
    const std::optional<std::string> names =
        sized([fd](char* buffer, std::size_t size) { return ::flistxattr(fd, buffer, size); });
    if (!names)
        return errno == ENOTSUP ? std::optional<std::vector<Attribute>>(std::vector<Attribute>{}) : std::nullopt;
    std::vector<Attribute> out;
    for (std::size_t at = 0; at < names->size();) {
        const std::string name = names->c_str() + at;
        at += name.size() + 1;
        const std::optional<std::string> value =
            sized([fd, &name](char* buffer, std::size_t size) { return ::fgetxattr(fd, name.c_str(), buffer, size); });
        if (!value)
            return std::nullopt;
        out.emplace_back(name, *value);
    }
    return out;
}

// The inode flags of `fd`, as `chattr` sets them; a missing value where the file system has
// none. False where they could not be read.
bool flags_of(int fd, std::optional<int>& flags)
{
    int value = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &value) == 0) {
        flags = value;
        return true;
    }
    flags.reset();
    return errno == ENOTTY || errno == ENOTSUP || errno == EINVAL;
}

// What a file carries besides its bytes.
struct Carried {
    struct stat st {};
    std::vector<Attribute> attributes;
    std::optional<int> flags;
};

// Opens the file at the target's name with `access`. An open that another program's lease
// holds up asks the holder to give the lease back, and is tried again while `patience` lasts;
// where it runs out, `held` says so. The name was examined as a regular file, so no pipe holds
// the open up; O_NOFOLLOW and the inode check refuse whatever has been put at the name since.
Fd open_examined(const Target& target, int access, Patience& patience, std::optional<Replacement>& held)
{
    for (;;) {
        Fd fd(::openat(target.folder.get(), target.name.c_str(),
                       access | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
        if (fd || errno != EWOULDBLOCK)
            return fd;
        if ((held = patience.wait_more()))
            return Fd();
    }
}

// What the examined file, open as `fd`, carries; nothing where any of it cannot be read, or
// the file at the name is no longer that one.
std::optional<Carried> carried_by(int fd, const Target& target)
{
    Carried carried;
    if (::fstat(fd, &carried.st) != 0 || !same_file(carried.st, target.examined))
        return std::nullopt;
    std::optional<std::vector<Attribute>> attributes = attributes_of(fd);
    if (!attributes || !flags_of(fd, carried.flags))
        return std::nullopt;
    carried.attributes = std::move(*attributes);
    return carried;
}

bool give_attributes(int fd, const std::vector<Attribute>& wanted)
{
    const std::optional<std::vector<Attribute>> has = attributes_of(fd);
    if (!has || seam_fails(SaveStep::give_attributes))
        return false;
    auto find = [](const std::vector<Attribute>& in, const std::string& name) {
        for (const Attribute& a : in)
            if (a.first == name)
                return &a;
        return static_cast<const Attribute*>(nullptr);
    };
    // What the new file got from its folder (a default ACL) and the old file lacks goes.
    for (const Attribute& a : *has)
        if (find(wanted, a.first) == nullptr && ::fremovexattr(fd, a.first.c_str()) != 0)
            return false;
    for (const Attribute& a : wanted) {
        const Attribute* same = find(*has, a.first);
        if ((same == nullptr || same->second != a.second) &&
            ::fsetxattr(fd, a.first.c_str(), a.second.data(), a.second.size(), 0) != 0)
            return false;
    }
    return true;
}

// Gives the new file `fd` what the old one carries; false where any of it cannot be given.
// After the bytes, since a write by a user without the right to keep them clears set-id bits
// and file capabilities. The owner first, since a change of owner clears them too; the mode
// after the ACL, since the mode's group bits are the ACL's mask and a chmod sets that mask.
bool give(int fd, const Carried& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != old.st.st_uid || now.st_gid != old.st.st_gid) &&
        (seam_fails(SaveStep::give_owner) || ::fchown(fd, old.st.st_uid, old.st.st_gid) != 0))
        return false;
    if (!give_attributes(fd, old.attributes))
        return false;
    if (seam_fails(SaveStep::give_mode) || ::fchmod(fd, old.st.st_mode & 07777) != 0)
        return false;
    // The system can drop a set-id bit without a word.
    if (::fstat(fd, &now) != 0 || now.st_uid != old.st.st_uid || now.st_gid != old.st.st_gid ||
        (now.st_mode & 07777) != (old.st.st_mode & 07777))
        return false;
    std::optional<int> flags;
    if (!flags_of(fd, flags) || flags.has_value() != old.flags.has_value())
        return false;
    if (!flags || *flags == *old.flags)
        return true;
    // Set, then read back: a file system takes only the flags it knows and lets be set.
    int wanted = *old.flags;
    return !seam_fails(SaveStep::give_flags) && ::ioctl(fd, FS_IOC_SETFLAGS, &wanted) == 0 && flags_of(fd, flags) &&
           flags == old.flags;
}

// ---------------------------------------------------------------- new files

// A file being made in a folder: unnamed, or where the file system makes no unnamed files,
// made under `name` from the start.
struct NewFile {
    Fd fd;
    std::string name;
};

// A short name of fixed length beside the file, so that any name the file system takes can be saved.
std::string temporary_name()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Seeded once: a name taken meanwhile is only tried again, so it need not be unguessable.
    static std::minstd_rand random(std::random_device{}());
    std::string name = ".velmora-";
    for (int i = 0; i < 6; ++i)
        name += letters[random() % (sizeof letters - 1)];
    return name;
}

// A new file in `folder` with `mode`, unnamed; where unnamed files cannot be made, under
// `name` (or, when that is empty, under a temporary name).
NewFile make_file(int folder, mode_t mode, const std::string& name)
{
    NewFile made;
    if (!seam_fails(SaveStep::make_file))
        made.fd = Fd(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    // Unknown to this file system, or to a kernel that takes the flag for a folder.
    if (made.fd || (errno != EOPNOTSUPP && errno != EISDIR))
        return made;
    for (int tries = 0; tries < 100; ++tries) {
        made.name = name.empty() ? temporary_name() : name;
        made.fd = Fd(::openat(folder, made.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (made.fd || errno != EEXIST || !name.empty())
            break;
    }
    if (!made.fd)
        made.name.clear();
    return made;
}

// Names the unnamed file `fd` `name` in `folder`.
bool link_as(int fd, int folder, const std::string& name)
{
    if (::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    // Without the right to link a descriptor, through its name under /proc.
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, proc.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Names an unnamed file `name`, or a temporary name when that is empty.
bool give_name(NewFile& file, int folder, const std::string& name)
{
    if (seam_fails(SaveStep::link))
        return false;
    for (int tries = 0; tries < 100; ++tries) {
        const std::string given = name.empty() ? temporary_name() : name;
        if (link_as(file.fd.get(), folder, given)) {
            file.name = given;
            return true;
        }
        if (errno != EEXIST || !name.empty())
            return false;
    }
    return false;
}

// Removes a file that was made and not used, once it has a name.
void discard(const NewFile& file, int folder)
{
    if (!file.name.empty()) {
        const int kept = errno;
        ::unlinkat(folder, file.name.c_str(), 0);
        errno = kept;
    }
}

Replacement write_new(const Target& target, std::string_view bytes)
{
    // Mode 0666, so that the system applies the umask or the folder's default ACL.
    NewFile file = make_file(target.folder.get(), 0666, target.name);
    if (!file.fd)
        return not_saved(errno);
    const bool named_from_start = !file.name.empty();
    if (seam_fails(SaveStep::write) || !write_all(file.fd.get(), bytes, 0) || !flush(file.fd.get()) ||
        (!named_from_start && !give_name(file, target.folder.get(), target.name))) {
        discard(file, target.folder.get());
        return not_saved(errno);
    }
    if (!flush_folder(target.folder.get(), file.fd.get()))
        return may_be_damaged(errno);
    return {};
}

// ---------------------------------------------------------------- replacing a file

// Swaps a new file in for the existing one. Nothing where the swap cannot keep what the file
// carries: it is then rewritten in place instead.
std::optional<Replacement> swap(const Target& target, std::string_view bytes, Patience& patience)
{
    // Read only: a write lease held by another program holds this open up.
    std::optional<Replacement> held;
    const Fd old = open_examined(target, O_RDONLY, patience, held);
    if (held)
        return held;
    const std::optional<Carried> carried = old ? carried_by(old.get(), target) : std::nullopt;
    if (!carried)
        return std::nullopt;
    const int folder = target.folder.get();
    NewFile file = make_file(folder, 0600, {});
    if (!file.fd)
        return std::nullopt;
    if (seam_fails(SaveStep::write) || !write_all(file.fd.get(), bytes, 0)) {
        discard(file, folder);
        return not_saved(errno);
    }
    if (!give(file.fd.get(), *carried)) {
        discard(file, folder);
        return std::nullopt;
    }
    if (!flush(file.fd.get())) {
        discard(file, folder);
        return not_saved(errno);
    }
    if (file.name.empty() && !give_name(file, folder, {}))
        return std::nullopt;
    if (seam_fails(SaveStep::rename) || ::renameat(folder, file.name.c_str(), folder, target.name.c_str()) != 0) {
        discard(file, folder);
        return std::nullopt;
    }
    if (!flush_folder(folder, file.fd.get()))
        return may_be_damaged(errno);
    return Replacement{};
}

// The whole of a file of `length` bytes; nothing where it cannot be read.
std::optional<std::string> read_all(int fd, off_t length)
{
    if (seam_fails(SaveStep::read_old))
        return std::nullopt;
    std::string out(std::size_t(length), '\0');
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::pread(fd, out.data() + got, out.size() - got, off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        got += std::size_t(n);
    }
    return out;
}

// Room for a file of `length` bytes that now has `old_length`, without making it longer.
// Where the file system reserves room only by lengthening, `lengthened` is set and the
// caller puts the length back on failure.
int reserve(int fd, off_t old_length, off_t length, bool& lengthened)
{
    if (length <= old_length)
        return 0;
    if (seam_fails(SaveStep::reserve))
        return errno;
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, old_length, length - old_length) == 0)
        return 0;
    if (errno != EOPNOTSUPP)
        return errno;
    lengthened = true;
    return ::posix_fallocate(fd, old_length, length - old_length);
}

// After a failed rewrite: the old bytes and length back, flushed.
Replacement put_back(int fd, const std::optional<std::string>& old, off_t old_length, int error)
{
    if (old && !seam_fails(SaveStep::put_back) && write_all(fd, *old, 0) && ::ftruncate(fd, old_length) == 0 &&
        ::fsync(fd) == 0)
        return not_saved(error);
    return may_be_damaged(error);
}

Replacement rewrite_in_place(const Target& target, std::string_view bytes, Patience& patience)
{
    std::optional<Replacement> held;
    auto open = [&](int access) {
        return seam_fails(SaveStep::open) ? Fd() : open_examined(target, access, patience, held);
    };
    bool readable = true;
    Fd fd = open(O_RDWR);
    if (!fd && !held && errno == EACCES) {
        readable = false;
        fd = open(O_WRONLY);
    }
    if (held)
        return std::move(*held);
    if (!fd)
        return not_saved(errno);
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0)
        return not_saved(errno);
    if (!same_file(opened, target.examined))
        return not_saved(changed_while_saving);
    // Held until the descriptor closes: two saves into one file take turns. Never waited for
    // without end, as another program may hold it for as long as it likes.
    while (seam_fails(SaveStep::lock) || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return not_saved(errno);
        if (std::optional<Replacement> given_up = patience.wait_more())
            return std::move(*given_up);
    }
    // Its length as the lock finds it, after any save that held the lock before.
    if (::fstat(fd.get(), &opened) != 0)
        return not_saved(errno);
    const off_t old_length = opened.st_size;
    const std::optional<std::string> old = readable ? read_all(fd.get(), old_length) : std::nullopt;

    const off_t length = off_t(bytes.size());
    bool lengthened = false;
    if (const int error = reserve(fd.get(), old_length, length, lengthened); error != 0) {
        if (lengthened && ::ftruncate(fd.get(), old_length) != 0)
            return may_be_damaged(error);
        return not_saved(error);
    }
    if (seam_fails(SaveStep::write) || !write_all(fd.get(), bytes, 0) || seam_fails(SaveStep::truncate) ||
        ::ftruncate(fd.get(), length) != 0 || !flush(fd.get()))
        return put_back(fd.get(), old, old_length, errno);
    return {};
}

// True where the folder lets no name in it be removed or renamed.
bool append_only(int folder)
{
    struct statx about {};
    return ::statx(folder, "", AT_EMPTY_PATH, 0, &about) == 0 && (about.stx_attributes & STATX_ATTR_APPEND) != 0;
}

} // namespace

void set_save_seam(std::function<int(SaveStep)> installed) { seam() = std::move(installed); }

Replacement replace_file(const std::string& path, std::string_view bytes, const WaitForFile& wait)
{
    Patience patience(wait);
    const Target target = find_target(path);
    if (!target.refused.empty())
        return not_saved(target.refused);
    if (!target.exists)
        return write_new(target, bytes);
    // A rename would replace a file that may not be written: refused, as writing it would be.
    if (::faccessat(target.folder.get(), target.name.c_str(), W_OK, 0) != 0)
        return not_saved(errno);
    // A swap would leave the file's other names with the old bytes, or its temporary file in
    // a folder that lets nothing be removed.
    if (target.examined.st_nlink > 1 || append_only(target.folder.get()))
        return rewrite_in_place(target, bytes, patience);
    if (std::optional<Replacement> swapped = swap(target, bytes, patience))
        return std::move(*swapped);
    return rewrite_in_place(target, bytes, patience);
}

} // namespace velmora
