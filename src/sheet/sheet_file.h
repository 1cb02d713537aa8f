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

} // namespace velmora
