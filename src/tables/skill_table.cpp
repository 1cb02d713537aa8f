#include "skill_table.h"

namespace velmora {

// clang-format off
const std::array<SkillRow, skill_count> skill_table{{
    {Id::bow,        "Bow",              "Combat skills", Id::bow_plus,        Id::bow_minus,        Stat::DX, Id::Adjdexterity,    Id::Dexterity},
    {Id::dodge,      "Dodge",            "Combat skills", Id::dodge_plus,      Id::dodge_minus,      Stat::DX, Id::Adjdexterity,    Id::Dexterity},
    {Id::melee,      "Melee",            "Combat skills", Id::melee_plus,      Id::melee_minus,      Stat::DX, Id::Adjdexterity,    Id::Dexterity},
    {Id::throwing,   "Throwing",         "Combat skills", Id::throwing_plus,   Id::throwing_minus,   Stat::DX, Id::Adjdexterity,    Id::Dexterity},
    {Id::backstab,   "Backstab",         "Thief skills",  Id::backstab_plus,   Id::backstab_minus,   Stat::DX, Id::Adjdexterity,    Id::Dexterity},
    {Id::pickpocket, "Pick Pocket",      "Thief skills",  Id::pickpocket_plus, Id::pickpocket_minus, Stat::DX, Id::Adjdexterity,    Id::Dexterity},
    {Id::prowling,   "Prowling",         "Thief skills",  Id::prowling_plus,   Id::prowling_minus,   Stat::PE, Id::Adjperception,   Id::Perception},
    {Id::spottrap,   "Spot Trap",        "Thief skills",  Id::spottrap_plus,   Id::spottrap_minus,   Stat::PE, Id::Adjperception,   Id::Perception},
    {Id::gambling,   "Gambling",         "Social skills", Id::Gambling_plus,   Id::Gambling_minus,   Stat::IN, Id::Adjintelligence, Id::Intelligence},
    {Id::haggle,     "Haggle",           "Social skills", Id::Haggle_plus,     Id::Haggle_minus,     Stat::WP, Id::Adjwillpower,    Id::Willpower},
    {Id::heal,       "Heal",             "Social skills", Id::Heal_plus,       Id::Heal_minus,       Stat::IN, Id::Adjintelligence, Id::Intelligence},
    {Id::persuasion, "Persuasion",       "Social skills", Id::Persausion_plus, Id::Persausion_minus, Stat::CH, Id::Adjcharisma,     Id::Charisma},
    {Id::repair,     "Repair",           "Tech skills",   Id::Repair_plus,     Id::Repair_minus,     Stat::IN, Id::Adjintelligence, Id::Intelligence},
    {Id::firearms,   "FireArms",         "Tech skills",   Id::Firearms_plus,   Id::Firearms_minus,   Stat::DX, Id::Adjdexterity,    Id::Dexterity},
    {Id::picklocks,  "Pick Locks",       "Tech skills",   Id::Picklocks_plus,  Id::Picklocks_minus,  Stat::DX, Id::Adjdexterity,    Id::Dexterity},
    {Id::adtraps,    "Arm/Disarm Traps", "Tech skills",   Id::ADTraps_plus,    Id::ADTraps_minus,    Stat::PE, Id::Adjperception,   Id::Perception},
}};
// clang-format on

} // namespace velmora
