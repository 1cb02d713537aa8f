// The tables of bought spells and schematics, and the checks before lowering WP or IN.
#include "form/sheet_number.h"
#include "sheet/form1.h"
#include "tables/requirements.h"

namespace velmora {

void Form1::reset_spells()
{
    for (auto& college : spells_owned)
        college.fill(0);
}

void Form1::reset_tech()
{
    for (auto& discipline : tech_owned)
        discipline.fill(0);
}

// May willpower come down one point? Not while a bought spell needs more than is left.
void Form1::spellprecheck(std::string_view currentwill, std::int16_t& ok)
{
    const double L = number_of(currentwill) - 1;
    for (std::size_t p = 0; p < spell_requirements.size(); ++p)
        for (std::size_t c = 0; c < spells_owned.size(); ++c)
            if (L < spell_requirements[p] && spells_owned[c][p] == -1) {
                ok = 0;
                return;
            }
    ok = -1;
}

void Form1::techprecheck(std::string_view currentint, std::int16_t& ok)
{
    const double L = number_of(currentint) - 1;
    for (std::size_t p = 0; p < schematic_requirements.size(); ++p)
        for (std::size_t d = 0; d < tech_owned.size(); ++d)
            if (L < schematic_requirements[p] && tech_owned[d][p] == -1) {
                ok = 0;
                return;
            }
    ok = -1;
}

} // namespace velmora
