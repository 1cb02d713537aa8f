/*
 * Checks the static layout table that describes every control of the window, one row per Id. The
 * tests count rows per kind, check name lookup and the pixel conversion, and spot-check copied
 * values. They also cover the defaults each kind takes and the geometry of the statistic and skill
 * rows. Several tests reach rows by adding an offset to a first Id, so they rely on rows keeping
 * Id order, which the second test asserts. No test changes the table or shares state with another.
 */
#include "sheet/layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velmora {
namespace {

TEST(LayoutTable, HoldsEachKindInItsNumber)
{
    // The expected counts add up to 163 rows, so adding or removing a row of any kind changes
    // exactly one of them.
    int buttons = 0, labels = 0, fields = 0, lists = 0;
    for (const LayoutRow& r : layout_table) {
        switch (r.kind) {
        case Kind::Button: ++buttons; break;
        case Kind::Label: ++labels; break;
        case Kind::TextField: ++fields; break;
        case Kind::List: ++lists; break;
        }
    }
    EXPECT_EQ(buttons, 58);
    EXPECT_EQ(labels, 53);
    EXPECT_EQ(fields, 45);
    EXPECT_EQ(lists, 7);
}

TEST(LayoutTable, RowsFollowTheIdOrderWithUniqueNames)
{
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < layout_table.size(); ++i) {
        // Row i must carry Id(i); the offset arithmetic in the later tests depends on this.
        EXPECT_EQ(layout_table[i].id, Id(i)) << "row " << i;
        // insert() reports false in .second when the name is already in the set, which flags the
        // repeated name.
        EXPECT_TRUE(names.insert(layout_table[i].name).second) << "duplicate " << layout_table[i].name;
    }
    // A few names at the region boundaries, where a shifted row would show first.
    EXPECT_EQ(layout_of(Id::Label1).name, "Label1");
    EXPECT_EQ(layout_of(Id::Schematic_list).name, "Schematic_list");
    EXPECT_EQ(layout_of(Id::Fatigue_plus).name, "Fatigue_plus");
    EXPECT_EQ(layout_of(Id::alternativebackground).name, "alternativebackground");
    EXPECT_EQ(layout_of(Id::Adjbeauty).name, "Adjbeauty");
    EXPECT_EQ(layout_of(Id::Persausion_minus).name, "Persausion_minus");
    EXPECT_EQ(layout_of(Id::Quit).name, "Quit");
}

TEST(LayoutTable, FindsARowOnlyByItsExactName)
{
    // The comparison is by address, so the lookup must return the table's own row, not a copy.
    for (const LayoutRow& r : layout_table)
        EXPECT_EQ(layout_named(r.name), &r) << r.name;
    // Each unknown name differs only by case, a trailing space, a missing letter or spelling, or
    // is the form's own name, so the lookup must neither trim nor fold case nor match prefixes.
    for (std::string_view unknown : {"", "quit", "Quit ", "Qui", "Persuasion_minus", "Form1"})
        EXPECT_EQ(layout_named(unknown), nullptr) << "'" << unknown << "'";
}

TEST(LayoutTable, PixelsDropAPartOfAPixel)
{
    // The results fit a division by 15 with the remainder dropped: 14 gives 0, 15 gives 1, and
    // 8159 gives 543 because 543 × 15 = 8145 leaves 14.
    EXPECT_EQ(pixels(0), 0);
    EXPECT_EQ(pixels(14), 0);
    EXPECT_EQ(pixels(15), 1);
    EXPECT_EQ(pixels(8159), 543);
    EXPECT_EQ(pixels(layout_of(Id::Quit).left), 656);
    EXPECT_EQ(pixels(window_client_width), 790);
    EXPECT_EQ(pixels(window_client_height), 575);
}

// The expected values of one row, compared field by field with the table.
struct Spot {
    Id id;
    int left, top, width, height;
    std::string_view text;
    std::string_view tool_tip;
};

