#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "disk/replace_file.h"
#include "disk/save_seam.h"
#include "files.h"

namespace velmora {
namespace {

using test::entries;
using test::read_bytes;
using test::run_in_child;
using test::set_inode_flags;
using test::stat_of;
using test::unprivileged;
using test::write_bytes;
namespace fs = std::filesystem;
using Outcome = Replacement::Outcome;

const std::string shorter = "Name:  Old\r\nthe sheet saved before\r\n";
const std::string longer = std::string(1500, 'x') + "\r\n";

// An outcome as a test compares it: "saved", or the outcome and its reason.
std::string said(const Replacement& r)
{
    switch (r.outcome) {
    case Outcome::saved: return r.reason.empty() ? "saved" : "saved, with a reason: " + r.reason;
    case Outcome::not_saved: return "not saved: " + r.reason;
    case Outcome::may_be_damaged: return "may be damaged: " + r.reason;
    }
    return "?";
}
std::string not_saved(int error) { return std::string("not saved: ") + std::strerror(error); }
std::string may_be_damaged(int error) { return std::string("may be damaged: ") + std::strerror(error); }

// What a file carries besides its bytes.
struct Carried {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    std::map<std::string, std::string> attributes; // extended attributes, the ACL among them
    std::optional<int> flags;                      // inode flags, where the file system has them
    bool operator==(const Carried&) const = default;
};

void PrintTo(const Carried& c, std::ostream* out)
{
    *out << "owner " << c.owner << ", group " << c.group << ", mode 0" << std::oct << c.mode << std::dec;
    for (const auto& [name, value] : c.attributes)
        *out << ", " << name << " (" << value.size() << " bytes)";
    if (c.flags)
        *out << ", flags 0x" << std::hex << *c.flags << std::dec;
}

Carried carried(const fs::path& path)
{
    Carried c;
    const struct stat st = stat_of(path);
    c.owner = st.st_uid;
    c.group = st.st_gid;
    c.mode = st.st_mode & 07777;
    char names[4096];
    const ssize_t size = ::listxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < size; at += ssize_t(std::strlen(names + at)) + 1) {
        char value[4096];
        const ssize_t length = ::getxattr(path.c_str(), names + at, value, sizeof value);
        c.attributes[names + at] = length < 0 ? "unreadable" : std::string(value, std::size_t(length));
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0)
        c.flags = flags;
    if (fd >= 0)
        ::close(fd);
    return c;
}

// An ACL as the system stores it in an extended attribute: a version, then entries of a
// tag, permissions and an id, ordered by tag and id, all little-endian.
struct AclEntry {
    std::uint16_t tag, permissions;
    std::uint32_t id;
};
constexpr std::uint16_t user_obj = 0x01, named_user = 0x02, group_obj = 0x04, acl_mask = 0x10, other = 0x20;
constexpr std::uint32_t no_id = 0xFFFFFFFF;

std::string acl(std::initializer_list<AclEntry> list)
{
    std::string out;
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    for (const AclEntry& e : list) {
        put(e.tag, 2);
        put(e.permissions, 2);
        put(e.id, 4);
    }
    return out;
}

bool set_attribute(const fs::path& path, const char* name, const std::string& value)
{
    if (::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0)
        return true;
    std::cout << "note: " << name << " cannot be set here: " << std::strerror(errno) << '\n';
    return false;
}

// The folder's default ACL that `setfacl -d -m u:nobody:rw-` gives a folder of mode 0755.
bool give_default_acl(const fs::path& folder)
{
    return set_attribute(folder, "system.posix_acl_default",
                         acl({{user_obj, 7, no_id},
                              {named_user, 6, unprivileged},
                              {group_obj, 5, no_id},
                              {acl_mask, 7, no_id},
                              {other, 5, no_id}}));
}

bool is_root() { return ::geteuid() == 0; }

// Waits for a process the test started: true where it ended with code 0.
bool ended_well(pid_t child)
{
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class ReplaceFile : public ::testing::Test {
protected:
    ~ReplaceFile() override { set_save_seam({}); }

    // A folder of its own for one case of a table.
    fs::path case_folder(std::size_t n)
    {
        const fs::path folder = dir / ("case-" + std::to_string(n));
        fs::create_directory(folder);
        return folder;
    }

    test::TestFolder folder;
    const fs::path& dir = folder.path;
};

// ---------------------------------------------------------------- what a file carries

TEST_F(ReplaceFile, AReplacedFileKeepsWhatItCarries)
{
    struct Case {
        const char* what;
        std::function<bool(const fs::path& file)> give; // false: cannot be given here
        bool saved_by_its_owner;                        // as root: by another user, who owns the file
    };
    const std::string denies_the_group = acl({{user_obj, 6, no_id},
                                              {named_user, 6, 1}, // daemon
                                              {group_obj, 0, no_id},
                                              {acl_mask, 6, no_id},
                                              {other, 0, no_id}});
    const Case cases[] = {
        {"an ACL that denies the owning group and grants another user",
         [&](const fs::path& file) {
             return (!is_root() || ::chown(file.c_str(), 0, unprivileged) == 0) &&
                    set_attribute(file, "system.posix_acl_access", denies_the_group);
         },
         false},
        {"the same ACL on a file of an ordinary user, who saves it",
         [&](const fs::path& file) { return set_attribute(file, "system.posix_acl_access", denies_the_group); }, true},
        {"the desktop's comment and tags",
         [](const fs::path& file) {
             return set_attribute(file, "user.xdg.comment", "my paladin") &&
                    set_attribute(file, "user.xdg.tags", "rpg,keep");
         },
         false},
        {"the inode flags no-dump and no-access-time",
         [](const fs::path& file) { return set_inode_flags(file, FS_NODUMP_FL | FS_NOATIME_FL, true); }, false},
        {"no ACL, in a folder whose default ACL a new file would get",
         [](const fs::path& file) { return give_default_acl(file.parent_path()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = case_folder(std::size_t(&c - cases));
        const fs::path file = folder / "hero.txt";
        write_bytes(file, shorter);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        if (c.saved_by_its_owner && is_root() &&
            (::chown(folder.c_str(), unprivileged, unprivileged) != 0 ||
             ::chown(file.c_str(), unprivileged, unprivileged) != 0)) {
            ADD_FAILURE() << "cannot give the file away: " << std::strerror(errno);
            continue;
        }
        if (!c.give(file)) {
            std::cout << "note: " << c.what << " not tried\n";
            continue;
        }
        const Carried before = carried(file);
        const ino_t inode = stat_of(file).st_ino;

        const std::string outcome = c.saved_by_its_owner
                                        ? test::without_rights([&] { return said(replace_file(file, longer)); })
                                        : said(replace_file(file, longer));

        EXPECT_EQ(outcome, "saved");
        EXPECT_EQ(read_bytes(file), longer);
        EXPECT_EQ(carried(file), before);
        EXPECT_NE(stat_of(file).st_ino, inode) << "swapped, not rewritten";
        EXPECT_EQ(entries(folder), std::set<std::string>{"hero.txt"});
    }
}

// A new file gets what the system gives any file made with mode 0666: the umask applies,
// or the folder's default ACL.
TEST_F(ReplaceFile, ANewFileGetsWhatAnyNewFileGets)
{
    struct Case {
        mode_t umask;
        bool default_acl;
    };
    const Case cases[] = {{022, false}, {077, false}, {002, false}, {027, false}, {022, true}, {077, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << c.umask << (c.default_acl ? ", default ACL" : ""));
        const fs::path folder = case_folder(std::size_t(&c - cases));
        if (c.default_acl && !give_default_acl(folder))
            continue;
        const mode_t was = ::umask(c.umask);
        const int touched = ::open((folder / "touched").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        const Replacement r = replace_file(folder / "saved.txt", longer);
        ::umask(was);
        ASSERT_GE(touched, 0) << std::strerror(errno);
        ::close(touched);

        EXPECT_EQ(said(r), "saved");
        EXPECT_EQ(read_bytes(folder / "saved.txt"), longer);
        EXPECT_EQ(carried(folder / "saved.txt"), carried(folder / "touched"));
    }
}

// In a folder that lets nothing be removed or renamed, an existing file is rewritten and a
// new one made under its name: no temporary file is left.
TEST_F(ReplaceFile, AnAppendOnlyFolderGetsNoTemporaryFile)
{
    write_bytes(dir / "hero.txt", shorter);
    const ino_t inode = stat_of(dir / "hero.txt").st_ino;
    if (!set_inode_flags(dir, FS_APPEND_FL, true))
        GTEST_SKIP() << "a folder cannot be made append-only here";

    EXPECT_EQ(said(replace_file(dir / "hero.txt", longer)), "saved");
    EXPECT_EQ(said(replace_file(dir / "new.txt", longer)), "saved");

    EXPECT_TRUE(set_inode_flags(dir, FS_APPEND_FL, false));
    EXPECT_EQ(entries(dir), (std::set<std::string>{"hero.txt", "new.txt"}));
    EXPECT_EQ(read_bytes(dir / "hero.txt"), longer);
    EXPECT_EQ(read_bytes(dir / "new.txt"), longer);
    EXPECT_EQ(stat_of(dir / "hero.txt").st_ino, inode);
}

// ---------------------------------------------------------------- outcomes

// What a save says and what the file then holds, with one step or more made to fail. A
// step listed fails the first time it is reached, and each must be reached.
TEST_F(ReplaceFile, TheOutcomeSaysWhatTheFileHolds)
{
    enum class File { missing, one_name, two_names };
    // What the file holds after it: not known, its old bytes, or the new ones (written into
    // the file itself where the swap could not be made).
    enum class Holds { nothing, old_bytes, new_bytes, new_bytes_in_place };
    struct Case {
        const char* what;
        File file;
        std::map<SaveStep, int> failures;
        std::string outcome;
        Holds holds;
        bool old_is_longer = false; // else the new bytes are
    };
    using S = SaveStep;
    // clang-format off
    const Case cases[] = {
        // A new file.
        {"writing a new file fails",          File::missing,   {{S::write, ENOSPC}},            not_saved(ENOSPC),   Holds::nothing},
        {"flushing a new file fails",         File::missing,   {{S::flush, EIO}},               not_saved(EIO),      Holds::nothing},
        {"naming a new file fails",           File::missing,   {{S::link, ENOSPC}},             not_saved(ENOSPC),   Holds::nothing},
        {"no unnamed files: made under its name",
                                              File::missing,   {{S::make_file, EOPNOTSUPP}},    "saved",             Holds::new_bytes},
        {"no unnamed files, and writing fails",
                                              File::missing,   {{S::make_file, EOPNOTSUPP}, {S::write, EIO}},
                                                                                                not_saved(EIO),      Holds::nothing},
        // A swap.
        {"writing the new file fails",        File::one_name,  {{S::write, ENOSPC}},            not_saved(ENOSPC),   Holds::old_bytes},
        {"flushing the new file fails",       File::one_name,  {{S::flush, EDQUOT}},            not_saved(EDQUOT),   Holds::old_bytes},
        {"flushing the folder fails after the rename",
                                              File::one_name,  {{S::flush_folder, EIO}},        may_be_damaged(EIO), Holds::new_bytes},
        {"no unnamed files: a temporary name",
                                              File::one_name,  {{S::make_file, EOPNOTSUPP}},    "saved",             Holds::new_bytes},
        {"no unnamed files, and flushing fails",
                                              File::one_name,  {{S::make_file, EOPNOTSUPP}, {S::flush, EIO}},
                                                                                                not_saved(EIO),      Holds::old_bytes},
        // A swap that cannot be made is a rewrite.
        {"no new file may be made",           File::one_name,  {{S::make_file, EACCES}},        "saved",             Holds::new_bytes_in_place},
        {"the attributes cannot be given",    File::one_name,  {{S::give_attributes, ENOTSUP}}, "saved",             Holds::new_bytes_in_place},
        {"the mode cannot be given",          File::one_name,  {{S::give_mode, EPERM}},         "saved",             Holds::new_bytes_in_place},
        {"the new file cannot be named",      File::one_name,  {{S::link, EPERM}},              "saved",             Holds::new_bytes_in_place},
        {"the rename is refused",             File::one_name,  {{S::rename, EPERM}},            "saved",             Holds::new_bytes_in_place},
        // A rewrite in place.
        {"no room for the new bytes",         File::two_names, {{S::reserve, ENOSPC}},          not_saved(ENOSPC),   Holds::old_bytes},
        {"writing fails",                     File::two_names, {{S::write, EIO}},               not_saved(EIO),      Holds::old_bytes},
        {"setting the length fails",          File::two_names, {{S::truncate, EIO}},            not_saved(EIO),      Holds::old_bytes, true},
        {"flushing fails",                    File::two_names, {{S::flush, EIO}},               not_saved(EIO),      Holds::old_bytes, true},
        {"flushing fails on a full quota",    File::two_names, {{S::flush, EDQUOT}},            not_saved(EDQUOT),   Holds::old_bytes},
        {"putting the old bytes back fails too",
                                              File::two_names, {{S::truncate, EIO}, {S::put_back, EIO}},
                                                                                                may_be_damaged(EIO), Holds::nothing, true},
        {"the old bytes cannot be read",      File::two_names, {{S::read_old, EIO}, {S::flush, EIO}},
                                                                                                may_be_damaged(EIO), Holds::nothing},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = case_folder(std::size_t(&c - cases));
        const fs::path file = folder / "hero.txt";
        const std::string& old = c.old_is_longer ? longer : shorter;
        const std::string& bytes = c.old_is_longer ? shorter : longer;
        if (c.file != File::missing)
            write_bytes(file, old);
        if (c.file == File::two_names)
            fs::create_hard_link(file, folder / "copy.txt");
        const std::set<std::string> listed = entries(folder);
        const ino_t inode = c.file == File::missing ? 0 : stat_of(file).st_ino;
        std::map<SaveStep, int> failures = c.failures;
        set_save_seam([&failures](SaveStep step) {
            const auto it = failures.find(step);
            if (it == failures.end())
                return 0;
            const int error = it->second;
            failures.erase(it);
            return error;
        });

        const Replacement r = replace_file(file, bytes);
        set_save_seam({});

        EXPECT_EQ(said(r), c.outcome);
        EXPECT_TRUE(failures.empty()) << "a step to fail was never reached";
        switch (c.holds) {
        case Holds::nothing:
            if (c.file == File::missing) {
                EXPECT_TRUE(entries(folder).empty());
            }
            break;
        case Holds::old_bytes:
            EXPECT_EQ(read_bytes(file), old);
            EXPECT_EQ(entries(folder), listed);
            break;
        case Holds::new_bytes:
        case Holds::new_bytes_in_place:
            EXPECT_EQ(read_bytes(file), bytes);
            EXPECT_EQ(entries(folder), std::set<std::string>{"hero.txt"});
            if (c.holds == Holds::new_bytes_in_place) {
                EXPECT_EQ(stat_of(file).st_ino, inode);
            }
            break;
        }
        if (c.file == File::two_names && c.holds == Holds::old_bytes) {
            EXPECT_EQ(read_bytes(folder / "copy.txt"), old);
        }
    }
}

// A save killed at any step before its new file has a name leaves nothing in the folder; a
// rewrite killed once its room is reserved leaves the old bytes, with nothing added.
TEST_F(ReplaceFile, AKilledSaveLeavesNothingBehind)
{
    struct Case {
        const char* what;
        bool exists, second_name;
        SaveStep step;
    };
    using S = SaveStep;
    const Case cases[] = {
        {"a new file, as it is written", false, false, S::write},
        {"a new file, as it is flushed", false, false, S::flush},
        {"a new file, before its name", false, false, S::link},
        {"a swap, as the new file is written", true, false, S::write},
        {"a swap, as the attributes are given", true, false, S::give_attributes},
        {"a swap, as the new file is flushed", true, false, S::flush},
        {"a swap, before the temporary name", true, false, S::link},
        {"a rewrite, once its room is reserved", true, true, S::write},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = case_folder(std::size_t(&c - cases));
        const fs::path file = folder / "hero.txt";
        if (c.exists)
            write_bytes(file, shorter);
        if (c.second_name)
            fs::create_hard_link(file, folder / "copy.txt");
        const std::set<std::string> listed = entries(folder);

        const test::ChildRun run = run_in_child([&](std::string&) {
            set_save_seam([&c](SaveStep step) {
                if (step == c.step)
                    ::raise(SIGKILL);
                return 0;
            });
            replace_file(file, longer);
            return 0;
        });

        ASSERT_TRUE(run.ran);
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL) << "the step was not reached";
        EXPECT_EQ(entries(folder), listed);
        if (c.exists) {
            EXPECT_EQ(read_bytes(file), shorter);
        }
    }
}

// ---------------------------------------------------------------- the rewrite in place

// Two names make a file that is rewritten in place.
class Rewrite : public ReplaceFile {
protected:
    Rewrite()
    {
        write_bytes(file, shorter);
        fs::create_hard_link(file, dir / "copy.txt");
    }
    const fs::path file = dir / "hero.txt";
};

// Another open of the file cannot take the lock at any step of the rewrite.
TEST_F(Rewrite, HoldsALockThroughout)
{
    std::vector<SaveStep> seen, unlocked;
    set_save_seam([&](SaveStep step) {
        if (step == SaveStep::open || step == SaveStep::lock)
            return 0;
        seen.push_back(step);
        const int other = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (other < 0 || ::flock(other, LOCK_EX | LOCK_NB) == 0)
            unlocked.push_back(step);
        if (other >= 0)
            ::close(other);
        return 0;
    });

    EXPECT_EQ(said(replace_file(file, longer)), "saved");

    using S = SaveStep;
    EXPECT_EQ(seen, (std::vector<SaveStep>{S::read_old, S::reserve, S::write, S::truncate, S::flush}));
    EXPECT_TRUE(unlocked.empty());
    EXPECT_EQ(read_bytes(dir / "copy.txt"), longer);
}

// A second save that comes while the first is between its write and its truncate waits
// for it, and its own sheet is what the file then holds, whole.
TEST_F(Rewrite, TwoSavesIntoOneFileTakeTurns)
{
    const std::string second = "the second save\r\n";
    pid_t other = -1;
    set_save_seam([&](SaveStep step) {
        if (step != SaveStep::truncate || other >= 0)
            return 0;
        other = ::fork();
        if (other == 0) {
            // This function is gone once the seam is reset: what the child needs is copied first.
            const fs::path copy = dir / "copy.txt";
            const std::string bytes = second;
            set_save_seam({});
            // Another program: none of the first save's descriptors, and its lock with them. A
            // save that never ends ends the test.
            ::closefrom(3);
            ::alarm(10);
            ::_exit(replace_file(copy, bytes).outcome == Outcome::saved ? 0 : 1);
        }
        // Time for the second save to write, were it let.
        siginfo_t info{};
        for (int i = 0; i < 50; ++i) {
            info.si_pid = 0;
            if (::waitid(P_PID, id_t(other), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0)
                break;
            ::usleep(10000);
        }
        return 0;
    });

    EXPECT_EQ(said(replace_file(file, longer)), "saved");
    set_save_seam({});

    ASSERT_GT(other, 0);
    EXPECT_TRUE(ended_well(other)) << "the second save failed";
    EXPECT_EQ(read_bytes(file), second);
}

// The name changes between the check and the open: whatever is there now is not written.
TEST_F(Rewrite, WritesOnlyTheFileItExamined)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path& file, const fs::path& other)> change;
        std::string outcome;
    };
    const Case cases[] = {
        {"a link to another file put at the name",
         [](const fs::path& f, const fs::path& o) {
             fs::remove(f);
             fs::create_symlink(o.filename(), f);
         },
         not_saved(ELOOP)},
        {"another file renamed over the name", [](const fs::path& f, const fs::path& o) { fs::rename(o, f); },
         "not saved: Changed while saving"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = case_folder(std::size_t(&c - cases));
        const fs::path target = folder / "hero.txt";
        const fs::path other = folder / "other.txt";
        write_bytes(target, shorter);
        fs::create_hard_link(target, folder / "copy.txt");
        const std::string others = "another program's file\n";
        write_bytes(other, others);
        set_save_seam([&](SaveStep step) {
            if (step == SaveStep::open)
                c.change(target, other);
            return 0;
        });

        EXPECT_EQ(said(replace_file(target, longer)), c.outcome);
        set_save_seam({});

        EXPECT_EQ(read_bytes(target), others);
        EXPECT_EQ(read_bytes(folder / "copy.txt"), shorter);
    }
}

// Another program that holds a lease on a file, in a process of its own. Asked to give it
// back, it does so 50 ms later, or not at all until it is ended.
class LeaseHolder {
public:
    LeaseHolder(const fs::path& file, int lease, bool gives_back)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            sigset_t io;
            sigemptyset(&io);
            sigaddset(&io, SIGIO);
            ::sigprocmask(SIG_BLOCK, &io, nullptr);
            const int fd = ::open(file.c_str(), lease == F_WRLCK ? O_RDWR : O_RDONLY);
            const char answer = fd >= 0 && ::fcntl(fd, F_SETLEASE, lease) == 0 ? 'y' : 'n';
            if (::write(ready[1], &answer, 1) != 1 || answer != 'y')
                ::_exit(2);
            // Asked to give the lease back: the holder finishes its reading first.
            const timespec limit{10, 0};
            const bool asked = ::sigtimedwait(&io, nullptr, &limit) == SIGIO;
            if (!gives_back)
                ::sleep(10);
            ::usleep(50000);
            ::fcntl(fd, F_SETLEASE, F_UNLCK);
            ::_exit(asked ? 0 : 3);
        }
        ::close(ready[1]);
        char answer = 'n';
        holds_ = pid_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~LeaseHolder()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    LeaseHolder(const LeaseHolder&) = delete;
    LeaseHolder& operator=(const LeaseHolder&) = delete;

    bool holds() const { return holds_; }
    // True where it was asked to give the lease back, and did.
    bool gave_back()
    {
        const bool well = pid_ > 0 && ended_well(pid_);
        pid_ = -1;
        return well;
    }

private:
    pid_t pid_ = -1;
    bool holds_ = false;
};

// Another program holds a read lease on the file: the rewrite waits until it is given back.
TEST_F(Rewrite, WaitsForALeaseToBeGivenBack)
{
    LeaseHolder holder(file, F_RDLCK, true);
    if (!holder.holds())
        GTEST_SKIP() << "no lease can be taken here";

    EXPECT_EQ(said(replace_file(file, longer)), "saved");

    EXPECT_TRUE(holder.gave_back()) << "the lease holder was not asked";
    EXPECT_EQ(read_bytes(file), longer);
}

// ---------------------------------------------------------------- another program's hold

const std::string in_use = "not saved: In use by another program";

// What a save said, and how often it called its wait; the wait returns what `waited` returns.
struct Waited {
    std::string said;
    int waits = 0;
};

// Saves `bytes` into `file` in a child process, which a save that never ends cannot outlast.
Waited save_waiting(const fs::path& file, const std::string& bytes, const std::function<bool()>& waited)
{
    const test::ChildRun run = run_in_child([&](std::string& report) {
        ::alarm(10);
        int waits = 0;
        report = said(replace_file(file, bytes, [&](std::chrono::milliseconds) {
            ++waits;
            return waited();
        }));
        report += "\n" + std::to_string(waits);
        return 0;
    });
    EXPECT_TRUE(run.ran && WIFEXITED(run.status)) << "the save did not end: status " << run.status;
    const std::size_t line = run.report.rfind('\n');
    if (line == std::string::npos)
        return {run.report, 0};
    return {run.report.substr(0, line), std::atoi(run.report.c_str() + line + 1)};
}

// Another program holds the file and never lets go: the save waits a bounded time, through
// the caller's wait, then says the file is in use. Nothing is written.
TEST_F(ReplaceFile, AFileHeldByAnotherProgramIsWaitedForABoundedTime)
{
    enum class Hold { lock, read_lease, write_lease };
    struct Case {
        const char* what;
        bool second_name; // rewritten in place, else swapped
        Hold hold;
    };
    const Case cases[] = {
        {"a lock on a file rewritten in place", true, Hold::lock},
        {"a read lease on a file rewritten in place", true, Hold::read_lease},
        {"a write lease on a file swapped", false, Hold::write_lease},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = case_folder(std::size_t(&c - cases));
        const fs::path file = folder / "hero.txt";
        write_bytes(file, shorter);
        if (c.second_name)
            fs::create_hard_link(file, folder / "copy.txt");
        const std::set<std::string> listed = entries(folder);
        // A lock belongs to its open file, which is not the save's.
        const int locked = c.hold == Hold::lock ? ::open(file.c_str(), O_RDONLY | O_CLOEXEC) : -1;
        if (c.hold == Hold::lock) {
            ASSERT_EQ(::flock(locked, LOCK_EX), 0) << std::strerror(errno);
        }
        std::optional<LeaseHolder> holder;
        if (c.hold != Hold::lock) {
            holder.emplace(file, c.hold == Hold::read_lease ? F_RDLCK : F_WRLCK, false);
            if (!holder->holds()) {
                std::cout << "note: " << c.what << " not tried: no lease can be taken here\n";
                continue;
            }
        }

        const Waited saved = save_waiting(file, longer, [] { return true; });
        // Let go, or the test's own reading would wait for it.
        if (locked >= 0)
            ::close(locked);
        holder.reset();

        EXPECT_EQ(saved.said, in_use);
        EXPECT_GT(saved.waits, 1);
        EXPECT_EQ(read_bytes(file), shorter);
        EXPECT_EQ(entries(folder), listed);
    }
}

// The caller's wait decides: another program that lets go while the save waits lets it save;
// a wait that gives up ends the save at once, with nothing written.
TEST_F(Rewrite, TheCallersWaitLetsGoOrGivesUp)
{
    struct Case {
        const char* what;
        bool keeps_waiting; // else it gives up at its first call
        std::string outcome;
        const std::string& holds;
    };
    const Case cases[] = {
        {"the lock is let go during the first wait", true, "saved", longer},
        {"the wait gives up", false, not_saved(ECANCELED), shorter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(file, shorter);
        const int locked = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(locked, LOCK_EX), 0) << std::strerror(errno);

        const Waited saved = save_waiting(file, longer, [&] {
            if (c.keeps_waiting)
                ::flock(locked, LOCK_UN);
            return c.keeps_waiting;
        });
        ::close(locked);

        EXPECT_EQ(saved.said, c.outcome);
        EXPECT_EQ(saved.waits, 1);
        EXPECT_EQ(read_bytes(dir / "copy.txt"), c.holds);
    }
}

// ---------------------------------------------------------------- links

// Where the system would not follow a link at the name, the save does not either: it fails
// as opening the name would, and the file the link points to is left alone.
TEST_F(ReplaceFile, FollowsALinkOnlyWhereTheSystemWould)
{
    struct Case {
        const char* what;
        bool new_mount; // the link's folder mounted anew, with its links not followed
    };
    const Case cases[] = {
        {"a folder mounted with links not followed", true},
        {"a link of another user in a sticky folder open to all", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = case_folder(std::size_t(&c - cases));
        const fs::path real = folder / "real.txt";
        const fs::path links = folder / "links";
        const fs::path link = links / "hero.txt";
        write_bytes(real, shorter);
        fs::create_directory(links);
        fs::create_symlink("../real.txt", link);
        if (!c.new_mount) {
            std::ifstream rule("/proc/sys/fs/protected_symlinks");
            int protected_symlinks = 0;
            if (!is_root() || !(rule >> protected_symlinks) || protected_symlinks == 0) {
                std::cout << "note: " << c.what << " not tried: needs root, and fs.protected_symlinks on\n";
                continue;
            }
            fs::permissions(links, fs::perms::all | fs::perms::sticky_bit);
            ASSERT_EQ(::lchown(link.c_str(), unprivileged, unprivileged), 0) << std::strerror(errno);
        }

        // The system's answer and the save's, in a process of their own where a mount is made.
        const test::ChildRun run = run_in_child([&](std::string& report) {
            if (c.new_mount &&
                (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                 ::mount(links.c_str(), links.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                 ::mount(nullptr, links.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_NOSYMFOLLOW, nullptr) != 0)) {
                report = std::strerror(errno);
                return 3;
            }
            const int fd = ::open(link.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                report = "the system follows the link";
                return 3;
            }
            report = not_saved(errno) + "\n" + said(replace_file(link, longer));
            return 0;
        });
        ASSERT_TRUE(run.ran && WIFEXITED(run.status));
        if (WEXITSTATUS(run.status) == 3) {
            std::cout << "note: " << c.what << " not tried: " << run.report << '\n';
            continue;
        }
        const std::size_t line = run.report.find('\n');
        ASSERT_NE(line, std::string::npos);
        EXPECT_EQ(run.report.substr(line + 1), run.report.substr(0, line));
        EXPECT_EQ(read_bytes(real), shorter);
        EXPECT_EQ(entries(folder), (std::set<std::string>{"links/", "links/hero.txt", "real.txt"}));
    }
}

// ---------------------------------------------------------------- descriptors

// A program started while a save runs inherits none of its descriptors.
TEST_F(ReplaceFile, EveryDescriptorIsClosedOnExec)
{
    auto open_descriptors = [] {
        std::set<int> out;
        DIR* listing = ::opendir("/proc/self/fd");
        if (listing == nullptr)
            return out;
        for (dirent* entry; (entry = ::readdir(listing)) != nullptr;)
            if (entry->d_name[0] != '.')
                out.insert(std::atoi(entry->d_name));
        out.erase(::dirfd(listing));
        ::closedir(listing);
        return out;
    };
    const std::set<int> before = open_descriptors();
    if (before.empty())
        GTEST_SKIP() << "/proc/self/fd cannot be read here";
    std::set<std::string> inherited;
    int steps = 0;
    set_save_seam([&](SaveStep step) {
        ++steps;
        for (int fd : open_descriptors())
            if (before.count(fd) == 0 && (::fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0)
                inherited.insert("descriptor " + std::to_string(fd) + " at step " + std::to_string(int(step)));
        return 0;
    });

    write_bytes(dir / "swapped.txt", shorter);
    write_bytes(dir / "rewritten.txt", shorter);
    fs::create_hard_link(dir / "rewritten.txt", dir / "copy.txt");
    for (const char* name : {"new.txt", "swapped.txt", "rewritten.txt"})
        EXPECT_EQ(said(replace_file(dir / name, longer)), "saved") << name;

    EXPECT_GT(steps, 0);
    EXPECT_EQ(inherited, std::set<std::string>{});
}

} // namespace
} // namespace velmora
