// Buying and selling points of the statistics, hit points and fatigue through their buttons,
// and the CP budget they share with the skills and level-ups.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "expected.h"
#include "fixture.h"
#include "form/colour.h"
#include "form/sheet_number.h"
#include "sheet/form1.h"
#include "snapshot.h"

namespace velmora {
namespace {

using test::Snapshot;

// The controls whose state a click changed.
std::set<std::string> changed_since(const Snapshot& before, Form1& form)
{
    // Takes a fresh Snapshot of the form after the click and passes both snapshots to
    // changed_controls. The result is compared with sets built by names_of, so both sides use the
    // layout names of the controls.
    return changed_controls(before, Snapshot(form));
}

// Maps each Id to its layout name. A set makes order and repeats irrelevant: for hit points,
// names_of({CPs_remaining, hitpoints, dummy}) already holds "hitpoints", so inserting it again
// later changes nothing.
std::set<std::string> names_of(std::initializer_list<Id> ids)
{
    std::set<std::string> names;
    for (Id id : ids)
        names.insert(std::string(layout_of(id).name));
    return names;
}

// What one CP buys on each item. `stat` and `adj` are the two fields that move together;
// hit points and fatigue move `dummy` in place of an adjusted field.
struct Item {
    const char* name;
    Id plus, minus;
    Id stat, adj;
    // Pointer to the Form1 member that counts this item's bought points, read as f.*item.counter;
    // it is 1 after one purchase and 0 after the sale.
    std::int16_t Form1::*counter;
    // ST adds 2 hit points per point, CN 2 fatigue, WP 1 of each, and the hitpoints and fatigue
    // items add 4 to their own field plus 1 to dummy.
    int hitpoints, fatigue, dummy; // change per point bought
    std::vector<Id> follow_up;     // derived fields the handler rewrites after every click
};

// The ST handler rewrites these two fields on every click, refused or not, so the expected sets of
// changed controls must include them.
const std::vector<Id> st_follow_up{Id::Carryweight, Id::Damagebonus};
const std::vector<Id> dx_follow_up{Id::ACadj, Id::Speed};

// clang-format off
const Item items[] = {
    {"ST", Id::ST_plus, Id::ST_minus, Id::Strength,     Id::Adjstrength,     &Form1::cpstat_strength,     2, 0, 0, st_follow_up},
    {"CN", Id::CN_plus, Id::CN_minus, Id::Constitution, Id::Adjconstitution, &Form1::cpstat_constitution, 0, 2, 0, {}},
    {"DX", Id::DX_plus, Id::DX_minus, Id::Dexterity,    Id::Adjdexterity,    &Form1::cpstat_dexterity,    0, 0, 0, dx_follow_up},
    {"CH", Id::CH_plus, Id::CH_minus, Id::Charisma,     Id::Adjcharisma,     &Form1::cpstat_charisma,     0, 0, 0, {}},
    {"IN", Id::IN_plus, Id::IN_minus, Id::Intelligence, Id::Adjintelligence, &Form1::cpstat_intelligence, 0, 0, 0, {}},
    {"WP", Id::WP_plus, Id::WP_minus, Id::Willpower,    Id::Adjwillpower,    &Form1::cpstat_willpower,    1, 1, 0, {}},
    {"PE", Id::PE_plus, Id::PE_minus, Id::Perception,   Id::Adjperception,   &Form1::cpstat_perception,   0, 0, 0, {}},
    {"BE", Id::BE_plus, Id::BE_minus, Id::Beauty,       Id::Adjbeauty,       &Form1::cpstat_beauty,       0, 0, 0, {}},
    {"hitpoints", Id::Hitpoints_plus, Id::Hitpoints_minus, Id::hitpoints, Id::dummy, &Form1::cpstat_hitpoints, 4, 0, 1, {}},
    {"fatigue",   Id::Fatigue_plus,   Id::Fatigue_minus,   Id::fatigue,   Id::dummy, &Form1::cpstat_fatigue,   0, 4, 1, {}},
};
// clang-format on
const std::size_t statistic_count = 8; // the first eight items have a base field with its cap

class StatisticButtons : public test::LoadedForm {
protected:
    // Every skill counter must be zero and every skill field must be back to the normal colour,
    // i.e. no skill point survives.
    void expect_no_skill_points_bought()
    {
        for (const test::ExpectedSkill& skill : test::expected_skills) {
            SCOPED_TRACE(skill.counter_name);
            EXPECT_EQ(form.*skill.counter, 0.0f);
            EXPECT_EQ(back(skill.field), form.normal_backcolor);
        }
    }
    // The names of the given ids joined with the names of the item's follow-up fields.
    std::set<std::string> with_follow_up(const Item& item, std::initializer_list<Id> ids)
    {
        std::set<std::string> names = names_of(ids);
        for (Id id : item.follow_up)
            names.insert(std::string(layout_of(id).name));
        return names;
    }
};

// ---- What one point buys and sells ----

TEST_F(StatisticButtons, EachItemBuysAndSellsItsOwnAmounts)
{
    // A fresh Form1 for each item, loaded before the start Snapshot, so one item's purchases never
    // leak into the next item's comparison.
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        Form1 f;
        f.Form_Load();
        const Snapshot start(f);

        f.Click(item.plus);
        EXPECT_EQ(f.*item.counter, 1);
        EXPECT_EQ(f.CPs_left, 4);
        EXPECT_EQ(f.CPs_remaining.text, "4");
        // Start-up shows 30 hit points, 30 fatigue and dummy 0; one ST point, for example, gives
        // "32" and "30".
        EXPECT_EQ(f.hitpoints.text, std::to_string(30 + item.hitpoints));
        EXPECT_EQ(f.fatigue.text, std::to_string(30 + item.fatigue));
        EXPECT_EQ(f.dummy.text, std::to_string(item.dummy));
        if (item.adj != Id::dummy) {
            // Base values start at 8, so one bought point shows 9 on both the base and the
            // adjusted field.
            EXPECT_EQ(f.control(item.stat).text, "9");
            EXPECT_EQ(f.control(item.adj).text, "9");
        }
        // Nothing else moves: DX, CH, IN, PE and BE leave hit points and fatigue alone.
        std::set<std::string> expected = names_of({Id::CPs_remaining, item.stat, item.adj});
        // DX, CH, IN, PE and BE have zero here, so hit points and fatigue are left out of the
        // expected set.
        if (item.hitpoints != 0)
            expected.insert("hitpoints");
        if (item.fatigue != 0)
            expected.insert("fatigue");
        for (Id id : item.follow_up)
            expected.insert(std::string(layout_of(id).name));
        EXPECT_EQ(changed_since(start, f), expected);

        f.Click(item.minus);
        EXPECT_EQ(f.*item.counter, 0);
        EXPECT_EQ(f.CPs_left, 5);
        std::set<std::string> only_derived;
        for (Id id : item.follow_up)
            only_derived.insert(std::string(layout_of(id).name));
        // Buying and then selling restores every control except the follow-up fields, which keep
        // the values the handler wrote; these differ from their start-up text.
        EXPECT_EQ(changed_since(start, f), only_derived);
    }
}

TEST_F(StatisticButtons, FiveStrengthPointsFromStartUpThenASixthIsRefused)
{
    // Five points use the whole start budget of 5: Strength goes 8 to 13, and hit points 30 + 2 ×
    // 5 = 40.
    click(Id::ST_plus, 5);
    EXPECT_EQ(text(Id::Strength), "13");
    EXPECT_EQ(text(Id::Adjstrength), "13");
    EXPECT_EQ(text(Id::hitpoints), "40");
    EXPECT_EQ(form.cpstat_strength, 5);
    expect_budget(0);
    EXPECT_EQ(text(Id::message_window), "");

    // The refused sixth click may change only the message line, which the snapshot comparison
    // proves.
    const Snapshot before(form);
    click(Id::ST_plus);
    EXPECT_EQ(text(Id::message_window), "No CPs left");
    EXPECT_EQ(changed_since(before, form), names_of({Id::message_window}));
    EXPECT_EQ(form.cpstat_strength, 5);
    expect_budget(0);
}

TEST_F(StatisticButtons, HitPointsAndFatigueAtExactlyTwentyAreStillBought)
{
    // items[8] and items[9] are hit points and fatigue. For them 20 is no cap: each point adds 4,
    // so 20 → 24 → 28, and two sales bring it back to 20.
    for (const Item& item : {items[8], items[9]}) {
        SCOPED_TRACE(item.name);
        Form1 f;
        f.Form_Load();
        f.control(item.stat).text = "20";

        f.Click(item.plus);
        EXPECT_EQ(f.control(item.stat).text, "24");
        EXPECT_EQ(f.dummy.text, "1");
        EXPECT_EQ(f.*item.counter, 1);
        EXPECT_EQ(f.CPs_left, 4);

        f.Click(item.plus);
        EXPECT_EQ(f.control(item.stat).text, "28");

        f.Click(item.minus);
        f.Click(item.minus);
        EXPECT_EQ(f.control(item.stat).text, "20");
        EXPECT_EQ(f.dummy.text, "0");
        EXPECT_EQ(f.*item.counter, 0);
        EXPECT_EQ(f.CPs_left, 5);
    }
}

// ---- The CP test, then the cap test ----

TEST_F(StatisticButtons, WithNoCPsLeftTheCPTestAnswersBeforeTheCap)
{
    // Only the first eight items have a base capped at 20.
    for (std::size_t i = 0; i < statistic_count; ++i) {
        const Item& item = items[i];
        SCOPED_TRACE(item.name);
        Form1 f;
        f.Form_Load();
        // Spend the budget on hit points, so that the statistic under test is untouched.
        for (int n = 0; n < 5; ++n)
            f.Click(Id::Hitpoints_plus);
        // Base and adjusted both at 20 would trip the cap too. Getting "No CPs left" shows that
        // the CP test runs first.
        f.control(item.stat).text = "20";
        f.control(item.adj).text = "20";
        f.message_window.text = "earlier text";
        const Snapshot before(f);

        f.Click(item.plus);
        EXPECT_EQ(f.message_window.text, "No CPs left");
        std::set<std::string> expected = names_of({Id::message_window});
        for (Id id : item.follow_up)
            expected.insert(std::string(layout_of(id).name));
        EXPECT_EQ(changed_since(before, f), expected);
        EXPECT_EQ(f.CPs_left, 0);
        EXPECT_EQ(f.*item.counter, 0);
    }
}

TEST_F(StatisticButtons, AtBaseTwentyWithCPsLeftTheClickIsSilentAndKeepsTheMessage)
{
    for (std::size_t i = 0; i < statistic_count; ++i) {
        const Item& item = items[i];
        SCOPED_TRACE(item.name);
        Form1 f;
        f.Form_Load();
        f.control(item.stat).text = "20";
        // With CPs left, the cap refuses without writing any message: the earlier text stays, the
        // counter stays 0 and the budget stays 5.
        f.control(item.adj).text = "23"; // a race bonus carries the adjusted value past 20
        f.message_window.text = "earlier text";
        const Snapshot before(f);

        f.Click(item.plus);
        EXPECT_EQ(f.message_window.text, "earlier text");
        std::set<std::string> expected;
        for (Id id : item.follow_up)
            expected.insert(std::string(layout_of(id).name));
        EXPECT_EQ(changed_since(before, f), expected);
        EXPECT_EQ(f.CPs_left, 5);
        EXPECT_EQ(f.*item.counter, 0);
    }
}

TEST_F(StatisticButtons, NoCPsLeftStaysWhenALevelUpBringsACPBackAndTheStatisticIsAtTwenty)
{
    // Five CN points empty the budget, and the sixth click sets the "No CPs left" message.
    click(Id::CN_plus, 5);
    click(Id::CN_plus);
    ASSERT_EQ(text(Id::message_window), "No CPs left");

    set(Id::Strength, "20");
    set(Id::Adjstrength, "20");
    // Level 2 grants (2 − 1) + 2 / 5 = 1 CP and 2 hit points. The level-up leaves the old message
    // in place.
    click(Id::levelup);
    expect_budget(1);
    ASSERT_EQ(text(Id::message_window), "No CPs left");

    // The cap refuses silently, so the stale "No CPs left" remains even though a CP is now
    // available.
    click(Id::ST_plus);
    EXPECT_EQ(text(Id::message_window), "No CPs left");
    EXPECT_EQ(text(Id::Strength), "20");
    EXPECT_EQ(text(Id::hitpoints), "32"); // 30 and the level-up's 2
    EXPECT_EQ(form.cpstat_strength, 0);
    expect_budget(1);
}

// The cap reads the base before the purchase: 19 passes and becomes 20, then 20 is refused with
// the budget unchanged at 4.
TEST_F(StatisticButtons, AtBaseNineteenThePointIsBoughtAndTheNextIsRefused)
{
    set(Id::Dexterity, "19");
    set(Id::Adjdexterity, "19");
    click(Id::DX_plus);
    EXPECT_EQ(text(Id::Dexterity), "20");
    EXPECT_EQ(text(Id::Adjdexterity), "20");
    expect_budget(4);
    click(Id::DX_plus);
    EXPECT_EQ(text(Id::Dexterity), "20");
    expect_budget(4);
}

// ---- Selling ----

TEST_F(StatisticButtons, SellingWithNothingBoughtOnlyEmptiesTheMessageLine)
{
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        Form1 f;
        f.Form_Load();
        // A skill point is bought first so the test can check that a refused sale does not refund
        // it.
        f.Click(Id::bow_plus); // a bought skill point must not be refunded by a refused sale
        ASSERT_EQ(f.bow.text, "1");
        f.message_window.text = "earlier text";
        const Snapshot before(f);

        f.Click(item.minus);
        EXPECT_EQ(f.message_window.text, "");
        std::set<std::string> expected = names_of({Id::message_window});
        for (Id id : item.follow_up)
            expected.insert(std::string(layout_of(id).name));
        EXPECT_EQ(changed_since(before, f), expected);
        EXPECT_EQ(f.CPspent_bow, 1.0f);
        EXPECT_EQ(f.bow.back, highlight_green);
        EXPECT_EQ(f.CPs_left, 4);
    }
}

