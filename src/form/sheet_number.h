#pragma once
#include <string>
#include <string_view>

namespace velmora {

// Every value of the sheet lives as the text of a field. These two read such a text as a
// number and write a number back as its shortest decimal text; the separator is always a
// point, so what is written reads back as the same number in any locale.
double number_of(std::string_view text);
std::string number_text(double value);

} // namespace velmora
