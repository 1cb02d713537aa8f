#pragma once
#include <array>
#include <string_view>

#include "sheet/form1.h"

namespace velmora {

// What a statistic handler runs after its purchase or sale step, refused or not.
enum class FollowUp : std::uint8_t { None, CarryWeightAndDamage, ArmourAndSpeed };

// The arguments that the "+" and "-" buttons of a statistic, of hit points or of
// fatigue pass to plus_stats and minus_stats.
struct StatButtonRow {
    Id plus_button, minus_button;
    Id stat;
    std::int16_t Form1::*cpstat;
    std::string_view name;
    Id adj;
    FollowUp after;
};

// clang-format off
enum StatButton : int { ST_buttons, CN_buttons, DX_buttons, CH_buttons, IN_buttons, WP_buttons, PE_buttons,
                        BE_buttons, Hitpoints_buttons, Fatigue_buttons };
// clang-format on

extern const std::array<StatButtonRow, 10> stat_button_table;

} // namespace velmora
