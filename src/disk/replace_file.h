#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

// What became of the file that `replace_file` was asked to write.
struct Replacement {
    enum class Outcome {
        saved,          // the file holds the new bytes, flushed to disk
        not_saved,      // the file is as it was before (or still missing)
        may_be_damaged, // not saved, and what the file now holds is not known to be whole
    };
    Outcome outcome = Outcome::saved;
    // Why it was not saved, in plain words; empty when saved.
    std::string reason;
};

// Writes `bytes` as the whole file named `path` (bytes as the system takes them; a relative
// path starts in the working folder).
//
// The name is looked up as opening it would look it up: links at its end are followed where,
// and only where, the system itself follows them, and only a regular file is replaced. The
// file examined is the file written: a file that changes between the two is not written.
//
// A new file is made unnamed in its folder with mode 0666, so that the umask or the folder's
// default ACL applies as to any new file; it is written, flushed, then given its name, and the
// folder is flushed. Whatever fails, or a crash before the name is given, leaves nothing behind.
//
// An existing file is normally swapped: an unnamed file in the same folder is written, given
// the old file's owner, group, mode, ACL, other extended attributes and inode flags, flushed,
// linked in under a temporary name and renamed over the old one, and the folder is flushed.
// A reader sees the old bytes or the new, never a mix. A failure leaves the old file as it was
// and nothing new in the folder.
//
// Where a swap would change what the file is (it has other names, its folder is append-only
// or takes no new file, what it carries cannot all be read or given to a new file, or the
// rename is refused), the file is rewritten in place under an exclusive `flock` held
// throughout (taken without blocking, and waited for as below): its old bytes are read, room for the new ones is
// reserved without changing its length, the new bytes are written, the length set and the file flushed. On a failure
// the old bytes and length are put back and flushed, and the file is as it was; where that cannot be done (the old
// bytes could not be read, or putting them back failed too), the outcome says the file may be damaged. Other programs
// that do not take the lock can see the rewrite half done.
//
// Where the file system makes no unnamed files, a new file is made under its own name and a
// swap's file under its temporary name from the start, so that a crash can leave either.
//
// What no program can close, and is left so: a kill between linking the temporary name and
// the rename leaves that one temporary file (".velmora-" and six characters) beside the file;
// a kill during an in-place rewrite, between its write and the setting of its length, leaves
// the file torn; a pipe or another file put at the name between the check and the rename is
// replaced. A failed flush of the folder is reported as a file that may be damaged: after a
// crash, the name may then lead to the old file, or to none.
//
// `wait` is how the save waits while another program holds the file (its `flock`, or a lease
// it is asked to give back): it is called with 50 ms, again and again, until the file is free
// or the times it was called with add up to 2 s; the outcome is then "not saved", in use by
// another program. False from it gives up at once: "not saved", with nothing written. By
// default the thread sleeps. No other step waits for another program's lock or lease.
using WaitForFile = std::function<bool(std::chrono::milliseconds)>;
Replacement replace_file(const std::string& path, std::string_view bytes, const WaitForFile& wait = {});

} // namespace velmora
