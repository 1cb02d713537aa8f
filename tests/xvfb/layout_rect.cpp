// Tells the scripts that drive the real window where it puts a control, in pixels of its
// client area, so that the layout table stays the only source of every place they click or probe.
//   layout_rect NAME      prints "LEFT TOP WIDTH HEIGHT" of the control NAME; Form1 is the
//                         whole client area
//   layout_rect --at X Y  prints, one a line, the names of the controls whose rectangle holds
//                         the pixel X,Y (shown or hidden); nothing when the point is clear
// An unknown name or a malformed call exits with status 2 and says why.
#include "sheet/layout.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

using namespace velmora;

int refuse(const char* why, std::string_view what)
{
    std::fprintf(stderr, "layout_rect: %s: '%.*s'\n", why, int(what.size()), what.data());
    return 2;
}

bool read_int(std::string_view text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

int print_rect(std::string_view name)
{
    if (name == "Form1") {
        std::printf("0 0 %d %d\n", pixels(window_client_width), pixels(window_client_height));
        return 0;
    }
    const LayoutRow* row = layout_named(name);
    if (row == nullptr)
        return refuse("no control of the layout table is named", name);
    std::printf("%d %d %d %d\n", pixels(row->left), pixels(row->top), pixels(row->width), pixels(row->height));
    return 0;
}

int print_controls_at(std::string_view x_text, std::string_view y_text)
{
    int x = 0, y = 0;
    if (!read_int(x_text, x))
        return refuse("not a whole number of pixels", x_text);
    if (!read_int(y_text, y))
        return refuse("not a whole number of pixels", y_text);
    for (const LayoutRow& row : layout_table) {
        const int left = pixels(row.left), top = pixels(row.top);
        if (x >= left && x < left + pixels(row.width) && y >= top && y < top + pixels(row.height))
            std::printf("%.*s\n", int(row.name.size()), row.name.data());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) != "--at")
        return print_rect(argv[1]);
    if (argc == 4 && std::string_view(argv[1]) == "--at")
        return print_controls_at(argv[2], argv[3]);
    std::fprintf(stderr, "usage: layout_rect NAME | layout_rect --at X Y\n");
    return 2;
}
