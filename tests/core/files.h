#pragma once
// Files and folders for the tests of saving: a fresh folder per test, bytes in and out,
// what a folder holds, and child processes for what a test cannot undo in its own.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test {

namespace fs = std::filesystem;

inline std::string read_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every entry below `folder`, as paths relative to it; "/" marks a folder.
inline std::set<std::string> entries(const fs::path& folder)
{
    std::set<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().lexically_relative(folder).string();
        std::error_code not_followed; // a link that loops is listed as a name
        if (it->is_directory(not_followed))
            name += '/';
        out.insert(name);
    }
    return out;
}

inline struct stat stat_of(const fs::path& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path << ": " << std::strerror(errno);
    return st;
}

inline mode_t mode_of(const fs::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// Sets or clears inode flags (`chattr`) of a file or folder; false where the file system or
// the rights do not allow it.
inline bool set_inode_flags(const fs::path& path, int flags, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    int now = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &now) == 0;
    if (done) {
        now = on ? now | flags : now & ~flags;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &now) == 0;
    }
    ::close(fd);
    return done;
}

// A fresh folder for one test, removed with all it holds, whatever rights or flags the
// test gave it.
class TestFolder {
public:
    TestFolder()
    {
        static int serial = 0;
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        do {
            path = fs::temp_directory_path() /
                   ("velmora-save-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + "-" + test);
        } while (!fs::create_directory(path));
    }
    ~TestFolder()
    {
        std::error_code ec;
        unlock(path);
        for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            std::error_code not_followed;
            if (it->is_directory(not_followed) || it->is_regular_file(not_followed))
                unlock(it->path());
        }
        fs::remove_all(path, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    fs::path path;

private:
    // What a test locked must be changeable again before it can be removed.
    static void unlock(const fs::path& entry)
    {
        std::error_code ec;
        if (fs::is_directory(fs::symlink_status(entry, ec)))
            fs::permissions(entry, fs::perms::owner_all, fs::perm_options::add, ec);
        if (::geteuid() == 0)
            set_inode_flags(entry, FS_IMMUTABLE_FL | FS_APPEND_FL, false);
    }
};

// What a child process reported through a pipe, and how it ended.
struct ChildRun {
    bool ran = false; // the child was made and waited for
    std::string report;
    int status = 0; // as waitpid gives it
};

// The exit code of a child whose report did not reach the pipe.
constexpr int report_lost = 4;

// Runs `body` in a child process, which ends with the code `body` returns; what `body`
// writes into its report reaches this process through a pipe. For what a test cannot undo
// in its own process: giving up rights, limiting the size of files, being killed.
inline ChildRun run_in_child(const std::function<int(std::string& report)>& body)
{
    ChildRun run;
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) {
        ADD_FAILURE() << "no pipe: " << std::strerror(errno);
        return run;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "no child process: " << std::strerror(errno);
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
        return run;
    }
    if (child == 0) {
        ::close(pipe_ends[0]);
        std::string report;
        int code = body(report);
        if (::write(pipe_ends[1], report.data(), report.size()) != ssize_t(report.size()))
            code = report_lost;
        ::_exit(code);
    }
    ::close(pipe_ends[1]);
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        run.report.append(buffer, std::size_t(n));
    }
    ::close(pipe_ends[0]);
    run.ran = ::waitpid(child, &run.status, 0) == child;
    EXPECT_TRUE(run.ran) << "the child process was not waited for";
    return run;
}

// The user and group that a superuser gives up its rights for.
constexpr uid_t unprivileged = 65534;

// Permissions do not bind a superuser: as root, `body` runs in a child process that has
// given up its rights, and what it returns is reported back.
inline std::string without_rights(const std::function<std::string()>& body)
{
    const ChildRun run = run_in_child([&](std::string& report) {
        if (::getuid() == 0 && (::setgid(unprivileged) != 0 || ::setuid(unprivileged) != 0))
            return 2;
        report = body();
        return 0;
    });
    EXPECT_TRUE(run.ran && WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "child status " << run.status;
    return run.report;
}

} // namespace velmora::test
