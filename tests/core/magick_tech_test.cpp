// Buying spells and schematics, the purchased list, the panel and the lowering guards.
#include <array>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "fixture.h"
#include "table_rows.h"

namespace velmora::test {
namespace {

// The Spells label colour after a click on the Magick button. It is not the rgb(255, 0, 255) shown
// at load.
constexpr Colour magick_colour = rgb(255, 128, 255);
// The Schematics label colour after a click on the Tech button.
constexpr Colour tech_colour = rgb(192, 64, 0);

// Helpers for driving the spell and schematic panel from the loaded form.
class MagickTech : public LoadedForm {
protected:
    // Sets both the CPs_left field and the shown budget, so the two agree.
    void set_cps(int n)
    {
        form.CPs_left = std::int16_t(n);
        set(Id::CPs_remaining, std::to_string(n));
    }
    // The order matters: choosing a college refills the spell list and clears its selection, so
    // the spell must be chosen after it.
    void buy_spell(std::int16_t college, std::int16_t pos)
    {
        form.Select(Id::Magick_list, college);
        form.Select(Id::Spell_list, pos);
        form.DblClick(Id::Spell_list);
    }
    // The technology lists take clicks only while shown.
    void buy_schematic(std::int16_t discipline, std::int16_t pos)
    {
        // This click also leaves the panel on the technology side for the rest of the test.
        click(Id::Tech_select);
        form.Select(Id::Tech_list, discipline);
        form.Select(Id::Schematic_list, pos);
        form.DblClick(Id::Schematic_list);
    }
};

// ---- Start-up and the lists ----

TEST_F(MagickTech, LoadLeavesTheTechListsHiddenButFilled)
{
    EXPECT_TRUE(form.control(Id::Magick_list).visible);
    EXPECT_TRUE(form.control(Id::Spell_list).visible);
    EXPECT_FALSE(form.control(Id::Tech_list).visible);
    EXPECT_FALSE(form.control(Id::Schematic_list).visible);

    EXPECT_EQ(form.control(Id::Magick_list).items, college_names());
    EXPECT_EQ(form.control(Id::Magick_list).ListIndex(), 0);
    EXPECT_EQ(form.control(Id::Spell_list).items, spell_names(0));
    EXPECT_EQ(form.control(Id::Spell_list).ListIndex(), -1);

    EXPECT_EQ(form.control(Id::Tech_list).items, discipline_names());
    EXPECT_EQ(form.control(Id::Tech_list).ListIndex(), 0);
    // Discipline 0, selected at load, is "Chemistry".
    EXPECT_EQ(form.control(Id::Tech_list).SelectedText(), "Chemistry");
    EXPECT_EQ(form.control(Id::Schematic_list).items, schematic_names(0));
    EXPECT_EQ(form.control(Id::Schematic_list).ListIndex(), -1);

    EXPECT_EQ(text(Id::Spelltechindicator), "Spells");
    EXPECT_EQ(form.control(Id::Spelltechindicator).fore, rgb(255, 0, 255));
    EXPECT_TRUE(form.purchased.items.empty());
    EXPECT_TRUE(nothing_owned());
    EXPECT_EQ(text(Id::message_window), "");
}

TEST_F(MagickTech, EachCollegeAndDisciplineListsItsItemsInOrder)
{
    // 16 colleges and 8 disciplines. Each selection must refill the entry list with that group's
    // items in table order.
    for (std::int16_t c = 0; c < 16; ++c) {
        form.Select(Id::Magick_list, c);
        EXPECT_EQ(form.control(Id::Spell_list).items, spell_names(c)) << "college " << c;
    }
    // The technology lists take selections only while shown.
    click(Id::Tech_select);
    for (std::int16_t d = 0; d < 8; ++d) {
        form.Select(Id::Tech_list, d);
        EXPECT_EQ(form.control(Id::Schematic_list).items, schematic_names(d)) << "discipline " << d;
    }
}

TEST_F(MagickTech, ChoosingACollegeEmptiesTheMessageAndSelectsNoSpell)
{
    // A spell is selected and a message is written first, so the college change is seen to clear
    // both.
    form.Select(Id::Spell_list, 2);
    set(Id::message_window, "No CPs left!");
    form.Select(Id::Magick_list, 5);

    EXPECT_EQ(text(Id::message_window), "");
    EXPECT_EQ(form.control(Id::Spell_list).items, spell_names(5));
    EXPECT_EQ(form.control(Id::Spell_list).ListIndex(), -1);
}

TEST_F(MagickTech, ChoosingADisciplineEmptiesTheMessageAndSelectsNoSchematic)
{
    click(Id::Tech_select);
    form.Select(Id::Schematic_list, 3);
    set(Id::message_window, "No CPs left!");
    form.Select(Id::Tech_list, 4);

    EXPECT_EQ(text(Id::message_window), "");
    EXPECT_EQ(form.control(Id::Schematic_list).items, schematic_names(4));
    EXPECT_EQ(form.control(Id::Schematic_list).ListIndex(), -1);
}

// The two sides of the panel, as the tests drive them.
struct Side {
    // Used to label the test output.
    const char* name;
    // True for the spell side.
    bool spells;  // else schematics
    Id shows;     // the button that shows this side
    Id groups;    // the colleges or the disciplines
    Id entries;   // the spells or the schematics of the chosen group
    Id statistic; // the adjusted statistic that an entry asks for
};
// Spells are checked against adjusted willpower, schematics against adjusted intelligence.
constexpr Side spell_side{"Spell", true, Id::Magick_select, Id::Magick_list, Id::Spell_list, Id::Adjwillpower};
constexpr Side schematic_side{"Schematic",        false, Id::Tech_select, Id::Tech_list, Id::Schematic_list,
                              Id::Adjintelligence};

TEST_F(MagickTech, ClickShowsTheDescriptionAndLeavesTheMessage)
{
    struct Case {
        const Side* side;
        std::int16_t group, pos;
    };
    // Descriptions that end with a blank and ones that do not.
    const Case cases[] = {
        {&spell_side, 0, 0},     {&spell_side, 10, 3},    {&spell_side, 14, 0},
        {&schematic_side, 0, 0}, {&schematic_side, 6, 1}, {&schematic_side, 5, 4},
    };
    // Cases mix both sides. Each one clicks its side's button first, so a spell case run after a
    // schematic case brings the spell lists back.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.side->name) + " " + std::to_string(c.group) + "," + std::to_string(c.pos));
        click(c.side->shows);
        form.Select(c.side->groups, c.group);
        set(Id::message_window, "you already have that one!");
        // Choosing an entry must write its description into the shared pane, and must leave the
        // message written just before untouched.
        form.Select(c.side->entries, c.pos);

        EXPECT_EQ(text(Id::background_explanations),
                  c.side->spells ? spell(c.group, c.pos).description : schematic(c.group, c.pos).description);
        EXPECT_EQ(text(Id::message_window), "you already have that one!");
    }
}

// ---- Buying a spell or a schematic ----

struct PurchaseCase {
    // The side being tested.
    const Side* side;
    // The test name suffix.
    const char* name;
    // The group (college or discipline) and the entry's position in it.
    std::int16_t group, pos;
    // Written into the level field before buying.
    int level;
    int statistic; // adjusted willpower or intelligence
    bool previous; // the entry before it bought (positions below that always are)
    bool owned;    // this entry already bought
    // Written with set_cps before buying.
    int cps;
    const char* message; // empty: bought
};

const char* const willpower_msg = "you must raise your Willpower";
// The expected wording when position 1 lacks position 0.
const char* const previuos_msg = "need previuos spell in college";
// The expected wording when positions 2 and up lack the entry before them.
const char* const previous_msg = "need previous spell in college";
const char* const owned_msg = "you already have that one!";
const char* const no_cp_msg = "No CPs left!";
const char* const intelligence_msg = "you must raise your Intelligence";
// The expected wording for schematics at any position that lack the entry before them.
const char* const field_msg = "Need previous Schematic in field";

// The college index used by every spell row of the table.
constexpr std::int16_t force = 6;

// Side, name, group, position, level, statistic, the entry before bought, this one bought,
// CPs left, message. Schematics ask for no level: their rows keep a new character's level 1.
// clang-format off
const PurchaseCase purchase_cases[] = {
    {&spell_side,     "FirstAtWillpowerSixWithLastCP",   force, 0, 1,  6,  false, false, 1, ""},
    {&spell_side,     "FirstAtWillpowerFive",            force, 0, 1,  5,  false, false, 5, willpower_msg},
    {&spell_side,     "FirstWithoutCP",                  force, 0, 1,  6,  false, false, 0, no_cp_msg},
    {&spell_side,     "FirstAlreadyBought",              force, 0, 1,  18, false, true,  5, owned_msg},
    {&spell_side,     "SecondAtNine",                    force, 1, 1,  9,  true,  false, 5, ""},
    {&spell_side,     "SecondAtNineWithoutFirst",        force, 1, 1,  9,  false, false, 5, previuos_msg},
    {&spell_side,     "SecondAtEight",                   force, 1, 1,  8,  true,  false, 5, willpower_msg},
    {&spell_side,     "SecondAtEightWithoutFirst",       force, 1, 1,  8,  false, false, 5, willpower_msg},
    {&spell_side,     "ThirdAtLevelFour",                force, 2, 4,  20, true,  false, 5, "min. requirement, level 5, not met"},
    {&spell_side,     "ThirdAtLevelFourMissingAll",      force, 2, 4,  5,  false, false, 5, "min. requirement, level 5, not met"},
    {&spell_side,     "ThirdAtLevelFive",                force, 2, 5,  12, true,  false, 5, ""},
    {&spell_side,     "ThirdWithoutSecond",              force, 2, 5,  12, false, false, 5, previous_msg},
    {&spell_side,     "ThirdAtWillpowerEleven",          force, 2, 5,  11, true,  false, 5, willpower_msg},
    {&spell_side,     "ThirdAtElevenWithoutSecond",      force, 2, 5,  11, false, false, 5, willpower_msg},
    {&spell_side,     "FourthAtLevelNine",               force, 3, 9,  20, true,  false, 5, "min. requirement, level 10, not met"},
    {&spell_side,     "FourthAtLevelTen",                force, 3, 10, 15, true,  false, 5, ""},
    {&spell_side,     "FourthWithoutThird",              force, 3, 10, 15, false, false, 5, previous_msg},
    {&spell_side,     "FourthAtWillpowerFourteen",       force, 3, 10, 14, true,  false, 5, willpower_msg},
    {&spell_side,     "FifthAtLevelFourteen",            force, 4, 14, 20, true,  false, 5, "min. requirement, level 15, not met"},
    {&spell_side,     "FifthAtLevelFifteen",             force, 4, 15, 18, true,  false, 5, ""},
    {&spell_side,     "FifthWithoutFourth",              force, 4, 15, 18, false, false, 5, previous_msg},
    {&spell_side,     "FifthAtWillpowerSeventeen",       force, 4, 50, 17, true,  false, 5, willpower_msg},
    {&spell_side,     "LevelTestedBeforeAlreadyBought",  force, 2, 4,  12, true,  true,  5, "min. requirement, level 5, not met"},
    {&spell_side,     "AlreadyBoughtBeforeWillpower",    force, 3, 10, 1,  true,  true,  5, owned_msg},
    {&spell_side,     "NoCPBeatsEverything",             force, 4, 1,  1,  false, true,  0, no_cp_msg},
    {&spell_side,     "NoCPOnABoughtSpell",              force, 0, 1,  8,  false, true,  0, no_cp_msg},
    {&schematic_side, "ChargesAtSevenWithLastCP",        0,     0, 1,  7,  false, false, 1, ""},
    {&schematic_side, "ChargesAtSix",                    0,     0, 1,  6,  false, false, 5, intelligence_msg},
    {&schematic_side, "PoisonAtNine",                    0,     1, 1,  9,  true,  false, 5, ""},
    {&schematic_side, "PoisonAtNineWithoutCharges",      0,     1, 1,  9,  false, false, 5, field_msg},
    {&schematic_side, "PoisonAtEight",                   0,     1, 1,  8,  true,  false, 5, intelligence_msg},
    {&schematic_side, "PoisonAtEightWithoutCharges",     0,     1, 1,  8,  false, false, 5, intelligence_msg},
    {&schematic_side, "LookingGlassRifleAtFifteen",      3,     4, 1,  15, true,  false, 5, ""},
    {&schematic_side, "LookingGlassRifleAtFourteen",     3,     4, 1,  14, true,  false, 5, intelligence_msg},
    {&schematic_side, "RevitalizerAtNineteen",           7,     6, 1,  19, true,  false, 5, ""},
    {&schematic_side, "RevitalizerAtEighteen",           7,     6, 1,  18, true,  false, 5, intelligence_msg},
    {&schematic_side, "RevitalizerWithoutEnergizer",     7,     6, 1,  19, false, false, 5, field_msg},
    {&schematic_side, "BoughtWithCPsLeft",               7,     3, 1,  20, true,  true,  5, owned_msg},
    {&schematic_side, "BoughtWithoutCP",                 7,     3, 1,  20, true,  true,  0, no_cp_msg},
    {&schematic_side, "NoCPBeatsEverything",             0,     1, 1,  1,  false, false, 0, no_cp_msg},
};
// clang-format on

void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.side->name << " " << c.name; }

