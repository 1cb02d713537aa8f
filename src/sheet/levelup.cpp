/*
 * Advances the character one level, stopping at 50, for one CP, two fatigue and two hit points,
 * plus one more CP on reaching every fifth level.
 */
#include <array>

#include "form/sheet_number.h"
#include "sheet/form1.h"

namespace velmora {

namespace {
// Reaching one of these levels gives one CP more.
constexpr std::array<std::string_view, 10> level_bonus_levels{"5",  "10", "15", "20", "25",
                                                              "30", "35", "40", "45", "50"};
} // namespace

void Form1::levelup_Click()
{
    const double level = number_of(Clevel.text);
    if (level == 50)
        return;
    CPs_left = std::int16_t(CPs_left + 1);
    Clevel.text = number_text(level + 1);
    raise(CPs_remaining, 1);
    raise(fatigue, 2);
    raise(hitpoints, 2);
    for (std::string_view bonus : level_bonus_levels) {
        // The new level's text, as number_text wrote it, is compared with each entry, so going
        // from 49 to 50 still earns the extra CP.
        if (Clevel.text == bonus) {
            CPs_left = std::int16_t(CPs_left + 1);
            raise(CPs_remaining, 1);
            break;
        }
    }
}

} // namespace velmora
