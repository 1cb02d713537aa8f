/*
 * Checks the spell and schematic catalogues entry by entry against fixed tables. Each table row
 * names one entry by group and position. The tests first assert that rows run in catalogue order,
 * then pass the entry's name and description to expect_entry, which compares name, length, opening
 * words, trailing blank and character range. Other tests compare the college and discipline names
 * in list order, require every description to differ across both catalogues, and pin the one name
 * the two share. static_assert ties each table's size to its catalogue's size at compile time.
 */
#include "tables/schematic_catalogue.h"
#include "tables/spell_catalogue.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string_view>

namespace velmora {
namespace {

// Whether a description ends with one blank (shown as part of the text) or with a
// non-blank character.
enum class Tail { none, blank };

// What is fixed about each entry: the group (college or discipline), its position in it,
// its name, and the length, opening words and tail of its description.
struct Row {
    // Index of the college or discipline within its catalogue, counted from 0.
    int group;
    // Index within the group: 0 to 4 for a spell, 0 to 6 for a schematic.
    int position;
    // Must equal the entry's name exactly, byte for byte.
    std::string_view name;
    // Full description length including any trailing blank. For example, "Poisons the target" is
    // 18 characters, so the Poison spell's 19 includes its one blank.
    std::size_t length;
    // Checked by expect_entry separately from the length, so a lost blank fails both checks.
    Tail tail;
    // Only a prefix is compared. It can be a whole sentence, as for Strength of Earth, or a single
    // word, as for the Poison schematic.
    std::string_view first_words;
};

// clang-format off
constexpr Row spell_rows[] = {
    { 0, 0, "Unseen Force",          42, Tail::blank, "The target is pushed back several"},
    { 0, 1, "Unlocking Cantrip",     40, Tail::blank, "The target is unlocked (but not"},
    { 0, 2, "Shadow Shift",          62, Tail::blank, "The caster is teleported to a"},
    { 0, 3, "Spatial Distortion",    59, Tail::blank, "The caster is teleported to a"},
    { 0, 4, "Teleport",              62, Tail::blank, "The caster and companions are transported"},
    { 1, 0, "Sense Alignment",       64, Tail::blank, "Lets the caster sense the alignment"},
    { 1, 1, "Sense Traps",           43, Tail::blank, "Lets the caster sense all traps"},
    { 1, 2, "Read Aura",             70, Tail::blank, "The caster can see the underlying"},
    { 1, 3, "Sense Invisible",       33, Tail::blank, "Invisible creatures are revealed"},
    { 1, 4, "Divine Magick",         73, Tail::blank, "The magickal properties of one item"},
    { 2, 0, "Vitality of Air",       41, Tail::blank, "Increases the Constitution of the target"},
    { 2, 1, "Poison Vapours",        56, Tail::blank, "Creates a cloud of caustic gas,"},
    { 2, 2, "Call Wind",             69, Tail::blank, "Creates a gust of wind, extending"},
    { 2, 3, "Body of Air",          101, Tail::blank, "The target's body is transformed to"},
    { 2, 4, "Call Air Elemental",   150, Tail::blank, "An Elemental with command over the"},
    { 3, 0, "Strength of Earth",     38, Tail::blank, "Increases the Strength of the target."},
    { 3, 1, "Stone Toss",            35, Tail::blank, "Lob a stone at the selected"},
    { 3, 2, "Wall of Stone",         43, Tail::blank, "Creates a stone block in the"},
    { 3, 3, "Body of Earth",         78, Tail::blank, "Turns the target's body to stone,"},
    { 3, 4, "Call Earth Elemental",  60, Tail::blank, "Summons a mighty Earth Elemental with"},
    { 4, 0, "Agility of Fire",       38, Tail::blank, "Increases the Dexterity of the target"},
    { 4, 1, "Wall of Fire",          54, Tail::blank, "A wall of fire erupts centered"},
    { 4, 2, "Fireflash",             48, Tail::blank, "Conjures up a deadly ball of"},
    { 4, 3, "Body of Fire",         100, Tail::blank, "Target is immolated, gaining fire resistance"},
    { 4, 4, "Call Fire Elemental",   51, Tail::blank, "A Fire Elemental burns his foes"},
    { 5, 0, "Purity of Water",       35, Tail::blank, "Increases the Beauty of the target"},
    { 5, 1, "Call Fog",              24, Tail::blank, "Conjures up a thick fog"},
    { 5, 2, "Squall of Ice",         65, Tail::blank, "A storm of ice and sleet"},
    { 5, 3, "Body of Water",         62, Tail::blank, "The target is made tranclucent and"},
    { 5, 4, "Call Water Elemental", 159, Tail::blank, "This elemental will attack in melee"},
    { 6, 0, "Shield of Protection", 104, Tail::blank, "Creates a defensive energy wall around"},
    { 6, 1, "Jolt",                  70, Tail::blank, "Allows the caster to discharge electricity"},
    { 6, 2, "Wall of Force",         70, Tail::blank, "Summons an unbreakable wall of force"},
    { 6, 3, "Lightning Bolt",        88, Tail::blank, "Lightning surges from the caster, striking"},
    { 6, 4, "Disintegrate",         112, Tail::blank, "Eliminates the bindings between the atoms"},
    { 7, 0, "Charm",                 83, Tail::blank, "This will cause the target to"},
    { 7, 1, "Stun",                  49, Tail::blank, "The spell will stun the target"},
    { 7, 2, "Stupefy",               67, Tail::blank, "The target must save or have"},
    { 7, 3, "Nightmare",             58, Tail::blank, "All creatures near the caster must"},
    { 7, 4, "Dominate Will",         30, Tail::blank, "Take control of any creature."},
    { 8, 0, "Resist Magick",         38, Tail::blank, "The target is given Magick Resistance"},
    { 8, 1, "Disperse Magick",       47, Tail::blank, "Any magickal effects on the target"},
    { 8, 2, "Dweomer Shield",        50, Tail::blank, "Magick is no longer able to"},
    { 8, 3, "Bonds of Magick",       53, Tail::blank, "Negates the next magickal attack aimed"},
    { 8, 4, "Reflective Shield",    107, Tail::blank, "A shield is erected around the"},
    { 9, 0, "Hardened Hands",        44, Tail::blank, "The melee damage of the target"},
    { 9, 1, "Weaken",                47, Tail::blank, "The Damage Resistance of the target"},
    { 9, 2, "Shrink",                49, Tail::blank, "The target is reduced to half"},
    { 9, 3, "Flesh to Stone",        24, Tail::blank, "Converts flesh to stone"},
    { 9, 4, "Polymorph",             76, Tail::blank, "Target is transformed to a sheep"},
    {10, 0, "Entangle",              28, Tail::blank, "Slow down targeted creature"},
    {10, 1, "Charm Beast",           77, Tail::blank, "Any animals nearby will have a"},
    {10, 2, "Control Beast",         28, Tail::blank, "Take control over an animal"},
    {10, 3, "Succour Beast",         71, Tail::none,  "Summons an animal friendly to the"},
    {10, 4, "Regenerate",            43, Tail::blank, "Greatly increase the casters healing rate."},
    {11, 0, "Harm",                  41, Tail::blank, "Inflicts some minor damage on the"},
    {11, 1, "Poison",                19, Tail::blank, "Poisons the target"},
    {11, 2, "Conjure Spirit",        47, Tail::blank, "Communicate with the spirit of a"},
    {11, 3, "Create Undead",         27, Tail::blank, "Animates the target corpse"},
    {11, 4, "Quench Life",           21, Tail::blank, "Kill target outright"},
    {12, 0, "Minor Healing",         36, Tail::blank, "A few points of health are"},
    {12, 1, "Halt Poison",           32, Tail::blank, "Poison on the target is negated"},
    {12, 2, "Major Healing",         39, Tail::blank, "Target regains a fair amount of"},
    {12, 3, "Full Healing",          27, Tail::blank, "Target is completly healed"},
    {12, 4, "Resurrection",          21, Tail::blank, "Revives a dead being"},
    {13, 0, "Illuminate",            53, Tail::blank, "The area around the target creature"},
    {13, 1, "Enshroud",              47, Tail::blank, "Creatures are less likely to attack"},
    {13, 2, "Blur Sight",            47, Tail::blank, "The caster is more difficult to"},
    {13, 3, "Phantasmal Fiend",      45, Tail::blank, "Creates the illusion of a formidable"},
    {13, 4, "Invisibility",          52, Tail::blank, "The target is made invisible, except"},
    {14, 0, "Plague of Insects",     26, Tail::none,  "A swarm of insects appears"},
    {14, 1, "Orc Champion",          26, Tail::blank, "Summons an Orc to aid you"},
    {14, 2, "Guardian Ogre",         33, Tail::blank, "Summons an Ogre to fight for"},
    {14, 3, "Hellgate",              21, Tail::blank, "Summons a demon aide"},
    {14, 4, "Familiar",              33, Tail::blank, "The caster is granted a familiar"},
    {15, 0, "Magelock",              57, Tail::blank, "The target portal (a window or"},
    {15, 1, "Congeal Time",          67, Tail::blank, "The speed of any creatures in"},
    {15, 2, "Stasis",                26, Tail::blank, "The target is immobilized"},
    {15, 3, "Hasten",                35, Tail::blank, "The speed of the target is"},
    {15, 4, "Tempus Fugit",         106, Tail::blank, "The speed of the caster and"},
};

// Seven schematics for each of eight disciplines. Unlike the spells, only two descriptions here
// (5,4 and 6,1) end in a blank.
constexpr Row schematic_rows[] = {
    { 0, 0, "Charges",                        41, Tail::none,  "Create batteries to"},
    { 0, 1, "Poison",                         23, Tail::none,  "pretty"},
    { 0, 2, "Fuel",                           58, Tail::none,  "Your gonna need this for"},
    { 0, 3, "Potion of Paralysis",            72, Tail::none,  "Disables your opponents so that you"},
    { 0, 4, "Corrosive Acid",                 29, Tail::none,  "Will eat"},
    { 0, 5, "Animal Scent",                   28, Tail::none,  "Animals will"},
    { 0, 6, "Animal Lure",                    98, Tail::none,  "You don't want to wear this"},
    { 1, 0, "Electric Light",                 29, Tail::none,  "A handy,"},
    { 1, 1, "Charged Ring",                   58, Tail::none,  "Gives the wearer increased"},
    { 1, 2, "Flow Spectrometer",              33, Tail::none,  "A device to"},
    { 1, 3, "Shocking Staff",                 48, Tail::none,  "A melee weapon guaranteed"},
    { 1, 4, "Chapeau of Magnetic Inversion",  76, Tail::none,  "This item provides the wearer with"},
    { 1, 5, "Healing Jacket",                107, Tail::none,  "This item provides the wearer with"},
    { 1, 6, "Tesla Rod",                      84, Tail::none,  "This weapon delivers an effect similar"},
    { 2, 0, "Bullets",                        52, Tail::none,  "Making your own is a"},
    { 2, 1, "Mustard Gas Grenade",            46, Tail::none,  "Releases a gas that"},
    { 2, 2, "Smoke Grenade",                  35, Tail::none,  "Useful when in need"},
    { 2, 3, "Knock-Out Grenade",              48, Tail::none,  "Renders everyone in"},
    { 2, 4, "Explosive Grenade",              15, Tail::none,  "It's"},
    { 2, 5, "Fire Obstruction",               22, Tail::none,  "Creates a"},
    { 2, 6, "Dynamite",                       73, Tail::none,  "The ultimate in blast power! Can"},
    { 3, 0, "Crude Flintlock Pistol",         27, Tail::none,  "Hey, at least"},
    { 3, 1, "Fine Pistol",                    60, Tail::none,  "This revolver is much more"},
    { 3, 2, "Repeater Rifle",                111, Tail::none,  "This gun can pump out large"},
    { 3, 3, "Hushed Pistol",                  29, Tail::none,  "A silent kill"},
    { 3, 4, "Looking Glass Rifle",            53, Tail::none,  "Allows you to take out"},
    { 3, 5, "Hand Cannon",                    44, Tail::none,  "Does a"},
    { 3, 6, "Elephant Gun",                   91, Tail::none,  "Despite its name, this gun is"},
    { 4, 0, "heal Lite",                      33, Tail::none,  "Restores a small"},
    { 4, 1, "fatigue Restorer",               34, Tail::none,  "Restores a small"},
    { 4, 2, "Poison Cure",                    29, Tail::none,  "Used to"},
    { 4, 3, "fatigue Limiter",                58, Tail::none,  "This serum allows you to"},
    { 4, 4, "Accelerate Healing",             52, Tail::none,  "This serum gives the user"},
    { 4, 5, "Wonder Drug",                    45, Tail::none,  "This potion restores"},
    { 4, 6, "Cure All",                       66, Tail::none,  "This elixer restores ALL health,"},
    { 5, 0, "Spike Trap",                     40, Tail::none,  "Leave a nasty"},
    { 5, 1, "Auto Skeleton Key",              31, Tail::none,  "A handy tool"},
    { 5, 2, "Trap Springer",                  34, Tail::none,  "Springs any traps"},
    { 5, 3, "Bear Trap",                      61, Tail::none,  "Holds your enemy while doing"},
    { 5, 4, "Clockwork Decoy",                64, Tail::blank, "A foe is less dangerous when"},
    { 5, 5, "Eye Gear",                       36, Tail::none,  "Increases the perception"},
    { 5, 6, "Mechanized Arachnid",            60, Tail::none,  "Makes for a formidable ally in"},
    { 6, 0, "Pure Ore",                       39, Tail::none,  "Creates some"},
    { 6, 1, "Balanced Sword",                 59, Tail::blank, "A high-quality sword with"},
    { 6, 2, "Ultralite Axe",                  39, Tail::none,  "A very light and"},
    { 6, 3, "Dwarven Gauntlets",              65, Tail::none,  "These make your punches count,"},
    { 6, 4, "Helmet of Vision",               53, Tail::none,  "Protects your head, but"},
    { 6, 5, "Ultralite Chainmail",            79, Tail::none,  "Gives the wearer protection"},
    { 6, 6, "Elite Plate Mail",              138, Tail::none,  "Combining leather and Dwarven Sheet Metal,"},
    { 7, 0, "Serum of Superior Intellect",    48, Tail::none,  "This serum temporarily"},
    { 7, 1, "Elixer of Physical Prowess",     44, Tail::none,  "This serum temporarily"},
    { 7, 2, "Liquid of Awareness",            46, Tail::none,  "This serum temporarily"},
    { 7, 3, "Tonic of Increased Reflexes",    45, Tail::none,  "This serum temporarily"},
    { 7, 4, "Mind Marvel",                    43, Tail::none,  "This device enhances"},
    { 7, 5, "Energizer",                      45, Tail::none,  "This device enhances"},
    { 7, 6, "Revitalizer",                    51, Tail::none,  "Increases ALL attributes,"},
};

// Compared byte for byte with each college's name, so the trailing blanks in two entries are part
// of what is expected.
constexpr std::string_view college_names[] = {
    "Conveyance", "Divination ", "Air ", "Earth",
    "Fire", "Water", "Force", "Mental",
    "Meta", "Morphing", "Nature", "Black Necromantic",
    "White Necromantic", "Phantasm", "Summoning", "Temporal",
};

// In discipline list order, with "Gun -Smithing" matched exactly as written, blank included.
constexpr std::string_view discipline_names[] = {
    "Chemistry", "Electrical", "Explosives", "Gun -Smithing",
    "Herbology", "Mechanical", "Smithy", "Therapeutics",
};
// clang-format on

void expect_entry(const Row& row, std::string_view name, std::string_view description)
{
    // SCOPED_TRACE adds group, position and name to every failure reported during this call, since
    // the callers' loops give no context of their own.
    SCOPED_TRACE(testing::Message() << "group " << row.group << ", position " << row.position << ": \"" << row.name
                                    << "\"");
    // The name is checked against the row even though the row was chosen by position, so a swap
    // inside a group is caught.
    EXPECT_EQ(name, row.name);
    EXPECT_EQ(description.size(), row.length);
    EXPECT_TRUE(description.starts_with(row.first_words)) << "\"" << description << "\"";
    // Tail::blank demands exactly one trailing blank: the description ends with ' ' but not with
    // two blanks.
    if (row.tail == Tail::blank) {
        EXPECT_TRUE(description.ends_with(' ')) << "\"" << description << "\"";
        EXPECT_FALSE(description.ends_with("  ")) << "\"" << description << "\"";
    } else {
        // With Tail::none the last character must be something other than a blank.
        EXPECT_FALSE(description.ends_with(' ')) << "\"" << description << "\"";
    }
    // The description pane shows one line of plain text.
    for (char c : description)
        EXPECT_TRUE(c >= ' ' && c <= '~') << "character code " << int(static_cast<unsigned char>(c));
}

TEST(Catalogue, CollegesInListOrder)
{
    // One name per college is checked at compile time, so the loop neither skips a college nor
    // reads past college_names.
    static_assert(std::size(college_names) == spell_catalogue.size());
    for (std::size_t c = 0; c < spell_catalogue.size(); ++c)
        EXPECT_EQ(spell_catalogue[c].name, college_names[c]) << "college " << c;
}

TEST(Catalogue, DisciplinesInListOrder)
{
    // The same compile-time size check for disciplines, one name per entry of schematic_catalogue.
    static_assert(std::size(discipline_names) == schematic_catalogue.size());
    for (std::size_t d = 0; d < schematic_catalogue.size(); ++d)
        EXPECT_EQ(schematic_catalogue[d].name, discipline_names[d]) << "discipline " << d;
}

TEST(Catalogue, EverySpellMatchesItsRow)
{
    // Five spells per college; the 16 college names fixed above make 80 rows.
    static_assert(std::size(spell_rows) == spell_catalogue.size() * 5);
    for (std::size_t i = 0; i < std::size(spell_rows); ++i) {
        const Row& row = spell_rows[i];
        // Row i must sit at group * 5 + position; for example {3, 2, "Wall of Stone"} is at index
        // 17. ASSERT ends the test at the first misplaced row instead of reporting every later
        // one.
        ASSERT_EQ(std::size_t(row.group * 5 + row.position), i) << "rows out of catalogue order";
        // The entry is looked up by the row's own group and position, which the assertion above
        // has just tied to i.
        const Spell& spell = spell_catalogue[row.group].spells[row.position];
        expect_entry(row, spell.name, spell.description);
    }
}

TEST(Catalogue, EverySchematicMatchesItsRow)
{
    // Seven schematics per discipline; eight disciplines make 56 rows.
    static_assert(std::size(schematic_rows) == schematic_catalogue.size() * 7);
    for (std::size_t i = 0; i < std::size(schematic_rows); ++i) {
        const Row& row = schematic_rows[i];
        // For example, {2, 3, "Knock-Out Grenade"} sits at 2 * 7 + 3 = 17, the same index as Wall
        // of Stone in the spell table.
        ASSERT_EQ(std::size_t(row.group * 7 + row.position), i) << "rows out of catalogue order";
        const Schematic& schematic = schematic_catalogue[row.group].schematics[row.position];
        expect_entry(row, schematic.name, schematic.description);
    }
}

TEST(Catalogue, AllDescriptionsDiffer)
{
    // One set spans both catalogues, so a spell and a schematic with the same description also
    // count as repeated. string_view keys compare by content, not by address.
    std::set<std::string_view> seen;
    for (const College& college : spell_catalogue)
        for (const Spell& spell : college.spells)
            EXPECT_TRUE(seen.insert(spell.description).second) << "repeated: \"" << spell.description << "\"";
    // Schematics go into the same set after all spells, so a clash between the catalogues is
    // reported against the schematic.
    for (const Discipline& discipline : schematic_catalogue)
        for (const Schematic& schematic : discipline.schematics)
            EXPECT_TRUE(seen.insert(schematic.description).second) << "repeated: \"" << schematic.description << "\"";
}

// The one name shared by a spell and a schematic; both purchases append it.
TEST(Catalogue, PoisonIsBothASpellAndASchematic)
{
    // College 11 (Black Necromantic) position 1 and discipline 0 (Chemistry) position 1. The names
    // match, while AllDescriptionsDiffer keeps their descriptions apart.
    EXPECT_EQ(spell_catalogue[11].spells[1].name, "Poison");
    EXPECT_EQ(schematic_catalogue[0].schematics[1].name, "Poison");
}

} // namespace
} // namespace velmora