TEST_F(StatisticButtons, SellingStrengthRefundsEveryBoughtSkillPoint)
{
    // The whole budget of 5 is spent: ST 1, DX 1, bow 2 and heal 1.
    click(Id::ST_plus);
    click(Id::DX_plus); // bow's second point needs DX 9
    click(Id::bow_plus, 2);
    click(Id::Heal_plus);
    ASSERT_EQ(text(Id::bow), "2");
    ASSERT_EQ(text(Id::heal), "1");
    expect_budget(0);

    click(Id::ST_minus);
    EXPECT_EQ(text(Id::bow), "0");
    EXPECT_EQ(text(Id::heal), "0");
    expect_no_skill_points_bought();
    expect_budget(4); // 3 from the skills, 1 from the sale itself
    EXPECT_EQ(text(Id::Strength), "8");
    EXPECT_EQ(text(Id::Adjstrength), "8");
    EXPECT_EQ(text(Id::hitpoints), "30");
    EXPECT_EQ(form.cpstat_strength, 0);
    // The dexterity point is not touched.
    EXPECT_EQ(text(Id::Dexterity), "9");
    EXPECT_EQ(form.cpstat_dexterity, 1);
}

TEST_F(StatisticButtons, EverySuccessfulSaleRefundsTheSkills)
{
    // One item point plus bow and repair leaves 2 CPs. The sale returns 1 and the refund returns
    // 2, giving 5.
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        Form1 f;
        f.Form_Load();
        f.Click(item.plus);
        f.Click(Id::bow_plus);
        f.Click(Id::Repair_plus);
        ASSERT_EQ(f.CPs_left, 2);

        f.Click(item.minus);
        EXPECT_EQ(f.bow.text, "0");
        EXPECT_EQ(f.repair.text, "0");
        EXPECT_EQ(f.CPspent_bow, 0.0f);
        EXPECT_EQ(f.CPspent_repair, 0.0f);
        EXPECT_EQ(f.bow.back, f.normal_backcolor);
        EXPECT_EQ(f.repair.back, f.normal_backcolor);
        EXPECT_EQ(f.CPs_left, 5);
        EXPECT_EQ(f.CPs_remaining.text, "5");
    }
}

