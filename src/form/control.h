#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "colour.h"

namespace velmora {

enum class Kind : std::uint8_t { Button, Label, TextField, List };

// The run-time state of one control of the form: what the rules read and write, and
// what the window mirrors. A text field's text and a label's or button's caption are
// both `text`; the list members are used by lists only.
struct Control {
    Kind kind = Kind::Label;
    std::string text;
    Colour fore = 0;
    Colour back = 0;
    bool visible = true;

    // Lists.
    std::vector<std::string> items;
    std::int16_t list_index = -1;
    bool sorted = false;
    std::function<void()> click_step; // the list's Click handler

    // Lists: add an entry at the end, or at its place in the word order when sorted.
    void AddItem(std::string item);
    void Clear();
    int ListCount() const { return int(items.size()); }
    // Setting the selected position from code runs the click step at once, also when
    // the position does not change, exactly as a user's click would.
    void ListIndex(std::int16_t position);
    std::int16_t ListIndex() const { return list_index; }
    // The selected entry's text, or the empty text when nothing is selected.
    std::string SelectedText() const;
};

// The word order of a sorted list: letters compared without regard to case, hyphens
// ignored, so that "Halfling" stands between "Half-Elf" and "Half-Ogre".
bool word_less(std::string_view a, std::string_view b);

} // namespace velmora
