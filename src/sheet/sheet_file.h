#pragma once
#include <string>
#include <string_view>

namespace velmora {

class Form1;

// The sheet as the bytes of its text file: fixed lines in 14-column print zones, every
// line ending in CR LF, text in UTF-8.
std::string sheet_file(const Form1& form);

// A name typed without an extension gets ".ext"; a leading dot alone (".notes") is no
// extension. A name already completed stays as it is.
std::string with_default_extension(const std::string& name, std::string_view ext);

// Writes `bytes` to a new file beside `path` and renames it over `path`, so that a failed
// save leaves an existing file as it was and no partial file behind. Where that swap would
// change the file the user sees (it has other names, its owner cannot be kept, or no new
// file may be made in its folder) the existing file is rewritten instead. Only a regular
// file, or a link to one, is replaced. Returns the empty text on success, otherwise the
// reason in plain words.
std::string write_file_replacing(const std::string& path, std::string_view bytes);

} // namespace velmora
