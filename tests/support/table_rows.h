#pragma once
// What the lists and the description pane show for an entry, read from the core's own
// tables: the table tests check each row against texts of their own, the other tests
// check that the right row reaches the window.
#include <cstddef>
#include <string>
#include <vector>

#include "tables/background_table.h"
#include "tables/race_table.h"
#include "tables/schematic_catalogue.h"
#include "tables/spell_catalogue.h"

namespace velmora::test {

inline const RaceRow& race_row(int position) { return race_table.at(std::size_t(position)); }

inline const BackgroundRow& background_row(int position) { return background_table.at(std::size_t(position)); }

inline const Spell& spell(int college, int position)
{
    return spell_catalogue.at(std::size_t(college)).spells.at(std::size_t(position));
}

inline const Schematic& schematic(int discipline, int position)
{
    return schematic_catalogue.at(std::size_t(discipline)).schematics.at(std::size_t(position));
}

// The names of a table's rows, in table order: the entries of the list that shows them.
template <typename Rows>
std::vector<std::string> names_of(const Rows& rows)
{
    std::vector<std::string> names;
    for (const auto& row : rows)
        names.emplace_back(row.name);
    return names;
}

inline std::vector<std::string> college_names() { return names_of(spell_catalogue); }
inline std::vector<std::string> discipline_names() { return names_of(schematic_catalogue); }

inline std::vector<std::string> spell_names(int college)
{
    return names_of(spell_catalogue.at(std::size_t(college)).spells);
}

inline std::vector<std::string> schematic_names(int discipline)
{
    return names_of(schematic_catalogue.at(std::size_t(discipline)).schematics);
}

} // namespace velmora::test