// Runs each purchase_cases row as its own test, printed as side and name.
class Purchase : public MagickTech, public ::testing::WithParamInterface<PurchaseCase> {};

// The rows fix the order of the tests. CPs come first: a budget of 0 refuses even a bought entry.
// The level comes next: spell positions 2, 3 and 4 need levels 5, 10 and 15, checked before
// "already bought". Then comes "already bought", then the statistic: spells need 6, 9, 12, 15 and
// 18 by position. The missing previous entry comes last: at willpower 8 a second spell without the
// first reports willpower.
TEST_P(Purchase, FollowsTheTestsInOrder)
{
    const PurchaseCase& c = GetParam();
    const Side& side = *c.side;
    if (!side.spells)
        click(side.shows); // the technology lists take clicks only while shown
    // The group is chosen first so that choosing the entry at 493 lands on the group's refilled
    // list.
    form.Select(side.groups, c.group);
    set(Id::Clevel, std::to_string(c.level));
    set(side.statistic, std::to_string(c.statistic));
    set_cps(c.cps);
    const auto group = std::size_t(c.group);
    // A view of the group's row of owned flags. Setting an entry to -1 marks it bought.
    const std::span<std::int16_t> owned = side.spells ? std::span<std::int16_t>(form.spells_owned[group])
                                                      : std::span<std::int16_t>(form.tech_owned[group]);
    // Every position more than one below pos counts as bought. Position pos - 1 depends on
    // previous. For example, pos 3 without previous marks 0 and 1, but not 2.
    for (int q = 0; q < c.pos - 1; ++q)
        owned[std::size_t(q)] = -1;
    if (c.pos > 0 && c.previous)
        owned[std::size_t(c.pos - 1)] = -1;
    if (c.owned)
        owned[std::size_t(c.pos)] = -1;
    // The flags after setup. On success only the bought entry's slot may change; on refusal no
    // slot may change.
    auto spells_expected = form.spells_owned;
    auto tech_expected = form.tech_owned;
    set(Id::message_window, "stale");

    form.Select(side.entries, c.pos);
    form.DblClick(side.entries);

    EXPECT_EQ(text(Id::message_window), c.message);
    if (std::string(c.message).empty()) {
        const std::string_view name = side.spells ? spell(c.group, c.pos).name : schematic(c.group, c.pos).name;
        // The purchased list was empty, so it now holds just the bought name.
        EXPECT_EQ(form.purchased.items, std::vector<std::string>{std::string(name)});
        // A purchase costs exactly one CP, for example 1 -> 0 in the last-CP rows.
        expect_budget(c.cps - 1);
        if (side.spells)
            spells_expected[group][std::size_t(c.pos)] = -1;
        else
            tech_expected[group][std::size_t(c.pos)] = -1;
    } else {
        EXPECT_TRUE(form.purchased.items.empty());
        expect_budget(c.cps);
    }
    // No other slot of either side may change, whatever the outcome.
    EXPECT_EQ(form.spells_owned, spells_expected);
    EXPECT_EQ(form.tech_owned, tech_expected);
}

