// Buying and selling points of the statistics, hit points and fatigue, and the CP budget.
#include <cmath>

#include "form/sheet_number.h"
#include "sheet/form1.h"
#include "sheet/stat_table.h"
#include "tables/skill_table.h"

namespace velmora {

void Form1::raise(Control& field, double by) { field.text = number_text(number_of(field.text) + by); }

// What one point moves besides its own two fields, each a test of the name of its own,
// in this order; a sale takes off what a purchase added (sign -1).
void Form1::side_effects(std::string_view name, int sign)
{
    if (name == "Willpower")
        raise(fatigue, 1 * sign);
    if (name == "Willpower")
        raise(hitpoints, 1 * sign);
    if (name == "Strength")
        raise(hitpoints, 2 * sign);
    if (name == "Constitution")
        raise(fatigue, 2 * sign);
    if (name == "hitpoints")
        raise(hitpoints, 3 * sign);
    if (name == "fatigue")
        raise(fatigue, 3 * sign);
}

void Form1::plus_stats(Control& stat, std::int16_t& cpstat, std::int16_t& CPs, std::string_view name, Control& adj)
{
    if (CPs < 1) {
        message_window.text = "No CPs left";
        return;
    }
    // The cap is silent and leaves the message line as it was.
    if (name != "fatigue" && name != "hitpoints" && number_of(stat.text) == 20)
        return;
    message_window.text.clear();
    cpstat = std::int16_t(cpstat + 1);
    CPs = std::int16_t(CPs - 1);
    lower(CPs_remaining, 1);
    raise(stat, 1);
    raise(adj, 1);
    side_effects(name, +1);
}

void Form1::minus_stats(Control& stat, std::int16_t& cpstat, std::int16_t& CPs, std::string_view name, Control& adj)
{
    message_window.text.clear();
    if (cpstat < 1)
        return;
    reset_skills();
    cpstat = std::int16_t(cpstat - 1);
    CPs = std::int16_t(CPs + 1);
    raise(CPs_remaining, 1);
    lower(stat, 1);
    lower(adj, 1);
    side_effects(name, -1);
}

namespace {
// The order in which reset_skills takes the bought points off the fields.
constexpr std::array<Skill, skill_count> field_order{
    Skill::bow,        Skill::melee,      Skill::dodge,    Skill::throwing, Skill::gambling,  Skill::haggle,
    Skill::heal,       Skill::persuasion, Skill::repair,   Skill::firearms, Skill::picklocks, Skill::adtraps,
    Skill::pickpocket, Skill::backstab,   Skill::prowling, Skill::spottrap,
};
} // namespace

void Form1::reset_skills()
{
    for (Skill s : field_order)
        lower(control(skill_table[std::size_t(s)].field), skill_counter(*this, int(s)));
    for (Skill s : field_order)
        control(skill_table[std::size_t(s)].field).back = normal_backcolor;
    // The counters are floats: add each to the running count and round it back, as the
    // budget is a whole number.
    for (int s = 0; s < skill_count; ++s)
        CPs_left = std::int16_t(std::nearbyint(float(CPs_left) + skill_counter(*this, s)));
    for (int s = 0; s < skill_count; ++s)
        raise(CPs_remaining, skill_counter(*this, s));
    for (int s = 0; s < skill_count; ++s)
        skill_counter(*this, s) = 0;
}

namespace {
void follow_up(Form1& form, FollowUp after)
{
    switch (after) {
    case FollowUp::CarryWeightAndDamage:
        form.set_carry_weight();
        form.damageadj();
        break;
    case FollowUp::ArmourAndSpeed:
        form.Armoradj();
        form.Speeddisplay();
        break;
    case FollowUp::None: break;
    }
}

void buy(Form1& form, StatButton which)
{
    const StatButtonRow& row = stat_button_table[std::size_t(which)];
    form.plus_stats(form.control(row.stat), form.*row.cpstat, form.CPs_left, row.name, form.control(row.adj));
    follow_up(form, row.after);
}

void sell(Form1& form, StatButton which)
{
    const StatButtonRow& row = stat_button_table[std::size_t(which)];
    form.minus_stats(form.control(row.stat), form.*row.cpstat, form.CPs_left, row.name, form.control(row.adj));
    follow_up(form, row.after);
}
} // namespace

void Form1::ST_plus_Click() { buy(*this, ST_buttons); }
void Form1::ST_minus_Click() { sell(*this, ST_buttons); }
void Form1::CN_plus_Click() { buy(*this, CN_buttons); }
void Form1::CN_minus_Click() { sell(*this, CN_buttons); }
void Form1::DX_plus_Click() { buy(*this, DX_buttons); }
void Form1::DX_minus_Click() { sell(*this, DX_buttons); }
void Form1::CH_plus_Click() { buy(*this, CH_buttons); }
void Form1::CH_minus_Click() { sell(*this, CH_buttons); }
void Form1::IN_plus_Click() { buy(*this, IN_buttons); }
void Form1::PE_plus_Click() { buy(*this, PE_buttons); }
void Form1::PE_minus_Click() { sell(*this, PE_buttons); }
void Form1::BE_plus_Click() { buy(*this, BE_buttons); }
void Form1::BE_minus_Click() { sell(*this, BE_buttons); }
void Form1::WP_plus_Click() { buy(*this, WP_buttons); }
void Form1::Hitpoints_plus_Click() { buy(*this, Hitpoints_buttons); }
void Form1::Hitpoints_minus_Click() { sell(*this, Hitpoints_buttons); }
void Form1::Fatigue_plus_Click() { buy(*this, Fatigue_buttons); }
void Form1::Fatigue_minus_Click() { sell(*this, Fatigue_buttons); }

// Willpower and intelligence may be lowered only while no bought spell or schematic
// needs the point; the guard runs before the sale's own test for a bought point.
void Form1::WP_minus_Click()
{
    check_ok = 0;
    spellprecheck(Willpower.text, check_ok);
    if (check_ok == 0) {
        message_window.text = "can't lower due to spells purchased";
        return;
    }
    sell(*this, WP_buttons);
}

void Form1::IN_minus_Click()
{
    check_ok = 0;
    techprecheck(Intelligence.text, check_ok);
    if (check_ok == 0) {
        message_window.text = "can't lower due to tech purchased";
        return;
    }
    sell(*this, IN_buttons);
}

} // namespace velmora
