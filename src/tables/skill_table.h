#pragma once
#include <array>
#include <string_view>

#include "stat_skill.h"

namespace velmora {

// One skill: its field and buttons, and the statistic whose fields its buttons pass.
struct SkillRow {
    Id field;
    std::string_view caption;
    std::string_view group;
    Id plus_button, minus_button;
    Stat stat;
    Id adjusted; // passed by "+"
    Id base;     // passed by "-"
};

// In the order of Skill, which is also the order of the counters.
extern const std::array<SkillRow, skill_count> skill_table;

} // namespace velmora
