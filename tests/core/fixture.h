#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "expected.h"
#include "sheet/form1.h"
#include "sheet/layout.h"
#include "sheet/stat_table.h"
#include "tables/skill_table.h"

namespace velmora::test {

// A window as the user first sees it: made, then loaded.
class LoadedForm : public ::testing::Test {
protected:
    LoadedForm() { form.Form_Load(); }

    void click(Id id, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            form.Click(id);
    }
    const std::string& text(Id id) const { return form.control(id).text; }
    Colour back(Id id) const { return form.control(id).back; }
    void set(Id id, std::string value) { form.control(id).text = std::move(value); }

    // CPs_left and the field that shows it, always in step.
    void expect_budget(int cps)
    {
        EXPECT_EQ(form.CPs_left, cps);
        EXPECT_EQ(text(Id::CPs_remaining), std::to_string(cps));
    }
    // Every skill field shows "0" but the ones listed.
    void expect_skills(const SkillTexts& non_zero)
    {
        for (const SkillRow& skill : skill_table) {
            const char* expected = "0";
            for (const auto& [id, value] : non_zero)
                if (id == skill.field)
                    expected = value;
            EXPECT_EQ(text(skill.field), expected) << layout_of(skill.field).name;
        }
    }
    // No spell and no schematic counts as bought.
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
    // Nothing bought: every counter of the statistics, hit points, fatigue and skills at 0,
    // and no spell or schematic owned.
    void expect_nothing_bought()
    {
        for (const StatButtonRow& row : stat_button_table)
            EXPECT_EQ(form.*row.cpstat, 0) << layout_of(row.stat).name;
        for (int s = 0; s < skill_count; ++s)
            EXPECT_EQ(skill_counter(form, s), 0.0f) << layout_of(skill_table[std::size_t(s)].field).name;
        EXPECT_TRUE(nothing_owned());
    }
    // The back colour that a table row's code stands for: g green, r red, n neutral.
    Colour colour_of(char code) const
    {
        return code == 'g' ? highlight_green : code == 'r' ? highlight_red : form.normal_backcolor;
    }

    Form1 form;
};

} // namespace velmora::test
