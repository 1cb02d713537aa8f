// The magick and tech panel, and clearing the purchases.
#include "form/sheet_number.h"
#include "sheet/form1.h"

namespace velmora {

void Form1::Magick_select_Click()
{
    Tech_list.visible = false;
    Schematic_list.visible = false;
    Magick_list.visible = true;
    Spell_list.visible = true;
    Spelltechindicator.text = "Spells";
    Spelltechindicator.fore = rgb(255, 128, 255);
}

void Form1::Tech_select_Click()
{
    Magick_list.visible = false;
    Spell_list.visible = false;
    Tech_list.visible = true;
    Schematic_list.visible = true;
    Spelltechindicator.text = "Schematics";
    Spelltechindicator.fore = rgb(192, 64, 0);
}

// Every purchase cost one CP, so each entry gives one back.
void Form1::Clear_Click()
{
    const int n = purchased.ListCount();
    if (n == 0)
        return;
    CPs_left = std::int16_t(CPs_left + n);
    raise(CPs_remaining, n);
    purchased.Clear();
    reset_spells();
    reset_tech();
}

} // namespace velmora
