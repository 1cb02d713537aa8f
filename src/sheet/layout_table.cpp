/*
 * Builds the constant table that gives every control its look and behaviour at creation: one
 * LayoutRow per Id, exposed as layout_table and searched by name in layout_named. Small constexpr
 * builders start from base's defaults and override only what their kind of control needs. Wrappers
 * such as multi_line, hidden, sorted and text_cursor take a finished row and change a flag or two,
 * so they compose by nesting. The rows are written in Id order, and a compile-time check enforces
 * this so that layout_of can index the table by Id.
 */
#include "sheet/layout.h"

namespace velmora {

namespace {

// A size and style kept together so each builder takes one font argument; base splits it into the
// row's points, bold and italic fields.
struct Font {
    double points;
    bool bold, italic;
};
// The five styles the rows use, in the two sizes the layout allows, 8.25 and 9.75 points. A new
// size here would break the "8.25 or 9.75" rule stated on LayoutRow::points.
constexpr Font regular{8.25, false, false};
constexpr Font bold{8.25, true, false};
constexpr Font large{9.75, false, false};
constexpr Font large_bold{9.75, true, false};
constexpr Font bold_italic{8.25, true, true};

// Colours taken from the platform scheme through scheme(Role); they are constexpr, so each is
// fixed when this file is compiled.
constexpr Colour tool_tip_back = scheme(Role::ToolTipBackground);
constexpr Colour highlighted_text = scheme(Role::HighlightedText);
constexpr Colour button_face = scheme(Role::ButtonFace);
constexpr Colour light_3d = scheme(Role::Light3D);
constexpr Colour window_text = scheme(Role::WindowText);
constexpr Colour window_back = scheme(Role::WindowBackground);
constexpr Colour button_text = scheme(Role::ButtonText);

// Fixed RGB colours. combat has the same value as red, but the two are separate constants, so
// changing one leaves the other as it is.
constexpr Colour red = rgb(255, 0, 0);
constexpr Colour green = rgb(0, 255, 0);
constexpr Colour olive = rgb(192, 192, 0);
constexpr Colour pink = rgb(255, 128, 128);
constexpr Colour magenta = rgb(255, 0, 255);
constexpr Colour rust = rgb(192, 64, 0);
constexpr Colour cyan = rgb(0, 255, 255);
// Skill group colours: caption takes one of these four to colour a skill row's label.
constexpr Colour combat = rgb(255, 0, 0);
constexpr Colour thief = rgb(0, 192, 0);
constexpr Colour social = rgb(128, 128, 255);
constexpr Colour tech = rgb(255, 128, 0);

// Tool tips shared by several controls.
constexpr std::string_view tip_carry = "expressed in stones( 1 \"stone\" = 1/10 lb.)";
// Each derived-value tip is given to both the label and the field of its pair, so hovering either
// one shows the same text.
constexpr std::string_view tip_damage = "adds( or subtracts) to your damage when usinga melee weapon";
constexpr std::string_view tip_ac = "AC determines how hard you are to hit";
constexpr std::string_view tip_speed = "determines how many actions can be performed in a turn";
constexpr std::string_view tip_hitpoints = "current hitpoints (how much damage you can take)";
constexpr std::string_view tip_fatigue = "current fatigue(mainly used for casting spells)";

// One tip per statistic, shared by all five controls of that statistic's row: the code label, the
// base field, "+", "-" and the adjusted field.
constexpr std::string_view tip_ST = "bonus for 20 =  +10 Damage(double damage)";
constexpr std::string_view tip_CN = "bonus for 20 = poison immunity ";
constexpr std::string_view tip_DX = "bonus for 20 = Speed is 25 (+1 per point over 20) ";
constexpr std::string_view tip_CH = "bonus for 20 = 100% loyalty: followers will never flee from your side and will "
                                    "only leave you if you ask them to, never of their own accord ";
constexpr std::string_view tip_IN = "bonus for 20 = 10% to the success rate of every Skill ";
constexpr std::string_view tip_WP = "bonus for 20 = immune to any Spell resisted by Willpower ";
constexpr std::string_view tip_PE = "bonus for 20 = sense invisible ";
constexpr std::string_view tip_BE = "bonus for 20 = reaction modifier is +100% (+10% per point over 20) ";

// Prerequisite tips for the skill rows' "-", field and "+" controls; the caption gets none.
// needs_DX serves eight rows, needs_PE and needs_IN three each, needs_WP and needs_CH one each,
// sixteen in all.
constexpr std::string_view needs_DX = "prerequisite = DX dexterity";
constexpr std::string_view needs_PE = "prerequisite = PE perception";
constexpr std::string_view needs_IN = "prerequisite = IN intelligence";
constexpr std::string_view needs_WP = "prerequisite = WP willpower";
constexpr std::string_view needs_CH = "prerequisite = CH charisma";

// The common starting point of every builder. It gives left alignment, an editable and visible
// single-line control with no scroll bar, no length limit, the arrow pointer, no sorting and no
// events. Callers override only the fields that differ.
constexpr LayoutRow base(Id id, std::string_view name, Kind kind, int left, int top, int width, int height,
                         std::string_view text, Colour fore, Colour back, Font font, std::string_view tool_tip)
{
    // clang-format off
    return LayoutRow{id, name, kind, left, top, width, height, text, fore, back,
                     font.points, font.bold, font.italic, Align::Left,
                     /*read_only*/ false, /*visible*/ true, /*multi_line*/ false, /*scroll_bar*/ false,
                     /*max_length*/ 0, /*text_cursor*/ false, /*sorted*/ false, tool_tip, NoEvent};
    // clang-format on
}

constexpr LayoutRow label(Id id, std::string_view name, int left, int top, int width, int height, std::string_view text,
                          Colour fore, Font font, Align align = Align::Left, std::string_view tool_tip = {})
{
    // Labels pass back colour 0 because LayoutRow leaves back unused for labels, which are
    // transparent.
    LayoutRow r = base(id, name, Kind::Label, left, top, width, height, text, fore, 0, font, tool_tip);
    // Alignment is set after base returns, because base always sets Left.
    r.align = align;
    return r;
}

constexpr LayoutRow button(Id id, std::string_view name, int left, int top, int width, int height,
                           std::string_view text, Colour face, Font font, std::string_view tool_tip)
{
    // Every button's text uses the scheme's button text colour; the face argument becomes the
    // row's back colour.
    LayoutRow r = base(id, name, Kind::Button, left, top, width, height, text, button_text, face, font, tool_tip);
    // button is the only builder that sets an event on its own. Every button row, including the
    // ones built through plus and minus, therefore handles clicks.
    r.events = OnClick;
    return r;
}

// A field the rules write and the user only reads.
constexpr LayoutRow value(Id id, std::string_view name, int left, int top, int width, int height, std::string_view text,
                          Font font, std::string_view tool_tip = {}, Colour fore = window_text)
{
    // A read-only field on the window background colour. Its text colour defaults to window_text;
    // message_window passes red instead.
    LayoutRow r = base(id, name, Kind::TextField, left, top, width, height, text, fore, window_back, font, tool_tip);
    // Centred by default; multi_line overrides this for the description pane.
    r.align = Align::Centre;
    // Only the user is kept from editing the field: the rules still write its text.
    r.read_only = true;
    return r;
}

// A field the user types into.
constexpr LayoutRow entry(Id id, std::string_view name, int left, int top, int width, int height, std::string_view text,
                          Font font, Align align, int max_length, std::string_view tool_tip = {})
{
    // An editable field, since base leaves read_only false, on the window background with
    // window_text for its text.
    LayoutRow r =
        base(id, name, Kind::TextField, left, top, width, height, text, window_text, window_back, font, tool_tip);
    r.align = align;
    // Counted in characters, and 0 means no limit. PCname passes 22, alternativebackground 3000,
    // and the hidden dummy 0.
    r.max_length = max_length;
    return r;
}

constexpr LayoutRow list(Id id, std::string_view name, int left, int top, int width, int height, Font font,
                         std::string_view tool_tip, std::uint8_t events, Colour fore = window_text)
{
    // Lists start with empty text; the builder gives them no entries.
    LayoutRow r = base(id, name, Kind::List, left, top, width, height, {}, fore, window_back, font, tool_tip);
    // The caller chooses the events. Race, background, spell and schematic lists take Clicks, the
    // magick and tech lists take OnClick only, and purchased takes NoEvent.
    r.events = events;
    return r;
}

// Forces Left even on a row that value made Centre. For example, background_explanations is built
// with value() and still ends up left-aligned with a scroll bar.
constexpr LayoutRow multi_line(LayoutRow r)
{
    // The order of nesting does not matter here, because the wrapper always overrides alignment
    // last.
    r.align = Align::Left;
    r.multi_line = true;
    r.scroll_bar = true;
    return r;
}

// Marks the row so the pointer over it is the text cursor instead of the arrow; nothing else
// changes.
constexpr LayoutRow text_cursor(LayoutRow r)
{
    r.text_cursor = true;
    return r;
}

// Only the visibility at creation changes. The dummy field is the one row built this way.
constexpr LayoutRow hidden(LayoutRow r)
{
    r.visible = false;
    return r;
}

// Asks for a word-sorted list; the Race_Selection list is built this way.
constexpr LayoutRow sorted(LayoutRow r)
{
    r.sorted = true;
    return r;
}

// The small "+" and "-" buttons of the statistic and skill rows.
constexpr LayoutRow plus(Id id, std::string_view name, int left, int top, std::string_view tool_tip)
{
    // 225 by 240 twips, which pixels() turns into 15 by 16 pixels at 15 twips per pixel, in large
    // bold with a green face.
    return button(id, name, left, top, 225, 240, "+", green, large_bold, tool_tip);
}

constexpr LayoutRow minus(Id id, std::string_view name, int left, int top, std::string_view tool_tip)
{
    // The same size and font as plus, with a red face, so the two buttons stacked in a statistic
    // row line up.
    return button(id, name, left, top, 225, 240, "-", red, large_bold, tool_tip);
}

// A statistic row's code label ("ST:" and the like).
constexpr LayoutRow code(Id id, std::string_view name, int left, int top, std::string_view text,
                         std::string_view tool_tip, int width = 375, Align align = Align::Centre)
{
    // A 255-twip-high label in cyan large bold, 375 twips wide and centred unless the caller says
    // otherwise. The WP row passes 420 and Left.
    return label(id, name, left, top, width, 255, text, cyan, large_bold, align, tool_tip);
}

// A base or adjusted statistic field.
constexpr LayoutRow stat(Id id, std::string_view name, int left, int top, std::string_view tool_tip)
{
    // Base and adjusted statistic fields are 375 by 285 twips, read-only and centred, and both
    // start with the text "8".
    return value(id, name, left, top, 375, 285, "8", large_bold, tool_tip);
}

// A skill row's caption label, in its group's colour.
constexpr LayoutRow caption(Id id, std::string_view name, int left, int top, int width, std::string_view text,
                            Colour group)
{
    // Always centred, bold italic and 255 twips high; only the position, width, text and group
    // colour vary.
    return label(id, name, left, top, width, 255, text, group, bold_italic, Align::Centre);
}

constexpr LayoutRow skill(Id id, std::string_view name, int left, int top, std::string_view tool_tip)
{
    // A skill field is 615 by 285 twips and starts with the text "00", in large bold.
    return value(id, name, left, top, 615, 285, "00", large_bold, tool_tip);
}

// Short aliases so the long rows below fit; L and Centre stand for the two Align values.
constexpr auto L = Align::Left;
constexpr auto Centre = Align::Centre;
// Both event bits, OnClick | OnDblClick, which is 1 | 2 = 3.
constexpr std::uint8_t Clicks = OnClick | OnDblClick;

// The enumerator and its name, spelled once.
#define CTL(x) Id::x, #x

// clang-format off
constexpr std::array<LayoutRow, control_count> rows{{
    // Race and background lists, description pane, message line.
    label(CTL(Label1), 360, 120, 1095, 255, "Race Selection", tool_tip_back, regular),
    sorted(list(CTL(Race_Selection), 120, 480, 1575, 1425, regular, "displays available races/genders", Clicks)),
    label(CTL(Label2), 2280, 120, 1695, 255, "Background Selection", tool_tip_back, regular),
    list(CTL(Background_Selection), 1920, 480, 2415, 1425, regular, "shows available backgrounds", Clicks),
    multi_line(value(CTL(background_explanations), 120, 2040, 3255, 2295, "Loading", bold, "displays information about the current selection")),
    value(CTL(message_window), 120, 4800, 3255, 375, "", bold, "displays important messages", red),

    // The magick and tech panel.
    button(CTL(Magick_select), 240, 5520, 855, 255, "Magick", rgb(255, 128, 255), bold, "displays magick colleges in box below"),
    button(CTL(Tech_select), 1560, 5520, 855, 255, "Tech", rust, bold, "displays tech disciplines in box below"),
    list(CTL(Magick_list), 120, 5880, 2415, 1020, large, "shows magick colleges", OnClick, magenta),
    list(CTL(Tech_list), 120, 5880, 2415, 1020, large, "shows tech disciplines", OnClick, rust),
    label(CTL(Spelltechindicator), 960, 7080, 975, 255, "Spells", magenta, bold, Centre),
    list(CTL(Spell_list), 120, 7440, 2415, 1035, regular, "shows spells for selected college", Clicks),
    list(CTL(Schematic_list), 120, 7440, 2655, 1035, regular, "shows schematics for selected discipline", Clicks),

    // Centre: name, CP count, derived values, hit points and fatigue.
    label(CTL(Label39), 5040, 120, 615, 255, "Name:", highlighted_text, bold),
    text_cursor(entry(CTL(PCname), 5640, 120, 2895, 285, "", bold, Centre, 22)),
    hidden(entry(CTL(dummy), 3960, 120, 975, 285, "0", bold, L, 0)),
    label(CTL(Label3), 6600, 480, 1215, 255, "Character Points", olive, regular),
    label(CTL(Label15), 6720, 720, 855, 255, "Remaining", olive, regular),
    text_cursor(value(CTL(CPs_remaining), 6840, 960, 375, 285, "05", regular)),
    label(CTL(Label47), 4560, 720, 975, 255, "Carry Weight", red, regular, L, tip_carry),
    value(CTL(Carryweight), 5640, 720, 735, 285, "000", large, tip_carry),
    label(CTL(Label48), 4560, 1080, 975, 255, "Dmg. Bonus", red, regular, L, tip_damage),
    value(CTL(Damagebonus), 5640, 1080, 375, 285, "00", large, tip_damage),
    label(CTL(Label49), 4920, 1440, 615, 255, "AC Adj.", red, regular, L, tip_ac),
    value(CTL(ACadj), 5640, 1440, 375, 285, "00", large, tip_ac),
    label(CTL(Label50), 4920, 1800, 495, 255, "Speed", red, regular, L, tip_speed),
    value(CTL(Speed), 5640, 1800, 375, 285, "00", large, tip_speed),
    label(CTL(Label13), 6720, 1800, 855, 255, "HitPoints", tool_tip_back, regular, Centre),
    button(CTL(Hitpoints_minus), 6720, 2040, 225, 240, "-", red, large_bold, tip_hitpoints),
    value(CTL(hitpoints), 6960, 2040, 495, 285, "000", large_bold, tip_hitpoints),
    button(CTL(Hitpoints_plus), 7440, 2040, 225, 240, "+", green, large_bold, tip_hitpoints),
    label(CTL(Label14), 6720, 2520, 855, 255, "Fatigue", tool_tip_back, regular, Centre),
    button(CTL(Fatigue_minus), 6720, 2760, 225, 240, "-", red, large_bold, tip_fatigue),
    value(CTL(fatigue), 6960, 2760, 495, 285, "000", large_bold, tip_fatigue),
    button(CTL(Fatigue_plus), 7440, 2760, 225, 240, "+", green, large_bold, tip_fatigue),

    // Centre: race, background, level, purchases, alternative background.
    label(CTL(Label37), 4320, 2160, 1455, 255, "Current Race", highlighted_text, bold, Centre),
    label(CTL(Current_race), 4320, 2520, 1455, 255, "Human/male", pink, bold, Centre, "displays current race"),
    label(CTL(Label38), 4200, 2880, 1815, 255, "Current Background", highlighted_text, bold, Centre),
    label(CTL(Current_background), 3600, 3240, 3015, 255, "none", pink, bold, Centre, "displays current background"),
    label(CTL(Label51), 4200, 3720, 975, 255, "Current Level", tool_tip_back, regular),
    value(CTL(Clevel), 5280, 3720, 375, 285, "1", large_bold),
    button(CTL(levelup), 5040, 4080, 855, 375, "Level-up", green, bold, "increses level by 1(adds CPs)"),
    label(CTL(Label41), 3960, 4560, 2175, 495, "\"Purchased\" Spells and Schematics", light_3d, bold, Centre),
    list(CTL(purchased), 3600, 5160, 2775, 1035, regular, "shows currently purchased spells and schematics", NoEvent),
    button(CTL(Clear), 3840, 6240, 2295, 375, "Clear Spells/Schematics", rgb(255, 255, 0), bold, "removes all purchased spells and schematics and returns CPs"),
    label(CTL(Label40), 3480, 6840, 3015, 255, "Alternative background description", button_face, bold),
    text_cursor(multi_line(entry(CTL(alternativebackground), 3600, 7200, 2655, 1215, "", bold, L, 3000, "enter alternative background description here"))),

    // Primary statistics: headings.
    label(CTL(Label4), 9120, 240, 1215, 255, "Primary Statistics", tool_tip_back, regular, Centre),
    label(CTL(Label42), 8160, 600, 375, 255, "Base", light_3d, regular),
    label(CTL(Label43), 10200, 600, 375, 255, "Base", light_3d, regular),
    label(CTL(Label44), 8880, 600, 615, 255, "Adjusted", rgb(192, 255, 192), regular),
    label(CTL(Label45), 10920, 600, 615, 255, "Adjusted", rgb(192, 255, 192), regular),

    // Primary statistics: code label, base, "+", "-", adjusted.
    code(CTL(Label5), 7800, 960, "ST:", tip_ST),
    stat(CTL(Strength), 8160, 960, tip_ST),
    plus(CTL(ST_plus), 8520, 840, tip_ST),
    minus(CTL(ST_minus), 8520, 1080, tip_ST),
    stat(CTL(Adjstrength), 9000, 960, tip_ST),

    code(CTL(Label6), 7800, 1560, "CN:", tip_CN),
    stat(CTL(Constitution), 8160, 1560, tip_CN),
    plus(CTL(CN_plus), 8520, 1440, tip_CN),
    minus(CTL(CN_minus), 8520, 1680, tip_CN),
    stat(CTL(Adjconstitution), 9000, 1560, tip_CN),

    code(CTL(Label7), 7800, 2160, "DX:", tip_DX),
    stat(CTL(Dexterity), 8160, 2160, tip_DX),
    plus(CTL(DX_plus), 8520, 2040, tip_DX),
    minus(CTL(DX_minus), 8520, 2280, tip_DX),
    stat(CTL(Adjdexterity), 9000, 2160, tip_DX),

    code(CTL(Label8), 7800, 2760, "CH:", tip_CH),
    stat(CTL(Charisma), 8160, 2760, tip_CH),
    plus(CTL(CH_plus), 8520, 2640, tip_CH),
    minus(CTL(CH_minus), 8520, 2880, tip_CH),
    stat(CTL(Adjcharisma), 9000, 2760, tip_CH),

    code(CTL(Label9), 9840, 960, "IN:", tip_IN),
    stat(CTL(Intelligence), 10200, 960, tip_IN),
    plus(CTL(IN_plus), 10560, 840, tip_IN),
    minus(CTL(IN_minus), 10560, 1080, tip_IN),
    stat(CTL(Adjintelligence), 11040, 960, tip_IN),

    code(CTL(Label10), 9720, 1560, "WP:", tip_WP, 420, L),
    stat(CTL(Willpower), 10200, 1560, tip_WP),
    plus(CTL(WP_plus), 10560, 1440, tip_WP),
    minus(CTL(WP_minus), 10560, 1680, tip_WP),
    stat(CTL(Adjwillpower), 11040, 1560, tip_WP),

    code(CTL(Label11), 9840, 2160, "PE:", tip_PE),
    stat(CTL(Perception), 10200, 2160, tip_PE),
    plus(CTL(PE_plus), 10560, 2040, tip_PE),
    minus(CTL(PE_minus), 10560, 2280, tip_PE),
    stat(CTL(Adjperception), 11040, 2160, tip_PE),

    code(CTL(Label12), 9840, 2760, "BE:", tip_BE),
    stat(CTL(Beauty), 10200, 2760, tip_BE),
    plus(CTL(BE_plus), 10560, 2640, tip_BE),
    minus(CTL(BE_minus), 10560, 2880, tip_BE),
    stat(CTL(Adjbeauty), 11040, 2760, tip_BE),

    // Skills: headings.
    label(CTL(Label24), 8880, 3360, 735, 255, "Skills", button_face, large_bold, Centre),
    label(CTL(Label33), 7080, 3600, 975, 255, "Combat skills", tool_tip_back, regular, Centre),
    label(CTL(Label34), 10320, 3600, 975, 255, "Thief skills", tool_tip_back, regular, Centre),
    label(CTL(Label35), 7200, 5760, 855, 255, "Social skills", tool_tip_back, regular, L),
    label(CTL(Label36), 10440, 5760, 975, 255, "Tech skills", tool_tip_back, regular, Centre),

    // Skills: caption, "-", field, "+", all on the row's top.
    caption(CTL(Label19), 6720, 3960, 615, "Bow", combat),
    minus(CTL(bow_minus), 7440, 3960, needs_DX),
    skill(CTL(bow), 7680, 3960, needs_DX),
    plus(CTL(bow_plus), 8280, 3960, needs_DX),

    caption(CTL(Label18), 6600, 4440, 735, "Dodge", combat),
    minus(CTL(dodge_minus), 7440, 4440, needs_DX),
    skill(CTL(dodge), 7680, 4440, needs_DX),
    plus(CTL(dodge_plus), 8280, 4440, needs_DX),

    caption(CTL(Label17), 6600, 4920, 735, "Melee", combat),
    minus(CTL(melee_minus), 7440, 4920, needs_DX),
    skill(CTL(melee), 7680, 4920, needs_DX),
    plus(CTL(melee_plus), 8280, 4920, needs_DX),

    caption(CTL(Label16), 6480, 5400, 855, "Throwing", combat),
    minus(CTL(throwing_minus), 7440, 5400, needs_DX),
    skill(CTL(throwing), 7680, 5400, needs_DX),
    plus(CTL(throwing_plus), 8280, 5400, needs_DX),

    caption(CTL(Label23), 9720, 3960, 855, "Backstab", thief),
    minus(CTL(backstab_minus), 10680, 3960, needs_DX),
    skill(CTL(backstab), 10920, 3960, needs_DX),
    plus(CTL(backstab_plus), 11520, 3960, needs_DX),

    caption(CTL(Label22), 9360, 4440, 1215, "Pick Pocket", thief),
    minus(CTL(pickpocket_minus), 10680, 4440, needs_DX),
    skill(CTL(pickpocket), 10920, 4440, needs_DX),
    plus(CTL(pickpocket_plus), 11520, 4440, needs_DX),

    caption(CTL(Label21), 9720, 4920, 855, "Prowling", thief),
    minus(CTL(prowling_minus), 10680, 4920, needs_PE),
    skill(CTL(prowling), 10920, 4920, needs_PE),
    plus(CTL(prowling_plus), 11520, 4920, needs_PE),

    caption(CTL(Label20), 9600, 5400, 975, "Spot Trap", thief),
    minus(CTL(spottrap_minus), 10680, 5400, needs_PE),
    skill(CTL(spottrap), 10920, 5400, needs_PE),
    plus(CTL(spottrap_plus), 11520, 5400, needs_PE),

    caption(CTL(Label25), 6600, 6120, 855, "Gambling", social),
    minus(CTL(Gambling_minus), 7560, 6120, needs_IN),
    skill(CTL(gambling), 7800, 6120, needs_IN),
    plus(CTL(Gambling_plus), 8400, 6120, needs_IN),

    caption(CTL(Label26), 6720, 6600, 735, "Haggle", social),
    minus(CTL(Haggle_minus), 7560, 6600, needs_WP),
    skill(CTL(haggle), 7800, 6600, needs_WP),
    plus(CTL(Haggle_plus), 8400, 6600, needs_WP),

    caption(CTL(Label27), 6720, 7080, 735, "Heal", social),
    minus(CTL(Heal_minus), 7560, 7080, needs_IN),
    skill(CTL(heal), 7800, 7080, needs_IN),
    plus(CTL(Heal_plus), 8400, 7080, needs_IN),

    caption(CTL(Label28), 6480, 7560, 975, "Persuasion", social),
    minus(CTL(Persausion_minus), 7560, 7560, needs_CH),
    skill(CTL(persuasion), 7800, 7560, needs_CH),
    plus(CTL(Persausion_plus), 8400, 7560, needs_CH),

    caption(CTL(Label29), 9960, 6120, 615, "Repair", tech),
    minus(CTL(Repair_minus), 10680, 6120, needs_IN),
    skill(CTL(repair), 10920, 6120, needs_IN),
    plus(CTL(Repair_plus), 11520, 6120, needs_IN),

    caption(CTL(Label30), 9720, 6600, 855, "FireArms", tech),
    minus(CTL(Firearms_minus), 10680, 6600, needs_DX),
    skill(CTL(firearms), 10920, 6600, needs_DX),
    plus(CTL(Firearms_plus), 11520, 6600, needs_DX),

    caption(CTL(Label31), 9480, 7080, 1095, "Pick Locks", tech),
    minus(CTL(Picklocks_minus), 10680, 7080, needs_DX),
    skill(CTL(picklocks), 10920, 7080, needs_DX),
    plus(CTL(Picklocks_plus), 11520, 7080, needs_DX),

    caption(CTL(Label32), 8880, 7560, 1695, "Arm/Disarm Traps", tech),
    minus(CTL(ADTraps_minus), 10680, 7560, needs_PE),
    skill(CTL(adtraps), 10920, 7560, needs_PE),
    plus(CTL(ADTraps_plus), 11520, 7560, needs_PE),

    // Save and Quit.
    button(CTL(SAVE), 7920, 8160, 855, 255, "SAVE", green, bold, "saves  current inforamtion to text file"),
    button(CTL(Quit), 9840, 8160, 855, 255, "Quit", red, bold, "ends program"),
}};
// clang-format on

#undef CTL

// Everything reads a row by its Id, so a row out of place would silently give one
// control another's look.
constexpr bool rows_in_id_order()
{
    // Compares each row's id with its position, so a row inserted, dropped or swapped shows up as
    // a mismatch.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id != Id(i))
            return false;
    // Reached only when every one of the control_count rows sits at its own Id.
    return true;
}
// A row out of order stops the build here instead of giving one control another's look at run
// time.
static_assert(rows_in_id_order());

} // namespace

// The table the rest of the program reads, initialised as a copy of rows. The builders and rows
// stay inside the unnamed namespace and cannot be seen outside this file.
const std::array<LayoutRow, control_count> layout_table = rows;

// A linear search over all control_count rows in Id order that returns the first row whose name
// matches. Names come from CTL's stringizing, so they match the enumerators exactly, case
// included.
const LayoutRow* layout_named(std::string_view name)
{
    // Each comparison is a plain string_view equality, with no folding of case or spaces.
    for (const LayoutRow& row : layout_table)
        if (row.name == name)
            return &row;
    // No row has this name. Callers must check for nullptr before they use the result.
    return nullptr;
}

} // namespace velmora
