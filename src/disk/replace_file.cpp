#include "replace_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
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

using Outcome = Replacement::Outcome;

// What a save comes to, as an error number or a text of the room's own. It is put into words
// only at the end: nothing is allocated while the file may be changed and not yet put back.
struct Verdict {
    Outcome outcome = Outcome::saved;
    int error = 0;
    const char* text = nullptr; // said instead of the error's own words
};

Verdict not_saved(int error) { return {Outcome::not_saved, error}; }
Verdict not_saved(const char* text) { return {Outcome::not_saved, 0, text}; }
Verdict may_be_damaged(int error) { return {Outcome::may_be_damaged, error}; }

const char* const not_a_regular_file = "Not a regular file";
const char* const changed_while_saving = "Changed while saving";
const char* const in_use = "In use by another program";
// Short enough to be kept inside the string itself, which then allocates nothing.
const char* const out_of_memory = "Out of memory";
const char* const internal_error = "Internal error";

// How long one save waits, in all, for another program to let go of the file, and how long at
// a time: enough for a holder that behaves well to finish.
constexpr std::chrono::milliseconds longest_wait{2000}, wait_step{50};

// The waits of one save while another program holds the file. The total counts the times
// asked for, not a clock, so that a caller's `wait` that returns early ends no later.
class Patience {
public:
    explicit Patience(const WaitForFile& wait) : wait_(wait) {}

    // Waits a short time; the verdict instead where the bound has passed or the caller gave up.
    std::optional<Verdict> wait_more()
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

// Writes `bytes` at `offset`: how many went in, fewer than all where the system refused
// (errno then says why).
std::size_t write_at(int fd, std::string_view bytes, off_t offset)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = seam_fails(SaveStep::write_part)
                              ? 0
                              : ::pwrite(fd, bytes.data() + written, bytes.size() - written, offset + off_t(written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Nothing taken and no reason given: a device that fails, not one to ask again.
            if (n == 0)
                errno = EIO;
            return written;
        }
        written += std::size_t(n);
    }
    return written;
}

bool write_all(int fd, std::string_view bytes) { return write_at(fd, bytes, 0) == bytes.size(); }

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

// The attributes `statx` gives the file or folder `fd` (append-only, immutable); none where
// it gives none.
std::uint64_t statx_attributes(int fd)
{
    struct statx about {};
    return ::statx(fd, "", AT_EMPTY_PATH, 0, &about) == 0 ? about.stx_attributes : 0;
}

// ---------------------------------------------------------------- where the file is

// Where the bytes go: a name in an open folder, and what is there now.
struct Target {
    std::optional<Verdict> refused; // why nothing can be saved there
    Fd folder;                      // opened for lookups only
    std::string name;
    bool exists = false;
    struct stat examined {}; // the file there, when it exists
    // That file, held open for lookups only, so that what it is now can be asked later.
    Fd file;
};

Target refusal(Verdict why)
{
    Target target;
    target.refused = why;
    return target;
}
Target refusal(int error) { return refusal(not_saved(error)); }
Target refusal(const char* text) { return refusal(not_saved(text)); }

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
    Fd probe(::open(path.c_str(), O_PATH | O_CLOEXEC));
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
    target.file = std::move(probe);
    return target;
}

// Opens the file at the target's name with `access`. An open that another program's lease
// holds up asks the holder to give the lease back, and is tried again while `patience` lasts;
// where it runs out, `held` says so. The name was examined as a regular file, so no pipe holds
// the open up; O_NOFOLLOW and `check_examined` refuse whatever has been put at the name since.
Fd open_examined(const Target& target, int access, Patience& patience, std::optional<Verdict>& held)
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

// Nothing where `fd` is the file that was examined; else why it is not written. Both are
// looked at now: an overlay copies a file up to its upper layer when it is first opened for
// writing, which changes the device and inode that both report, and is no change to the file.
std::optional<Verdict> check_examined(int fd, const Target& target)
{
    struct stat opened {
    }, examined{};
    if (::fstat(fd, &opened) != 0 || ::fstat(target.file.get(), &examined) != 0)
        return not_saved(errno);
    if (!same_file(opened, examined))
        return not_saved(changed_while_saving);
    return std::nullopt;
}

