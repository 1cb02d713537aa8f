// The values that follow from the adjusted statistics, and the sheet-number text they are
// written in.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "form/sheet_number.h"
#include "sheet/form1.h"

namespace velmora {
namespace {

// Each test gets a form that has been constructed and then loaded by the fixture; set, text, back
// and click act on that form's controls.
class DerivedValues : public test::LoadedForm {};

// Up to 10 the bonus falls by one for every two points below (3 and 4 give -3); from 11 to 19 it
// is strength minus 10; from 20 on it is the strength itself.
TEST_F(DerivedValues, DamageBonusFollowsTheTable)
{
    struct Case {
        const char* strength;
        const char* bonus;
    };
    // clang-format off
    const Case cases[] = {
        {"1", "-4"}, {"2", "-4"},
        {"3", "-3"}, {"4", "-3"},
        {"5", "-2"}, {"6", "-2"},
        {"7", "-1"}, {"8", "-1"},
        {"9", "0"},  {"10", "0"},
        {"11", "1"}, {"15", "5"}, {"19", "9"},
        // Double damage from 20 on: the strength itself.
        {"20", "20"}, {"21", "21"}, {"27", "27"}, {"30", "30"},
    };
    // clang-format on
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("ST ") + k.strength);
        set(Id::Adjstrength, k.strength);
        set(Id::Damagebonus, "00");
        form.damageadj();
        EXPECT_EQ(text(Id::Damagebonus), k.bonus);
    }
}

// The armour class adjustment is always dexterity minus 10 (1 gives -9, 22 gives 12); the speed is
// the dexterity itself below 20 and dexterity plus 5 from 20 on.
TEST_F(DerivedValues, ArmourClassAdjustmentAndSpeedFollowDexterity)
{
    struct Case {
        const char* dexterity;
        const char* ac;
        const char* speed;
    };
    // clang-format off
    const Case cases[] = {
        {"1",  "-9", "1"},
        {"8",  "-2", "8"},
        {"10", "0",  "10"},
        {"15", "5",  "15"},
        {"19", "9",  "19"},
        // Speed jumps by 5 at 20.
        {"20", "10", "25"},
        {"21", "11", "26"},
        {"22", "12", "27"},
    };
    // clang-format on
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("DX ") + k.dexterity);
        set(Id::Adjdexterity, k.dexterity);
        form.Armoradj();
        form.Speeddisplay();
        EXPECT_EQ(text(Id::ACadj), k.ac);
        EXPECT_EQ(text(Id::Speed), k.speed);
    }
}

// There is no cap at 20: 30 points still give 30 × 500 = 15000.
TEST_F(DerivedValues, CarryWeightIsFiveHundredStonesPerStrengthPoint)
{
    struct Case {
        const char* strength;
        const char* carry;
    };
    const Case cases[] = {{"1", "500"},   {"8", "4000"},   {"13", "6500"},
                          {"19", "9500"}, {"20", "10000"}, {"30", "15000"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("ST ") + k.strength);
        set(Id::Adjstrength, k.strength);
        form.set_carry_weight();
        EXPECT_EQ(text(Id::Carryweight), k.carry);
    }
}

TEST_F(DerivedValues, HitPointsAndFatigueFormulasReplaceWhatTheFieldsHeld)
{
    struct Case {
        const char *st, *cn, *wp;
        const char *hitpoints, *fatigue;
    };
    // clang-format off
    const Case cases[] = {
        {"8",  "8",  "8",  "30", "30"},
        {"9",  "9",  "8",  "32", "32"},   // Dwarf
        {"5",  "8",  "8",  "24", "30"},   // Halfling
        {"12", "8",  "8",  "38", "30"},   // Half-Ogre
        {"8",  "6",  "10", "32", "28"},   // Gnome
        {"20", "1",  "1",  "47", "9"},
    };
    // clang-format on
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("ST ") + k.st + " CN " + k.cn + " WP " + k.wp);
        set(Id::Adjstrength, k.st);
        set(Id::Adjconstitution, k.cn);
        set(Id::Adjwillpower, k.wp);
        // Bought and levelled-up points are not added on top.
        set(Id::hitpoints, "99");
        set(Id::fatigue, "99");
        // The cases fit hit points = 2·ST + WP + 6 and fatigue = 2·CN + WP + 6; for example ST 20,
        // CN 1, WP 1 gives 47 and 9.
        form.hpsandfatadj();
        EXPECT_EQ(text(Id::hitpoints), k.hitpoints);
        EXPECT_EQ(text(Id::fatigue), k.fatigue);
    }
}

// The steps write nothing but their own fields.
TEST_F(DerivedValues, StepsTouchNoBudgetMessageOrColour)
{
    set(Id::message_window, "earlier text");
    set(Id::Adjstrength, "20");
    set(Id::Adjdexterity, "20");
    form.Armoradj();
    form.damageadj();
    form.Speeddisplay();
    form.hpsandfatadj();
    form.set_carry_weight();
    EXPECT_EQ(text(Id::message_window), "earlier text");
    // 5 is the budget the form starts with after loading.
    EXPECT_EQ(form.CPs_left, 5);
    EXPECT_EQ(text(Id::CPs_remaining), "5");
    // Even a strength of 20, which doubles the damage, leaves the back colours at normal.
    EXPECT_EQ(back(Id::Adjstrength), form.normal_backcolor);
    EXPECT_EQ(back(Id::Damagebonus), form.normal_backcolor);
}

