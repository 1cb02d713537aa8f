#include "tables/stat_skill.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "sheet/layout.h"
#include "tables/skill_table.h"

namespace velmora {
namespace {

std::string adjusted_name_of(std::string_view base)
{
    std::string name = "Adj";
    for (char c : base)
        name += char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Both field lists are indexed by Stat, and a skill's statistic is said in three columns:
// a row that disagrees would pass one statistic to "+" and another to "-".
TEST(StatSkillTables, FieldsOfAStatisticAgree)
{
    for (int s = 0; s < stat_count; ++s) {
        const std::string_view base = layout_of(base_fields[std::size_t(s)]).name;
        EXPECT_EQ(layout_of(adjusted_fields[std::size_t(s)]).name, adjusted_name_of(base)) << "statistic " << s;
    }
    for (const SkillRow& row : skill_table) {
        SCOPED_TRACE(std::string(layout_of(row.field).name));
        EXPECT_EQ(row.base, base_fields[std::size_t(row.stat)]);
        EXPECT_EQ(row.adjusted, adjusted_fields[std::size_t(row.stat)]);
    }
}

} // namespace
} // namespace velmora
