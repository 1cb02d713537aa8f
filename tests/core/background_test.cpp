// Applying a background on top of a freshly applied race.
#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "expected.h"
#include "fixture.h"
#include "sheet/layout.h"
#include "table_rows.h"
#include "tables/skill_table.h"
#include "tables/stat_skill.h"

namespace velmora::test {
namespace {

// Positions of races in the race selection list, as passed to form.Select; only the positions
// these tests use are named, so the numbers skip.
enum RacePos : std::int16_t {
    Dwarf = 0,
    ElfFemale = 1,
    Gnome = 3,
    Halfling = 6,
    HalfOgre = 7,
    HumanMale = 11,
};

// Fixture that adds the race-then-background sequence to the form LoadedForm prepares; every test
// below starts from that form.
class BackgroundApplied : public LoadedForm {
protected:
    // A user's double click on a background with `race` highlighted in the race list.
    void apply(std::int16_t race, std::int16_t background)
    {
        // The race is highlighted before the background because the background double click
        // applies whichever race is highlighted, as AppliesTheHighlightedRaceNotTheShownOne shows,
        // not the one already shown as current.
        form.Select(Id::Race_Selection, race);
        // Selecting the background before the double click also leaves its description in the
        // explanation pane, which EveryBackground checks at its end.
        form.Select(Id::Background_Selection, background);
        form.DblClick(Id::Background_Selection);
    }
};

// ---- Races and backgrounds together ----

struct Combination {
    // Becomes the instance name through the generator in INSTANTIATE_TEST_SUITE_P, so each must be
    // unique and made only of letters, digits and underscores, as gtest requires.
    const char* name;
    std::int16_t race, background;
    // Exact label texts expected afterwards; a background caption can differ from its list text,
    // for example the lower-case caption in the Gnome row.
    const char* race_caption;
    const char* background_caption;
    std::array<const char*, 8> stats; // ST, DX, CN, BE, IN, WP, PE, CH
    const char* colours;              // g green, r red, n neutral
    // Race and background skill changes are summed: Dwarf alone gives tech("0.5"), Clanless
    // Dwarf's -0.5 brings it to tech("0") and Raised by Elves' -0.25 to tech("0.25").
    SkillTexts skills;
    // In every row speed equals DX, ACadj equals DX minus 10 and carry is ST times 500. Hit points
    // are 2*ST+WP+6 and fatigue 2*CN+WP+6. For example, HumanShelteredChildhood's ST 2, CN 8 and
    // WP 10 give 20, 32 and 1000.
    const char *hitpoints, *fatigue, *speed, *acadj, *damage, *carry;
};

// clang-format off
const Combination combinations[] = {
    {"HumanBornUnderASign", HumanMale, 5, "Human/male", "Born Under a Sign",
     {"8", "8", "8", "8", "8", "8", "8", "8"}, "nnnnnnnn", {},
     "30", "30", "8", "-2", "-1", "4000"},
    {"HumanShelteredChildhood", HumanMale, 31, "Human/male", "Sheltered Childhood",
     {"2", "8", "8", "8", "10", "10", "9", "8"}, "rnnngggn", {},
     "20", "32", "8", "-2", "-4", "1000"},
    // ST 5 - 6 = -1: coloured red, then raised to 1.
    {"HalflingShelteredChildhood", Halfling, 31, "Halfling", "Sheltered Childhood",
     {"1", "10", "8", "8", "10", "10", "9", "8"}, "rgnngggn", {{Id::dodge, "0.25"}, {Id::prowling, "0.5"}},
     "18", "32", "10", "0", "-4", "500"},
    // IN 4 - 6 = -2, raised to 1.
    {"HalfOgreFeralChild", HalfOgre, 15, "Half-Ogre", "Feral Child",
     {"12", "11", "8", "7", "1", "8", "8", "8"}, "ggnrrnnn",
     {{Id::prowling, "-0.25"}, {Id::pickpocket, "0.25"}, {Id::persuasion, "-0.25"}, {Id::haggle, "-0.25"}},
     "38", "30", "11", "1", "2", "6000"},
    // ST 6 - 6 = 0, raised to 1.
    {"ElfFemaleShelteredChildhood", ElfFemale, 31, "Elf/female", "Sheltered Childhood",
     {"1", "9", "7", "9", "10", "11", "9", "8"}, "rgrggggn", tech("-0.5"),
     "19", "31", "9", "-1", "-4", "500"},
    // ST 9 and CH 7 brought back to 8 keep the race's green and red.
    {"DwarfCharmSchool", Dwarf, 30, "Dwarf", "Sent to Charm School",
     {"8", "7", "9", "9", "7", "8", "8", "8"}, "grggrnnr", tech("0.5"),
     "30", "32", "7", "-3", "-1", "4000"},
    {"ElfFemaleClanlessDwarf", ElfFemale, 9, "Elf/female", "Clanless Dwarf",
     {"6", "9", "7", "9", "8", "9", "8", "8"}, "rgrgngnn", tech("-1"),
     "27", "29", "9", "-1", "-2", "3000"},
    {"DwarfRaisedByElves", Dwarf, 23, "Dwarf", "Raised by Elves",
     {"9", "7", "9", "8", "8", "8", "8", "7"}, "grgnnnnr", tech("0.25"),
     "32", "32", "7", "-3", "0", "4500"},
    {"DwarfClanlessDwarf", Dwarf, 9, "Dwarf", "Clanless Dwarf",
     {"9", "7", "9", "8", "8", "8", "8", "7"}, "grgnnnnr", tech("0"),
     "32", "32", "7", "-3", "0", "4500"},
    {"GnomeApprenticeToAShopkeeper", Gnome, 1, "Gnome", "apprentice to a shopkeeper",
     {"8", "7", "6", "8", "8", "10", "8", "8"}, "nrrnngnn", {{Id::haggle, "0.75"}},
     "32", "28", "7", "-3", "-1", "4000"},
    {"HalfOgreNoBackground", HalfOgre, 0, "Half-Ogre", "None",
     {"12", "8", "8", "7", "4", "8", "8", "8"}, "gnnrrnnn", {{Id::prowling, "-0.5"}},
     "38", "30", "8", "-2", "2", "6000"},
};
// clang-format on

void PrintTo(const Combination& c, std::ostream* os) { *os << c.name; }

// Runs the test once per entry of combinations, with apply inherited from BackgroundApplied.
class Combined : public BackgroundApplied, public ::testing::WithParamInterface<Combination> {};

TEST_P(Combined, AddsTheModifiersToTheRaceAndRecomputes)
{
    const Combination& c = GetParam();
    apply(c.race, c.background);

    EXPECT_EQ(text(Id::Current_race), c.race_caption);
    EXPECT_EQ(text(Id::Current_background), c.background_caption);
    // adjusted_fields and each Combination's stats and colours share the ST to CH order, so index
    // s pairs a field with its expectation; the field's layout name labels any failure.
    for (std::size_t s = 0; s < adjusted_fields.size(); ++s) {
        const std::string name(layout_of(adjusted_fields[s]).name);
        EXPECT_EQ(text(adjusted_fields[s]), c.stats[s]) << name;
        // The colour is not fixed by the value alone. In DwarfCharmSchool, ST and CH both end at
        // 8, yet the expected codes are g and r.
        EXPECT_EQ(back(adjusted_fields[s]), colour_of(c.colours[s])) << name;
    }
    expect_skills(c.skills);
    EXPECT_EQ(text(Id::hitpoints), c.hitpoints);
    EXPECT_EQ(text(Id::fatigue), c.fatigue);
    EXPECT_EQ(text(Id::Speed), c.speed);
    EXPECT_EQ(text(Id::ACadj), c.acadj);
    EXPECT_EQ(text(Id::Damagebonus), c.damage);
    EXPECT_EQ(text(Id::Carryweight), c.carry);
    // The background changes only the adjusted fields: in every combination each base statistic
    // field still reads 8.
    for (Id base : base_fields)
        EXPECT_EQ(text(base), "8") << layout_of(base).name;
    // Whatever the race, applying a background leaves 5 character points to spend and writes
    // nothing to the message window.
    EXPECT_EQ(form.CPs_left, 5);
    EXPECT_EQ(text(Id::message_window), "");
}

// The generator yields names such as
// EdgeCases/Combined.AddsTheModifiersToTheRaceAndRecomputes/HalfOgreFeralChild.
INSTANTIATE_TEST_SUITE_P(EdgeCases, Combined, ::testing::ValuesIn(combinations),
                         [](const ::testing::TestParamInfo<Combination>& info) { return info.param.name; });

// ---- The table, row by row, on Human/male (every statistic 8, so no floor) ----

struct Mod {
    int stat; // index into adjusted_fields: ST, DX, CN, BE, IN, WP, PE, CH
    // A signed change. Several rows reach -6, which on Human/male's 8 still leaves 2, so no row
    // here hits the floor of 1 that the combinations show.
    int amount;
};
// Indices into the expected array and adjusted_fields, in the order listed beside Mod::stat.
enum { ST, DX, CN, BE, IN, WP, PE, CH };

// One entry of the background list. The list text and the caption are checked separately because
// they differ in several rows, such as row 0's "No Background" against "None" and the spacing in
// rows 21 and 37.
struct BackgroundExpectation {
    std::int16_t pos;
    const char* list_item;
    const char* caption;
    std::vector<Mod> stats;
    SkillTexts skills;
};

// Gives the same value to bow, melee, dodge and throwing, the four skills several backgrounds move
// together.
SkillTexts combat(const char* value)
{
    return {{Id::bow, value}, {Id::melee, value}, {Id::dodge, value}, {Id::throwing, value}};
}

// clang-format off
const BackgroundExpectation background_rows[] = {
    {0,  "No Background", "None", {}, {}},
    {1,  "Apprentice to a Shopkeeper", "apprentice to a shopkeeper", {{DX, -1}}, {{Id::haggle, "0.25"}}},
    {2,  "Army Training", "army training", {{DX, -1}, {ST, 1}}, {{Id::bow, "0.25"}, {Id::melee, "0.25"}}},
    {3,  "Beat with an Ugly Stick", "Beat with an Ugly Stick", {{ST, 2}, {DX, 2}, {BE, -6}}, combat("0.25")},
    {4,  "Bookworm", "Bookworm", {{IN, 1}, {PE, -1}}, {}},
    {5,  "Born Under a Sign", "Born Under a Sign", {}, {}},
    {6,  "Bully", "Bully", {{ST, 1}, {IN, -1}}, {}},
    {7,  "Charlatan's Protege", "Charlatan's Protege", {{CH, 6}, {ST, -2}, {CN, -2}}, combat("-0.25")},
    {8,  "Child of a Hero", "Child of a Hero", {}, {}},
    {9,  "Clanless Dwarf", "Clanless Dwarf", {}, tech("-0.5")},
    {10, "Debutante", "Debutante", {{BE, 3}, {CH, 3}, {ST, -1}, {DX, -1}}, combat("-0.5")},
    {11, "Disenfranchised Gnome", "Disenfranchised Gnome", {{ST, 1}}, {{Id::haggle, "-0.5"}}},
    {12, "Elvish Blood", "Elvish Blood", {{DX, 1}}, tech("-0.5")},
    {13, "Extreme Personality", "Extreme Personality", {}, {}},
    {14, "Factory Escapee", "Factory Escapee", {{ST, 1}}, {}},
    {15, "Feral Child", "Feral Child", {{DX, 3}, {IN, -6}},
         {{Id::prowling, "0.25"}, {Id::pickpocket, "0.25"}, {Id::persuasion, "-0.25"}, {Id::haggle, "-0.25"}}},
    {16, "Foppish Elf", "Foppish Elf", {{DX, -1}}, {{Id::persuasion, "0.5"}}},
    {17, "Freed Bodyguard", "Freed Bodyguard", {{IN, -1}}, {}},
    {18, "Halfling Orphan", "Halfling Orphan", {{IN, -1}}, {{Id::pickpocket, "0.5"}}},
    {19, "Hyperactive", "Hyperactive", {{DX, 1}, {CH, -1}}, {}},
    {20, "Inheritance", "Inheritance", {{WP, -1}}, {}},
    {21, "Lady 's Man", "Lady's Man", {{BE, 6}, {CH, -3}, {ST, -2}, {DX, -1}}, combat("-0.25")},
    {22, "Professional Knife Tosser", "Professional Knife Tosser", {{PE, -1}}, {{Id::throwing, "0.25"}}},
    {23, "Raised by Elves", "Raised by Elves", {}, tech("-0.25")},
    {24, "Raised by Monks", "Raised by Monks", {{PE, 1}}, {}},
    {25, "Raised by Orcs", "Raised by Orcs", {{ST, 2}, {PE, 2}, {CH, -6}}, combat("0.25")},
    {26, "Raised in the Pits", "Raised in the Pits", {{ST, 2}, {DX, 2}, {IN, -6}}, combat("0.25")},
    {27, "Raised by Snake Handlers", "Raised by Snake Handlers", {{BE, -1}}, {}},
    {28, "Ran Away with the Circus", "Ran Away with the Circus", {{ST, 6}, {IN, -2}, {WP, -3}, {PE, -1}}, {}},
    {29, "Rare Half-Ogre Birth", "Rare Half-Ogre Birth", {{IN, 2}, {CN, -1}, {ST, -1}}, {}},
    {30, "Sent to Charm School", "Sent to Charm School", {{BE, 1}, {CH, 1}, {IN, -1}, {ST, -1}}, {}},
    {31, "Sheltered Childhood", "Sheltered Childhood", {{ST, -6}, {IN, 2}, {WP, 2}, {PE, 1}}, {}},
    {32, "Sickly", "Sickly", {{IN, 6}, {ST, -2}, {CN, -4}, {DX, -1}}, {}},
    {33, "Special Person", "Special Person", {{IN, -2}}, {}},
    {34, "Suppressed Orcish Looks", "Suppressed Orcish Looks", {{BE, 1}, {CH, -1}}, {}},
    {35, "Tough Hide", "Tough Hide", {{BE, -1}}, {}},
    {36, "Troll Offspring", "Troll Offspring", {{BE, -4}, {CH, -4}, {ST, 2}, {CN, 2}, {DX, 1}}, {}},
    {37, "Wild half - ogre", "Wild half-ogre", {{WP, 1}, {CH, -1}}, {}},
};
// clang-format on

void PrintTo(const BackgroundExpectation& row, std::ostream* os) { *os << "background " << row.pos; }

// One instance per list entry, each applied on top of Human/male.
class EveryBackground : public BackgroundApplied, public ::testing::WithParamInterface<BackgroundExpectation> {};

TEST_P(EveryBackground, StandsAtItsPositionAndAppliesItsModifiersToHumanMale)
{
    const BackgroundExpectation& row = GetParam();
    // ASSERT stops the test before items is indexed by position when the list length is not the 38
    // the table covers.
    ASSERT_EQ(form.control(Id::Background_Selection).ListCount(), 38);
    EXPECT_EQ(form.control(Id::Background_Selection).items[std::size_t(row.pos)], row.list_item);

    apply(HumanMale, row.pos);

    EXPECT_EQ(text(Id::Current_background), row.caption);
    // Human/male holds 8 in every statistic, so each expected value is 8 plus the row's changes to
    // it.
    std::array<int, 8> expected{8, 8, 8, 8, 8, 8, 8, 8};
    for (const Mod& mod : row.stats)
        expected[std::size_t(mod.stat)] += mod.amount;
    for (std::size_t s = 0; s < adjusted_fields.size(); ++s) {
        const std::string name(layout_of(adjusted_fields[s]).name);
        EXPECT_EQ(text(adjusted_fields[s]), std::to_string(expected[s])) << name;
        // On Human/male the colour follows the value alone: above 8 is green, below 8 red, and 8
        // itself neutral.
        const char code = expected[s] > 8 ? 'g' : expected[s] < 8 ? 'r' : 'n';
        EXPECT_EQ(back(adjusted_fields[s]), colour_of(code)) << name;
    }
    expect_skills(row.skills);
    // Hit points and fatigue from the final statistics.
    EXPECT_EQ(text(Id::hitpoints), std::to_string(2 * expected[ST] + expected[WP] + 6));
    EXPECT_EQ(text(Id::fatigue), std::to_string(2 * expected[CN] + expected[WP] + 6));
    // Row 28, Ran Away with the Circus, traced: ST 14, WP 5 and CN 8 give hit points 2*14+5+6 =
    // 39, fatigue 2*8+5+6 = 27 and carry 14*500 = 7000.
    EXPECT_EQ(text(Id::Carryweight), std::to_string(expected[ST] * 500));

    // The user's click before the double click left the description in the pane.
    EXPECT_EQ(text(Id::background_explanations), background_row(row.pos).description);
}

// Instances are named row0 to row37 by position, because captions contain blanks and apostrophes
// that gtest names cannot hold.
INSTANTIATE_TEST_SUITE_P(Table, EveryBackground, ::testing::ValuesIn(background_rows),
                         [](const ::testing::TestParamInfo<BackgroundExpectation>& info) {
                             return "row" + std::to_string(info.param.pos);
                         });

// ---- Sequences ----

TEST_F(BackgroundApplied, ASecondBackgroundReplacesTheFirst)
{
    apply(HalfOgre, 6); // Bully: ST 13, IN 3
    // Half-Ogre starts at ST 12, IN 4 and PE 8, and Bookworm's IN +1 and PE -1 apply to those
    // values, not to Bully's results.
    apply(HalfOgre, 4); // Bookworm

    EXPECT_EQ(text(Id::Current_background), "Bookworm");
    // Strength back at 12 shows that Bully's +1 was removed rather than left under the new
    // background.
    EXPECT_EQ(text(Id::Adjstrength), "12");
    EXPECT_EQ(text(Id::Adjintelligence), "5");
    EXPECT_EQ(text(Id::Adjperception), "7");
    EXPECT_EQ(back(Id::Adjperception), highlight_red);
    // 2*12+8+6 = 38, the Half-Ogre value with no strength change.
    EXPECT_EQ(text(Id::hitpoints), "38");
}

TEST_F(BackgroundApplied, AppliesTheHighlightedRaceNotTheShownOne)
{
    form.Select(Id::Race_Selection, Dwarf);
    // Dwarf is applied first so that the labels afterwards can show that the highlighted Halfling,
    // not the current Dwarf, was used.
    form.DblClick(Id::Race_Selection);
    ASSERT_EQ(text(Id::Current_race), "Dwarf");

    form.Select(Id::Race_Selection, Halfling); // clicked, not double-clicked
    form.Select(Id::Background_Selection, 14); // Factory Escapee: ST +1
    form.DblClick(Id::Background_Selection);

    EXPECT_EQ(text(Id::Current_race), "Halfling");
    // Halfling's ST 5 plus Factory Escapee's 1. Dwarf's ST 9 would have given 10, and the
    // dexterity and skills checked next are Halfling's too.
    EXPECT_EQ(text(Id::Adjstrength), "6");
    EXPECT_EQ(text(Id::Adjdexterity), "10");
    expect_skills({{Id::dodge, "0.25"}, {Id::prowling, "0.5"}});
}

TEST_F(BackgroundApplied, VoidsEverythingBoughtSinceTheLastRace)
{
    // Levels, a willpower point and a spell are bought first, so each purchase is there for the
    // background to void.
    click(Id::levelup, 4);
    click(Id::WP_plus);
    form.Select(Id::Spell_list, 0);
    form.DblClick(Id::Spell_list);
    ASSERT_EQ(form.purchased.ListCount(), 1);

    apply(HumanMale, 24); // Raised by Monks: PE +1

    EXPECT_EQ(text(Id::Clevel), "1");
    EXPECT_EQ(form.CPs_left, 5);
    EXPECT_EQ(text(Id::CPs_remaining), "5");
    EXPECT_TRUE(form.purchased.items.empty());
    EXPECT_EQ(form.spells_owned[0][0], 0);
    EXPECT_EQ(form.cpstat_willpower, 0);
    // Base and adjusted willpower both return to 8 along with the spent point count.
    EXPECT_EQ(text(Id::Willpower), "8");
    EXPECT_EQ(text(Id::Adjwillpower), "8");
    // 8 plus Raised by Monks' 1 shows that the background was still applied after the purchases
    // were undone.
    EXPECT_EQ(text(Id::Adjperception), "9");
}

TEST_F(BackgroundApplied, RaceDoubleClickUndoesTheBackgroundAndShowsEntryZero)
{
    apply(HumanMale, 31);
    form.Select(Id::Race_Selection, HumanMale);
    // Only a race double click follows; it alone resets the background, with no new background
    // selection.
    form.DblClick(Id::Race_Selection);

    EXPECT_EQ(text(Id::Current_background), "None");
    EXPECT_EQ(form.control(Id::Background_Selection).ListIndex(), 0);
    EXPECT_EQ(text(Id::background_explanations), background_row(0).description);
    for (Id adjusted : adjusted_fields) {
        EXPECT_EQ(text(adjusted), "8") << layout_of(adjusted).name;
        // After the reset the fields use the form's normal back colour instead of a highlight.
        EXPECT_EQ(back(adjusted), form.normal_backcolor) << layout_of(adjusted).name;
    }
    // 2*8+8+6 = 30 for both, which is Human/male with no background.
    EXPECT_EQ(text(Id::hitpoints), "30");
    EXPECT_EQ(text(Id::fatigue), "30");
}

TEST_F(BackgroundApplied, RaceDoubleClickShowsEntryZeroAlsoWhenItWasAlreadySelected)
{
    form.Select(Id::Background_Selection, 0);
    form.Select(Id::Race_Selection, Gnome); // the pane now holds the race's description
    // This precondition means the final pane check can pass only if the race double click rewrites
    // the pane, since the background index is already 0 and does not change.
    ASSERT_NE(text(Id::background_explanations), background_row(0).description);

    form.Select(Id::Race_Selection, Halfling);
    form.DblClick(Id::Race_Selection);

    EXPECT_EQ(form.control(Id::Background_Selection).ListIndex(), 0);
    EXPECT_EQ(text(Id::background_explanations), background_row(0).description);
    EXPECT_EQ(text(Id::Current_background), "None");
}

} // namespace
} // namespace velmora::test
