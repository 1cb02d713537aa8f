/*
 * Checks the race and background tables themselves, without a form, against hand-written
 * expectations and rules. Each description is matched on its byte length and opening words, and on
 * how it ends: race texts with exactly one blank, background texts with none. The tests also check
 * that descriptions stay within printable ASCII, which rows contain "Velmora", and that texts are
 * shared only between the two rows of one race. Race rows must obey the hit point and fatigue
 * formulas and the female/male rules. The race load order must word-sort into table order, and
 * background modifiers must keep their slot, range and caption rules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tables/background_table.h"
#include "tables/race_table.h"

using velmora::background_table;
using velmora::race_load_order;
using velmora::race_table;
using velmora::Skill;
using velmora::Stat;

namespace {

// One expected description: its row index, its exact length in bytes, a prefix the text must start
// with, and whether it ends in a single blank (every race row) or in none (every background row).
struct DescriptionCase {
    std::size_t row;
    std::size_t length;
    std::string_view first_words;
    bool ends_with_blank;
};

// Both rows of a two-row race are listed: they show the same text.
// clang-format off
constexpr DescriptionCase race_description_cases[] = {
    {0, 633, "Dwarves - The character gains +1", true},
    {1, 516, "Elves - The character gains +1", true},
    {2, 516, "Elves - The character gains +1", true},
    {3, 619, "Gnomes - The character gains +2", true},
    {4, 608, "Half-Elves - The character gains +1", true},
    {5, 608, "Half-Elves - The character gains +1", true},
    {6, 676, "Halfings - The character gains +2", true},
    {7, 639, "Half-Ogres - The character gains +4", true},
    {8, 825, "Half-Orcs - The character gains +1", true},
    {9, 825, "Half-Orcs - The character gains +1", true},
    {10, 630, "Humans - have no special modifiers", true},
    {11, 630, "Humans - have no special modifiers", true},
};
// clang-format on

constexpr DescriptionCase background_description_cases[] = {
    {0, 25, "No significant background", false},
    {1, 107, "Spending your whole childhood inside a", false},
    {2, 202, "You recieved some Army training during", false},
    {3, 415, "You are Ugly. There is just", false},
    {4, 145, "You have spent most of your", false},
    {5, 146, "You were born during an astronomical", false},
    {6, 198, "You were the class bully, big", false},
    {7, 276, "Having been convinced by a travelling", false},
    {8, 182, "You start with your father's Magick", false},
    {9, 170, "Your parents did not belong to", false},
    {10, 257, "Your family is one of the", false},
    {11, 168, "You are not a part of", false},
    {12, 177, "Your fathers's great-grandmother was an Elf.", false},
    {13, 125, "You possess an extreme personality. People", false},
    {14, 110, "You were a slave in a", false},
    {15, 448, "As an infant, your parents abandoned", false},
    {16, 101, "Raised in the city, you lose", false},
    {17, 204, "Your Gnomish master recently died, and", false},
    {18, 174, "Abandoned in a large city as", false},
    {19, 124, "You are constantly busy. Your Dexterity", false},
    {20, 209, "You were orphaned as a young", false},
    {21, 233, "Women swoon whenever they are near", false},
    {22, 174, "You used to work as a", false},
    {23, 102, "You start with a wonderful suit", false},
    {24, 172, "Piety has its advantages and disadvantages.", false},
    {25, 349, "You were a runaway orphan, homless", false},
    {26, 216, "Being a veteran in the local", false},
    {27, 150, "You recieve a 20% increase in", false},
    {28, 219, "Having run away with a local", false},
    {29, 247, "You were born to a human", false},
    {30, 163, "Instead of a general education, you", false},
    {31, 217, "You were cooed and coddled incessantly", false},
    {32, 272, "Mother Nature can be a harsh", false},
    {33, 115, "You have suffered congenital brain damage.", false},
    {34, 136, "You do not really look very", false},
    {35, 139, "You were born with thick, brutish", false},
    {36, 339, "The gods frowned upon you when", false},
    {37, 204, "You were born to an Ogre", false},
};

// A description is one paragraph of printable ASCII: no line breaks, no typographic quotes.
void expect_description(std::string_view text, const DescriptionCase& c)
{
    EXPECT_EQ(text.size(), c.length);
    // On failure only the expected prefix plus ten characters is printed, enough to see the
    // difference without the whole paragraph.
    EXPECT_TRUE(text.starts_with(c.first_words)) << text.substr(0, c.first_words.size() + 10);
    if (c.ends_with_blank) {
        // Ending in one blank but not in two means exactly one trailing space; a text ending in
        // two spaces fails here.
        EXPECT_TRUE(text.ends_with(' ') && !text.ends_with("  ")) << "must end with exactly one blank";
    } else {
        EXPECT_FALSE(text.ends_with(' '));
    }
    for (char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        // The unsigned cast makes bytes above 0x7f compare as 128 to 255 rather than as negatives,
        // so a multi-byte typographic quote fails the range. The assertion leaves this helper at
        // the first bad byte, so each bad text reports one character.
        ASSERT_TRUE(u >= 0x20 && u <= 0x7e) << "character code " << int(u);
    }
}

// Indexes the row's statistics by the numeric value of the Stat enumerator.
int stat(const velmora::RaceRow& row, Stat s) { return row.stats[static_cast<std::size_t>(s)]; }

// Female row first, then the male row of the same race.
constexpr std::array<std::array<std::size_t, 2>, 4> two_row_races{{{1, 2}, {4, 5}, {8, 9}, {10, 11}}};

// True for rows 1, 2, 4, 5, 8, 9, 10 and 11; rows 0, 3, 6 and 7 are races with a single row.
bool in_two_row_race(std::size_t row)
{
    return std::ranges::any_of(two_row_races, [row](const auto& p) { return p[0] == row || p[1] == row; });
}

// The text before the first slash: "Elf/female" gives "Elf". An item with no slash comes back
// whole, because substr with npos takes everything.
std::string_view race_name(std::string_view list_item) { return list_item.substr(0, list_item.find('/')); }

} // namespace

TEST(RaceBackgroundTables, DescriptionsHaveTheirLengthOpeningAndEnding)
{
    for (const auto& c : race_description_cases) {
        SCOPED_TRACE("race row " + std::to_string(c.row));
        expect_description(race_table.at(c.row).description, c);
    }
    // The background table must have exactly one case per row, so a row added without a case fails
    // here. The race table's size is not compared, and race rows without a case go unchecked.
    ASSERT_EQ(std::size(background_description_cases), background_table.size());
    for (const auto& c : background_description_cases) {
        SCOPED_TRACE("background row " + std::to_string(c.row));
        expect_description(background_table.at(c.row).description, c);
    }
}

TEST(RaceBackgroundTables, WorldIsNamedOnlyByElvesAndTheDebutante)
{
    for (std::size_t i = 0; i < race_table.size(); ++i) {
        const bool names_world = race_table[i].description.find("Velmora") != std::string_view::npos;
        // Only the two Elf rows, 1 and 2, and background row 10 contain the word.
        EXPECT_EQ(names_world, i == 1 || i == 2) << "race row " << i;
    }
    for (std::size_t i = 0; i < background_table.size(); ++i) {
        const bool names_world = background_table[i].description.find("Velmora") != std::string_view::npos;
        EXPECT_EQ(names_world, i == 10) << "background row " << i;
    }
}

TEST(RaceBackgroundTables, DescriptionsAreSharedOnlyWithinARace)
{
    for (std::size_t i = 0; i < race_table.size(); ++i) {
        for (std::size_t j = i + 1; j < race_table.size(); ++j) {
            const bool same_race = race_name(race_table[i].list_item) == race_name(race_table[j].list_item);
            // Over every pair of rows, descriptions are equal exactly when the race names before
            // the slash match. Female and male rows of one race must share a text, and all other
            // rows must differ.
            EXPECT_EQ(race_table[i].description == race_table[j].description, same_race)
                << "race rows " << i << " and " << j;
        }
    }
    std::set<std::string_view> texts;
    // insert reports false for a text already in the set, so any two background rows with equal
    // descriptions fail.
    for (const auto& row : background_table)
        EXPECT_TRUE(texts.insert(row.description).second) << row.list_item;
}

TEST(RaceBackgroundTables, RaceRowsObeyTheDerivedValueAndGenderRules)
{
    for (std::size_t i = 0; i < race_table.size(); ++i) {
        SCOPED_TRACE("race row " + std::to_string(i));
        const auto& row = race_table[i];
        // For example, ST 8 and WP 8 give 2*8 + 8 + 6 = 30 hit points.
        EXPECT_EQ(row.hitpoints, 2 * stat(row, Stat::ST) + stat(row, Stat::WP) + 6);
        // The same shape as hit points, with CN in place of ST.
        EXPECT_EQ(row.fatigue, 2 * stat(row, Stat::CN) + stat(row, Stat::WP) + 6);
        if (in_two_row_race(i)) {
            // Rows of a two-row race keep "/female" or "/male" in their caption.
            EXPECT_EQ(row.caption, row.list_item);
        } else {
            // A fatal assertion in the test body ends the whole test, so the five-character cut
            // below never runs on an item too short to hold "/male".
            ASSERT_TRUE(row.list_item.ends_with("/male"));
            // Five characters is the length of "/male", so "Gnome/male" becomes the caption
            // "Gnome".
            EXPECT_EQ(row.caption, row.list_item.substr(0, row.list_item.size() - 5));
        }
    }
    for (const auto& [f, m] : two_row_races) {
        SCOPED_TRACE("race rows " + std::to_string(f) + " and " + std::to_string(m));
        const auto& female = race_table[f];
        const auto& male = race_table[m];
        // The female item is built from the male row's race name, which ties both rows to one
        // name.
        EXPECT_EQ(female.list_item, std::string(race_name(male.list_item)) + "/female");
        EXPECT_EQ(male.list_item, std::string(race_name(male.list_item)) + "/male");
        // The female row is the male row with ST one lower and CN one higher, so with the formulas
        // above she has 2 fewer hit points and 2 more fatigue.
        auto expected = male.stats;
        expected[static_cast<std::size_t>(Stat::ST)] -= 1;
        expected[static_cast<std::size_t>(Stat::CN)] += 1;
        EXPECT_EQ(female.stats, expected);
        EXPECT_EQ(female.skills, male.skills);
    }
}

// The race list sorts as a word sort: case and hyphens ignored.
TEST(RaceBackgroundTables, LoadOrderWordSortsIntoTableOrder)
{
    // The key drops hyphens and lowercases: "Half-Elf/female" becomes "halfelf/female".
    const auto key = [](std::string_view item) {
        std::string k;
        for (char ch : item)
            if (ch != '-')
                k += char(std::tolower(static_cast<unsigned char>(ch)));
        return k;
    };
    std::vector<std::string_view> shown(race_load_order.begin(), race_load_order.end());
    // A stable sort keeps items with equal keys in load order. The sorted list must match table
    // order position by position.
    std::ranges::stable_sort(shown, [&](std::string_view a, std::string_view b) { return key(a) < key(b); });
    for (std::size_t i = 0; i < race_table.size(); ++i)
        EXPECT_EQ(shown[i], race_table[i].list_item) << "position " << i;
}

TEST(RaceBackgroundTables, BackgroundModifiersAndCaptions)
{
    // The caption differs from the list item in exactly these five rows; rows 21 and 37 are
    // spelled out at the end of the test.
    constexpr std::array<std::size_t, 5> renamed{0, 1, 2, 21, 37};
    // These rows change no statistic and no skill; every other row must change at least one.
    constexpr std::array<std::size_t, 4> without_effect{0, 5, 8, 13};
    // No background row may change any of these four skills.
    constexpr std::array<Skill, 4> untouched{Skill::backstab, Skill::spottrap, Skill::gambling, Skill::heal};
    for (std::size_t i = 0; i < background_table.size(); ++i) {
        SCOPED_TRACE("background row " + std::to_string(i));
        const auto& row = background_table[i];
        EXPECT_EQ(row.caption != row.list_item, std::ranges::find(renamed, i) != renamed.end());

        std::set<Stat> stats;
        bool unused_seen = false;
        for (const auto& mod : row.stat_mods) {
            // A zero amount marks an unused slot. Used slots must come before all unused ones, and
            // each statistic may appear at most once.
            if (mod.amount == 0) {
                unused_seen = true;
                continue;
            }
            EXPECT_FALSE(unused_seen) << "a used slot after an unused one";
            EXPECT_TRUE(mod.amount >= -6 && mod.amount <= 6);
            EXPECT_TRUE(stats.insert(mod.stat).second) << "statistic changed twice";
        }
        std::set<Skill> skills;
        unused_seen = false;
        for (const auto& mod : row.skill_mods) {
            if (mod.amount == 0) {
                unused_seen = true;
                continue;
            }
            EXPECT_FALSE(unused_seen) << "a used slot after an unused one";
            // These four amounts are exact binary fractions, so comparing them with == is exact.
            EXPECT_TRUE(mod.amount == 0.25 || mod.amount == -0.25 || mod.amount == 0.5 || mod.amount == -0.5);
            EXPECT_TRUE(skills.insert(mod.skill).second) << "skill changed twice";
            EXPECT_EQ(std::ranges::find(untouched, mod.skill), untouched.end());
        }
        const bool has_effect = !stats.empty() || !skills.empty();
        EXPECT_EQ(has_effect, std::ranges::find(without_effect, i) == without_effect.end());
    }
    // List items are checked letter for letter, with the blanks around the apostrophe and the
    // hyphen; the captions drop those blanks.
    EXPECT_EQ(background_table[21].list_item, "Lady 's Man");
    EXPECT_EQ(background_table[21].caption, "Lady's Man");
    EXPECT_EQ(background_table[37].list_item, "Wild half - ogre");
    EXPECT_EQ(background_table[37].caption, "Wild half-ogre");
}
