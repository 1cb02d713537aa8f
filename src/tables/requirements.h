#pragma once
#include <array>

namespace velmora {

// The least adjusted willpower for the spell at each position of a college.
inline constexpr std::array<int, 5> spell_requirements{6, 9, 12, 15, 18};
// The least level for the spell at each position of a college (0: none).
inline constexpr std::array<int, 5> spell_level_requirements{0, 0, 5, 10, 15};
// The least adjusted intelligence for the schematic at each position: 7 + 2 x position.
inline constexpr std::array<int, 7> schematic_requirements{7, 9, 11, 13, 15, 17, 19};

} // namespace velmora
