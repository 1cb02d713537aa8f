// Applying a race: the sheet restarts as a new level-1 character of the chosen race.
#include <array>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "expected.h"
#include "fixture.h"
#include "sheet/layout.h"
#include "snapshot.h"
#include "table_rows.h"
#include "tables/skill_table.h"
#include "tables/stat_skill.h"

namespace velmora::test {
namespace {

// ---- Start-up and the list ----

class RaceList : public LoadedForm {};

// Twelve items in shown_race_order, with the highlight at 11, which race_rows lists as Human/male.
TEST_F(RaceList, RaceListShowsTheWordOrderWithHyphensIgnored)
{
    const Control& races = form.control(Id::Race_Selection);
    ASSERT_EQ(races.ListCount(), 12);
    for (std::size_t p = 0; p < shown_race_order.size(); ++p)
        EXPECT_EQ(races.items[p], shown_race_order[p]) << "position " << p;
    EXPECT_EQ(races.ListIndex(), 11);
}

TEST_F(RaceList, HumanMaleRightAfterStartUpChangesOnlyBackgroundCaptionAndDerivedValues)
{
    // Snapshot and changed_controls compare the whole form before and after, by control name, plus
    // its window.
    const Snapshot before(form);

    form.Select(Id::Race_Selection, 11);
    form.DblClick(Id::Race_Selection);

    const Snapshot after(form);
    // Applying the race already highlighted at start-up touches only the background caption and
    // four derived fields. For the derived fields it sets the values race_rows gives row 11.
    EXPECT_EQ(changed_controls(before, after),
              (std::set<std::string>{"Current_background", "Speed", "ACadj", "Damagebonus", "Carryweight"}));
    EXPECT_EQ(before.window, after.window);
    EXPECT_EQ(text(Id::Current_background), "None");
    EXPECT_EQ(text(Id::Speed), "8");
    EXPECT_EQ(text(Id::ACadj), "-2");
    EXPECT_EQ(text(Id::Damagebonus), "-1");
    EXPECT_EQ(text(Id::Carryweight), "4000");
    // The pane shows background row 0's text, the row the background list falls back to.
    EXPECT_EQ(text(Id::background_explanations), background_row(0).description);
}

// ---- A sheet full of purchases ----

// A level-7 character with a background, points bought on statistics, hit points, fatigue
// and skills, two spells and a schematic, a name, a refusal on the message line, and every
// adjusted field, hit points and fatigue highlighted.
class FullSheet : public LoadedForm {
protected:
    // The constructor only drives the form. The checks are in SetUp, where a fatal assertion stops
    // the test before its body runs.
    FullSheet()
    {
        form.Type(Id::PCname, "Brannoc");
        form.Type(Id::alternativebackground, "Grew up on a barge.");
        // Half-Ogre with Sheltered Childhood: WP 10, IN 6, DX 8.
        form.Select(Id::Race_Selection, 7);
        // Background 31 is applied by the double click. SetUp checks that its caption is shown and
        // that the list stays on 31.
        form.Select(Id::Background_Selection, 31);
        form.DblClick(Id::Background_Selection);
        // Six level-ups take the sheet to level 7, which SetUp checks.
        click(Id::levelup, 6); // 5 + 6 + 1 at level 5 = 12 CPs
        click(Id::ST_plus);
        click(Id::DX_plus);
        click(Id::IN_plus); // IN 7 for the first schematic
        click(Id::Hitpoints_plus);
        click(Id::Fatigue_plus);
        click(Id::bow_plus);
        click(Id::Gambling_plus);
        form.Select(Id::Spell_list, 0);
        form.DblClick(Id::Spell_list);
        form.Select(Id::Spell_list, 1);
        form.DblClick(Id::Spell_list);
        click(Id::Tech_select);
        form.Select(Id::Schematic_list, 0);
        form.DblClick(Id::Schematic_list);
        click(Id::Magick_select);
        form.Select(Id::Spell_list, 0);
        // This refusal leaves the message line text that SetUp checks and that applying a race
        // must empty.
        form.DblClick(Id::Spell_list); // refused: already bought
        // Even positions turn red and odd ones green, so every adjusted field starts highlighted.
        // Each race must then set every colour itself.
        for (std::size_t s = 0; s < adjusted_fields.size(); ++s)
            form.control(adjusted_fields[s]).back = s % 2 ? highlight_green : highlight_red;
        form.control(Id::hitpoints).back = highlight_green;
        form.control(Id::fatigue).back = highlight_red;
    }

