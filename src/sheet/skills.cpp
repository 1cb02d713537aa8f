// Buying and selling skill points.
#include "form/sheet_number.h"
#include "sheet/form1.h"
#include "tables/skill_table.h"

namespace velmora {

// Buys one point of a skill. It refuses when no CP is left, when the prerequisite statistic fails
// the ladder, or when the skill already reads 5 or more. Otherwise it spends one CP, counts it in
// CPspent and marks the field green.
void Form1::plus_skill_adjustment(Control& Sname, Control& prerequisite, float& CPspent)
{
    if (CPs_left < 1) {
        message_window.text = "No CPs left";
        return;
    }
    message_window.text.clear();
    // check_ok starts at 0, so the purchase goes ahead only if prerequisite_check sets it to -1.
    // That check leaves it unchanged when no clause holds.
    check_ok = 0;
    prerequisite_check(prerequisite.text, Sname.text, check_ok, prerequisite);
    if (check_ok == 0)
        return;
    // The cap reads the value before the purchase, so 4.5 still becomes 5.5.
    if (number_of(Sname.text) >= 5) {
        message_window.text = "you can't raise this skill any higher";
        return;
    }
    CPspent += 1;
    Sname.back = highlight_green;
    CPs_left = std::int16_t(CPs_left - 1);
    lower(CPs_remaining, 1);
    raise(Sname, 1);
}

namespace {
// The statistic named in the refusal, chosen by the field that was passed.
std::string_view statistic_name(const Form1& form, const Control& field)
{
    if (&field == &form.control(Id::Adjdexterity))
        return "Dexterity";
    if (&field == &form.control(Id::Adjintelligence))
        return "Intelligence";
    if (&field == &form.control(Id::Adjwillpower))
        return "Willpower";
    if (&field == &form.control(Id::Adjperception))
        return "Perception";
    if (&field == &form.control(Id::Adjcharisma))
        return "Charisma";
    // Any other field names nothing, which leaves a double space in the message.
    return "";
}
} // namespace

// The prerequisite ladder: the statistic must reach 6, 9, 12, 15 while the skill is below
// 1, 2, 3, 4, and 18 from 4 on.
void Form1::prerequisite_check(std::string_view currentstatlevel, std::string_view currentskill_level, std::int16_t& ok,
                               const Control& prerequisite)
{
    // Example: statistic 10 and skill 1. The value is neither 18 nor below 6, the 15 and 12
    // clauses fail, and 9 with a skill below 2 holds, so ok becomes -1. With skill 2 no clause
    // holds, and ok keeps its incoming value.
    const double P = number_of(currentstatlevel);
    const double s = number_of(currentskill_level);
    if (P >= 18)
        ok = -1;
    else if (P < 6)
        ok = 0;
    else if ((P >= 15 && s < 4) || (P >= 12 && s < 3) || (P >= 9 && s < 2) || (P >= 6 && s < 1))
        ok = -1;
    if (ok == 0)
        message_window.text = "You must raise your " + std::string(statistic_name(*this, prerequisite)) + " first";
}

// Sells back one bought point without consulting the prerequisite. With nothing bought, only the
// highlight is cleared.
void Form1::minus_skill_adjustment(Control& Sname, Control& /*prerequisite*/, float& CPspent)
{
    message_window.text.clear();
    if (CPspent < 1) {
        Sname.back = normal_backcolor;
        return;
    }
    CPspent -= 1;
    // The green mark stays while any bought point remains.
    if (CPspent == 0)
        Sname.back = normal_backcolor;
    lower(Sname, 1);
    CPs_left = std::int16_t(CPs_left + 1);
    raise(CPs_remaining, 1);
}

namespace {
// The counters, in the order of the skill table.
constexpr std::array<float Form1::*, skill_count> skill_counters{
    &Form1::CPspent_bow,      &Form1::CPspent_dodge,      &Form1::CPspent_melee,     &Form1::CPspent_throwing,
    &Form1::CPspent_backstab, &Form1::CPspent_pickpocket, &Form1::CPspent_prowling,  &Form1::CPspent_spottrap,
    &Form1::CPspent_gambling, &Form1::CPspent_haggle,     &Form1::CPspent_heal,      &Form1::CPspent_persuasion,
    &Form1::CPspent_repair,   &Form1::CPspent_firearms,   &Form1::CPspent_picklocks, &Form1::CPspent_adtraps,
};
} // namespace

// The row indexes the counters unchecked, so it must lie between 0 and skill_count-1.
float& skill_counter(Form1& form, int row) { return form.*skill_counters[std::size_t(row)]; }

void Form1::skill_plus_Click(int row)
{
    const SkillRow& r = skill_table[std::size_t(row)];
    plus_skill_adjustment(control(r.field), control(r.adjusted), skill_counter(*this, row));
}

void Form1::skill_minus_Click(int row)
{
    const SkillRow& r = skill_table[std::size_t(row)];
    // A sale passes the base field rather than the adjusted one, and minus_skill_adjustment
    // ignores it.
    minus_skill_adjustment(control(r.field), control(r.base), skill_counter(*this, row));
}

} // namespace velmora
