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
// path starts in the working folder). Never throws: where memory runs out, or `wait` throws,
// the outcome is "not saved", and nothing has been changed by then. A write of which the file
// system takes no byte, and gives no reason, is an input/output error.
//
// The name is looked up as opening it would look it up: links at its end are followed where,
// and only where, the system itself follows them, and only a regular file is replaced. The
// file examined is the file written: a file that changes between the two is not written. An
// overlay's copy of a file to its upper layer, as it is first opened for writing, is no change.
// A file that is append-only or immutable is neither written nor replaced: "not saved",
// before anything is made.
//
// A new file is made unnamed in its folder with mode 0666, so that the umask or the folder's
// default ACL applies as to any new file; it is written, flushed, then given its name, and the
// folder is flushed. Whatever fails, or a crash before the name is given, leaves nothing behind.
//
// An existing file is normally swapped: an unnamed file in the same folder is given the old
// file's inode flags (those a user sets with `chattr`, before any byte, as some are taken only
// by an empty file), written, given the old file's owner, group, mode, ACL and other extended
// attributes, flushed, linked in under a temporary name and renamed over the old one, and the
// folder is flushed. Nothing the new file already has is given again. The ACL is asked for by
// its name as well as listed (some file systems list no system attributes), and the new
// file's is checked against it. Flags the file system keeps itself (extents, inline data) are
// the new file's own. Only the attributes the saver can see are kept: `trusted.*` attributes
// are seen only by a saver with administrator rights (CAP_SYS_ADMIN), and a swap by anyone
// else leaves them behind with the old file. A reader sees the old bytes or the new, never a
// mix. A failure leaves the old file as it was and nothing new in the folder.
//
// Where a swap would change what the file is (it has other names, its folder is append-only
// or takes no new file, what it carries cannot all be read, given to a new file or found on
// it after, or the rename is refused), the file is rewritten in place under an exclusive
// `flock` held throughout (taken without blocking, and waited for as below). Only what the
// rewrite overwrites is kept, so that a file of any size costs no more memory than `bytes`:
// its first bytes, up to the new length, are read, room for the new ones is reserved without
// changing its length, the new bytes are written and flushed, and where the file gets
// shorter, it is then cut to its new length and flushed again. On a failure, what was changed
// (the bytes written over, the length) is put back and flushed, and the outcome is "not
// saved", as it is where nothing had changed yet. The outcome says the file may be damaged
// where a byte or the length may have changed and could not be put back: the old bytes could
// not be read, putting them back failed, or the failure came once the file was cut (the bytes
// past its new end were not kept). On a copy-on-write file system (btrfs, XFS with shared
// extents) writing over bytes takes free room, and so does putting the old ones back: on a
// full one, a rewrite that fails may find no room to put them back. Room reserved past the old
// end may stay with the file after a failure. Other programs that do not take the lock can
// see the rewrite half done.
//
// Where the file system makes no unnamed files, or an unnamed file cannot be given a name (the
// kernel lets only privileged users link one, and there is no /proc to link it through), a
// new file is made under its own name and a swap's file under its temporary name from the
// start, so that a crash can leave either.
//
// What no program can close, and is left so: a kill between linking the temporary name and
// the rename leaves that one temporary file (".velmora-" and six characters) beside the file;
// a kill during an in-place rewrite, once its writing has begun and before it is done, leaves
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
Replacement replace_file(const std::string& path, std::string_view bytes, const WaitForFile& wait = {}) noexcept;

} // namespace velmora
