#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "stat_skill.h"

namespace velmora {

// A modifier with amount 0 is an unused slot: no row has a modifier of 0.
struct StatMod {
    Stat stat;
    int amount;
};
struct SkillMod {
    Skill skill;
    double amount;
};

struct BackgroundRow {
    std::string_view list_item;
    std::string_view caption;           // written to Current_background
    std::array<StatMod, 5> stat_mods;   // in the order they are applied; unused slots last
    std::array<SkillMod, 4> skill_mods; // applied after the statistic modifiers
    std::string_view description;
};

extern const std::array<BackgroundRow, 38> background_table;

} // namespace velmora
