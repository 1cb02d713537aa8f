// Buying spells and schematics, the purchased list, the panel and the lowering guards.
#include <array>
#include <ostream>
#include <iterator>
#include <string>
#include <vector>

#include "fixture.h"
#include "form/utf8.h"

namespace velmora::test {
namespace {

constexpr Colour magick_colour = rgb(255, 128, 255);
constexpr Colour tech_colour = rgb(192, 64, 0);

const std::array<const char*, 16> college_names{
    "Conveyance", "Divination ", "Air ",   "Earth",  "Fire",              "Water",             "Force",    "Mental",
    "Meta",       "Morphing",    "Nature", "Black Necromantic", "White Necromantic", "Phantasm", "Summoning", "Temporal"};

// clang-format off
const std::array<std::array<const char*, 5>, 16> spell_names{{
    {"Unseen Force", "Unlocking Cantrip", "Shadow Shift", "Spatial Distortion", "Teleport"},
    {"Sense Alignment", "Sense Traps", "Read Aura", "Sense Invisible", "Divine Magick"},
    {"Vitality of Air", "Poison Vapours", "Call Wind", "Body of Air", "Call Air Elemental"},
    {"Strength of Earth", "Stone Toss", "Wall of Stone", "Body of Earth", "Call Earth Elemental"},
    {"Agility of Fire", "Wall of Fire", "Fireflash", "Body of Fire", "Call Fire Elemental"},
    {"Purity of Water", "Call Fog", "Squall of Ice", "Body of Water", "Call Water Elemental"},
    {"Shield of Protection", "Jolt", "Wall of Force", "Lightning Bolt", "Disintegrate"},
    {"Charm", "Stun", "Stupefy", "Nightmare", "Dominate Will"},
    {"Resist Magick", "Disperse Magick", "Dweomer Shield", "Bonds of Magick", "Reflective Shield"},
    {"Hardened Hands", "Weaken", "Shrink", "Flesh to Stone", "Polymorph"},
    {"Entangle", "Charm Beast", "Control Beast", "Succour Beast", "Regenerate"},
    {"Harm", "Poison", "Conjure Spirit", "Create Undead", "Quench Life"},
    {"Minor Healing", "Halt Poison", "Major Healing", "Full Healing", "Resurrection"},
    {"Illuminate", "Enshroud", "Blur Sight", "Phantasmal Fiend", "Invisibility"},
    {"Plague of Insects", "Orc Champion", "Guardian Ogre", "Hellgate", "Familiar"},
    {"Magelock", "Congeal Time", "Stasis", "Hasten", "Tempus Fugit"},
}};

const std::array<const char*, 8> discipline_names{
    "Chemistry", "Electrical", "Explosives", "Gun -Smithing", "Herbology", "Mechanical", "Smithy", "Therapeutics"};

const std::array<std::array<const char*, 7>, 8> schematic_names{{
    {"Charges", "Poison", "Fuel", "Potion of Paralysis", "Corrosive Acid", "Animal Scent", "Animal Lure"},
    {"Electric Light", "Charged Ring", "Flow Spectrometer", "Shocking Staff", "Chapeau of Magnetic Inversion",
     "Healing Jacket", "Tesla Rod"},
    {"Bullets", "Mustard Gas Grenade", "Smoke Grenade", "Knock-Out Grenade", "Explosive Grenade", "Fire Obstruction",
     "Dynamite"},
    {"Crude Flintlock Pistol", "Fine Pistol", "Repeater Rifle", "Hushed Pistol", "Looking Glass Rifle", "Hand Cannon",
     "Elephant Gun"},
    {"heal Lite", "fatigue Restorer", "Poison Cure", "fatigue Limiter", "Accelerate Healing", "Wonder Drug",
     "Cure All"},
    {"Spike Trap", "Auto Skeleton Key", "Trap Springer", "Bear Trap", "Clockwork Decoy", "Eye Gear",
     "Mechanized Arachnid"},
    {"Pure Ore", "Balanced Sword", "Ultralite Axe", "Dwarven Gauntlets", "Helmet of Vision", "Ultralite Chainmail",
     "Elite Plate Mail"},
    {"Serum of Superior Intellect", "Elixer of Physical Prowess", "Liquid of Awareness",
     "Tonic of Increased Reflexes", "Mind Marvel", "Energizer", "Revitalizer"},
}};
// clang-format on

std::vector<std::string> strings(const auto& names) { return {std::begin(names), std::end(names)}; }

class MagickTech : public LoadedForm {
protected:
    void set_cps(int n)
    {
        form.CPs_left = std::int16_t(n);
        set(Id::CPs_remaining, std::to_string(n));
    }
    void buy_spell(std::int16_t college, std::int16_t pos)
    {
        form.Select(Id::Magick_list, college);
        form.Select(Id::Spell_list, pos);
        form.DblClick(Id::Spell_list);
    }
    // The technology lists take clicks only while shown.
    void buy_schematic(std::int16_t discipline, std::int16_t pos)
    {
        click(Id::Tech_select);
        form.Select(Id::Tech_list, discipline);
        form.Select(Id::Schematic_list, pos);
        form.DblClick(Id::Schematic_list);
    }
    bool nothing_owned() const
    {
        for (const auto& college : form.spells_owned)
            for (std::int16_t entry : college)
                if (entry != 0)
                    return false;
        for (const auto& discipline : form.tech_owned)
            for (std::int16_t entry : discipline)
                if (entry != 0)
                    return false;
        return true;
    }
};

// ---- Start-up and the lists ----

TEST_F(MagickTech, LoadLeavesTheTechListsHiddenButFilled)
{
    EXPECT_TRUE(form.control(Id::Magick_list).visible);
    EXPECT_TRUE(form.control(Id::Spell_list).visible);
    EXPECT_FALSE(form.control(Id::Tech_list).visible);
    EXPECT_FALSE(form.control(Id::Schematic_list).visible);

    EXPECT_EQ(form.control(Id::Magick_list).items, strings(college_names));
    EXPECT_EQ(form.control(Id::Magick_list).ListIndex(), 0);
    EXPECT_EQ(form.control(Id::Spell_list).items, strings(spell_names[0]));
    EXPECT_EQ(form.control(Id::Spell_list).ListIndex(), -1);

    EXPECT_EQ(form.control(Id::Tech_list).items, strings(discipline_names));
    EXPECT_EQ(form.control(Id::Tech_list).ListIndex(), 0);
    EXPECT_EQ(form.control(Id::Tech_list).SelectedText(), "Chemistry");
    EXPECT_EQ(form.control(Id::Schematic_list).items, strings(schematic_names[0]));
    EXPECT_EQ(form.control(Id::Schematic_list).ListIndex(), -1);

    EXPECT_EQ(text(Id::Spelltechindicator), "Spells");
    EXPECT_EQ(form.control(Id::Spelltechindicator).fore, rgb(255, 0, 255));
    EXPECT_TRUE(form.purchased.items.empty());
    EXPECT_TRUE(nothing_owned());
    EXPECT_EQ(text(Id::message_window), "");
}

TEST_F(MagickTech, EachCollegeAndDisciplineListsItsItemsInOrder)
{
    for (std::int16_t c = 0; c < 16; ++c) {
        form.Select(Id::Magick_list, c);
        EXPECT_EQ(form.control(Id::Spell_list).items, strings(spell_names[std::size_t(c)])) << "college " << c;
    }
    click(Id::Tech_select);
    for (std::int16_t d = 0; d < 8; ++d) {
        form.Select(Id::Tech_list, d);
        EXPECT_EQ(form.control(Id::Schematic_list).items, strings(schematic_names[std::size_t(d)]))
            << "discipline " << d;
    }
}

TEST_F(MagickTech, ChoosingACollegeEmptiesTheMessageAndSelectsNoSpell)
{
    form.Select(Id::Spell_list, 2);
    set(Id::message_window, "No CPs left!");
    form.Select(Id::Magick_list, 5);

    EXPECT_EQ(text(Id::message_window), "");
    EXPECT_EQ(form.control(Id::Spell_list).items, strings(spell_names[5]));
    EXPECT_EQ(form.control(Id::Spell_list).ListIndex(), -1);
}

TEST_F(MagickTech, ChoosingADisciplineEmptiesTheMessageAndSelectsNoSchematic)
{
    click(Id::Tech_select);
    form.Select(Id::Schematic_list, 3);
    set(Id::message_window, "No CPs left!");
    form.Select(Id::Tech_list, 4);

    EXPECT_EQ(text(Id::message_window), "");
    EXPECT_EQ(form.control(Id::Schematic_list).items, strings(schematic_names[4]));
    EXPECT_EQ(form.control(Id::Schematic_list).ListIndex(), -1);
}

struct Description {
    bool spell; // else a schematic
    std::int16_t group, pos;
    const char* start;
    std::size_t length;
    bool ends_with_blank;
};

TEST_F(MagickTech, ClickShowsTheDescriptionAndLeavesTheMessage)
{
    const Description cases[] = {
        {true, 0, 0, "The target is pushed back several", 42, true},
        {true, 10, 3, "Summons an animal friendly to the", 71, false},
        {true, 14, 0, "A swarm of insects appears", 26, false},
        {false, 0, 0, "Create batteries to", 41, false},
        {false, 6, 1, "A high-quality sword with", 59, true},
        {false, 5, 4, "A foe is less dangerous when", 64, true},
    };
    for (const Description& d : cases) {
        SCOPED_TRACE(std::string(d.spell ? "spell " : "schematic ") + std::to_string(d.group) + "," +
                     std::to_string(d.pos));
        if (d.spell) {
            click(Id::Magick_select);
            form.Select(Id::Magick_list, d.group);
        } else {
            click(Id::Tech_select);
            form.Select(Id::Tech_list, d.group);
        }
        set(Id::message_window, "you already have that one!");
        form.Select(d.spell ? Id::Spell_list : Id::Schematic_list, d.pos);

        const std::string& pane = text(Id::background_explanations);
        EXPECT_EQ(pane.rfind(d.start, 0), 0u) << pane;
        EXPECT_EQ(character_count(pane), d.length);
        ASSERT_FALSE(pane.empty());
        EXPECT_EQ(pane.back() == ' ', d.ends_with_blank);
        EXPECT_EQ(text(Id::message_window), "you already have that one!");
    }
}

// ---- Buying a spell ----

struct SpellCase {
    const char* name;
    std::int16_t pos;
    int level;
    int willpower;   // adjusted
    bool previous;   // the spell before it bought (positions below that always are)
    bool owned;      // this spell already bought
    int cps;
    const char* message; // empty: bought
};

const char* const willpower_msg = "you must raise your Willpower";
const char* const previuos_msg = "need previuos spell in college";
const char* const previous_msg = "need previous spell in college";
const char* const owned_msg = "you already have that one!";
const char* const no_cp_msg = "No CPs left!";

// clang-format off
const SpellCase spell_cases[] = {
    {"FirstAtWillpowerSixWithLastCP",   0, 1,  6,  false, false, 1, ""},
    {"FirstAtWillpowerFive",            0, 1,  5,  false, false, 5, willpower_msg},
    {"FirstWithoutCP",                  0, 1,  6,  false, false, 0, no_cp_msg},
    {"FirstAlreadyBought",              0, 1,  18, false, true,  5, owned_msg},
    {"SecondAtNine",                    1, 1,  9,  true,  false, 5, ""},
    {"SecondAtNineWithoutFirst",        1, 1,  9,  false, false, 5, previuos_msg},
    {"SecondAtEight",                   1, 1,  8,  true,  false, 5, willpower_msg},
    {"SecondAtEightWithoutFirst",       1, 1,  8,  false, false, 5, willpower_msg},
    {"ThirdAtLevelFour",                2, 4,  20, true,  false, 5, "min. requirement, level 5, not met"},
    {"ThirdAtLevelFourMissingAll",      2, 4,  5,  false, false, 5, "min. requirement, level 5, not met"},
    {"ThirdAtLevelFive",                2, 5,  12, true,  false, 5, ""},
    {"ThirdWithoutSecond",              2, 5,  12, false, false, 5, previous_msg},
    {"ThirdAtWillpowerEleven",          2, 5,  11, true,  false, 5, willpower_msg},
    {"ThirdAtElevenWithoutSecond",      2, 5,  11, false, false, 5, willpower_msg},
    {"FourthAtLevelNine",               3, 9,  20, true,  false, 5, "min. requirement, level 10, not met"},
    {"FourthAtLevelTen",                3, 10, 15, true,  false, 5, ""},
    {"FourthWithoutThird",              3, 10, 15, false, false, 5, previous_msg},
    {"FourthAtWillpowerFourteen",       3, 10, 14, true,  false, 5, willpower_msg},
    {"FifthAtLevelFourteen",            4, 14, 20, true,  false, 5, "min. requirement, level 15, not met"},
    {"FifthAtLevelFifteen",             4, 15, 18, true,  false, 5, ""},
    {"FifthWithoutFourth",              4, 15, 18, false, false, 5, previous_msg},
    {"FifthAtWillpowerSeventeen",       4, 50, 17, true,  false, 5, willpower_msg},
    {"LevelTestedBeforeAlreadyBought",  2, 4,  12, true,  true,  5, "min. requirement, level 5, not met"},
    {"AlreadyBoughtBeforeWillpower",    3, 10, 1,  true,  true,  5, owned_msg},
    {"NoCPBeatsEverything",             4, 1,  1,  false, true,  0, no_cp_msg},
    {"NoCPOnABoughtSpell",              0, 1,  8,  false, true,  0, no_cp_msg},
};
// clang-format on

void PrintTo(const SpellCase& c, std::ostream* os) { *os << c.name; }

class SpellPurchase : public MagickTech, public ::testing::WithParamInterface<SpellCase> {};

TEST_P(SpellPurchase, FollowsTheTestsInOrder)
{
    constexpr std::int16_t college = 6; // Force
    const SpellCase& c = GetParam();
    form.Select(Id::Magick_list, college);
    set(Id::Clevel, std::to_string(c.level));
    set(Id::Adjwillpower, std::to_string(c.willpower));
    set_cps(c.cps);
    auto& owned = form.spells_owned[college];
    for (int q = 0; q < c.pos - 1; ++q)
        owned[std::size_t(q)] = -1;
    if (c.pos > 0 && c.previous)
        owned[std::size_t(c.pos - 1)] = -1;
    if (c.owned)
        owned[std::size_t(c.pos)] = -1;
    const auto owned_before = form.spells_owned;
    set(Id::message_window, "stale");

    form.Select(Id::Spell_list, c.pos);
    form.DblClick(Id::Spell_list);

    EXPECT_EQ(text(Id::message_window), c.message);
    if (std::string(c.message).empty()) {
        EXPECT_EQ(form.purchased.items, std::vector<std::string>{spell_names[college][std::size_t(c.pos)]});
        EXPECT_EQ(form.CPs_left, c.cps - 1);
        EXPECT_EQ(text(Id::CPs_remaining), std::to_string(c.cps - 1));
        auto expected = owned_before;
        expected[college][std::size_t(c.pos)] = -1;
        EXPECT_EQ(form.spells_owned, expected);
    } else {
        EXPECT_TRUE(form.purchased.items.empty());
        EXPECT_EQ(form.CPs_left, c.cps);
        EXPECT_EQ(text(Id::CPs_remaining), std::to_string(c.cps));
        EXPECT_EQ(form.spells_owned, owned_before);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, SpellPurchase, ::testing::ValuesIn(spell_cases),
                         [](const ::testing::TestParamInfo<SpellCase>& info) { return info.param.name; });

TEST_F(MagickTech, BuyingASpellTwiceIsRefused)
{
    buy_spell(7, 0); // Charm, adjusted willpower 8
    EXPECT_EQ(form.purchased.items, std::vector<std::string>{"Charm"});
    EXPECT_EQ(text(Id::CPs_remaining), "4");
    EXPECT_EQ(text(Id::message_window), "");

    form.DblClick(Id::Spell_list);
    EXPECT_EQ(text(Id::message_window), owned_msg);
    EXPECT_EQ(form.CPs_left, 4);
    EXPECT_EQ(form.purchased.ListCount(), 1);
}

TEST_F(MagickTech, SpellDoubleClickWithNothingSelectedBuysNothing)
{
    form.Select(Id::Magick_list, 3);
    set(Id::message_window, "stale");
    form.DblClick(Id::Spell_list);
    EXPECT_EQ(text(Id::message_window), "");
    EXPECT_TRUE(form.purchased.items.empty());
    EXPECT_EQ(form.CPs_left, 5);

    set_cps(0);
    form.DblClick(Id::Spell_list);
    EXPECT_EQ(text(Id::message_window), no_cp_msg);
    EXPECT_TRUE(nothing_owned());
}

// ---- Buying a schematic ----

struct SchematicCase {
    const char* name;
    std::int16_t discipline, pos;
    int intelligence; // adjusted
    bool previous;
    bool owned;
    int cps;
    const char* message;
};

const char* const intelligence_msg = "you must raise your Intelligence";
const char* const field_msg = "Need previous Schematic in field";

// clang-format off
const SchematicCase schematic_cases[] = {
    {"ChargesAtSevenWithLastCP",     0, 0, 7,  false, false, 1, ""},
    {"ChargesAtSix",                 0, 0, 6,  false, false, 5, intelligence_msg},
    {"PoisonAtNine",                 0, 1, 9,  true,  false, 5, ""},
    {"PoisonAtNineWithoutCharges",   0, 1, 9,  false, false, 5, field_msg},
    {"PoisonAtEight",                0, 1, 8,  true,  false, 5, intelligence_msg},
    {"PoisonAtEightWithoutCharges",  0, 1, 8,  false, false, 5, intelligence_msg},
    {"LookingGlassRifleAtFifteen",   3, 4, 15, true,  false, 5, ""},
    {"LookingGlassRifleAtFourteen",  3, 4, 14, true,  false, 5, intelligence_msg},
    {"RevitalizerAtNineteen",        7, 6, 19, true,  false, 5, ""},
    {"RevitalizerAtEighteen",        7, 6, 18, true,  false, 5, intelligence_msg},
    {"RevitalizerWithoutEnergizer",  7, 6, 19, false, false, 5, field_msg},
    {"BoughtWithCPsLeft",            7, 3, 20, true,  true,  5, owned_msg},
    {"BoughtWithoutCP",              7, 3, 20, true,  true,  0, no_cp_msg},
    {"NoCPBeatsEverything",          0, 1, 1,  false, false, 0, no_cp_msg},
};
// clang-format on

void PrintTo(const SchematicCase& c, std::ostream* os) { *os << c.name; }

class SchematicPurchase : public MagickTech, public ::testing::WithParamInterface<SchematicCase> {};

TEST_P(SchematicPurchase, FollowsTheTestsInOrder)
{
    const SchematicCase& c = GetParam();
    click(Id::Tech_select);
    form.Select(Id::Tech_list, c.discipline);
    set(Id::Adjintelligence, std::to_string(c.intelligence));
    set_cps(c.cps);
    auto& owned = form.tech_owned[std::size_t(c.discipline)];
    for (int q = 0; q < c.pos - 1; ++q)
        owned[std::size_t(q)] = -1;
    if (c.pos > 0 && c.previous)
        owned[std::size_t(c.pos - 1)] = -1;
    if (c.owned)
        owned[std::size_t(c.pos)] = -1;
    const auto owned_before = form.tech_owned;
    set(Id::message_window, "stale");

    form.Select(Id::Schematic_list, c.pos);
    form.DblClick(Id::Schematic_list);

    EXPECT_EQ(text(Id::message_window), c.message);
    if (std::string(c.message).empty()) {
        EXPECT_EQ(form.purchased.items,
                  std::vector<std::string>{schematic_names[std::size_t(c.discipline)][std::size_t(c.pos)]});
        EXPECT_EQ(form.CPs_left, c.cps - 1);
        EXPECT_EQ(text(Id::CPs_remaining), std::to_string(c.cps - 1));
        auto expected = owned_before;
        expected[std::size_t(c.discipline)][std::size_t(c.pos)] = -1;
        EXPECT_EQ(form.tech_owned, expected);
    } else {
        EXPECT_TRUE(form.purchased.items.empty());
        EXPECT_EQ(form.CPs_left, c.cps);
        EXPECT_EQ(text(Id::CPs_remaining), std::to_string(c.cps));
        EXPECT_EQ(form.tech_owned, owned_before);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, SchematicPurchase, ::testing::ValuesIn(schematic_cases),
                         [](const ::testing::TestParamInfo<SchematicCase>& info) { return info.param.name; });

TEST_F(MagickTech, SchematicDoubleClickWithNothingSelectedBuysNothing)
{
    click(Id::Tech_select);
    form.Select(Id::Tech_list, 2);
    set(Id::message_window, "stale");
    form.DblClick(Id::Schematic_list);
    EXPECT_EQ(text(Id::message_window), "");
    EXPECT_TRUE(form.purchased.items.empty());
    EXPECT_EQ(form.CPs_left, 5);

    set_cps(0);
    form.DblClick(Id::Schematic_list);
    EXPECT_EQ(text(Id::message_window), no_cp_msg);
    EXPECT_TRUE(nothing_owned());
}

// ---- The guards in front of lowering willpower and intelligence ----

TEST_F(MagickTech, SecondSpellBoughtStopsWillpowerAtTen)
{
    click(Id::WP_plus, 2); // base and adjusted 10
    buy_spell(0, 0);
    buy_spell(0, 1);
    ASSERT_EQ(form.purchased.ListCount(), 2);
    ASSERT_EQ(form.CPs_left, 1);

    click(Id::WP_minus); // 10 -> 9 still meets 9
    EXPECT_EQ(form.check_ok, -1);
    EXPECT_EQ(text(Id::Willpower), "9");
    EXPECT_EQ(text(Id::Adjwillpower), "9");
    EXPECT_EQ(form.CPs_left, 2);
    EXPECT_EQ(text(Id::message_window), "");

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
    click(Id::WP_minus);
    EXPECT_EQ(text(Id::message_window), "");
    EXPECT_EQ(text(Id::Willpower), "8");
}

struct LadderCase {
    const char* name;
    bool willpower;         // else intelligence
    std::int16_t group, pos; // the bought item with the highest position; all below it bought too
    int base;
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

class LoweringGuard : public MagickTech, public ::testing::WithParamInterface<LadderCase> {};

TEST_P(LoweringGuard, PassesWhileTheLoweredBaseMeetsTheBoughtPosition)
{
    const LadderCase& c = GetParam();
    const Id base_field = c.willpower ? Id::Willpower : Id::Intelligence;
    const Id adjusted_field = c.willpower ? Id::Adjwillpower : Id::Adjintelligence;
    std::int16_t& cpstat = c.willpower ? form.cpstat_willpower : form.cpstat_intelligence;
    set(base_field, std::to_string(c.base));
    set(adjusted_field, std::to_string(c.base));
    cpstat = std::int16_t(c.base - 8);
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
        EXPECT_EQ(form.CPs_left, c.base - after);
    } else {
        EXPECT_EQ(form.check_ok, 0);
        EXPECT_EQ(text(Id::message_window),
                  c.willpower ? "can't lower due to spells purchased" : "can't lower due to tech purchased");
        EXPECT_EQ(text(base_field), std::to_string(c.base));
        EXPECT_EQ(text(adjusted_field), std::to_string(c.base));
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

    click(Id::WP_minus); // first spell only: the sale runs and finds nothing to sell
    EXPECT_EQ(text(Id::message_window), "");
    EXPECT_EQ(form.check_ok, -1);

    buy_spell(2, 1);
    ASSERT_EQ(form.purchased.ListCount(), 2);
    click(Id::WP_minus);
    EXPECT_EQ(text(Id::message_window), "can't lower due to spells purchased");
    EXPECT_EQ(text(Id::Willpower), "8");
    EXPECT_EQ(text(Id::Adjwillpower), "10");
    EXPECT_EQ(form.CPs_left, 3);
}

// ---- Clear and the purchased list ----

TEST_F(MagickTech, ClearRefundsEveryEntryAndAllowsBuyingAgain)
{
    buy_schematic(0, 0);
    buy_schematic(1, 0);
    buy_schematic(2, 0);
    ASSERT_EQ(form.purchased.items, (std::vector<std::string>{"Charges", "Electric Light", "Bullets"}));
    ASSERT_EQ(form.CPs_left, 2);

    click(Id::Clear);
    EXPECT_EQ(form.CPs_left, 5);
    EXPECT_EQ(text(Id::CPs_remaining), "5");
    EXPECT_TRUE(form.purchased.items.empty());
    EXPECT_TRUE(nothing_owned());

    buy_schematic(1, 0);
    EXPECT_EQ(text(Id::message_window), "");
    EXPECT_EQ(form.purchased.items, std::vector<std::string>{"Electric Light"});
}

TEST_F(MagickTech, ClearKeepsARefusalOnTheMessageLine)
{
    for (std::int16_t college = 0; college < 5; ++college)
        buy_spell(college, 0);
    form.DblClick(Id::Spell_list);
    ASSERT_EQ(text(Id::message_window), no_cp_msg);

    click(Id::Clear);
    EXPECT_EQ(form.CPs_left, 5);
    EXPECT_EQ(text(Id::CPs_remaining), "5");
    EXPECT_EQ(text(Id::message_window), no_cp_msg);
}

TEST_F(MagickTech, ClearOnAnEmptyListIsSilent)
{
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
    form.spells_owned[11][0] = -1; // Harm
    form.tech_owned[0][0] = -1;    // Charges
    buy_spell(11, 1);
    buy_schematic(0, 1);
    ASSERT_EQ(text(Id::message_window), "");
    EXPECT_EQ(form.purchased.items, (std::vector<std::string>{"Poison", "Poison"}));
    EXPECT_EQ(form.CPs_left, 3);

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
    const std::string pane = text(Id::background_explanations);
    const auto schematics = form.control(Id::Schematic_list).items;

    click(Id::Magick_select);
    EXPECT_TRUE(form.control(Id::Magick_list).visible);
    EXPECT_TRUE(form.control(Id::Spell_list).visible);
    EXPECT_FALSE(form.control(Id::Tech_list).visible);
    EXPECT_FALSE(form.control(Id::Schematic_list).visible);
    EXPECT_EQ(text(Id::Spelltechindicator), "Spells");
    EXPECT_EQ(form.control(Id::Spelltechindicator).fore, magick_colour);
    EXPECT_EQ(form.control(Id::Magick_list).ListIndex(), 9);
    EXPECT_EQ(form.control(Id::Spell_list).ListIndex(), 4);
    EXPECT_EQ(form.control(Id::Spell_list).items, strings(spell_names[9]));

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
    const std::string pane = text(Id::background_explanations);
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
