#pragma once
#include <array>
#include <string_view>

#include "sheet/form1.h"
#include "sheet/stat_skill.h"

namespace velmora {

// One skill: its field and buttons, the statistic whose fields its buttons pass, and its counter.
struct SkillRow {
    Id field;
    std::string_view caption;
    std::string_view group;
    Id plus_button, minus_button;
    Stat stat;
    Id adjusted; // passed by "+"
    Id base;     // passed by "-"
    float Form1::*counter;
};

// In the order of the counters, which is also the order of Skill.
extern const std::array<SkillRow, skill_count> skill_table;

} // namespace velmora
