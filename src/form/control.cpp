/*
 * Keeps a list control's entries and selected position. Entries are appended, or placed by
 * word_less when the list is sorted. Setting a position checks it and runs the list's click step.
 */
#include "control.h"

#include <algorithm>
#include <cctype>

namespace velmora {

namespace {
std::string word_key(std::string_view s)
{
    std::string key;
    for (char c : s)
        if (c != '-')
            key.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    return key;
}
} // namespace

bool word_less(std::string_view a, std::string_view b) { return word_key(a) < word_key(b); }

void Control::AddItem(std::string item)
{
    if (!sorted) {
        items.push_back(std::move(item));
        return;
    }
    // upper_bound puts a new entry after any with an equal key, so "Half-Elf" and "halfelf" stay
    // in the order they arrived.
    auto at = std::upper_bound(items.begin(), items.end(), item,
                               [](const std::string& x, const std::string& y) { return word_less(x, y); });
    items.insert(at, std::move(item));
}

void Control::Clear()
{
    items.clear();
    list_index = -1;
}

void Control::ListIndex(std::int16_t position)
{
    // A position past the end, or below 0, becomes -1 (no selection), yet the click step still
    // runs.
    list_index = (position >= 0 && position < ListCount()) ? position : std::int16_t(-1);
    if (click_step)
        click_step();
}

std::string Control::SelectedText() const
{
    return list_index >= 0 && list_index < ListCount() ? items[std::size_t(list_index)] : std::string();
}

} // namespace velmora
