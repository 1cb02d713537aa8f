// The values that follow from the adjusted statistics.
#include "form/sheet_number.h"
#include "sheet/form1.h"

namespace velmora {

void Form1::Armoradj() { ACadj.text = number_text(number_of(Adjdexterity.text) - 10); }

// The damage table: -4 up to ST 2, -3 for 3 and 4, -2 for 5 and 6, -1 for 7 and 8,
// 0 for 9 and 10, ST - 10 above that, and from ST 20 on another 10 (double damage).
void Form1::damageadj()
{
    const double x = number_of(Adjstrength.text);
    if (x == 9)
        Damagebonus.text = "0";
    else if (x == 10)
        Damagebonus.text = "0";
    else if (x > 10) {
        Damagebonus.text = number_text(x - 10);
        if (x >= 20)
            Damagebonus.text = number_text(number_of(Damagebonus.text) + 10);
    } else if (x == 8 || x == 7)
        Damagebonus.text = "-1";
    else if (x == 6 || x == 5)
        Damagebonus.text = "-2";
    else if (x == 4 || x == 3)
        Damagebonus.text = "-3";
    else if (x == 2 || x <= 1)
        Damagebonus.text = "-4";
}

// Speed is the adjusted dexterity, and jumps by 5 from DX 20 on.
void Form1::Speeddisplay()
{
    Speed.text = Adjdexterity.text;
    if (number_of(Adjdexterity.text) >= 20)
        Speed.text = number_text(number_of(Speed.text) + 5);
}

void Form1::hpsandfatadj()
{
    hitpoints.text = number_text(number_of(Adjwillpower.text) + 6 + 2 * number_of(Adjstrength.text));
    fatigue.text = number_text(number_of(Adjwillpower.text) + 6 + 2 * number_of(Adjconstitution.text));
}

// Carry weight in stones: adjusted ST x 500.
void Form1::set_carry_weight() { Carryweight.text = number_text(number_of(Adjstrength.text) * 500); }

} // namespace velmora
