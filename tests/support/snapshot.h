#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "sheet/form1.h"
#include "sheet/layout.h"
#include "sheet/stat_table.h"
#include "tables/stat_skill.h"

namespace velmora::test {

// Everything a handler could touch, to find out afterwards what an event changed: each
// control's run-time state and the window-level state.
struct Snapshot {
    struct ControlState {
        std::string text;
        Colour fore, back;
        bool visible;
        std::vector<std::string> items;
        std::int16_t list_index;
        bool operator==(const ControlState&) const = default;
    };
    std::vector<ControlState> controls; // indexed by Id
    // check_ok, the budget, the neutral colour, every counter and every bought flag.
    std::vector<double> window;

    // Not const: the core lends its skill counters only through skill_counter(), whose
    // reference may be written.
    explicit Snapshot(Form1& form)
    {
        for (std::size_t i = 0; i < control_count; ++i) {
            const Control& c = form.control(Id(i));
            controls.push_back({c.text, c.fore, c.back, c.visible, c.items, c.list_index});
        }
        window = {double(form.check_ok), double(form.CPs_left), double(form.normal_backcolor)};
        for (const StatButtonRow& row : stat_button_table)
            window.push_back(form.*row.cpstat);
        for (int s = 0; s < skill_count; ++s)
            window.push_back(skill_counter(form, s));
        for (const auto& college : form.spells_owned)
            window.insert(window.end(), college.begin(), college.end());
        for (const auto& discipline : form.tech_owned)
            window.insert(window.end(), discipline.begin(), discipline.end());
    }
};

// The names of the controls whose state differs between two snapshots.
inline std::set<std::string> changed_controls(const Snapshot& before, const Snapshot& after)
{
    std::set<std::string> names;
    for (std::size_t i = 0; i < control_count; ++i)
        if (!(before.controls[i] == after.controls[i]))
            names.insert(std::string(layout_of(Id(i)).name));
    return names;
}

} // namespace velmora::test