// Test names join the side and the case name, for example Spell_FirstAtWillpowerFive.
INSTANTIATE_TEST_SUITE_P(Rules, Purchase, ::testing::ValuesIn(purchase_cases),
                         [](const ::testing::TestParamInfo<PurchaseCase>& info) {
                             return std::string(info.param.side->name) + "_" + info.param.name;
                         });

TEST_F(MagickTech, BuyingASpellTwiceIsRefused)
{
    // College 7's first spell needs willpower 6, which the loaded 8 meets, and costs 1 of the 5
    // CPs.
    buy_spell(7, 0); // Charm, adjusted willpower 8
    EXPECT_EQ(form.purchased.items, std::vector<std::string>{"Charm"});
    EXPECT_EQ(text(Id::CPs_remaining), "4");
    EXPECT_EQ(text(Id::message_window), "");

    // The spell is still selected, so a second double-click hits the owned test and neither CPs
    // nor the list change.
    form.DblClick(Id::Spell_list);
    EXPECT_EQ(text(Id::message_window), owned_msg);
    EXPECT_EQ(form.CPs_left, 4);
    EXPECT_EQ(form.purchased.ListCount(), 1);
}

void PrintTo(const Side* side, std::ostream* os) { *os << side->name; }

// Runs once on each side of the panel.
class NothingSelected : public MagickTech, public ::testing::WithParamInterface<const Side*> {};

