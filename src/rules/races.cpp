// Applying a race: the sheet starts again as a new level-1 character of that race.
#include "form/sheet_number.h"
#include "rules/colour_pass.h"
#include "sheet/form1.h"
#include "tables/race_table.h"
#include "tables/skill_table.h"
#include "tables/stat_skill.h"

namespace velmora {

// Above 8 green, below 8 red; exactly 8 keeps the colour the field had.
void colour_adjusted_statistics(Form1& form)
{
    for (Id id : adjusted_fields) {
        Control& field = form.control(id);
        if (number_of(field.text) > 8)
            field.back = highlight_green;
        if (number_of(field.text) < 8)
            field.back = highlight_red;
    }
}

void Form1::race_descriptions()
{
    const int p = Race_Selection.ListIndex();
    if (p >= 0 && p < int(race_table.size()))
        background_explanations.text = std::string(race_table[std::size_t(p)].description);
}

void Form1::RaceSelection()
{
    // The restart of the sheet.
    CPs_left = 5;
    Clevel.text = "1";
    CPs_remaining.text = "5";
    message_window.text.clear();
    purchased.Clear(); // no CP comes back: the budget starts again at 5
    reset_spells();
    reset_tech();
    cpstat_strength = cpstat_constitution = cpstat_dexterity = cpstat_charisma = 0;
    cpstat_intelligence = cpstat_willpower = cpstat_perception = cpstat_beauty = 0;
    cpstat_hitpoints = cpstat_fatigue = 0;
    for (int s = 0; s < skill_count; ++s)
        skill_counter(*this, s) = 0;
    for (Id base : base_fields)
        control(base).text = "8";
    for (const SkillRow& skill : skill_table)
        control(skill.field).back = normal_backcolor;
    for (Id id : adjusted_fields)
        control(id).back = normal_backcolor;
    Current_background.text = "None";
    fatigue.back = normal_backcolor;
    hitpoints.back = normal_backcolor;

    // The race.
    const int p = Race_Selection.ListIndex();
    if (p >= 0 && p < int(race_table.size())) {
        const RaceRow& row = race_table[std::size_t(p)];
        Current_race.text = std::string(row.caption);
        hitpoints.text = number_text(row.hitpoints);
        fatigue.text = number_text(row.fatigue);
        for (int s = 0; s < stat_count; ++s)
            control(adjusted_fields[std::size_t(s)]).text = number_text(row.stats[std::size_t(s)]);
        for (int s = 0; s < skill_count; ++s)
            control(skill_table[std::size_t(s)].field).text = number_text(row.skills[std::size_t(s)]);
    }
    set_carry_weight();
    damageadj();
    Armoradj();
    Speeddisplay();
    colour_adjusted_statistics(*this);
}

void Form1::Race_Selection_Click() { race_descriptions(); }

void Form1::Race_Selection_DblClick()
{
    RaceSelection();
    Background_Selection.ListIndex(0); // shows entry 0's description, also when already at 0
    hpsandfatadj();
}

} // namespace velmora