TEST_F(DerivedValues, BuyingTheTwentiethStrengthPointDoublesTheDamage)
{
    set(Id::Strength, "19");
    set(Id::Adjstrength, "19");
    click(Id::ST_minus); // nothing bought: refused, but the follow-up fills the fields
    EXPECT_EQ(text(Id::Damagebonus), "9");
    EXPECT_EQ(text(Id::Carryweight), "9500");

    // Buying one point takes adjusted strength from 19 to 20, so the damage bonus jumps from 9 to
    // 20 and the carry weight rises by 500.
    click(Id::ST_plus);
    EXPECT_EQ(text(Id::Adjstrength), "20");
    EXPECT_EQ(text(Id::Damagebonus), "20");
    EXPECT_EQ(text(Id::Carryweight), "10000");

    // Selling the point again goes back to the values below 20.
    click(Id::ST_minus);
    EXPECT_EQ(text(Id::Damagebonus), "9");
    EXPECT_EQ(text(Id::Carryweight), "9500");
}

TEST_F(DerivedValues, BuyingTheTwentiethDexterityPointJumpsTheSpeed)
{
    set(Id::Dexterity, "19");
    set(Id::Adjdexterity, "19");
    click(Id::DX_minus);
    EXPECT_EQ(text(Id::Speed), "19");
    EXPECT_EQ(text(Id::ACadj), "9");

    // The single point from 19 to 20 raises the armour adjustment by 1 but the speed by 6, because
    // of the jump at 20.
    click(Id::DX_plus);
    EXPECT_EQ(text(Id::Speed), "25");
    EXPECT_EQ(text(Id::ACadj), "10");

    click(Id::DX_minus);
    EXPECT_EQ(text(Id::Speed), "19");
    EXPECT_EQ(text(Id::ACadj), "9");
}

TEST_F(DerivedValues, ABoughtStrengthPointFromStartUpFillsTheFields)
{
    click(Id::ST_plus);
    // 4500 is 9 × 500, so the bought point takes adjusted strength from 8 to 9, which also gives a
    // damage bonus of 0.
    EXPECT_EQ(text(Id::Carryweight), "4500");
    EXPECT_EQ(text(Id::Damagebonus), "0");
    // Dexterity's fields are not touched by a Strength button.
    EXPECT_EQ(text(Id::ACadj), "00");
    EXPECT_EQ(text(Id::Speed), "00");
}

// ---- Sheet numbers ----

TEST(SheetNumber, WritesTheShortestDecimalText)
{
    struct Case {
        double value;
        const char* shown;
    };
    // clang-format off
    const Case cases[] = {
        {9, "9"}, {0.5, "0.5"}, {-2, "-2"}, {0.75, "0.75"}, {-0.25, "-0.25"}, {5.75, "5.75"},
        {10000, "10000"}, {100000, "100000"}, {1000000, "1000000"}, {15000, "15000"},
        {0, "0"}, {-0.0, "0"}, {1, "1"}, {-4, "-4"}, {20, "20"},
    };
    // clang-format on
    for (const Case& k : cases) {
        SCOPED_TRACE(k.shown);
        // Negative zero must come out as "0", not "-0".
        EXPECT_EQ(number_text(k.value), k.shown);
    }
}

TEST(SheetNumber, ReadsPlaceholdersAndLeadingZeros)
{
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"00", 0},  {"000", 0},     {"05", 5},        {"0", 0},         {"8", 8},
                          {"-1", -1}, {"0.75", 0.75}, {"-0.25", -0.25}, {"10000", 10000}, {"5.5", 5.5}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        // Placeholders such as "00" and leading zeros such as "05" read as plain numbers.
        EXPECT_EQ(number_of(k.text), k.value);
    }
}

TEST(SheetNumber, EveryQuarterValueReadsBackAsWritten)
{
    // Quarters from -10 to 30 are exact in binary floating point, so writing and reading back must
    // give the identical value.
    for (int quarters = -40; quarters <= 120; ++quarters) {
        const double value = quarters / 4.0;
        EXPECT_EQ(number_of(number_text(value)), value) << number_text(value);
    }
}

TEST(SheetNumber, RaisingToZeroNeverWritesMinusZero)
{
    Control field;
    field.text = "0.25";
    // raise and lower are static, so they can be called on a lone Control without a form.
    Form1::lower(field, 0.25);
    EXPECT_EQ(field.text, "0");

    field.text = "-0.5";
    Form1::raise(field, 0.5);
    EXPECT_EQ(field.text, "0");

    field.text = "05"; // the creation text of CPs_remaining
    // The leading zero is not kept: 5 minus 1 is written as "4".
    Form1::lower(field, 1);
    EXPECT_EQ(field.text, "4");
}

} // namespace
} // namespace velmora
