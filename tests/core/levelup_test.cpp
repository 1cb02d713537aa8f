// The Level-up button: one level, one CP (two on every fifth level), 2 hit points and 2 fatigue.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "sheet/form1.h"

namespace velmora {
namespace {

// Every test here starts from the loaded sheet: level 1, a budget of 5 CPs, and 30 hit points and
// 30 fatigue.
class LevelUpButton : public test::LoadedForm {};

TEST_F(LevelUpButton, FromLevelOneToTwo)
{
    // One click from level 1 gives one CP and 2 points of each: the budget goes from 5 to 6 and
    // hit points from 30 to 32.
    click(Id::levelup);
    EXPECT_EQ(text(Id::Clevel), "2");
    expect_budget(6);
    EXPECT_EQ(text(Id::hitpoints), "32");
    EXPECT_EQ(text(Id::fatigue), "32");
    // The points are free: nothing counts as bought.
    EXPECT_EQ(form.cpstat_hitpoints, 0);
    EXPECT_EQ(form.cpstat_fatigue, 0);
    // The dummy field keeps the "0" it shows right after loading.
    EXPECT_EQ(text(Id::dummy), "0");
}

TEST_F(LevelUpButton, ReachingEveryFifthLevelGivesOneCPMore)
{
    // The level before and after the click, and how many CPs the click adds to the loaded budget
    // of 5.
    struct Case {
        const char* from;
        const char* to;
        int gain;
    };
    // clang-format off
    const Case cases[] = {
        {"4", "5", 2},   {"5", "6", 1},   {"9", "10", 2},  {"10", "11", 1},
        {"14", "15", 2}, {"19", "20", 2}, {"24", "25", 2}, {"29", "30", 2},
        {"34", "35", 2}, {"39", "40", 2}, {"44", "45", 2}, {"49", "50", 2},
        {"2", "3", 1},   {"15", "16", 1}, {"48", "49", 1},
    };
    // clang-format on
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.from) + " -> " + k.to);
        // Each case builds and loads its own form, so budgets don't carry over between cases. Only
        // the level text is overwritten, so hit points and fatigue still start from 30.
        Form1 f;
        f.Form_Load();
        f.Clevel.text = k.from;
        f.Click(Id::levelup);
        EXPECT_EQ(f.Clevel.text, k.to);
        // For example, "9" -> "10" gains 2, so 7 is expected both in CPs_left and in the shown
        // text.
        EXPECT_EQ(f.CPs_left, 5 + k.gain);
        EXPECT_EQ(f.CPs_remaining.text, std::to_string(5 + k.gain));
        EXPECT_EQ(f.hitpoints.text, "32");
        EXPECT_EQ(f.fatigue.text, "32");
    }
}

TEST_F(LevelUpButton, FromOneToFiftyAndNoFurther)
{
    // Levels 5, 10, …, 50 are the ten bonus levels in this run.
    for (int level = 2; level <= 50; ++level) {
        click(Id::levelup);
        ASSERT_EQ(text(Id::Clevel), std::to_string(level));
        // After every click the shown budget must agree with the CPs_left field.
        ASSERT_EQ(text(Id::CPs_remaining), std::to_string(form.CPs_left));
    }
    // 49 level-ups and 10 bonus levels.
    expect_budget(5 + 59);
    // 49 clicks at 2 points each: 30 + 98 = 128.
    EXPECT_EQ(text(Id::hitpoints), std::to_string(30 + 98));
    EXPECT_EQ(text(Id::fatigue), std::to_string(30 + 98));

    // At level 50, three more clicks change nothing and write no message.
    click(Id::levelup, 3);
    EXPECT_EQ(text(Id::Clevel), "50");
    expect_budget(64);
    EXPECT_EQ(text(Id::hitpoints), "128");
    EXPECT_EQ(text(Id::fatigue), "128");
    EXPECT_EQ(text(Id::message_window), "");
}

TEST_F(LevelUpButton, LeavesTheMessageLineAsItWas)
{
    // Five strength points use up all 5 CPs, so the sixth click is refused.
    click(Id::ST_plus, 5);
    click(Id::ST_plus);
    ASSERT_EQ(text(Id::message_window), "No CPs left");

    click(Id::levelup);
    EXPECT_EQ(text(Id::message_window), "No CPs left");
    // The level-up still adds its CP (0 -> 1) under the old message.
    expect_budget(1);

    set(Id::Clevel, "50");
    click(Id::levelup);
    EXPECT_EQ(text(Id::message_window), "No CPs left");
    expect_budget(1);
}

TEST_F(LevelUpButton, LevelledUpHitPointsAreNotSoldBack)
{
    click(Id::levelup);
    // The 2 points from levelling were never bought, so there is nothing to sell. Hit points stay
    // 32 and no CP comes back.
    click(Id::Hitpoints_minus);
    EXPECT_EQ(text(Id::hitpoints), "32");
    click(Id::Fatigue_minus);
    EXPECT_EQ(text(Id::fatigue), "32");
    expect_budget(6);

    // A bought CP of hit points sells back 4, no more.
    click(Id::Hitpoints_plus);
    EXPECT_EQ(text(Id::hitpoints), "36");
    // The first click sells the bought 4 points back (36 -> 32) and refunds the CP. The second
    // click finds nothing bought, so the budget is 6 again.
    click(Id::Hitpoints_minus, 2);
    EXPECT_EQ(text(Id::hitpoints), "32");
    expect_budget(6);
}

} // namespace
} // namespace velmora
