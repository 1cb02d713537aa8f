#pragma once
#include <functional>

namespace velmora {

// The steps of `replace_file` at which a test can step in: each is one system call, or a few
// that stand or fall together.
enum class SaveStep {
    make_file,       // the unnamed file, or a file made under a name where there are none
    write,           // the new bytes, into that file or into the file rewritten in place
    write_part,      // each call that writes the next part of them; failed, it writes nothing and
                     // returns 0 (the error number is not used), as some file systems do
    list_attributes, // the names of a file's extended attributes
    give_owner,      // the old file's owner and group, to the new file
    give_attributes, // its extended attributes, the ACL among them
    give_mode,       // its mode
    give_flags,      // its inode flags
    flush,           // the file written
    link,            // the unnamed file given a name
    rename,          // the new file over the old
    flush_folder,    // the folder, once the names are in place
    open,            // the file to rewrite in place
    lock,            // its flock
    read_old,        // its old bytes
    reserve,         // room for the new bytes
    truncate,        // its new length
    put_back,        // its old bytes and length, after a failure
};

// For tests: `seam` runs before each step of every later `replace_file`; a return other than 0
// makes that step fail with that error number instead of running. An empty function ends it.
void set_save_seam(std::function<int(SaveStep)> seam);

} // namespace velmora
