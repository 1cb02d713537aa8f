// Browsing the disciplines and buying schematics.
#include "form/sheet_number.h"
#include "sheet/form1.h"
#include "tables/requirements.h"
#include "tables/schematic_catalogue.h"

namespace velmora {

// Rebuilds the schematic list for the discipline now selected. Clear leaves that list with no
// selection and runs no click step, so the shown description stays as it was.
void Form1::Tech_list_Click()
{
    message_window.text.clear();
    Schematic_list.Clear();
    const int d = Tech_list.ListIndex();
    if (d >= 0 && d < int(schematic_catalogue.size()))
        for (const Schematic& schematic : schematic_catalogue[std::size_t(d)].schematics)
            Schematic_list.AddItem(std::string(schematic.name));
}

void Form1::Schematic_list_Click()
{
    const int d = Tech_list.ListIndex();
    const int p = Schematic_list.ListIndex();
    if (d >= 0 && d < int(schematic_catalogue.size()) && p >= 0 && p < 7)
        background_explanations.text =
            std::string(schematic_catalogue[std::size_t(d)].schematics[std::size_t(p)].description);
}

// Checks run in a fixed order. No CP left is reported first, even with nothing selected, and a
// missing selection then returns silently. A schematic marked -1 is already owned. Then
// intelligence must reach the position's requirement and, past position 0, the one before it must
// be owned.
void Form1::Schematic_list_DblClick()
{
    const int d = Tech_list.ListIndex();
    const int p = Schematic_list.ListIndex();
    const double IN = number_of(Adjintelligence.text);

    message_window.text.clear();
    if (CPs_left < 1) {
        message_window.text = "No CPs left!";
        return;
    }
    if (p < 0 || p > 6 || d < 0 || d >= int(tech_owned.size()))
        return;
    auto& discipline = tech_owned[std::size_t(d)];
    if (discipline[std::size_t(p)] == -1) {
        message_window.text = "you already have that one!";
        return;
    }
    const int T = schematic_requirements[std::size_t(p)];
    // Intelligence is tested first, so an intelligence below the requirement gets the intelligence
    // message even when the previous schematic is also missing.
    if (IN >= T && (p == 0 || discipline[std::size_t(p - 1)] == -1)) {
        purchased.AddItem(Schematic_list.SelectedText());
        CPs_left = std::int16_t(CPs_left - 1);
        // The CP counter and the shown CP field each drop by one, so the two stay in step.
        CPs_remaining.text = number_text(number_of(CPs_remaining.text) - 1);
        discipline[std::size_t(p)] = -1;
    } else if (IN >= T) {
        message_window.text = "Need previous Schematic in field";
    } else {
        message_window.text = "you must raise your Intelligence";
    }
}

} // namespace velmora
