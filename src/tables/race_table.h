#pragma once
#include <array>
#include <string_view>

#include "stat_skill.h"

namespace velmora {

// One race and gender entry, by its shown position in the race list.
struct RaceRow {
    std::string_view list_item;
    std::string_view caption; // written to Current_race
    int hitpoints, fatigue;
    std::array<int, stat_count> stats;      // indexed by Stat: ST, DX, CN, BE, IN, WP, PE, CH
    std::array<double, skill_count> skills; // indexed by Skill: the values written, quarter points
    std::string_view description;           // shared by both rows of a two-row race
};

extern const std::array<RaceRow, 12> race_table;

// The order in which the load step adds the race entries; the sorted list shows them
// in the order of race_table.
extern const std::array<std::string_view, 12> race_load_order;

} // namespace velmora
