// Applying a background on top of a freshly applied race.
#include "form/sheet_number.h"
#include "rules/colour_pass.h"
#include "sheet/form1.h"
#include "tables/background_table.h"
#include "tables/skill_table.h"
#include "tables/stat_skill.h"

namespace velmora {

void Form1::showbackgroundinfo()
{
    const int p = Background_Selection.ListIndex();
    if (p >= 0 && p < int(background_table.size()))
        background_explanations.text = std::string(background_table[std::size_t(p)].description);
}

// Passes each nonzero statistic and skill amount of the background to raise, on top of what the
// fields already hold. With no background selected, the colour pass, the floor and the derived
// values still run.
void Form1::backgroundselection()
{
    const int p = Background_Selection.ListIndex();
    if (p >= 0 && p < int(background_table.size())) {
        const BackgroundRow& row = background_table[std::size_t(p)];
        Current_background.text = std::string(row.caption);
        for (const StatMod& mod : row.stat_mods)
            if (mod.amount != 0)
                raise(control(adjusted_fields[std::size_t(mod.stat)]), mod.amount);
        for (const SkillMod& mod : row.skill_mods)
            if (mod.amount != 0)
                raise(control(skill_table[std::size_t(mod.skill)].field), mod.amount);
    }
    colour_adjusted_statistics(*this);
    // The floor comes after the colour pass, so a floored statistic shows red.
    for (Id id : adjusted_fields)
        if (number_of(control(id).text) < 1)
            control(id).text = number_text(1);
    // The derived values are worked out after the floor, from the statistics as they are finally
    // shown.
    Speeddisplay();
    Armoradj();
    damageadj();
    set_carry_weight();
}

void Form1::Background_Selection_Click() { showbackgroundinfo(); }

void Form1::Background_Selection_DblClick()
{
    // Applying the race first restarts the sheet, so a second background never stacks on the
    // first. Hitpoints and fatigue are then worked out again from the adjusted statistics.
    RaceSelection();
    backgroundselection();
    hpsandfatadj();
}

} // namespace velmora