TEST_P(NothingSelected, DoubleClickBuysNothing)
{
    const Side& side = *GetParam();
    if (!side.spells)
        click(side.shows);
    // Choosing a group leaves no entry selected (index -1), so the double-click has no entry to
    // buy.
    form.Select(side.groups, side.spells ? 3 : 2); // any college or discipline
    set(Id::message_window, "stale");
    form.DblClick(side.entries);
    // With no entry, the double-click only empties the message line and spends nothing.
    EXPECT_EQ(text(Id::message_window), "");
    EXPECT_TRUE(form.purchased.items.empty());
    EXPECT_EQ(form.CPs_left, 5);

    // With 0 CPs the refusal appears even with nothing selected, so the CP test runs before any
    // look at the selection.
    set_cps(0);
    form.DblClick(side.entries);
    EXPECT_EQ(text(Id::message_window), no_cp_msg);
    EXPECT_TRUE(nothing_owned());
}

INSTANTIATE_TEST_SUITE_P(BothSides, NothingSelected, ::testing::Values(&spell_side, &schematic_side),
                         [](const ::testing::TestParamInfo<const Side*>& info) { return info.param->name; });

// ---- The guards in front of lowering willpower and intelligence ----

TEST_F(MagickTech, SecondSpellBoughtStopsWillpowerAtTen)
{
    // Two bought points spend 2 of the 5 CPs. The two spells then spend 2 more, leaving 1.
    click(Id::WP_plus, 2); // base and adjusted 10
    buy_spell(0, 0);
    buy_spell(0, 1);
    ASSERT_EQ(form.purchased.ListCount(), 2);
    ASSERT_EQ(form.CPs_left, 1);

    // check_ok -1 marks a passed guard; the sale then refunds a point (1 -> 2 CPs).
    click(Id::WP_minus); // 10 -> 9 still meets 9
    EXPECT_EQ(form.check_ok, -1);
    EXPECT_EQ(text(Id::Willpower), "9");
    EXPECT_EQ(text(Id::Adjwillpower), "9");
    EXPECT_EQ(form.CPs_left, 2);
    EXPECT_EQ(text(Id::message_window), "");

    // Lowering to 8 would drop below the 9 the second spell needs. check_ok becomes 0 and no point
    // is sold, so cpstat and the budget stay as they were.
    click(Id::WP_minus); // 9 -> 8 would not
    EXPECT_EQ(form.check_ok, 0);
    EXPECT_EQ(text(Id::message_window), "can't lower due to spells purchased");
    EXPECT_EQ(text(Id::Willpower), "9");
    EXPECT_EQ(text(Id::Adjwillpower), "9");
    EXPECT_EQ(form.cpstat_willpower, 1);
    EXPECT_EQ(form.CPs_left, 2);
    EXPECT_EQ(text(Id::CPs_remaining), "2");

    // Once the purchases are cleared nothing blocks the point any more.
    click(Id::Clear);
    // After Clear no spell is owned, so the guard passes and the last bought point sells: 9 -> 8.
    click(Id::WP_minus);
    EXPECT_EQ(text(Id::message_window), "");
    EXPECT_EQ(text(Id::Willpower), "8");
}

