#pragma once
// What the tests expect of the form, stated once for every test that checks it. These are
// written out here rather than read from the core's tables, so that a wrong row there shows
// up in the tests.
#include <array>
#include <utility>
#include <vector>

#include "sheet/form1.h"

namespace velmora::test {

// A skill: its field and buttons, the adjusted statistic that its "+" reads and the name
// the refusal gives that statistic, and the counter of the CPs spent on it.
struct ExpectedSkill {
    Id field, plus, minus;
    Id adjusted;
    const char* statistic;
    float Form1::*counter;
    const char* counter_name;
};

// clang-format off
inline constexpr ExpectedSkill expected_skills[] = {
    {Id::bow,        Id::bow_plus,        Id::bow_minus,        Id::Adjdexterity,    "Dexterity",    &Form1::CPspent_bow,        "CPspent_bow"},
    {Id::dodge,      Id::dodge_plus,      Id::dodge_minus,      Id::Adjdexterity,    "Dexterity",    &Form1::CPspent_dodge,      "CPspent_dodge"},
    {Id::melee,      Id::melee_plus,      Id::melee_minus,      Id::Adjdexterity,    "Dexterity",    &Form1::CPspent_melee,      "CPspent_melee"},
    {Id::throwing,   Id::throwing_plus,   Id::throwing_minus,   Id::Adjdexterity,    "Dexterity",    &Form1::CPspent_throwing,   "CPspent_throwing"},
    {Id::backstab,   Id::backstab_plus,   Id::backstab_minus,   Id::Adjdexterity,    "Dexterity",    &Form1::CPspent_backstab,   "CPspent_backstab"},
    {Id::pickpocket, Id::pickpocket_plus, Id::pickpocket_minus, Id::Adjdexterity,    "Dexterity",    &Form1::CPspent_pickpocket, "CPspent_pickpocket"},
    {Id::prowling,   Id::prowling_plus,   Id::prowling_minus,   Id::Adjperception,   "Perception",   &Form1::CPspent_prowling,   "CPspent_prowling"},
    {Id::spottrap,   Id::spottrap_plus,   Id::spottrap_minus,   Id::Adjperception,   "Perception",   &Form1::CPspent_spottrap,   "CPspent_spottrap"},
    {Id::gambling,   Id::Gambling_plus,   Id::Gambling_minus,   Id::Adjintelligence, "Intelligence", &Form1::CPspent_gambling,   "CPspent_gambling"},
    {Id::haggle,     Id::Haggle_plus,     Id::Haggle_minus,     Id::Adjwillpower,    "Willpower",    &Form1::CPspent_haggle,     "CPspent_haggle"},
    {Id::heal,       Id::Heal_plus,       Id::Heal_minus,       Id::Adjintelligence, "Intelligence", &Form1::CPspent_heal,       "CPspent_heal"},
    {Id::persuasion, Id::Persausion_plus, Id::Persausion_minus, Id::Adjcharisma,     "Charisma",     &Form1::CPspent_persuasion, "CPspent_persuasion"},
    {Id::repair,     Id::Repair_plus,     Id::Repair_minus,     Id::Adjintelligence, "Intelligence", &Form1::CPspent_repair,     "CPspent_repair"},
    {Id::firearms,   Id::Firearms_plus,   Id::Firearms_minus,   Id::Adjdexterity,    "Dexterity",    &Form1::CPspent_firearms,   "CPspent_firearms"},
    {Id::picklocks,  Id::Picklocks_plus,  Id::Picklocks_minus,  Id::Adjdexterity,    "Dexterity",    &Form1::CPspent_picklocks,  "CPspent_picklocks"},
    {Id::adtraps,    Id::ADTraps_plus,    Id::ADTraps_minus,    Id::Adjperception,   "Perception",   &Form1::CPspent_adtraps,    "CPspent_adtraps"},
};
// clang-format on

// The race list as the window shows it: in word order, hyphens ignored, so that "Halfling"
// stands between the two Half-Elf entries and "Half-Ogre".
inline constexpr std::array<const char*, 12> shown_race_order{
    "Dwarf/male",    "Elf/female",     "Elf/male",        "Gnome/male",    "Half-Elf/female", "Half-Elf/male",
    "Halfling/male", "Half-Ogre/male", "Half-Orc/female", "Half-Orc/male", "Human/female",    "Human/male"};

// Skill fields with the texts they show: the skills a race or background sets.
using SkillTexts = std::vector<std::pair<Id, const char*>>;

// The four tech skills at one value.
inline SkillTexts tech(const char* value)
{
    return {{Id::repair, value}, {Id::firearms, value}, {Id::picklocks, value}, {Id::adtraps, value}};
}

} // namespace velmora::test