// ---------------------------------------------------------------- what a file carries

using Attribute = std::pair<std::string, std::string>; // name, value

const char* const access_acl = "system.posix_acl_access";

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

std::optional<std::string> attribute_of(int fd, const char* name)
{
    return sized([fd, name](char* buffer, std::size_t size) { return ::fgetxattr(fd, name, buffer, size); });
}

// The access ACL of `fd`, asked for by its name; empty where it has none.
std::optional<std::string> acl_of(int fd)
{
    std::optional<std::string> acl = attribute_of(fd, access_acl);
    if (!acl && (errno == ENODATA || errno == ENOTSUP))
        return std::string();
    return acl;
}

// Every extended attribute of the file `fd`, the ACL among them; nothing where the file
// system keeps none. The ACL is also asked for by its name, since some file systems (NTFS
// through FUSE) leave the system's attributes out of their listing.
std::optional<std::vector<Attribute>> attributes_of(int fd)
{
    std::optional<std::string> names =
        seam_fails(SaveStep::list_attributes)
            ? std::nullopt
            : sized([fd](char* buffer, std::size_t size) { return ::flistxattr(fd, buffer, size); });
    if (!names && errno != ENOTSUP)
        return std::nullopt;
    std::vector<Attribute> out;
    bool acl_listed = false;
    for (std::size_t at = 0; names && at < names->size();) {
        const std::string name = names->c_str() + at;
        at += name.size() + 1;
        const std::optional<std::string> value = attribute_of(fd, name.c_str());
        if (!value)
            return std::nullopt;
        acl_listed = acl_listed || name == access_acl;
        out.emplace_back(name, *value);
    }
    if (!acl_listed) {
        const std::optional<std::string> acl = acl_of(fd);
        if (!acl)
            return std::nullopt;
        if (!acl->empty())
            out.emplace_back(access_acl, *acl);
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

// The inode flags a user gives a file with `chattr`. The file system keeps the others itself
// (extents, inline data, verity, encryption, case folding), and a new file has its own.
// Append-only and immutable are not among them: such a file is never replaced.
constexpr int user_flags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL | FS_NOATIME_FL |
                           FS_NOCOMP_FL | FS_JOURNAL_DATA_FL | FS_NOTAIL_FL | FS_NOCOW_FL | FS_DAX_FL;

// What a file carries besides its bytes.
struct Carried {
    struct stat st {};
    std::vector<Attribute> attributes;
    int flags = 0; // of `user_flags`
};

// What the examined file, open as `fd`, carries; nothing where any of it cannot be read, or
// the file at the name is no longer that one.
std::optional<Carried> carried_by(int fd, const Target& target)
{
    Carried carried;
    std::optional<int> flags;
    if (check_examined(fd, target) || ::fstat(fd, &carried.st) != 0 || !flags_of(fd, flags))
        return std::nullopt;
    std::optional<std::vector<Attribute>> attributes = attributes_of(fd);
    if (!attributes)
        return std::nullopt;
    carried.attributes = std::move(*attributes);
    carried.flags = flags.value_or(0) & user_flags;
    return carried;
}

const Attribute* find(const std::vector<Attribute>& in, const std::string& name)
{
    for (const Attribute& a : in)
        if (a.first == name)
            return &a;
    return nullptr;
}

// Gives the new file `fd` the user's inode flags of the old one, before any byte is written:
// a file system may take some only on an empty file (btrfs, no copy-on-write). Set, then read
// back: a file system takes only the flags it knows and lets be set.
bool give_flags(int fd, int wanted)
{
    std::optional<int> flags;
    if (!flags_of(fd, flags))
        return false;
    if ((flags.value_or(0) & user_flags) == wanted)
        return true;
    if (!flags)
        return false;
    int set = (*flags & ~user_flags) | wanted;
    return !seam_fails(SaveStep::give_flags) && ::ioctl(fd, FS_IOC_SETFLAGS, &set) == 0 && flags_of(fd, flags) &&
           flags && (*flags & user_flags) == wanted;
}

bool give_attributes(int fd, const std::vector<Attribute>& wanted)
{
    const std::optional<std::vector<Attribute>> has = attributes_of(fd);
    if (!has || seam_fails(SaveStep::give_attributes))
        return false;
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

// Gives the new file `fd` what the old one carries besides its flags, giving nothing that is
// already so (a file system may refuse even a change to what it already has); false where any
// of it cannot be given. After the bytes, since a write by a user without the right to keep
// them clears set-id bits and file capabilities. The owner first, since a change of owner
// clears them too; the mode after the ACL, since the mode's group bits are the ACL's mask and
// a chmod sets that mask.
bool give(int fd, const Carried& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != old.st.st_uid || now.st_gid != old.st.st_gid) &&
        (seam_fails(SaveStep::give_owner) || ::fchown(fd, old.st.st_uid, old.st.st_gid) != 0))
        return false;
    if (!give_attributes(fd, old.attributes) || ::fstat(fd, &now) != 0)
        return false;
    if ((now.st_mode & 07777) != (old.st.st_mode & 07777) &&
        (seam_fails(SaveStep::give_mode) || ::fchmod(fd, old.st.st_mode & 07777) != 0))
        return false;
    // The system can drop a set-id bit without a word, and a file system can take an ACL and
    // keep another.
    const Attribute* acl = find(old.attributes, access_acl);
    const std::optional<std::string> given_acl = acl_of(fd);
    return ::fstat(fd, &now) == 0 && now.st_uid == old.st.st_uid && now.st_gid == old.st.st_gid &&
           (now.st_mode & 07777) == (old.st.st_mode & 07777) && given_acl &&
           *given_acl == (acl != nullptr ? acl->second : std::string());
}

// ---------------------------------------------------------------- new files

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

// A file being made in a folder: unnamed, or under a name from the start where it cannot be.
// Once named, it is removed with its owner unless it is kept.
class NewFile {
public:
    explicit NewFile(int folder) : folder_(folder) {}
    ~NewFile()
    {
        if (!name_.empty()) {
            const int kept = errno;
            ::unlinkat(folder_, name_.c_str(), 0);
            errno = kept;
        }
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Makes the file with `mode`, unnamed where `unnamed` and the file system allows; else
    // under `name`, or where that is empty, under a temporary name. False with errno set where
    // it cannot be made.
    bool make(mode_t mode, const std::string& name, bool unnamed)
    {
        if (unnamed) {
            if (!seam_fails(SaveStep::make_file))
                fd_ = Fd(::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
            // Unknown to this file system, or to a kernel that takes the flag for a folder.
            if (fd_ || (errno != EOPNOTSUPP && errno != EISDIR))
                return bool(fd_);
        }
        for (int tries = 0; tries < 100; ++tries) {
            std::string given = name.empty() ? temporary_name() : name;
            fd_ = Fd(::openat(folder_, given.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
            if (fd_)
                name_ = std::move(given);
            if (fd_ || errno != EEXIST || !name.empty())
                break;
        }
        return bool(fd_);
    }

    // Names the unnamed file `name` in its folder, or a temporary name when that is empty.
    bool give_name(const std::string& name)
    {
        if (seam_fails(SaveStep::link))
            return false;
        for (int tries = 0; tries < 100; ++tries) {
            std::string given = name.empty() ? temporary_name() : name;
            if (link_as(given)) {
                name_ = std::move(given);
                return true;
            }
            if (errno != EEXIST || !name.empty())
                return false;
        }
        return false;
    }

    // The file stays: it has its final name, or has been renamed to it.
    void keep() { name_.clear(); }

    int fd() const { return fd_.get(); }
    bool named() const { return !name_.empty(); }
    const std::string& name() const { return name_; }

private:
    bool link_as(const std::string& name)
    {
        if (::linkat(fd_.get(), "", folder_, name.c_str(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != ENOENT)
            return false;
        // Without the right to link a descriptor, through its name under /proc.
        char proc[32];
        std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd_.get());
        return ::linkat(AT_FDCWD, proc, folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }

    int folder_;
    Fd fd_;
    std::string name_;
};

// An unnamed file cannot be given a name here: the kernel lets only a privileged user link a
// descriptor (before Linux 6.10), and there is no /proc to link it through (a container, a
// chroot). The file is then made under a name from the start.
bool naming_refused() { return errno == ENOENT; }

Verdict write_new(const Target& target, std::string_view bytes, bool unnamed = true)
{
    NewFile file(target.folder.get());
    // Mode 0666, so that the system applies the umask or the folder's default ACL.
    if (!file.make(0666, target.name, unnamed))
        return not_saved(errno);
    if (seam_fails(SaveStep::write) || !write_all(file.fd(), bytes) || !flush(file.fd()))
        return not_saved(errno);
    if (!file.named() && !file.give_name(target.name))
        return naming_refused() ? write_new(target, bytes, false) : not_saved(errno);
    file.keep();
    if (!flush_folder(target.folder.get(), file.fd()))
        return may_be_damaged(errno);
    return {};
}

// ---------------------------------------------------------------- replacing a file

// Swaps a new file in for the existing one, which carries `carried`. Nothing where the swap
// cannot keep what the file carries: it is then rewritten in place instead.
std::optional<Verdict> swap(const Target& target, const Carried& carried, std::string_view bytes, bool unnamed = true)
{
    const int folder = target.folder.get();
    NewFile file(folder);
    if (!file.make(0600, {}, unnamed) || !give_flags(file.fd(), carried.flags))
        return std::nullopt;
    if (seam_fails(SaveStep::write) || !write_all(file.fd(), bytes))
        return not_saved(errno);
    if (!give(file.fd(), carried))
        return std::nullopt;
    if (!flush(file.fd()))
        return not_saved(errno);
    if (!file.named() && !file.give_name({})) {
        if (naming_refused())
            return swap(target, carried, bytes, false);
        return std::nullopt;
    }
    if (seam_fails(SaveStep::rename) || ::renameat(folder, file.name().c_str(), folder, target.name.c_str()) != 0)
        return std::nullopt;
    file.keep();
    if (!flush_folder(folder, file.fd()))
        return may_be_damaged(errno);
    return Verdict{};
}

// Reads `old.size()` bytes from the start of `fd` into `old`; false where they cannot be read.
bool read_start(int fd, std::string& old)
{
    if (seam_fails(SaveStep::read_old))
        return false;
    std::size_t got = 0;
    while (got < old.size()) {
        const ssize_t n = ::pread(fd, old.data() + got, old.size() - got, off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += std::size_t(n);
    }
    return true;
}

// Room for a file of `length` bytes that now has `old_length`, without making it longer
// where the file system can; where it reserves room only by lengthening, the rewrite's put
// back finds the length changed.
int reserve(int fd, off_t old_length, off_t length)
{
    if (length <= old_length)
        return 0;
    if (seam_fails(SaveStep::reserve))
        return errno;
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, old_length, length - old_length) == 0)
        return 0;
    if (errno != EOPNOTSUPP)
        return errno;
    return ::posix_fallocate(fd, old_length, length - old_length);
}

// A file being rewritten in place, and what is kept to put it back: the old bytes that the
// new ones overwrite (where they could be read) and the old length. That is no more than the
// sheet, however large the file.
struct Rewrite {
    int fd = -1;
    off_t old_length = 0;
    std::string old;        // its first bytes, up to the new length
    bool old_known = false; // `old` could be read
    std::size_t written = 0;
};

// After a failed rewrite: what was changed put back and flushed. A file whose bytes and length
// did not change is left as it is, and is whole.
Verdict put_back(const Rewrite& r, int error)
{
    struct stat now {};
    const bool measured = ::fstat(r.fd, &now) == 0;
    // Cut short: what lay past the new end was not kept.
    if (measured && now.st_size < r.old_length)
        return may_be_damaged(error);
    const bool same_length = measured && now.st_size == r.old_length;
    if (r.written == 0 && same_length)
        return not_saved(error);
    const std::size_t overwritten = std::min(r.written, std::size_t(r.old_length));
    if ((overwritten > 0 && !r.old_known) || seam_fails(SaveStep::put_back) ||
        write_at(r.fd, std::string_view(r.old).substr(0, overwritten), 0) != overwritten ||
        (!same_length && ::ftruncate(r.fd, r.old_length) != 0) || ::fsync(r.fd) != 0)
        return may_be_damaged(error);
    return not_saved(error);
}

Verdict rewrite_in_place(const Target& target, std::string_view bytes, Patience& patience)
{
    std::optional<Verdict> held;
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
        return *held;
    if (!fd)
        return not_saved(errno);
    if (const std::optional<Verdict> refused = check_examined(fd.get(), target))
        return *refused;
    // Held until the descriptor closes: two saves into one file take turns. Never waited for
    // without end, as another program may hold it for as long as it likes.
    while (seam_fails(SaveStep::lock) || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return not_saved(errno);
        if (const std::optional<Verdict> given_up = patience.wait_more())
            return *given_up;
    }
    // Its length as the lock finds it, after any save that held the lock before.
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0)
        return not_saved(errno);
    const off_t length = off_t(bytes.size());
    Rewrite r;
    r.fd = fd.get();
    r.old_length = opened.st_size;
    if (readable) {
        r.old.resize(std::size_t(std::min(r.old_length, length)));
        r.old_known = read_start(fd.get(), r.old);
    }
    // Nothing is allocated from here on.

    if (const int error = reserve(fd.get(), r.old_length, length); error != 0)
        return put_back(r, error);
    if (seam_fails(SaveStep::write))
        return put_back(r, errno);
    r.written = write_at(fd.get(), bytes, 0);
    if (r.written < bytes.size() || !flush(fd.get()))
        return put_back(r, errno);
    if (length < r.old_length) {
        if (seam_fails(SaveStep::truncate) || ::ftruncate(fd.get(), length) != 0)
            return put_back(r, errno);
        // The bytes past the new end are gone, and were not kept.
        if (!flush(fd.get()))
            return may_be_damaged(errno);
    }
    return {};
}

// True where the folder lets no name in it be removed or renamed.
bool append_only(int folder) { return (statx_attributes(folder) & STATX_ATTR_APPEND) != 0; }

Verdict replace(const std::string& path, std::string_view bytes, Patience& patience)
{
    const Target target = find_target(path);
    if (target.refused)
        return *target.refused;
    if (!target.exists)
        return write_new(target, bytes);
    // A rename would replace a file that may not be written: refused, as writing it would be.
    if (::faccessat(target.folder.get(), target.name.c_str(), W_OK, 0) != 0)
        return not_saved(errno);
    // Nor may a file that only takes bytes at its end, or none, be written or replaced. Refused
    // before anything is made: its flag, given to a new file, would also keep that file from
    // being renamed or removed.
    if ((statx_attributes(target.file.get()) & (STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE)) != 0)
        return not_saved(EPERM);
    // A swap would leave the file's other names with the old bytes, or its temporary file in
    // a folder that lets nothing be removed.
    if (target.examined.st_nlink > 1 || append_only(target.folder.get()))
        return rewrite_in_place(target, bytes, patience);
    // Read only: a write lease that another program holds holds this open up.
    std::optional<Verdict> held;
    const Fd old = open_examined(target, O_RDONLY, patience, held);
    if (held)
        return *held;
    if (const std::optional<Carried> carried = old ? carried_by(old.get(), target) : std::nullopt)
        if (const std::optional<Verdict> swapped = swap(target, *carried, bytes))
            return *swapped;
    return rewrite_in_place(target, bytes, patience);
}

} // namespace

void set_save_seam(std::function<int(SaveStep)> installed) { seam() = std::move(installed); }

Replacement replace_file(const std::string& path, std::string_view bytes, const WaitForFile& wait) noexcept
{
    // Nothing that can throw (an allocation, the caller's wait) runs once the file may have
    // changed, so a save that throws has left the file as it was.
    Verdict verdict;
    try {
        Patience patience(wait);
        verdict = replace(path, bytes, patience);
    } catch (const std::bad_alloc&) {
        verdict = not_saved(out_of_memory);
    } catch (...) {
        verdict = not_saved(internal_error);
    }
    if (verdict.outcome == Outcome::saved)
        return {};
    try {
        return {verdict.outcome, verdict.text != nullptr ? verdict.text : std::strerror(verdict.error)};
    } catch (...) {
        return {verdict.outcome, out_of_memory};
    }
}

} // namespace velmora