TEST(LayoutTable, SpotChecksAcrossTheRegions)
{
    const Spot spots[] = {
        {Id::Race_Selection, 120, 480, 1575, 1425, "", "displays available races/genders"},
        {Id::background_explanations, 120, 2040, 3255, 2295, "Loading",
         "displays information about the current selection"},
        {Id::Schematic_list, 120, 7440, 2655, 1035, "", "shows schematics for selected discipline"},
        {Id::CPs_remaining, 6840, 960, 375, 285, "05", ""},
        {Id::Label47, 4560, 720, 975, 255, "Carry Weight", "expressed in stones( 1 \"stone\" = 1/10 lb.)"},
        {Id::Damagebonus, 5640, 1080, 375, 285, "00", "adds( or subtracts) to your damage when usinga melee weapon"},
        {Id::levelup, 5040, 4080, 855, 375, "Level-up", "increses level by 1(adds CPs)"},
        {Id::Label41, 3960, 4560, 2175, 495, "\"Purchased\" Spells and Schematics", ""},
        {Id::Label5, 7800, 960, 375, 255, "ST:", "bonus for 20 =  +10 Damage(double damage)"},
        {Id::Label10, 9720, 1560, 420, 255, "WP:", "bonus for 20 = immune to any Spell resisted by Willpower "},
        {Id::CN_minus, 8520, 1680, 225, 240, "-", "bonus for 20 = poison immunity "},
        {Id::Adjbeauty, 11040, 2760, 375, 285, "8",
         "bonus for 20 = reaction modifier is +100% (+10% per point over 20) "},
        {Id::Label32, 8880, 7560, 1695, 255, "Arm/Disarm Traps", ""},
        {Id::haggle, 7800, 6600, 615, 285, "00", "prerequisite = WP willpower"},
        {Id::SAVE, 7920, 8160, 855, 255, "SAVE", "saves  current inforamtion to text file"},
    };
    for (const Spot& s : spots) {
        const LayoutRow& r = layout_of(s.id);
        SCOPED_TRACE(std::string(r.name));
        EXPECT_EQ(r.left, s.left);
        EXPECT_EQ(r.top, s.top);
        EXPECT_EQ(r.width, s.width);
        EXPECT_EQ(r.height, s.height);
        EXPECT_EQ(r.text, s.text);
        EXPECT_EQ(r.tool_tip, s.tool_tip);
    }
}

TEST(LayoutTable, LooksThatDifferFromTheirKind)
{
    // Each of these rows differs from the usual look of its kind, so each needs its own check.
    EXPECT_TRUE(layout_of(Id::Race_Selection).sorted);
    EXPECT_FALSE(layout_of(Id::Background_Selection).sorted);
    EXPECT_FALSE(layout_of(Id::dummy).visible);
    EXPECT_FALSE(layout_of(Id::dummy).read_only);
    EXPECT_TRUE(layout_of(Id::Tech_list).visible);
    EXPECT_EQ(layout_of(Id::PCname).max_length, 22);
    EXPECT_EQ(layout_of(Id::alternativebackground).max_length, 3000);
    EXPECT_EQ(layout_of(Id::message_window).fore, rgb(255, 0, 0));
    EXPECT_EQ(layout_of(Id::Label10).align, Align::Left);
    EXPECT_EQ(layout_of(Id::Label9).align, Align::Centre);
    EXPECT_EQ(layout_of(Id::Label35).align, Align::Left);
    EXPECT_EQ(layout_of(Id::purchased).events, NoEvent);
    EXPECT_EQ(layout_of(Id::Magick_list).events, OnClick);
    EXPECT_EQ(layout_of(Id::Spell_list).events, OnClick | OnDblClick);
}

TEST(LayoutTable, OnlyTheNamedFieldsShowTheTextCursor)
{
    // Exactly these three rows show the cursor, and every other row must not.
    const std::set<Id> with_cursor = {Id::CPs_remaining, Id::PCname, Id::alternativebackground};
    for (const LayoutRow& r : layout_table)
        EXPECT_EQ(r.text_cursor, with_cursor.count(r.id) == 1) << r.name;
}

