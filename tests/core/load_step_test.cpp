// The sheet as the window first shows it, right after the load step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected.h"
#include "fixture.h"
#include "form/colour.h"
#include "sheet/form1.h"
#include "table_rows.h"

namespace velmora {
namespace {

using Items = std::vector<std::string>;

// c() is a short name for looking up a control on the loaded form by its id.
class SheetAtFirstShow : public test::LoadedForm {
protected:
    const Control& c(Id id) const { return form.control(id); }
};

TEST_F(SheetAtFirstShow, RaceListIsWordSortedWithHumanMaleSelected)
{
    // The expected order is the shown race order from the test data; position 11 in it is
    // Human/male.
    EXPECT_EQ(c(Id::Race_Selection).items, Items(test::shown_race_order.begin(), test::shown_race_order.end()));
    EXPECT_EQ(c(Id::Race_Selection).ListIndex(), 11);
    EXPECT_EQ(c(Id::Race_Selection).SelectedText(), "Human/male");
    EXPECT_TRUE(c(Id::Race_Selection).visible);
}

TEST_F(SheetAtFirstShow, BackgroundListKeepsTableOrderWithEntryZeroSelected)
{
    const Control& list = c(Id::Background_Selection);
    // 38 entries in table order: "No Background" comes first, not sorted among the others.
    ASSERT_EQ(list.ListCount(), 38);
    EXPECT_EQ(list.items[0], "No Background");
    EXPECT_EQ(list.items[1], "Apprentice to a Shopkeeper");
    EXPECT_EQ(list.items[4], "Bookworm");
    EXPECT_EQ(list.items[36], "Troll Offspring");
    EXPECT_EQ(list.items[37], "Wild half - ogre");
    EXPECT_EQ(list.ListIndex(), 0);
    EXPECT_TRUE(list.visible);
}

TEST_F(SheetAtFirstShow, MagickPanelShowsConveyanceWithNoSpellSelected)
{
    // Spells of college 0 are listed, but none is selected (index -1) while the college list sits
    // on entry 0.
    EXPECT_EQ(c(Id::Magick_list).items, test::college_names());
    EXPECT_EQ(c(Id::Magick_list).ListIndex(), 0);
    EXPECT_TRUE(c(Id::Magick_list).visible);

    EXPECT_EQ(c(Id::Spell_list).items, test::spell_names(0));
    EXPECT_EQ(c(Id::Spell_list).ListIndex(), -1);
    EXPECT_TRUE(c(Id::Spell_list).visible);

    EXPECT_EQ(c(Id::Spelltechindicator).text, "Spells");
    // At load the indicator is rgb(255, 0, 255). A later click on the Magick button sets a
    // different magenta.
    EXPECT_EQ(c(Id::Spelltechindicator).fore, rgb(255, 0, 255));
}

TEST_F(SheetAtFirstShow, TechListsAreFilledButHidden)
{
    // The discipline list and discipline 0's schematics are filled at load even though both stay
    // hidden.
    EXPECT_EQ(c(Id::Tech_list).items, test::discipline_names());
    EXPECT_EQ(c(Id::Tech_list).ListIndex(), 0);
    EXPECT_FALSE(c(Id::Tech_list).visible);

    EXPECT_EQ(c(Id::Schematic_list).items, test::schematic_names(0));
    EXPECT_EQ(c(Id::Schematic_list).ListIndex(), -1);
    EXPECT_FALSE(c(Id::Schematic_list).visible);
}

TEST_F(SheetAtFirstShow, PurchasedListIsEmpty)
{
    // Nothing is bought at load, so the list is empty and has no selection.
    EXPECT_EQ(c(Id::purchased).ListCount(), 0);
    EXPECT_EQ(c(Id::purchased).ListIndex(), -1);
}

// The race's click step runs first and writes the race description; background entry 0's
// click step then replaces it. Both college and discipline click steps empty the message line.
TEST_F(SheetAtFirstShow, DescriptionPaneShowsBackgroundZeroAndMessageLineIsEmpty)
{
    // The pane holds exactly the description from row 0 of the background table.
    EXPECT_EQ(text(Id::background_explanations), test::background_row(0).description);
    EXPECT_EQ(text(Id::message_window), "");
}

TEST_F(SheetAtFirstShow, FieldTexts)
{
    // The control and the exact text it must show after loading.
    struct Case {
        Id id;
        const char* shows;
    };
    // clang-format off
    const Case cases[] = {
        // Base statistics are written by the load step, adjusted ones keep their creation "8".
        {Id::Strength, "8"},        {Id::Dexterity, "8"},       {Id::Constitution, "8"},
        {Id::Beauty, "8"},          {Id::Intelligence, "8"},    {Id::Willpower, "8"},
        {Id::Perception, "8"},      {Id::Charisma, "8"},
        {Id::Adjstrength, "8"},     {Id::Adjdexterity, "8"},    {Id::Adjconstitution, "8"},
        {Id::Adjbeauty, "8"},       {Id::Adjintelligence, "8"}, {Id::Adjwillpower, "8"},
        {Id::Adjperception, "8"},   {Id::Adjcharisma, "8"},
        // Skills: "0", not the creation text "00".
        {Id::bow, "0"},        {Id::dodge, "0"},      {Id::melee, "0"},    {Id::throwing, "0"},
        {Id::backstab, "0"},   {Id::pickpocket, "0"}, {Id::prowling, "0"}, {Id::spottrap, "0"},
        {Id::gambling, "0"},   {Id::haggle, "0"},     {Id::heal, "0"},     {Id::persuasion, "0"},
        {Id::repair, "0"},     {Id::firearms, "0"},   {Id::picklocks, "0"}, {Id::adtraps, "0"},
        // Not "000" / "05".
        {Id::hitpoints, "30"}, {Id::fatigue, "30"},   {Id::CPs_remaining, "5"},
        {Id::Clevel, "1"},
        // No derived step runs at start-up: the placeholders stay although every statistic is 8.
        {Id::Carryweight, "000"}, {Id::Damagebonus, "00"}, {Id::ACadj, "00"}, {Id::Speed, "00"},
        {Id::Current_race, "Human/male"},
        // Lower case until a race or background is applied.
        {Id::Current_background, "none"},
        {Id::PCname, ""},      {Id::alternativebackground, ""},
        {Id::dummy, "0"},
    };
    // clang-format on
    for (const Case& k : cases) {
        // Failures are labelled with the control's name from the layout table.
        SCOPED_TRACE(std::string(layout_of(k.id).name));
        EXPECT_EQ(text(k.id), k.shows);
    }
}

// The form's neutral colour is the scheme's window background. Every text field and list must use
// it as its back colour; controls of other kinds are not checked.
TEST_F(SheetAtFirstShow, NeutralColourIsTheWindowBackgroundBehindEveryFieldAndList)
{
    EXPECT_EQ(form.normal_backcolor, scheme(Role::WindowBackground));
    for (std::size_t i = 0; i < control_count; ++i) {
        const Control& ctl = form.control(Id(i));
        if (ctl.kind != Kind::TextField && ctl.kind != Kind::List)
            continue;
        SCOPED_TRACE(std::string(layout_table[i].name));
        EXPECT_EQ(ctl.back, form.normal_backcolor);
    }
}

// Only the budget is non-zero after loading: 5 CPs, a check_ok of 0, and no purchase or bought
// point.
TEST_F(SheetAtFirstShow, WindowLevelStateIsZeroExceptTheBudget)
{
    EXPECT_EQ(form.CPs_left, 5);
    EXPECT_EQ(form.check_ok, 0);

    expect_nothing_bought();
}

} // namespace
} // namespace velmora
