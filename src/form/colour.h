#pragma once
#include <cstdint>

namespace velmora {

// A colour as the form keeps it: 0x00BBGGRR for an RGB triple, or 0x800000NN for a
// colour of the desktop's scheme, which the window resolves from its palette.
using Colour = std::uint32_t;

enum class Role : std::uint8_t {
    WindowBackground = 5,
    WindowText = 8,
    HighlightedText = 14,
    ButtonFace = 15,
    ButtonText = 18,
    Light3D = 22,
    ToolTipBackground = 24,
};

constexpr Colour rgb(int r, int g, int b) { return Colour(r & 0xFF) | Colour(g & 0xFF) << 8 | Colour(b & 0xFF) << 16; }
constexpr Colour scheme(Role role) { return 0x80000000u | Colour(role); }
constexpr bool is_scheme(Colour c) { return (c & 0x80000000u) != 0; }
constexpr Role role_of(Colour c) { return Role(c & 0xFF); }
constexpr int red_of(Colour c) { return int(c & 0xFF); }
constexpr int green_of(Colour c) { return int(c >> 8 & 0xFF); }
constexpr int blue_of(Colour c) { return int(c >> 16 & 0xFF); }

// The two highlight colours of the sheet.
inline constexpr Colour highlight_green = rgb(0, 250, 0);
inline constexpr Colour highlight_red = rgb(255, 0, 0);
static_assert(highlight_green == 64000);

} // namespace velmora
