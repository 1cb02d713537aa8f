/*
 * Eight disciplines of seven schematics each, one schematic per entry of schematic_requirements.
 */
#pragma once
#include <array>
#include <string_view>

namespace velmora {

struct Schematic {
    std::string_view name;
    std::string_view description;
};
struct Discipline {
    std::string_view name;
    std::array<Schematic, 7> schematics;
};

extern const std::array<Discipline, 8> schematic_catalogue;

} // namespace velmora