TEST(LayoutTable, EveryButtonHandlesClickAndEveryFieldOfAValueIsReadOnly)
{
    // dummy counts as editable even though it is hidden.
    const std::set<Id> editable = {Id::PCname, Id::alternativebackground, Id::dummy};
    for (const LayoutRow& r : layout_table) {
        SCOPED_TRACE(std::string(r.name));
        if (r.kind == Kind::Button) {
            EXPECT_EQ(r.events, OnClick);
            EXPECT_EQ(r.fore, scheme(Role::ButtonText));
        }
        // Only text fields can be read only, so buttons, labels and lists must all have read_only
        // false.
        const bool read_only = r.kind == Kind::TextField && editable.count(r.id) == 0;
        EXPECT_EQ(r.read_only, read_only);
    }
}

TEST(LayoutTable, StatisticRowsShareOneToolTipAndPutPlusAboveMinus)
{
    // Each statistic takes five consecutive rows from Label5 on, with plus at offset 2 and minus
    // at offset 3. Row 2, for example, starts at Label5 + 10.
    for (int row = 0; row < 8; ++row) {
        const std::size_t first = std::size_t(Id::Label5) + std::size_t(row) * 5;
        const LayoutRow& code = layout_table[first];
        const LayoutRow& plus = layout_table[first + 2];
        const LayoutRow& minus = layout_table[first + 3];
        SCOPED_TRACE(std::string(code.name));
        for (std::size_t i = first; i < first + 5; ++i)
            EXPECT_EQ(layout_table[i].tool_tip, code.tool_tip) << layout_table[i].name;
        EXPECT_EQ(plus.text, "+");
        EXPECT_EQ(minus.text, "-");
        EXPECT_EQ(plus.left, minus.left);
        // Minus sits 240 units below plus in the same column.
        EXPECT_EQ(plus.top + 240, minus.top);
    }
}

// Each skill group is four rows of caption, "-", field, "+".
TEST(LayoutTable, SkillCaptionsEndJustLeftOfTheirGroupsMinusButtons)
{
    // A group is 16 rows, four skills of four rows each. The shared column is taken from the first
    // skill's minus button at first + 1.
    for (int group = 0; group < 4; ++group) {
        const std::size_t first = std::size_t(Id::Label19) + std::size_t(group) * 16;
        const int minus_left = layout_table[first + 1].left;
        for (std::size_t row = first; row < first + 16; row += 4) {
            const LayoutRow& caption = layout_table[row];
            const LayoutRow& minus = layout_table[row + 1];
            const LayoutRow& field = layout_table[row + 2];
            const LayoutRow& plus = layout_table[row + 3];
            SCOPED_TRACE(std::string(caption.name));
            EXPECT_EQ(caption.kind, Kind::Label);
            EXPECT_EQ(minus.left, minus_left);
            // There is a gap of 105 units: a caption at left 120 with width 1000 puts the group's
            // minus buttons at 1225.
            EXPECT_EQ(caption.left + caption.width, minus_left - 105);
            EXPECT_EQ(minus.top, caption.top);
            EXPECT_EQ(field.top, caption.top);
            EXPECT_EQ(plus.top, caption.top);
            EXPECT_TRUE(caption.tool_tip.empty());
            EXPECT_FALSE(field.tool_tip.empty());
            EXPECT_EQ(minus.tool_tip, field.tool_tip);
            EXPECT_EQ(plus.tool_tip, field.tool_tip);
        }
    }
}

// Every row must have a positive size and lie within the client width and height, in the same
// units as the table.
TEST(LayoutTable, EveryControlLiesInsideTheClientArea)
{
    for (const LayoutRow& r : layout_table) {
        SCOPED_TRACE(std::string(r.name));
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_GT(r.width, 0);
        EXPECT_GT(r.height, 0);
        EXPECT_LE(r.left + r.width, window_client_width);
        EXPECT_LE(r.top + r.height, window_client_height);
    }
}

} // namespace
} // namespace velmora
