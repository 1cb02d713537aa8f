#include "sheet_number.h"

#include <charconv>

namespace velmora {

double number_of(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc{} ? value : 0.0;
}

std::string number_text(double value)
{
    if (value == 0)
        return "0"; // also for -0
    char buffer[400];
    // Fixed notation: the shortest digits that read back as the same double, never "1e+05".
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc{})
        return "0";
    return std::string(buffer, end);
}

} // namespace velmora