    void SetUp() override
    {
        ASSERT_EQ(text(Id::Clevel), "7");
        // Two CPs are left after the purchases above, and the purchase list keeps them in the
        // order they were bought.
        ASSERT_EQ(form.CPs_left, 2);
        ASSERT_EQ(form.purchased.items, (std::vector<std::string>{"Unseen Force", "Unlocking Cantrip", "Charges"}));
        ASSERT_EQ(text(Id::message_window), "you already have that one!");
        ASSERT_EQ(text(Id::Current_background), "Sheltered Childhood");
        ASSERT_EQ(form.cpstat_strength, 1);
        ASSERT_EQ(form.CPspent_bow, 1.0f);
        ASSERT_EQ(form.control(Id::Background_Selection).ListIndex(), 31);
    }
};

// One expected outcome of applying a race from the full sheet. The stats and colours are in the
// order of adjusted_fields, and hitpoints and fatigue follow the table formulas. For example,
// Half-Ogre: 2*12 + 8 + 6 = 38 and 2*8 + 8 + 6 = 30.
struct RaceExpectation {
    int pos;
    const char* caption;
    int hitpoints, fatigue;
    std::array<int, 8> stats; // ST, DX, CN, BE, IN, WP, PE, CH
    // In every row, g marks a statistic above 8 and r one below, so Half-Ogre's ST 12, BE 7 and IN
    // 4 read "gnnrrnnn".
    const char* colours;      // per statistic: g green, r red, n neutral
    SkillTexts skills;        // the non-zero ones
    // In every row the speed equals DX, the AC adjustment is DX minus 10, and the carry weight is
    // 500 times ST: DX 10 gives speed 10 and adjustment 0, and ST 12 gives 6000.
    const char* speed;
    const char* acadj;
    const char* damage;
    const char* carry;
};

// clang-format off
const RaceExpectation race_rows[] = {
    {0,  "Dwarf",           32, 32, {9, 7, 9, 8, 8, 8, 8, 7},   "grgnnnnr", tech("0.5"),
         "7", "-3", "0", "4500"},
    {1,  "Elf/female",      27, 29, {6, 9, 7, 9, 8, 9, 8, 8},   "rgrgngnn", tech("-0.5"),
         "9", "-1", "-2", "3000"},
    {2,  "Elf/male",        29, 27, {7, 9, 6, 9, 8, 9, 8, 8},   "rgrgngnn", tech("-0.5"),
         "9", "-1", "-1", "3500"},
    {3,  "Gnome",           32, 28, {8, 8, 6, 8, 8, 10, 8, 8},  "nnrnngnn", {{Id::haggle, "0.5"}},
         "8", "-2", "-1", "4000"},
    {4,  "Half-Elf/female", 28, 30, {7, 9, 8, 9, 8, 8, 8, 8},   "rgngnnnn", tech("-0.25"),
         "9", "-1", "-1", "3500"},
    {5,  "Half-Elf/male",   30, 28, {8, 9, 7, 9, 8, 8, 8, 8},   "ngrgnnnn", tech("-0.25"),
         "9", "-1", "-1", "4000"},
    {6,  "Halfling",        24, 30, {5, 10, 8, 8, 8, 8, 8, 8},  "rgnnnnnn", {{Id::dodge, "0.25"}, {Id::prowling, "0.5"}},
         "10", "0", "-2", "2500"},
    {7,  "Half-Ogre",       38, 30, {12, 8, 8, 7, 4, 8, 8, 8},  "gnnrrnnn", {{Id::prowling, "-0.5"}},
         "8", "-2", "2", "6000"},
    {8,  "Half-Orc/female", 30, 34, {8, 8, 10, 6, 8, 8, 8, 6},  "nngrnnnr", {{Id::melee, "0.5"}, {Id::dodge, "0.5"}},
         "8", "-2", "-1", "4000"},
    {9,  "Half-Orc/male",   32, 32, {9, 8, 9, 6, 8, 8, 8, 6},   "gngrnnnr", {{Id::melee, "0.5"}, {Id::dodge, "0.5"}},
         "8", "-2", "0", "4500"},
    {10, "Human/female",    28, 32, {7, 8, 9, 8, 8, 8, 8, 8},   "rngnnnnn", {},
         "8", "-2", "-1", "3500"},
    {11, "Human/male",      30, 30, {8, 8, 8, 8, 8, 8, 8, 8},   "nnnnnnnn", {},
         "8", "-2", "-1", "4000"},
};
// clang-format on

// Failures name the row, not its bytes.
void PrintTo(const RaceExpectation& row, std::ostream* os) { *os << "race " << row.pos << " " << row.caption; }

// Each parameter starts from a fresh FullSheet, so every race replaces the same full set of
// purchases.
class RaceApplied : public FullSheet, public ::testing::WithParamInterface<RaceExpectation> {};

TEST_P(RaceApplied, RestartsTheSheetWithTheRowsValues)
{
    const RaceExpectation& row = GetParam();
    form.Select(Id::Race_Selection, std::int16_t(row.pos));
    form.DblClick(Id::Race_Selection);

    // The race's own values.
    EXPECT_EQ(text(Id::Current_race), row.caption);
    EXPECT_EQ(text(Id::hitpoints), std::to_string(row.hitpoints));
    EXPECT_EQ(text(Id::fatigue), std::to_string(row.fatigue));
    for (std::size_t s = 0; s < adjusted_fields.size(); ++s) {
        const std::string name(layout_of(adjusted_fields[s]).name);
        EXPECT_EQ(text(adjusted_fields[s]), std::to_string(row.stats[s])) << name;
        // colour_of turns the row's letter into the colour the field must show.
        EXPECT_EQ(back(adjusted_fields[s]), colour_of(row.colours[s])) << name;
    }
    expect_skills(row.skills);
    // The race leaves no skill field, hit points or fatigue highlighted, although the full sheet
    // had bought points in some of them.
    for (const SkillRow& skill : skill_table)
        EXPECT_EQ(back(skill.field), form.normal_backcolor) << layout_of(skill.field).name;
    EXPECT_EQ(back(Id::hitpoints), form.normal_backcolor);
    EXPECT_EQ(back(Id::fatigue), form.normal_backcolor);

    // Derived values.
    EXPECT_EQ(text(Id::Speed), row.speed);
    EXPECT_EQ(text(Id::ACadj), row.acadj);
    EXPECT_EQ(text(Id::Damagebonus), row.damage);
    EXPECT_EQ(text(Id::Carryweight), row.carry);

    // A new level-1 character: nothing bought, nothing refunded.
    EXPECT_EQ(text(Id::Clevel), "1");
    // A restarted level-1 sheet has 5 CPs, in the counter and in the displayed text alike.
    EXPECT_EQ(form.CPs_left, 5);
    EXPECT_EQ(text(Id::CPs_remaining), "5");
    EXPECT_TRUE(form.purchased.items.empty());
    expect_nothing_bought();
    for (Id base : base_fields)
        EXPECT_EQ(text(base), "8") << layout_of(base).name;
    EXPECT_EQ(text(Id::message_window), "");

    // No background; the list back at entry 0 with its description in the pane.
    EXPECT_EQ(text(Id::Current_background), "None");
    EXPECT_EQ(form.control(Id::Background_Selection).ListIndex(), 0);
    EXPECT_EQ(text(Id::background_explanations), background_row(0).description);

    // What the restart leaves alone.
    EXPECT_EQ(text(Id::PCname), "Brannoc");
    EXPECT_EQ(text(Id::alternativebackground), "Grew up on a barge.");
    EXPECT_EQ(form.control(Id::Race_Selection).ListIndex(), row.pos);
}

// Row 3's race gives haggle 0.5, yet its minus button must not take that away, because nothing on
// the new sheet was bought.
TEST_F(FullSheet, AfterARaceEveryMinusButtonOnlyClearsTheMessageLine)
{
    form.Select(Id::Race_Selection, 3);
    form.DblClick(Id::Race_Selection);

    for (Id minus :
         {Id::ST_minus, Id::DX_minus, Id::CN_minus, Id::BE_minus, Id::IN_minus, Id::WP_minus, Id::PE_minus,
          Id::CH_minus, Id::Hitpoints_minus, Id::Fatigue_minus, Id::bow_minus, Id::Gambling_minus, Id::Haggle_minus}) {
        set(Id::message_window, "stale");
        const Snapshot before(form);
        click(minus);
        const Snapshot after(form);
        EXPECT_EQ(changed_controls(before, after), std::set<std::string>{"message_window"}) << layout_of(minus).name;
        EXPECT_EQ(before.window, after.window) << layout_of(minus).name;
        EXPECT_EQ(text(Id::message_window), "") << layout_of(minus).name;
    }
}

TEST_P(RaceApplied, SingleClickOnlyShowsTheDescription)
{
    const RaceExpectation& row = GetParam();
    // Start from another highlighted race so that the click always moves the selection.
    const std::int16_t other = row.pos == 7 ? 0 : 7;
    form.Select(Id::Race_Selection, other);
    // The snapshot is taken after the move to the other row, so only the second Select is
    // compared.
    const Snapshot before(form);

    form.Select(Id::Race_Selection, std::int16_t(row.pos));

    const Snapshot after(form);
    EXPECT_EQ(changed_controls(before, after), (std::set<std::string>{"Race_Selection", "background_explanations"}));
    EXPECT_EQ(before.window, after.window);
    // A single click shows the race's description in the pane that background descriptions also
    // use, and applies nothing.
    EXPECT_EQ(text(Id::background_explanations), race_row(row.pos).description);
}

INSTANTIATE_TEST_SUITE_P(EveryRow, RaceApplied, ::testing::ValuesIn(race_rows),
                         [](const ::testing::TestParamInfo<RaceExpectation>& info) {
                             // Test names read pos0 to pos11, after the row's position.
                             return "pos" + std::to_string(info.param.pos);
                         });

TEST_F(FullSheet, ClearAfterARaceFindsNothingToRefund)
{
    form.Select(Id::Race_Selection, 3);
    form.DblClick(Id::Race_Selection);
    click(Id::Clear);
    // The purchases went with the race, so Clear has nothing to refund and the count stays at 5.
    EXPECT_EQ(form.CPs_left, 5);
    EXPECT_EQ(text(Id::CPs_remaining), "5");
}

TEST_F(FullSheet, TwoRowRacesShareOneDescription)
{
    // Selecting a row without a double click only fills the pane, which this lambda then reads.
    const auto description = [this](std::int16_t pos) {
        form.Select(Id::Race_Selection, pos);
        return text(Id::background_explanations);
    };
    for (auto [female, male] : {std::pair<std::int16_t, std::int16_t>{1, 2}, {4, 5}, {8, 9}, {10, 11}})
        EXPECT_EQ(description(female), description(male)) << female << " and " << male;
    std::set<std::string> distinct;
    for (std::int16_t pos = 0; pos < 12; ++pos)
        distinct.insert(description(pos));
    // Twelve rows, four of them pairs sharing a text, leave 12 - 4 = 8 distinct descriptions.
    EXPECT_EQ(distinct.size(), 8u);
}

} // namespace
} // namespace velmora::test