// A lowering-guard case: the bought ladder and the base value before one minus click.
struct LadderCase {
    const char* name;
    bool willpower;          // else intelligence
    // All positions from 0 up to pos are marked bought.
    std::int16_t group, pos; // the bought item with the highest position; all below it bought too
    // Written into both the base and the adjusted field.
    int base;
    // Whether the guard lets the click through.
    bool passes;
};

// clang-format off
const LadderCase ladder_cases[] = {
    {"FirstSpellNeverBlocks",        true,  0,  0, 8,  true},
    {"SecondSpellBaseTen",           true,  0,  1, 10, true},
    {"SecondSpellBaseNine",          true,  0,  1, 9,  false},
    {"FifthSpellLastCollegeBase19",  true,  15, 4, 19, true},
    {"FifthSpellLastCollegeBase18",  true,  15, 4, 18, false},
    {"FirstSchematicNeverBlocks",    false, 0,  0, 8,  true},
    {"SecondSchematicBaseTen",       false, 2,  1, 10, true},
    {"SecondSchematicBaseNine",      false, 2,  1, 9,  false},
    {"SeventhSchematicBase20",       false, 7,  6, 20, true},
    {"SeventhSchematicBase19",       false, 7,  6, 19, false},
};
// clang-format on

void PrintTo(const LadderCase& c, std::ostream* os) { *os << c.name; }

