// Browsing the colleges and buying spells.
#include "form/sheet_number.h"
#include "sheet/form1.h"
#include "tables/requirements.h"
#include "tables/spell_catalogue.h"

namespace velmora {

// Rebuilds the spell list for the college now selected; as with schematics, the cleared list has
// no selection and no click step runs.
void Form1::Magick_list_Click()
{
    message_window.text.clear();
    Spell_list.Clear();
    const int c = Magick_list.ListIndex();
    if (c >= 0 && c < int(spell_catalogue.size()))
        for (const Spell& spell : spell_catalogue[std::size_t(c)].spells)
            Spell_list.AddItem(std::string(spell.name));
}

void Form1::Spell_list_Click()
{
    const int c = Magick_list.ListIndex();
    const int p = Spell_list.ListIndex();
    if (c >= 0 && c < int(spell_catalogue.size()) && p >= 0 && p < 5)
        background_explanations.text = std::string(spell_catalogue[std::size_t(c)].spells[std::size_t(p)].description);
}

// Checks run in this order: CPs, the level the position needs, selection, ownership, then
// willpower and the spell before it. Because the level comes before ownership, an owned spell
// whose level is not met still shows the level message. With level 3 needed and Clevel "1" the
// message reads "min. requirement, level 3, not met". A level of 0 or less needs no level.
void Form1::Spell_list_DblClick()
{
    const int c = Magick_list.ListIndex();
    const int p = Spell_list.ListIndex();
    const double LV = number_of(Clevel.text);
    const double WP = number_of(Adjwillpower.text);

    message_window.text.clear();
    if (CPs_left < 1) {
        message_window.text = "No CPs left!";
        return;
    }
    if (p >= 0 && p < int(spell_level_requirements.size())) {
        const int level = spell_level_requirements[std::size_t(p)];
        if (level > 0 && LV < level) {
            message_window.text = "min. requirement, level " + std::to_string(level) + ", not met";
            return;
        }
    }
    // Nothing selected, or no college: nothing to buy. The college list always has a
    // selection once loaded; the second test only keeps a stray position off the table.
    if (p < 0 || p > 4 || c < 0 || c >= int(spells_owned.size()))
        return;
    auto& college = spells_owned[std::size_t(c)];
    if (college[std::size_t(p)] == -1) {
        message_window.text = "you already have that one!";
        return;
    }
    const int T = spell_requirements[std::size_t(p)];
    // Willpower is tested first, so a low willpower shows its message even when the previous spell
    // is missing as well.
    if (WP >= T && (p == 0 || college[std::size_t(p - 1)] == -1)) {
        purchased.AddItem(Spell_list.SelectedText());
        CPs_left = std::int16_t(CPs_left - 1);
        CPs_remaining.text = number_text(number_of(CPs_remaining.text) - 1);
        // -1 marks the spell as owned; spellprecheck reads these marks before willpower may come
        // down.
        college[std::size_t(p)] = -1;
    } else if (WP >= T) {
        message_window.text = p == 1 ? "need previuos spell in college" : "need previous spell in college";
    } else {
        message_window.text = "you must raise your Willpower";
    }
}

} // namespace velmora
