#pragma once
#include <cstddef>
#include <cstdint>

namespace velmora {

// Every control of the window, in the order of the layout table. The tables name controls
// by it; the layout table, with the form, gives each its place and look. A line holds a
// row of the form.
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

} // namespace velmora
