#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "disk/replace_file.h"
#include "form/control.h"
#include "sheet/layout.h"
#include "sheet/save_dialog.h"

namespace velmora {

// The window: every control with its run-time state, the window-level state, and every
// handler. The Qt window draws these controls and forwards the user's events here.
class Form1 {
    // Declared first: the named references below bind to its elements.
    std::array<Control, control_count> controls_;
    bool ended_ = false;
    // From a click on SAVE until its file is written or given up, the window is modal: no
    // event acts, from whatever source it comes (an assistive tool reaches the controls under
    // the dialog, and the window answers while the save waits for another program's hold on
    // the file), and a second SAVE starts no second save.
    bool saving_ = false;
    // The message line that the last failed save wrote; the next save that succeeds
    // removes it, unless another message has taken its place.
    std::string save_failure_;

public:
    // Made: every control holds its creation values and the window-level state is 0.
    // The load step has not run yet.
    Form1();
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // The load step; the platform runs it once before the window first shows.
    void Form_Load();

    // ---- Events, as the window delivers them (none acts while a save is under way) ----
    // A click on a button.
    void Click(Id control);
    // The user selects an entry of a list (by mouse, keys or an assistive tool): the list's
    // click step runs, also when the entry was already selected.
    void Select(Id list, std::int16_t position);
    // A double click on a list, on an entry or on its empty area: the double-click step
    // runs with whatever the list has selected.
    void DblClick(Id list);
    // An edit of an editable field, however it is made (typed, pasted, dropped, set): the
    // characters from `from` up to `to` (counted in characters) give way to `inserted`. What
    // goes in is `inserted` as the field can hold it (see `Fit`); the rest of the text stays.
    // Returns what went in. No edit is made where `Editable` says no.
    std::string Edit(Id field, std::size_t from, std::size_t to, std::string_view inserted);
    // What such an edit would put in, without making it: in the one-line field each line
    // break becomes a blank; control characters are dropped (the multi-line field keeps its
    // line breaks and tabs); then only as many characters as the length limit leaves room for
    // beside the characters that stay. Nothing for a field the user cannot edit.
    std::string Fit(Id field, std::size_t from, std::size_t to, std::string_view inserted) const;
    // Whether the user's edits of `field` go in now: a field the user can edit, while no save
    // is under way. Where not, a widget that changed puts the form's text back.
    bool Editable(Id field) const;
    // The whole text of an editable field replaced: an edit from the first character to the last.
    void Type(Id field, std::string_view text);
    // Quit was clicked: the program is to end now.
    bool ended() const { return ended_; }

    Control& control(Id id) { return controls_[std::size_t(id)]; }
    const Control& control(Id id) const { return controls_[std::size_t(id)]; }

    // The dialog that SAVE shows; the window or a test sets it before any click on SAVE.
    SaveDialog* savefile = nullptr;
    // How SAVE waits while another program holds the file; empty: the thread sleeps. The
    // window sets one that keeps it answering.
    WaitForFile wait_for_file;

    // ---- Window-level state ----
    std::int16_t check_ok = 0;
    std::int16_t cpstat_strength = 0, cpstat_constitution = 0, cpstat_dexterity = 0, cpstat_charisma = 0,
                 cpstat_intelligence = 0, cpstat_willpower = 0, cpstat_perception = 0, cpstat_beauty = 0;
    std::int16_t CPs_left = 0;
    std::int16_t cpstat_hitpoints = 0, cpstat_fatigue = 0;
    Colour normal_backcolor = 0;
    float CPspent_bow = 0, CPspent_dodge = 0, CPspent_melee = 0, CPspent_throwing = 0, CPspent_backstab = 0,
          CPspent_pickpocket = 0, CPspent_prowling = 0, CPspent_spottrap = 0, CPspent_gambling = 0, CPspent_haggle = 0,
          CPspent_heal = 0, CPspent_persuasion = 0, CPspent_repair = 0, CPspent_firearms = 0, CPspent_picklocks = 0,
          CPspent_adtraps = 0;
    std::array<std::array<std::int16_t, 5>, 16> spells_owned{};
    std::array<std::array<std::int16_t, 7>, 8> tech_owned{};