TEST_F(StatisticButtons, TheRefundKeepsQuarterPointsOfTheRace)
{
    // 0.75 from race and background, 2 bought.
    set(Id::bow, "2.75");
    // Two bought bow points are set up by hand: counter, highlight and budget. Selling CN then
    // triggers the refund, which subtracts the counter 2 from 2.75 and keeps 0.75; the budget goes
    // 3 → 2 → 5.
    form.CPspent_bow = 2;
    form.bow.back = highlight_green;
    form.CPs_left = 3;
    set(Id::CPs_remaining, "3");

    click(Id::CN_plus);
    click(Id::CN_minus);
    EXPECT_EQ(text(Id::bow), "0.75");
    EXPECT_EQ(form.CPspent_bow, 0.0f);
    EXPECT_EQ(back(Id::bow), form.normal_backcolor);
    expect_budget(5);
}

// ---- Follow-up steps of the ST and DX handlers ----

TEST_F(StatisticButtons, FollowUpStepsRunAlsoAfterARefusedClick)
{
    // The expected text of the four derived fields after one click on a freshly loaded form.
    struct Case {
        const char* name;
        Id button;
        bool spend_budget_first;
        const char *carry, *damage, *ac, *speed;
    };
    // clang-format off
    const Case cases[] = {
        // Right after start-up: nothing bought, so the sale is refused.
        {"ST_minus_nothing_bought", Id::ST_minus, false, "4000", "-1", "00", "00"},
        {"DX_minus_nothing_bought", Id::DX_minus, false, "000",  "00", "-2", "8"},
        // No CP left: the purchase is refused.
        {"ST_plus_no_CPs",          Id::ST_plus,  true,  "4000", "-1", "00", "00"},
        {"DX_plus_no_CPs",          Id::DX_plus,  true,  "000",  "00", "-2", "8"},
        // Other statistics have no follow-up.
        {"CN_minus",                Id::CN_minus, false, "000",  "00", "00", "00"},
        {"WP_plus",                 Id::WP_plus,  false, "000",  "00", "00", "00"},
        {"Hitpoints_plus",          Id::Hitpoints_plus, false, "000", "00", "00", "00"},
    };
    // clang-format on
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Form1 f;
        f.Form_Load();
        // Five fatigue points empty the budget without touching ST or DX, whose follow-up fields
        // are the ones under test.
        if (k.spend_budget_first)
            for (int n = 0; n < 5; ++n)
                f.Click(Id::Fatigue_plus);
        f.Click(k.button);
        // The ST handler writes Carryweight and Damagebonus, and the DX handler writes ACadj and
        // Speed, even when the click is refused. The other buttons leave the start-up text.
        EXPECT_EQ(f.Carryweight.text, k.carry);
        EXPECT_EQ(f.Damagebonus.text, k.damage);
        EXPECT_EQ(f.ACadj.text, k.ac);
        EXPECT_EQ(f.Speed.text, k.speed);
    }
}

