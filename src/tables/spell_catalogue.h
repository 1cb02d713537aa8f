/*
 * Sixteen colleges of five spells each; a spell's position selects its entry in both spell
 * requirement arrays.
 */
#pragma once
#include <array>
#include <string_view>

namespace velmora {

struct Spell {
    std::string_view name;
    std::string_view description;
};
struct College {
    std::string_view name;
    std::array<Spell, 5> spells;
};

extern const std::array<College, 16> spell_catalogue;

} // namespace velmora