    // ---- The controls that the rules name ----
#define VELMORA_CONTROL(name) Control& name = control(Id::name)
    VELMORA_CONTROL(Race_Selection);
    VELMORA_CONTROL(Background_Selection);
    VELMORA_CONTROL(background_explanations);
    VELMORA_CONTROL(message_window);
    VELMORA_CONTROL(Magick_list);
    VELMORA_CONTROL(Tech_list);
    VELMORA_CONTROL(Spelltechindicator);
    VELMORA_CONTROL(Spell_list);
    VELMORA_CONTROL(Schematic_list);
    VELMORA_CONTROL(PCname);
    VELMORA_CONTROL(dummy);
    VELMORA_CONTROL(CPs_remaining);
    VELMORA_CONTROL(Carryweight);
    VELMORA_CONTROL(Damagebonus);
    VELMORA_CONTROL(ACadj);
    VELMORA_CONTROL(Speed);
    VELMORA_CONTROL(hitpoints);
    VELMORA_CONTROL(fatigue);
    VELMORA_CONTROL(Current_race);
    VELMORA_CONTROL(Current_background);
    VELMORA_CONTROL(Clevel);
    VELMORA_CONTROL(purchased);
    VELMORA_CONTROL(alternativebackground);
    VELMORA_CONTROL(Strength);
    VELMORA_CONTROL(Adjstrength);
    VELMORA_CONTROL(Constitution);
    VELMORA_CONTROL(Adjconstitution);
    VELMORA_CONTROL(Dexterity);
    VELMORA_CONTROL(Adjdexterity);
    VELMORA_CONTROL(Charisma);
    VELMORA_CONTROL(Adjcharisma);
    VELMORA_CONTROL(Intelligence);
    VELMORA_CONTROL(Adjintelligence);
    VELMORA_CONTROL(Willpower);
    VELMORA_CONTROL(Adjwillpower);
    VELMORA_CONTROL(Perception);
    VELMORA_CONTROL(Adjperception);
    VELMORA_CONTROL(Beauty);
    VELMORA_CONTROL(Adjbeauty);
    VELMORA_CONTROL(bow);
    VELMORA_CONTROL(dodge);
    VELMORA_CONTROL(melee);
    VELMORA_CONTROL(throwing);
    VELMORA_CONTROL(backstab);
    VELMORA_CONTROL(pickpocket);
    VELMORA_CONTROL(prowling);
    VELMORA_CONTROL(spottrap);
    VELMORA_CONTROL(gambling);
    VELMORA_CONTROL(haggle);
    VELMORA_CONTROL(heal);
    VELMORA_CONTROL(persuasion);
    VELMORA_CONTROL(repair);
    VELMORA_CONTROL(firearms);
    VELMORA_CONTROL(picklocks);
    VELMORA_CONTROL(adtraps);
#undef VELMORA_CONTROL

    // ---- Statistics, hit points, fatigue and the CP budget ----
    void plus_stats(Control& stat, std::int16_t& cpstat, std::int16_t& CPs, std::string_view name, Control& adj);
    void minus_stats(Control& stat, std::int16_t& cpstat, std::int16_t& CPs, std::string_view name, Control& adj);
    void reset_skills();
    void side_effects(std::string_view name, int sign);
    void ST_plus_Click();
    void ST_minus_Click();
    void CN_plus_Click();
    void CN_minus_Click();
    void DX_plus_Click();
    void DX_minus_Click();
    void CH_plus_Click();
    void CH_minus_Click();
    void IN_plus_Click();
    void IN_minus_Click();
    void WP_plus_Click();
    void WP_minus_Click();
    void PE_plus_Click();
    void PE_minus_Click();
    void BE_plus_Click();
    void BE_minus_Click();
    void Hitpoints_plus_Click();
    void Hitpoints_minus_Click();
    void Fatigue_plus_Click();
    void Fatigue_minus_Click();

    // ---- Derived values ----
    void Armoradj();
    void damageadj();
    void Speeddisplay();
    void hpsandfatadj();
    void set_carry_weight(); // the carry-weight rule, which every caller writes itself

    // ---- Skills ----
    void plus_skill_adjustment(Control& Sname, Control& prerequisite, float& CPspent);
    void prerequisite_check(std::string_view currentstatlevel, std::string_view currentskill_level, std::int16_t& ok,
                            const Control& prerequisite);
    void minus_skill_adjustment(Control& Sname, Control& prerequisite, float& CPspent);
    void skill_plus_Click(int row);  // the Click handler of the row's "+" button
    void skill_minus_Click(int row); // the Click handler of the row's "-" button

    // ---- Level-up ----
    void levelup_Click();

    // ---- The sheet file ----
    void SAVE_Click();
    void Quit_Click();

    // ---- Race and background ----
    void race_descriptions();
    void RaceSelection();
    void Race_Selection_Click();
    void Race_Selection_DblClick();
    void showbackgroundinfo();
    void backgroundselection();
    void Background_Selection_Click();
    void Background_Selection_DblClick();

    // ---- Magick and technology ----
    void reset_spells();
    void reset_tech();
    void spellprecheck(std::string_view currentwill, std::int16_t& ok);
    void techprecheck(std::string_view currentint, std::int16_t& ok);
    void Magick_list_Click();
    void Spell_list_Click();
    void Spell_list_DblClick();
    void Tech_list_Click();
    void Schematic_list_Click();
    void Schematic_list_DblClick();
    void Magick_select_Click();
    void Tech_select_Click();
    void Clear_Click();

    // Raising and lowering a field: read its text as a number, add, write back.
    static void raise(Control& field, double by);
    static void lower(Control& field, double by) { raise(field, -by); }
};

// The counter of a skill, by its row in the skill table.
float& skill_counter(Form1& form, int row);

} // namespace velmora