// Runs each ladder_cases row, printed by name.
class LoweringGuard : public MagickTech, public ::testing::WithParamInterface<LadderCase> {};

// The base after one minus must still meet the bought position's threshold. Second entries need 9,
// so 10 passes and 9 fails. The fifth spell needs 18 (19 passes) and the seventh schematic needs
// 19 (20 passes).
TEST_P(LoweringGuard, PassesWhileTheLoweredBaseMeetsTheBoughtPosition)
{
    const LadderCase& c = GetParam();
    const Id base_field = c.willpower ? Id::Willpower : Id::Intelligence;
    const Id adjusted_field = c.willpower ? Id::Adjwillpower : Id::Adjintelligence;
    // A reference, so the test can both set the bought-point count and check it afterwards.
    std::int16_t& cpstat = c.willpower ? form.cpstat_willpower : form.cpstat_intelligence;
    set(base_field, std::to_string(c.base));
    set(adjusted_field, std::to_string(c.base));
    // Every point above 8 counts as bought; for example, base 19 gives 11.
    cpstat = std::int16_t(c.base - 8);
    // Starting from 0 CPs, the budget afterwards equals the points refunded.
    set_cps(0);
    for (int q = 0; q <= c.pos; ++q) {
        if (c.willpower)
            form.spells_owned[std::size_t(c.group)][std::size_t(q)] = -1;
        else
            form.tech_owned[std::size_t(c.group)][std::size_t(q)] = -1;
    }
    set(Id::message_window, "stale");

    click(c.willpower ? Id::WP_minus : Id::IN_minus);

    if (c.passes) {
        EXPECT_EQ(form.check_ok, -1);
        EXPECT_EQ(text(Id::message_window), "");
        // At base 8 no point was bought, so the sale stops without a change.
        const int after = c.base > 8 ? c.base - 1 : c.base;
        EXPECT_EQ(text(base_field), std::to_string(after));
        EXPECT_EQ(text(adjusted_field), std::to_string(after));
        // 1 CP back when a point was sold, 0 at base 8.
        EXPECT_EQ(form.CPs_left, c.base - after);
    } else {
        EXPECT_EQ(form.check_ok, 0);
        EXPECT_EQ(text(Id::message_window),
                  c.willpower ? "can't lower due to spells purchased" : "can't lower due to tech purchased");
        EXPECT_EQ(text(base_field), std::to_string(c.base));
        EXPECT_EQ(text(adjusted_field), std::to_string(c.base));
        // A refused click sells nothing: base, adjusted value, bought points and budget all stay.
        EXPECT_EQ(cpstat, c.base - 8);
        EXPECT_EQ(form.CPs_left, 0);
        EXPECT_EQ(text(Id::CPs_remaining), "0");
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, LoweringGuard, ::testing::ValuesIn(ladder_cases),
                         [](const ::testing::TestParamInfo<LadderCase>& info) { return info.param.name; });

TEST_F(MagickTech, GuardRunsBeforeTheSalesOwnTest)
{
    // Gnome: adjusted willpower 10 on a base of 8, so the second spell is bought without
    // a point of willpower.
    form.Select(Id::Race_Selection, 3);
    form.DblClick(Id::Race_Selection);
    buy_spell(2, 0);
    ASSERT_EQ(text(Id::message_window), "");

    // check_ok -1: the guard passed; with no bought willpower point the sale changes nothing and
    // writes nothing.
    click(Id::WP_minus); // first spell only: the sale runs and finds nothing to sell
    EXPECT_EQ(text(Id::message_window), "");
    EXPECT_EQ(form.check_ok, -1);

    buy_spell(2, 1);
    ASSERT_EQ(form.purchased.ListCount(), 2);
    // Now two spells are owned, and base 8 lowered to 7 misses the 9 the second needs. The guard's
    // refusal appears even though the sale had nothing to sell anyway; CPs stay 5 - 2 = 3.
    click(Id::WP_minus);
    EXPECT_EQ(text(Id::message_window), "can't lower due to spells purchased");
    EXPECT_EQ(text(Id::Willpower), "8");
    EXPECT_EQ(text(Id::Adjwillpower), "10");
    EXPECT_EQ(form.CPs_left, 3);
}

// ---- Clear and the purchased list ----

TEST_F(MagickTech, ClearRefundsEveryEntryAndAllowsBuyingAgain)
{
    // The first schematic of disciplines 0, 1 and 2 each costs one CP: 5 -> 2.
    buy_schematic(0, 0);
    buy_schematic(1, 0);
    buy_schematic(2, 0);
    ASSERT_EQ(form.purchased.items, (std::vector<std::string>{"Charges", "Electric Light", "Bullets"}));
    ASSERT_EQ(form.CPs_left, 2);

    // Clear refunds one CP per listed entry, empties the list and clears every owned flag.
    click(Id::Clear);
    EXPECT_EQ(form.CPs_left, 5);
    EXPECT_EQ(text(Id::CPs_remaining), "5");
    EXPECT_TRUE(form.purchased.items.empty());
    EXPECT_TRUE(nothing_owned());

    // The owned flag was cleared, so the same schematic can be bought again.
    buy_schematic(1, 0);
    EXPECT_EQ(text(Id::message_window), "");
    EXPECT_EQ(form.purchased.items, std::vector<std::string>{"Electric Light"});
}

TEST_F(MagickTech, ClearKeepsARefusalOnTheMessageLine)
{
    // Five first spells use all 5 CPs. College 4's spell is still selected, and the CP test
    // refuses before the owned test.
    for (std::int16_t college = 0; college < 5; ++college)
        buy_spell(college, 0);
    form.DblClick(Id::Spell_list);
    ASSERT_EQ(text(Id::message_window), no_cp_msg);

    // Clear refunds the 5 CPs but writes no message of its own.
    click(Id::Clear);
    EXPECT_EQ(form.CPs_left, 5);
    EXPECT_EQ(text(Id::CPs_remaining), "5");
    EXPECT_EQ(text(Id::message_window), no_cp_msg);
}

TEST_F(MagickTech, ClearOnAnEmptyListIsSilent)
{
    // The CPs went on strength, not on purchases. Clear therefore has nothing to refund, and the
    // budget stays 0.
    click(Id::ST_plus, 5);
    form.Select(Id::Spell_list, 0);
    form.DblClick(Id::Spell_list);
    ASSERT_EQ(text(Id::message_window), no_cp_msg);

    click(Id::Clear);
    EXPECT_EQ(form.CPs_left, 0);
    EXPECT_EQ(text(Id::CPs_remaining), "0");
    EXPECT_EQ(text(Id::message_window), no_cp_msg);
    EXPECT_TRUE(form.purchased.items.empty());
}

TEST_F(MagickTech, PoisonAsSpellAndSchematicStandsTwice)
{
    set(Id::Adjwillpower, "9");
    set(Id::Adjintelligence, "9");
    // The first entries are marked owned directly, so no CP is spent on them. Both Poisons need 9,
    // set just above.
    form.spells_owned[11][0] = -1; // Harm
    form.tech_owned[0][0] = -1;    // Charges
    buy_spell(11, 1);
    buy_schematic(0, 1);
    ASSERT_EQ(text(Id::message_window), "");
    EXPECT_EQ(form.purchased.items, (std::vector<std::string>{"Poison", "Poison"}));
    // Two purchases: 5 -> 3, and the same name is listed once per side.
    EXPECT_EQ(form.CPs_left, 3);

    // Both same-named entries are refunded, one CP each.
    click(Id::Clear);
    EXPECT_EQ(form.CPs_left, 5);
    EXPECT_EQ(text(Id::CPs_remaining), "5");
}

// ---- The panel ----

TEST_F(MagickTech, SwitchingSidesKeepsItemsSelectionsAndThePane)
{
    form.Select(Id::Magick_list, 9);
    form.Select(Id::Spell_list, 4);
    click(Id::Tech_select);
    form.Select(Id::Tech_list, 3);
    form.Select(Id::Schematic_list, 2);
    set(Id::message_window, "you must raise your Intelligence");
    // Captured after choosing a schematic, so this is that schematic's description. Switching
    // sides must not rewrite it.
    const std::string pane = text(Id::background_explanations);
    const auto schematics = form.control(Id::Schematic_list).items;

    // Switching sides only toggles which pair of lists is visible and sets the label. Each side's
    // list contents and selections survive.
    click(Id::Magick_select);
    EXPECT_TRUE(form.control(Id::Magick_list).visible);
    EXPECT_TRUE(form.control(Id::Spell_list).visible);
    EXPECT_FALSE(form.control(Id::Tech_list).visible);
    EXPECT_FALSE(form.control(Id::Schematic_list).visible);
    EXPECT_EQ(text(Id::Spelltechindicator), "Spells");
    EXPECT_EQ(form.control(Id::Spelltechindicator).fore, magick_colour);
    EXPECT_EQ(form.control(Id::Magick_list).ListIndex(), 9);
    EXPECT_EQ(form.control(Id::Spell_list).ListIndex(), 4);
    EXPECT_EQ(form.control(Id::Spell_list).items, spell_names(9));

    click(Id::Tech_select);
    EXPECT_FALSE(form.control(Id::Magick_list).visible);
    EXPECT_FALSE(form.control(Id::Spell_list).visible);
    EXPECT_TRUE(form.control(Id::Tech_list).visible);
    EXPECT_TRUE(form.control(Id::Schematic_list).visible);
    EXPECT_EQ(text(Id::Spelltechindicator), "Schematics");
    EXPECT_EQ(form.control(Id::Spelltechindicator).fore, tech_colour);
    EXPECT_EQ(form.control(Id::Tech_list).ListIndex(), 3);
    EXPECT_EQ(form.control(Id::Schematic_list).ListIndex(), 2);
    EXPECT_EQ(form.control(Id::Schematic_list).items, schematics);

    EXPECT_EQ(text(Id::background_explanations), pane);
    EXPECT_EQ(text(Id::message_window), "you must raise your Intelligence");
}

TEST_F(MagickTech, MagickRightAfterStartUpOnlyChangesTheLabelColour)
{
    // Right after loading, the pane holds background 0's description.
    const std::string pane = text(Id::background_explanations);
    // The label already reads "Spells"; this click changes only its colour, from rgb(255, 0, 255)
    // to magick_colour.
    click(Id::Magick_select);
    EXPECT_EQ(text(Id::Spelltechindicator), "Spells");
    EXPECT_EQ(form.control(Id::Spelltechindicator).fore, magick_colour);
    EXPECT_TRUE(form.control(Id::Magick_list).visible);
    EXPECT_FALSE(form.control(Id::Tech_list).visible);
    EXPECT_EQ(form.control(Id::Magick_list).ListIndex(), 0);
    EXPECT_EQ(form.control(Id::Spell_list).ListIndex(), -1);
    EXPECT_EQ(text(Id::background_explanations), pane);
}

} // namespace
} // namespace velmora::test
