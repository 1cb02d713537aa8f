/*
 * Holds the twelve race and gender rows the window shows, each with its starting hit points,
 * fatigue, eight statistics, sixteen skill values and a description, plus the order in which the
 * load step adds them. The single-gender races (Dwarf, Gnome, Halfling, Half-Ogre) use a caption
 * without the gender, while their list item keeps it. Every race's statistics are the human row of
 * the same gender plus the modifiers its description names, so a change to the numbers or to the
 * text needs the other to follow. race_load_order names each list item exactly once, in another
 * order.
 */
#include "race_table.h"

#include <cstddef>
#include <initializer_list>

namespace velmora {

namespace {

// One text per race, shared by both rows of a two-row race. Each ends with one blank.
constexpr std::string_view dwarf_description =
    "Dwarves - The character gains +1 to Strength and Constitution and 2 extra ranks in every "
    "tech skill, but suffers -1 to Charisma and Dexterity. Dwarves have a bonus to "
    "technological aptitude, but every spell costs a dwarf twice the usual amount. Dwarves are "
    "short, broad and stout, built like the stone halls they carve beneath the mountains. They "
    "are a proud people who never forget a slight, and their tempers flare as quickly as a "
    "forge fire. A dwarf's word is worth more than gold, and a dwarf's grudge can outlive the "
    "one who earned it. Above all, dwarves distrust elves, whom they think vain, flighty and "
    "far too fond of trees. ";

// The elf rows apply these modifiers to the human row of their gender: Elf/female has ST 6 against
// 7, CN 7 against 9, and DX, BE and WP 9 against 8. Elf/male has ST 7 and CN 6 against 8.
constexpr std::string_view elf_description =
    "Elves - The character gains +1 to Dexterity, Beauty and Willpower, but suffers -1 to "
    "Strength and -2 to Constitution, and loses 2 ranks in every tech skill. Elves have a "
    "bonus to magickal aptitude. Elves are a slender, beautiful race and the most "
    "philosophical people of Velmora. They make their homes in great forests and along rivers, "
    "living in harmony with the land. An elf may spend a century in pondering a single "
    "question of beauty or truth. Elves look down on the other races, and upon the dwarves "
    "above all. ";

// Gnome/male differs from Human/male only in CN 6 and WP 10. Its two Haggle ranks are written as
// 0.5, at one quarter point per rank.
constexpr std::string_view gnome_description =
    "Gnomes - The character gains +2 to Willpower and 2 ranks in Haggle, but suffers -2 to "
    "Constitution. Gnomes receive a bonus against bad reactions, since other folk seldom take "
    "offence at them. Gnomes are short folk with large noses and larger ambitions. They are "
    "hard-working merchants and traders who run the shops, banks and trade houses of every "
    "city, and a gnome is never happier than when closing a good deal. A gnome is rarely seen "
    "without a ledger, and knows the worth of anything at a glance. Gnomes have little leaning "
    "toward either magick or technology; they would rather buy what they need from those who "
    "do. ";

// The Half-Elf rows use tech_skills(-0.25) for the one rank lost. They differ from the human rows
// by one each in DX, CN and BE.
constexpr std::string_view half_elf_description =
    "Half-Elves - The character gains +1 to Dexterity and Beauty, but suffers -1 to "
    "Constitution and loses 1 rank in every tech skill. Half-elves have a small bonus to "
    "magickal aptitude. Half-elves are born of one human and one elven parent. They look "
    "mostly human, with only slightly pointed ears and fine features to show their elven "
    "blood. Their temper ranges as widely as their parentage: some are as calm as any elf, "
    "others as restless as any human. Half-elves are welcome among all races, and many of them "
    "travel freely between the two worlds of their birth. They often make good diplomats and "
    "go-betweens. ";

// Halfling/male has ST 5 and DX 10 against 8. Dodge 0.25 and Prowling 0.5 stand for its one and
// two ranks.
constexpr std::string_view halfling_description =
    "Halfings - The character gains +2 to Dexterity, 2 ranks in Prowling and 1 rank in Dodge, "
    "but suffers -3 to Strength. Halflings have a bonus to their chance of critical hits. "
    "Halflings are small folk, about half the height of a human, and usually well-fed and "
    "round in the belly. They go about shoeless on tough, hairy feet and prefer quiet country "
    "lanes to busy city streets. They love good food, good pipe tobacco and good company, in "
    "just about that order. Other races often think them lazy, since a halfling sees no shame "
    "in a long nap after a long meal, but nearly everyone likes them. Halflings move so "
    "quietly that they are often in the room long before anyone notices. ";

// Half-Ogre/male has ST 12, IN 4 and BE 7, and Prowling -0.5 for the two ranks lost.
constexpr std::string_view half_ogre_description =
    "Half-Ogres - The character gains +4 to Strength, but suffers -4 to Intelligence and -1 to "
    "Beauty, and loses 2 ranks in Prowling. Half-ogres have a natural damage resistance. "
    "Half-ogres are very large, standing head and shoulders above any human. For all their "
    "fearsome looks, most are gentle and loyal, and many find work as bodyguards to merchants "
    "and to nobles. Half-ogres are not clever, but once a half-ogre has given loyalty to a "
    "master, nothing short of death will break it. Their great bulk means that they cannot "
    "wear most armour, which is simply not made in their size, and some technological items "
    "are too small for their hands. ";

// Both Half-Orc rows set Melee and Dodge to 0.5 and drop BE and CH to 6. The female row has ST 8
// and CN 10 against the human female's 7 and 9.
constexpr std::string_view half_orc_description =
    "Half-Orcs - The character gains +1 to Strength and Constitution and 2 ranks each in Melee "
    "and Dodge, but suffers -2 to Beauty and Charisma. Half-orcs have a natural poison "
    "resistance. Half-orcs are born of one human and one orcish parent, and are seldom the "
    "fruit of a happy union. They carry the heavy brow, greenish skin and jutting teeth of "
    "their orcish side. Most grow up on the edges of human towns, belonging fully to neither "
    "of the two peoples. Humans and other races treat them with open contempt, while "
    "full-blooded orcs scorn them as weak. Innkeepers overcharge them, guards watch them, and "
    "children throw stones at them in the street. This constant rejection has given most "
    "half-orcs a violent temper and a long memory for insults. A half-orc who has been wronged "
    "will rarely rest until the debt is paid in blood. ";

// The two human rows are the baseline: skill_values({}) gives all sixteen skills 0, and Human/male
// holds 8 in every statistic.
constexpr std::string_view human_description =
    "Humans - have no special modifiers. Humans are the most numerous race in the world, found "
    "in every land and every trade. They are short-lived compared with elves and dwarves, and "
    "perhaps for that reason they are restless, ambitious and always in a rush. They have no "
    "natural leaning toward either magick or technology, and a human may follow whichever path "
    "suits the player. In practice, though, it is humans who lead the world in technology, "
    "building its factories, railways and firearms. Wherever a new invention appears, a human "
    "is usually close by, trying to sell it, and another is already hard at work on an "
    "improved model. ";

// One named skill and the value to write for it, as passed to skill_values.
struct SkillValue {
    Skill skill;
    double value;
};

// Skills not named receive 0.
constexpr std::array<double, skill_count> skill_values(std::initializer_list<SkillValue> values)
{
    // Value-initialised, so every skill left out of the list stays 0.
    std::array<double, skill_count> result{};
    // The Skill enumerator is the index, matching the skill table's order. If a skill is named
    // twice, the later value wins.
    for (const SkillValue& v : values)
        result[static_cast<std::size_t>(v.skill)] = v.value;
    return result;
}

// Sets the four skills that the skill table groups as tech skills to the same value and leaves the
// rest at 0. For a dwarf, tech_skills(0.5) gives Repair, FireArms, Pick Locks and Arm/Disarm Traps
// 0.5 each, which is the two extra ranks.
constexpr std::array<double, skill_count> tech_skills(double value)
{
    return skill_values(
        {{Skill::repair, value}, {Skill::firearms, value}, {Skill::picklocks, value}, {Skill::adtraps, value}});
}

} // namespace

// clang-format off
const std::array<RaceRow, 12> race_table{{
    //                                      HP  FT    ST  DX  CN  BE  IN  WP  PE  CH
    {"Dwarf/male",       "Dwarf",           32, 32,  { 9,  7,  9,  8,  8,  8,  8,  7}, tech_skills(0.5), dwarf_description},
    {"Elf/female",       "Elf/female",      27, 29,  { 6,  9,  7,  9,  8,  9,  8,  8}, tech_skills(-0.5), elf_description},
    {"Elf/male",         "Elf/male",        29, 27,  { 7,  9,  6,  9,  8,  9,  8,  8}, tech_skills(-0.5), elf_description},
    {"Gnome/male",       "Gnome",           32, 28,  { 8,  8,  6,  8,  8, 10,  8,  8}, skill_values({{Skill::haggle, 0.5}}), gnome_description},
    {"Half-Elf/female",  "Half-Elf/female", 28, 30,  { 7,  9,  8,  9,  8,  8,  8,  8}, tech_skills(-0.25), half_elf_description},
    {"Half-Elf/male",    "Half-Elf/male",   30, 28,  { 8,  9,  7,  9,  8,  8,  8,  8}, tech_skills(-0.25), half_elf_description},
    {"Halfling/male",    "Halfling",        24, 30,  { 5, 10,  8,  8,  8,  8,  8,  8}, skill_values({{Skill::dodge, 0.25}, {Skill::prowling, 0.5}}), halfling_description},
    {"Half-Ogre/male",   "Half-Ogre",       38, 30,  {12,  8,  8,  7,  4,  8,  8,  8}, skill_values({{Skill::prowling, -0.5}}), half_ogre_description},
    {"Half-Orc/female",  "Half-Orc/female", 30, 34,  { 8,  8, 10,  6,  8,  8,  8,  6}, skill_values({{Skill::melee, 0.5}, {Skill::dodge, 0.5}}), half_orc_description},
    {"Half-Orc/male",    "Half-Orc/male",   32, 32,  { 9,  8,  9,  6,  8,  8,  8,  6}, skill_values({{Skill::melee, 0.5}, {Skill::dodge, 0.5}}), half_orc_description},
    {"Human/female",     "Human/female",    28, 32,  { 7,  8,  9,  8,  8,  8,  8,  8}, skill_values({}), human_description},
    {"Human/male",       "Human/male",      30, 30,  { 8,  8,  8,  8,  8,  8,  8,  8}, skill_values({}), human_description},
}};
// clang-format on

const std::array<std::string_view, 12> race_load_order{
    "Dwarf/male", "Half-Elf/female", "Human/male",      "Human/female", "Half-Elf/male", "Elf/male",
    "Elf/female", "Half-Orc/male",   "Half-Orc/female", "Gnome/male",   "Halfling/male", "Half-Ogre/male",
};

} // namespace velmora
