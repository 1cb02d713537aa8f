#include "sheet/skill_table.h"

namespace velmora {

// clang-format off
const std::array<SkillRow, skill_count> skill_table{{
    {Id::bow,        "Bow",              "Combat skills", Id::bow_plus,        Id::bow_minus,        Stat::DX, Id::Adjdexterity,    Id::Dexterity,    &Form1::CPspent_bow},
    {Id::dodge,      "Dodge",            "Combat skills", Id::dodge_plus,      Id::dodge_minus,      Stat::DX, Id::Adjdexterity,    Id::Dexterity,    &Form1::CPspent_dodge},
    {Id::melee,      "Melee",            "Combat skills", Id::melee_plus,      Id::melee_minus,      Stat::DX, Id::Adjdexterity,    Id::Dexterity,    &Form1::CPspent_melee},
    {Id::throwing,   "Throwing",         "Combat skills", Id::throwing_plus,   Id::throwing_minus,   Stat::DX, Id::Adjdexterity,    Id::Dexterity,    &Form1::CPspent_throwing},
    {Id::backstab,   "Backstab",         "Thief skills",  Id::backstab_plus,   Id::backstab_minus,   Stat::DX, Id::Adjdexterity,    Id::Dexterity,    &Form1::CPspent_backstab},
    {Id::pickpocket, "Pick Pocket",      "Thief skills",  Id::pickpocket_plus, Id::pickpocket_minus, Stat::DX, Id::Adjdexterity,    Id::Dexterity,    &Form1::CPspent_pickpocket},
    {Id::prowling,   "Prowling",         "Thief skills",  Id::prowling_plus,   Id::prowling_minus,   Stat::PE, Id::Adjperception,   Id::Perception,   &Form1::CPspent_prowling},
    {Id::spottrap,   "Spot Trap",        "Thief skills",  Id::spottrap_plus,   Id::spottrap_minus,   Stat::PE, Id::Adjperception,   Id::Perception,   &Form1::CPspent_spottrap},
    {Id::gambling,   "Gambling",         "Social skills", Id::Gambling_plus,   Id::Gambling_minus,   Stat::IN, Id::Adjintelligence, Id::Intelligence, &Form1::CPspent_gambling},
    {Id::haggle,     "Haggle",           "Social skills", Id::Haggle_plus,     Id::Haggle_minus,     Stat::WP, Id::Adjwillpower,    Id::Willpower,    &Form1::CPspent_haggle},
    {Id::heal,       "Heal",             "Social skills", Id::Heal_plus,       Id::Heal_minus,       Stat::IN, Id::Adjintelligence, Id::Intelligence, &Form1::CPspent_heal},
    {Id::persuasion, "Persuasion",       "Social skills", Id::Persausion_plus, Id::Persausion_minus, Stat::CH, Id::Adjcharisma,     Id::Charisma,     &Form1::CPspent_persuasion},
    {Id::repair,     "Repair",           "Tech skills",   Id::Repair_plus,     Id::Repair_minus,     Stat::IN, Id::Adjintelligence, Id::Intelligence, &Form1::CPspent_repair},
    {Id::firearms,   "FireArms",         "Tech skills",   Id::Firearms_plus,   Id::Firearms_minus,   Stat::DX, Id::Adjdexterity,    Id::Dexterity,    &Form1::CPspent_firearms},
    {Id::picklocks,  "Pick Locks",       "Tech skills",   Id::Picklocks_plus,  Id::Picklocks_minus,  Stat::DX, Id::Adjdexterity,    Id::Dexterity,    &Form1::CPspent_picklocks},
    {Id::adtraps,    "Arm/Disarm Traps", "Tech skills",   Id::ADTraps_plus,    Id::ADTraps_minus,    Stat::PE, Id::Adjperception,   Id::Perception,   &Form1::CPspent_adtraps},
}};
// clang-format on

float& skill_counter(Form1& form, int row) { return form.*skill_table[std::size_t(row)].counter; }

} // namespace velmora
