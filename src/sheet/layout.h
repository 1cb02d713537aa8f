#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "form/colour.h"
#include "form/control.h"
#include "tables/control_id.h"

namespace velmora {

enum class Align : std::uint8_t { Left, Centre };

// Events a control handles (bit flags).
enum : std::uint8_t { NoEvent = 0, OnClick = 1, OnDblClick = 2 };

// One row of the layout table: a control as the window is made with it.
// Places and sizes are in twips from the client area's top-left corner.
struct LayoutRow {
    Id id;
    std::string_view name;
    Kind kind;
    int left, top, width, height;
    std::string_view text; // text of a field, caption of a label or button, at creation
    Colour fore;           // text colour
    Colour back;           // a button's face; a field's or list's background; unused for labels (transparent)
    double points;         // font size: 8.25 or 9.75
    bool bold, italic;
    Align align;
    bool read_only; // text fields: the user can select and copy but not change the text
    bool visible;   // at creation
    bool multi_line, scroll_bar;
    int max_length;   // characters; 0 = no limit
    bool text_cursor; // the pointer over it is the text cursor rather than the arrow
    bool sorted;      // lists: word-sorted
    std::string_view tool_tip;
    std::uint8_t events;
};

extern const std::array<LayoutRow, control_count> layout_table;

inline const LayoutRow& layout_of(Id id) { return layout_table[std::size_t(id)]; }

// The row of the control with this name (names are exact, case and typos included), or
// nullptr when no control has it.
const LayoutRow* layout_named(std::string_view name);

// The window itself.
inline constexpr std::string_view window_caption = "Velmora Character Planner          v 1.5";
inline constexpr int window_client_width = 11850; // twips, at design size
inline constexpr int window_client_height = 8625;
inline constexpr Colour window_back_colour = rgb(192, 192, 192);
inline constexpr Colour window_fore_colour = rgb(128, 128, 255);
inline constexpr int twips_per_pixel = 15;

// The window at design size places and sizes everything in whole pixels; a part of one is dropped.
inline constexpr int pixels(int twips) { return twips / twips_per_pixel; }

} // namespace velmora
