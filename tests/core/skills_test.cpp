// Buying and selling skill points: the prerequisite ladder, the cap, the highlight and the
// CP budget.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "expected.h"
#include "fixture.h"
#include "form/colour.h"
#include "sheet/form1.h"
#include "tables/stat_skill.h"

namespace velmora {
namespace {

using test::expected_skills;
using test::ExpectedSkill;

constexpr const char* cap_message = "you can't raise this skill any higher";
constexpr const char* dexterity_message = "You must raise your Dexterity first";

class SkillButtons : public test::LoadedForm {};

// ---- The prerequisite ladder and the cap ----

struct LadderCase {
    const char* name;
    const char* skill_before;
    const char* dexterity;
    const char* skill_after; // nullptr: refused
    const char* message;
};

void PrintTo(const LadderCase& k, std::ostream* os) { *os << k.name; }

class SkillLadder : public test::LoadedForm, public ::testing::WithParamInterface<LadderCase> {};

TEST_P(SkillLadder, PlusOnBow)
{
    const LadderCase& k = GetParam();
    set(Id::bow, k.skill_before);
    set(Id::Adjdexterity, k.dexterity);
    set(Id::message_window, "earlier text");

    click(Id::bow_plus);

    EXPECT_EQ(text(Id::message_window), k.message);
    if (k.skill_after) {
        EXPECT_EQ(text(Id::bow), k.skill_after);
        EXPECT_EQ(form.CPspent_bow, 1.0f);
        EXPECT_EQ(back(Id::bow), highlight_green);
        EXPECT_EQ(form.CPs_left, 4);
        EXPECT_EQ(text(Id::CPs_remaining), "4");
    } else {
        EXPECT_EQ(text(Id::bow), k.skill_before);
        EXPECT_EQ(form.CPspent_bow, 0.0f);
        EXPECT_EQ(back(Id::bow), form.normal_backcolor);
        EXPECT_EQ(form.CPs_left, 5);
        EXPECT_EQ(text(Id::CPs_remaining), "5");
    }
    // The check reads the adjusted statistic and never changes it.
    EXPECT_EQ(text(Id::Adjdexterity), k.dexterity);
}

// clang-format off
const LadderCase ladder_cases[] = {
    // Whole values: raising to L points needs 3 x L + 3.
    {"s0_at5",      "0",     "5",  nullptr, dexterity_message},
    {"s0_at6",      "0",     "6",  "1",     ""},
    {"s1_at8",      "1",     "8",  nullptr, dexterity_message},
    {"s1_at9",      "1",     "9",  "2",     ""},
    {"s2_at11",     "2",     "11", nullptr, dexterity_message},
    {"s2_at12",     "2",     "12", "3",     ""},
    {"s3_at14",     "3",     "14", nullptr, dexterity_message},
    {"s3_at15",     "3",     "15", "4",     ""},
    {"s4_at17",     "4",     "17", nullptr, dexterity_message},
    {"s4_at18",     "4",     "18", "5",     ""},
    // Below 6 every point is refused, even the first.
    {"s0_at1",      "0",     "1",  nullptr, dexterity_message},
    // 18 and more never refuses.
    {"s0_at18",     "0",     "18", "1",     ""},
    {"s2_at25",     "2",     "25", "3",     ""},
    // A skill at 5: the prerequisite answers below 18, the cap from 18 on.
    {"s5_at17",     "5",     "17", nullptr, dexterity_message},
    {"s5_at18",     "5",     "18", nullptr, cap_message},
    {"s5_at25",     "5",     "25", nullptr, cap_message},
    // Quarter values fall into the band of the whole number below them.
    {"q0_75_at6",   "0.75",  "6",  "1.75",  ""},
    {"qm0_25_at6",  "-0.25", "6",  "0.75",  ""},
    {"qm0_25_at5",  "-0.25", "5",  nullptr, dexterity_message},
    {"qm0_5_at6",   "-0.5",  "6",  "0.5",   ""},
    {"q1_75_at8",   "1.75",  "8",  nullptr, dexterity_message},
    {"q3_75_at14",  "3.75",  "14", nullptr, dexterity_message},
    {"q3_75_at15",  "3.75",  "15", "4.75",  ""},
    {"q4_5_at17",   "4.5",   "17", nullptr, dexterity_message},
    // The cap reads the value before the purchase: 4.5 and 4.75 still gain a whole point.
    {"q4_5_at18",   "4.5",   "18", "5.5",   ""},
    {"q4_75_at18",  "4.75",  "18", "5.75",  ""},
    {"q5_5_at18",   "5.5",   "18", nullptr, cap_message},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, SkillLadder, ::testing::ValuesIn(ladder_cases),
                         [](const ::testing::TestParamInfo<LadderCase>& info) { return std::string(info.param.name); });

TEST_F(SkillButtons, FourAndAHalfAtEighteenGoesToFiveAndAHalfThenMeetsTheCap)
{
    set(Id::bow, "4.5");
    set(Id::Adjdexterity, "18");
    click(Id::bow_plus);
    EXPECT_EQ(text(Id::bow), "5.5");
    EXPECT_EQ(text(Id::message_window), "");
    click(Id::bow_plus);
    EXPECT_EQ(text(Id::bow), "5.5");
    EXPECT_EQ(text(Id::message_window), cap_message);
    expect_budget(4);
    EXPECT_EQ(form.CPspent_bow, 1.0f);
}

TEST_F(SkillButtons, FromStartUpBowTakesOnePointThenAsksForDexterity)
{
    click(Id::bow_plus);
    EXPECT_EQ(text(Id::bow), "1");
    EXPECT_EQ(back(Id::bow), highlight_green);
    expect_budget(4);
    click(Id::bow_plus);
    EXPECT_EQ(text(Id::bow), "1");
    EXPECT_EQ(text(Id::message_window), dexterity_message);
    expect_budget(4);
}

TEST_F(SkillButtons, WithDexterityNineBowStopsAtTwo)
{
    click(Id::DX_plus);
    click(Id::bow_plus, 2);
    EXPECT_EQ(text(Id::bow), "2");
    click(Id::bow_plus);
    EXPECT_EQ(text(Id::bow), "2");
    EXPECT_EQ(text(Id::message_window), dexterity_message);
    expect_budget(2);
}

// ---- Every skill: its statistic, its name in the refusal, its own counter ----

TEST_F(SkillButtons, EachSkillNamesAndReadsItsOwnStatistic)
{
    for (const ExpectedSkill& row : expected_skills) {
        SCOPED_TRACE(row.counter_name);
        Form1 f;
        f.Form_Load();
        for (Id id : adjusted_fields)
            f.control(id).text = "5";

        f.Click(row.plus);
        EXPECT_EQ(f.message_window.text, std::string("You must raise your ") + row.statistic + " first");
        EXPECT_EQ(f.control(row.field).text, "0");

        // Only its own statistic lets the point through.
        f.control(row.adjusted).text = "6";
        f.Click(row.plus);
        EXPECT_EQ(f.message_window.text, "");
        EXPECT_EQ(f.control(row.field).text, "1");
        EXPECT_EQ(f.*row.counter, 1.0f);
        EXPECT_EQ(f.CPs_left, 4);
    }
}

TEST_F(SkillButtons, EachPurchaseAndSaleMovesTheBudgetByOneInStep)
{
    // Level 10 gives 9 + 2 CPs: enough for a point on every one of the sixteen skills.
    click(Id::levelup, 9);
    expect_budget(16);

    int cps = 16;
    for (const ExpectedSkill& row : expected_skills) {
        SCOPED_TRACE(row.counter_name);
        click(row.plus);
        --cps;
        expect_budget(cps);
        EXPECT_EQ(text(row.field), "1");
        EXPECT_EQ(form.*row.counter, 1.0f);
        EXPECT_EQ(back(row.field), highlight_green);
    }
    // One more is refused for lack of points, whatever the skill.
    click(Id::bow_plus);
    EXPECT_EQ(text(Id::message_window), "No CPs left");
    expect_budget(0);

    for (const ExpectedSkill& row : expected_skills) {
        SCOPED_TRACE(row.counter_name);
        click(row.minus);
        ++cps;
        expect_budget(cps);
        EXPECT_EQ(text(row.field), "0");
        EXPECT_EQ(form.*row.counter, 0.0f);
        EXPECT_EQ(back(row.field), form.normal_backcolor);
    }
}

// ---- Colour and counter through buy, buy, sell, sell, sell ----

TEST_F(SkillButtons, StaysGreenWhileAnyBoughtPointRemains)
{
    click(Id::DX_plus);
    expect_budget(4);

    struct Step {
        Id button;
        const char* value;
        float counter;
        bool green;
        int cps;
    };
    const Step steps[] = {
        {Id::bow_plus, "1", 1, true, 3},
        {Id::bow_plus, "2", 2, true, 2},
        {Id::bow_minus, "1", 1, true, 3},
        {Id::bow_minus, "0", 0, false, 4},
        // Nothing left to sell: only the message line is cleared.
        {Id::bow_minus, "0", 0, false, 4},
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("step " + std::to_string(++n));
        set(Id::message_window, "earlier text");
        click(step.button);
        EXPECT_EQ(text(Id::message_window), "");
        EXPECT_EQ(text(Id::bow), step.value);
        EXPECT_EQ(form.CPspent_bow, step.counter);
        EXPECT_EQ(back(Id::bow), step.green ? highlight_green : form.normal_backcolor);
        expect_budget(step.cps);
    }
}

// ---- Refusals for lack of points, and sales of race points ----

TEST_F(SkillButtons, NoCPsLeftAnswersFirstAndReplacesAnEarlierMessage)
{
    struct Case {
        const char* skill;
        const char* dexterity;
    };
    // A skill that would pass, one below its prerequisite and one at the cap.
    const Case cases[] = {{"0", "8"}, {"2", "8"}, {"5", "18"}};
    click(Id::Hitpoints_plus, 5);
    expect_budget(0);
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.skill) + " at DX " + k.dexterity);
        set(Id::bow, k.skill);
        set(Id::Adjdexterity, k.dexterity);
        set(Id::message_window, "You must raise your Dexterity first");
        click(Id::bow_plus);
        EXPECT_EQ(text(Id::message_window), "No CPs left");
        EXPECT_EQ(text(Id::bow), k.skill);
        EXPECT_EQ(form.CPspent_bow, 0.0f);
        EXPECT_EQ(back(Id::bow), form.normal_backcolor);
        expect_budget(0);
    }
}

TEST_F(SkillButtons, SellingAPointTheRaceGaveChangesNothing)
{
    set(Id::melee, "0.5");
    set(Id::message_window, "earlier text");
    click(Id::melee_minus);
    EXPECT_EQ(text(Id::melee), "0.5");
    EXPECT_EQ(text(Id::message_window), "");
    EXPECT_EQ(back(Id::melee), form.normal_backcolor);
    EXPECT_EQ(form.CPspent_melee, 0.0f);
    expect_budget(5);
}

TEST_F(SkillButtons, RaceQuarterPointsStayWhenBoughtPointsAreSold)
{
    set(Id::dodge, "0.25");
    click(Id::dodge_plus);
    EXPECT_EQ(text(Id::dodge), "1.25");
    click(Id::dodge_minus);
    EXPECT_EQ(text(Id::dodge), "0.25");
    click(Id::dodge_minus);
    EXPECT_EQ(text(Id::dodge), "0.25");
    expect_budget(5);
}

} // namespace
} // namespace velmora
