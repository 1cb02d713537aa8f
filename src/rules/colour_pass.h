#pragma once

namespace velmora {
class Form1;

// The colour pass over the adjusted statistics: above 8 green, below 8 red, exactly 8
// keeps the colour the field had.
void colour_adjusted_statistics(Form1& form);

} // namespace velmora
