#include "sheet/stat_table.h"

namespace velmora {

// clang-format off
const std::array<StatButtonRow, 10> stat_button_table{{
    {Id::ST_plus,        Id::ST_minus,        Id::Strength,     &Form1::cpstat_strength,     "Strength",     Id::Adjstrength,     FollowUp::CarryWeightAndDamage},
    {Id::CN_plus,        Id::CN_minus,        Id::Constitution, &Form1::cpstat_constitution, "Constitution", Id::Adjconstitution, FollowUp::None},
    {Id::DX_plus,        Id::DX_minus,        Id::Dexterity,    &Form1::cpstat_dexterity,    "",             Id::Adjdexterity,    FollowUp::ArmourAndSpeed},
    {Id::CH_plus,        Id::CH_minus,        Id::Charisma,     &Form1::cpstat_charisma,     "",             Id::Adjcharisma,     FollowUp::None},
    {Id::IN_plus,        Id::IN_minus,        Id::Intelligence, &Form1::cpstat_intelligence, "",             Id::Adjintelligence, FollowUp::None},
    {Id::WP_plus,        Id::WP_minus,        Id::Willpower,    &Form1::cpstat_willpower,    "Willpower",    Id::Adjwillpower,    FollowUp::None},
    {Id::PE_plus,        Id::PE_minus,        Id::Perception,   &Form1::cpstat_perception,   "",             Id::Adjperception,   FollowUp::None},
    {Id::BE_plus,        Id::BE_minus,        Id::Beauty,       &Form1::cpstat_beauty,       "",             Id::Adjbeauty,       FollowUp::None},
    {Id::Hitpoints_plus, Id::Hitpoints_minus, Id::hitpoints,    &Form1::cpstat_hitpoints,    "hitpoints",    Id::dummy,           FollowUp::None},
    {Id::Fatigue_plus,   Id::Fatigue_minus,   Id::fatigue,      &Form1::cpstat_fatigue,      "fatigue",      Id::dummy,           FollowUp::None},
}};
// clang-format on

} // namespace velmora