TEST_F(StatisticButtons, FollowUpStepsRunAfterARefusalAtTheCap)
{
    set(Id::Strength, "20");
    set(Id::Adjstrength, "21");
    // The cap refuses the point, but the follow-up is still computed from adjusted 21. Both clicks
    // are refused, so the budget stays 5.
    click(Id::ST_plus);
    EXPECT_EQ(text(Id::Carryweight), "10500");
    EXPECT_EQ(text(Id::Damagebonus), "21");

    set(Id::Dexterity, "20");
    set(Id::Adjdexterity, "20");
    click(Id::DX_plus);
    EXPECT_EQ(text(Id::ACadj), "10");
    EXPECT_EQ(text(Id::Speed), "25");
    expect_budget(5);
}

// ---- The budget over any sequence of clicks ----

// After every click: CPs_remaining shows CPs_left; the budget balances against the level's
// grants; each base is 8 plus its counter and moves its adjusted field with it; hit points,
// fatigue and dummy follow the points bought and the level-ups.
TEST_F(StatisticButtons, BudgetBalancesOverAnySequenceOfClicks)
{
    // The click pool holds plus and minus for every item, plus and minus for six skills, and
    // levelup: 33 buttons.
    std::vector<Id> buttons;
    for (const Item& item : items) {
        buttons.push_back(item.plus);
        buttons.push_back(item.minus);
    }
    const Id skill_buttons[] = {Id::bow_plus,        Id::bow_minus,        Id::Heal_plus,    Id::Heal_minus,
                                Id::prowling_plus,   Id::prowling_minus,   Id::Haggle_plus,  Id::Haggle_minus,
                                Id::Persausion_plus, Id::Persausion_minus, Id::ADTraps_plus, Id::ADTraps_minus};
    buttons.insert(buttons.end(), std::begin(skill_buttons), std::end(skill_buttons));
    buttons.push_back(Id::levelup);

    // A fixed seed replays the same 3000 clicks on every run, so a failing step can be reproduced.
    std::mt19937 rng(20240611);
    for (int step = 0; step < 3000; ++step) {
        const Id button = buttons[rng() % buttons.size()];
        form.Click(button);
        SCOPED_TRACE("step " + std::to_string(step) + ", " + std::string(layout_of(button).name));

        // ASSERT stops at the first broken invariant, so the trace names the click that broke it.
        ASSERT_EQ(text(Id::CPs_remaining), std::to_string(form.CPs_left));
        ASSERT_GE(form.CPs_left, 0);

        const int level = int(number_of(text(Id::Clevel)));
        // One CP for each level above 1 plus one for every 5 levels. Level 10 gives 9 + 2 = 11,
        // and 5 + 11 = 16 matches the skills test.
        const int granted = (level - 1) + level / 5;
        // Each entry in purchased is counted as one CP spent, alongside the item counters and the
        // skill counters.
        int spent = form.purchased.ListCount();
        for (const Item& item : items)
            spent += form.*item.counter;
        float skills_spent = 0;
        for (const test::ExpectedSkill& skill : test::expected_skills)
            skills_spent += form.*skill.counter;
        // Skill counters are summed as floats, then truncated to an int for the balance against 5
        // + granted.
        ASSERT_EQ(form.CPs_left + spent + int(skills_spent), 5 + granted);

        for (std::size_t i = 0; i < statistic_count; ++i) {
            const Item& item = items[i];
            // This run never sets a base by hand, so each base is exactly 8 plus its counter and
            // never passes the cap of 20.
            const int base = 8 + form.*item.counter;
            ASSERT_LE(base, 20) << item.name;
            ASSERT_EQ(text(item.stat), std::to_string(base)) << item.name;
            // With no race bonus applied here, each adjusted field equals its base.
            ASSERT_EQ(text(item.adj), std::to_string(base)) << item.name;
        }
        for (const test::ExpectedSkill& skill : test::expected_skills)
            ASSERT_EQ(number_of(text(skill.field)), form.*skill.counter) << skill.counter_name;

        // Each level-up adds 2 hit points and 2 fatigue; level 3 adds 4 to each.
        const int levels = 2 * (level - 1);
        // Example: ST 2, WP 1, one hit point bought, at level 2 gives 30 + 4 + 1 + 4 + 2 = 41.
        ASSERT_EQ(text(Id::hitpoints), std::to_string(30 + 2 * form.cpstat_strength + form.cpstat_willpower +
                                                      4 * form.cpstat_hitpoints + levels));
        ASSERT_EQ(text(Id::fatigue), std::to_string(30 + 2 * form.cpstat_constitution + form.cpstat_willpower +
                                                    4 * form.cpstat_fatigue + levels));
        // dummy counts the points bought on hit points and on fatigue together.
        ASSERT_EQ(text(Id::dummy), std::to_string(form.cpstat_hitpoints + form.cpstat_fatigue));
    }
}

} // namespace
} // namespace velmora
