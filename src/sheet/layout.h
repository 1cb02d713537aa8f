#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "form/colour.h"
#include "form/control.h"

namespace velmora {

// Every control of the window, in the order of the layout table; a line holds a row of
// the form.
// clang-format off
enum class Id : std::uint8_t {
    // Race and background lists, description pane, message line.
    Label1, Race_Selection, Label2, Background_Selection, background_explanations, message_window,
    // The magick and tech panel.
    Magick_select, Tech_select, Magick_list, Tech_list, Spelltechindicator, Spell_list, Schematic_list,
    // Centre: name, CP count, derived values, hit points and fatigue.
    Label39, PCname, dummy, Label3, Label15, CPs_remaining, Label47, Carryweight, Label48, Damagebonus,
    Label49, ACadj, Label50, Speed, Label13, Hitpoints_minus, hitpoints, Hitpoints_plus, Label14,
    Fatigue_minus, fatigue, Fatigue_plus,
    // Centre: race, background, level, purchases, alternative background.
    Label37, Current_race, Label38, Current_background, Label51, Clevel, levelup, Label41, purchased,
    Clear, Label40, alternativebackground,
    // Primary statistics: headings, then per row code label, base, "+", "-", adjusted.
    Label4, Label42, Label43, Label44, Label45,
    Label5, Strength, ST_plus, ST_minus, Adjstrength,
    Label6, Constitution, CN_plus, CN_minus, Adjconstitution,
    Label7, Dexterity, DX_plus, DX_minus, Adjdexterity,
    Label8, Charisma, CH_plus, CH_minus, Adjcharisma,
    Label9, Intelligence, IN_plus, IN_minus, Adjintelligence,
    Label10, Willpower, WP_plus, WP_minus, Adjwillpower,
    Label11, Perception, PE_plus, PE_minus, Adjperception,
    Label12, Beauty, BE_plus, BE_minus, Adjbeauty,
    // Skills: headings, then per row caption label, "-", field, "+".
    Label24, Label33, Label34, Label35, Label36,
    Label19, bow_minus, bow, bow_plus,
    Label18, dodge_minus, dodge, dodge_plus,
    Label17, melee_minus, melee, melee_plus,
    Label16, throwing_minus, throwing, throwing_plus,
    Label23, backstab_minus, backstab, backstab_plus,
    Label22, pickpocket_minus, pickpocket, pickpocket_plus,
    Label21, prowling_minus, prowling, prowling_plus,
    Label20, spottrap_minus, spottrap, spottrap_plus,
    Label25, Gambling_minus, gambling, Gambling_plus,
    Label26, Haggle_minus, haggle, Haggle_plus,
    Label27, Heal_minus, heal, Heal_plus,
    Label28, Persausion_minus, persuasion, Persausion_plus,
    Label29, Repair_minus, repair, Repair_plus,
    Label30, Firearms_minus, firearms, Firearms_plus,
    Label31, Picklocks_minus, picklocks, Picklocks_plus,
    Label32, ADTraps_minus, adtraps, ADTraps_plus,
    // Save and Quit.
    SAVE, Quit,
};
// clang-format on

inline constexpr std::size_t control_count = std::size_t(Id::Quit) + 1;
static_assert(control_count == 163);

enum class Align : std::uint8_t { Left, Centre };

// Events a control handles (bit flags).
enum : std::uint8_t { NoEvent = 0, OnClick = 1, OnDblClick = 2 };

// One row of the layout table: a control as the window is made with it.
// Places and sizes are in twips from the client area's top-left corner.
struct LayoutRow {
    Id id;
    std::string_view name;
    Kind kind;
    int left, top, width, height;
    std::string_view text; // text of a field, caption of a label or button, at creation
    Colour fore;           // text colour
    Colour back;           // a button's face; a field's or list's background; unused for labels (transparent)
    double points;         // font size: 8.25 or 9.75
    bool bold, italic;
    Align align;
    bool read_only;        // text fields: the user can select and copy but not change the text
    bool visible;          // at creation
    bool multi_line, scroll_bar;
    int max_length;        // characters; 0 = no limit
    bool text_cursor;      // the pointer over it is the text cursor rather than the arrow
    bool sorted;           // lists: word-sorted
    std::string_view tool_tip;
    std::uint8_t events;
};

extern const std::array<LayoutRow, control_count> layout_table;

inline const LayoutRow& layout_of(Id id) { return layout_table[std::size_t(id)]; }

// The window itself.
inline constexpr std::string_view window_caption = "Velmora Character Planner          v 1.5";
inline constexpr int window_client_width = 11850;  // twips, at design size
inline constexpr int window_client_height = 8625;
inline constexpr Colour window_back_colour = rgb(192, 192, 192);
inline constexpr Colour window_fore_colour = rgb(128, 128, 255);
inline constexpr int twips_per_pixel = 15;

} // namespace velmora
