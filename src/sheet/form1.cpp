/*
 * Holds the form's run-time side. The constructor copies each layout row into its control and ties
 * the list controls to their click handlers. Form_Load fills the lists and sets the starting
 * sheet. Click, Select and DblClick route the window's events to the rule handlers and turn every
 * one away while saving_ is set. Text reaching an editable field goes through Fit, which drops
 * control characters, folds line breaks and cuts the text to the field's character limit; Edit
 * then splices it in at character positions.
 */
#include "sheet/form1.h"

#include <algorithm>

#include "form/sheet_number.h"
#include "form/utf8.h"
#include "tables/background_table.h"
#include "tables/race_table.h"
#include "tables/schematic_catalogue.h"
#include "tables/skill_table.h"
#include "tables/spell_catalogue.h"
#include "tables/stat_skill.h"

namespace velmora {

Form1::Form1()
{
    for (const LayoutRow& row : layout_table) {
        Control& c = control(row.id);
        c.kind = row.kind;
        c.text = std::string(row.text);
        c.fore = row.fore;
        c.back = row.back;
        c.visible = row.visible;
        c.sorted = row.sorted;
    }
    // The click steps hold this form's address, so a copy of the form would still run this one's
    // handlers.
    Race_Selection.click_step = [this] { Race_Selection_Click(); };
    Background_Selection.click_step = [this] { Background_Selection_Click(); };
    Magick_list.click_step = [this] { Magick_list_Click(); };
    Tech_list.click_step = [this] { Tech_list_Click(); };
    Spell_list.click_step = [this] { Spell_list_Click(); };
    Schematic_list.click_step = [this] { Schematic_list_Click(); };
}

// The lists are filled before any position is set, because ListIndex turns a position past the end
// into -1. Each ListIndex call runs its click step. Race 11's description is shown and then
// replaced by background 0's. Position 0 of the college and discipline lists fills the spell and
// schematic lists. No race is applied here.
void Form1::Form_Load()
{
    Background_Selection.Clear();
    for (const BackgroundRow& row : background_table)
        Background_Selection.AddItem(std::string(row.list_item));
    Race_Selection.Clear();
    for (std::string_view item : race_load_order)
        Race_Selection.AddItem(std::string(item));
    Magick_list.Clear();
    for (const College& college : spell_catalogue)
        Magick_list.AddItem(std::string(college.name));
    for (const Discipline& discipline : schematic_catalogue)
        Tech_list.AddItem(std::string(discipline.name));

    CPs_left = 5;
    cpstat_hitpoints = 0;
    cpstat_fatigue = 0;
    for (Id base : base_fields)
        control(base).text = "8";
    // RaceSelection paints field backgrounds with this colour, so it must be taken from the layout
    // before any race is applied.
    normal_backcolor = Background_Selection.back;
    for (const SkillRow& skill : skill_table)
        control(skill.field).text = "0";

    Race_Selection.ListIndex(11);
    Background_Selection.ListIndex(0);
    Magick_list.ListIndex(0);
    Tech_list.ListIndex(0);

    Tech_list.visible = false;
    Schematic_list.visible = false;
    hitpoints.text = "30";
    fatigue.text = "30";
    CPs_remaining.text = "5";
    reset_spells();
    reset_tech();
}

void Form1::Quit_Click() { ended_ = true; }

namespace {
struct ClickRow {
    Id id;
    void (Form1::*handler)();
};
// clang-format off
constexpr ClickRow click_table[] = {
    {Id::ST_plus, &Form1::ST_plus_Click},   {Id::ST_minus, &Form1::ST_minus_Click},
    {Id::CN_plus, &Form1::CN_plus_Click},   {Id::CN_minus, &Form1::CN_minus_Click},
    {Id::DX_plus, &Form1::DX_plus_Click},   {Id::DX_minus, &Form1::DX_minus_Click},
    {Id::CH_plus, &Form1::CH_plus_Click},   {Id::CH_minus, &Form1::CH_minus_Click},
    {Id::IN_plus, &Form1::IN_plus_Click},   {Id::IN_minus, &Form1::IN_minus_Click},
    {Id::WP_plus, &Form1::WP_plus_Click},   {Id::WP_minus, &Form1::WP_minus_Click},
    {Id::PE_plus, &Form1::PE_plus_Click},   {Id::PE_minus, &Form1::PE_minus_Click},
    {Id::BE_plus, &Form1::BE_plus_Click},   {Id::BE_minus, &Form1::BE_minus_Click},
    {Id::Hitpoints_plus, &Form1::Hitpoints_plus_Click}, {Id::Hitpoints_minus, &Form1::Hitpoints_minus_Click},
    {Id::Fatigue_plus, &Form1::Fatigue_plus_Click},     {Id::Fatigue_minus, &Form1::Fatigue_minus_Click},
    {Id::levelup, &Form1::levelup_Click},
    {Id::Magick_select, &Form1::Magick_select_Click},
    {Id::Tech_select, &Form1::Tech_select_Click},
    {Id::Clear, &Form1::Clear_Click},
    {Id::SAVE, &Form1::SAVE_Click},
    {Id::Quit, &Form1::Quit_Click},
};
// clang-format on
} // namespace

void Form1::Click(Id id)
{
    // While saving_ is set every click is dropped. Fixed buttons are looked up first, then each
    // skill row's plus and minus buttons; an id matched nowhere does nothing.
    if (saving_)
        return;
    for (const ClickRow& row : click_table)
        if (row.id == id) {
            (this->*row.handler)();
            return;
        }
    for (int row = 0; row < skill_count; ++row) {
        if (skill_table[std::size_t(row)].plus_button == id)
            return skill_plus_Click(row);
        if (skill_table[std::size_t(row)].minus_button == id)
            return skill_minus_Click(row);
    }
}

void Form1::Select(Id list, std::int16_t position)
{
    Control& c = control(list);
    // A hidden list takes no selection, so the list of the panel not shown ignores it.
    if (c.kind == Kind::List && c.visible && !saving_)
        c.ListIndex(position);
}

void Form1::DblClick(Id list)
{
    if (!control(list).visible || saving_)
        return;
    // Only these four lists act on a double click; the college and discipline lists do nothing.
    switch (list) {
    case Id::Race_Selection: return Race_Selection_DblClick();
    case Id::Background_Selection: return Background_Selection_DblClick();
    case Id::Spell_list: return Spell_list_DblClick();
    case Id::Schematic_list: return Schematic_list_DblClick();
    default: return;
    }
}

namespace {
// The bytes of a line break from outside ASCII at the start of `text`: NEL, or the line or
// paragraph separator, in UTF-8; 0 for anything else.
std::size_t wide_line_break(std::string_view text)
{
    if (text.starts_with("\xC2\x85"))
        return 2;
    if (text.starts_with("\xE2\x80\xA8") || text.starts_with("\xE2\x80\xA9"))
        return 3;
    return 0;
}

// A C1 control (U+0080 to U+009F) at the start of `text`, two bytes in UTF-8.
bool starts_with_c1(std::string_view text)
{
    if (text.size() < 2 || static_cast<unsigned char>(text[0]) != 0xC2)
        return false;
    const auto second = static_cast<unsigned char>(text[1]);
    return second >= 0x80 && second <= 0x9F;
}

// What a field holds of text that reaches it, however it came. A one-line field cannot hold a
// line break, so each one (CR LF, CR, LF, NEL, LS, PS) becomes a blank; the multi-line field
// keeps CR and LF, makes NEL, LS and PS a line feed, and keeps its tabs. No other control
// character (C0, DEL, C1) is kept.
std::string field_text(std::string_view text, bool multi_line)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view rest = text.substr(i);
        const auto byte = static_cast<unsigned char>(text[i]);
        // This is checked before the C1 test because NEL's bytes also start a C1 control; in the
        // other order NEL would be dropped instead of becoming a break.
        if (const std::size_t length = wide_line_break(rest); length > 0) {
            out += multi_line ? '\n' : ' ';
            i += length - 1;
        } else if (byte == '\r' || byte == '\n') {
            // In a one-line field, CR LF skips its LF and gives a single blank, so "a\r\nb"
            // becomes "a b"; a multi-line field keeps both bytes.
            if (!multi_line && rest.starts_with("\r\n"))
                ++i;
            out += multi_line ? text[i] : ' ';
        } else if (starts_with_c1(rest)) {
            // This skips the second byte and the loop's step skips the first, so the whole
            // two-byte control is dropped.
            ++i;
        } else if ((byte >= 0x20 && byte != 0x7F) || (byte == '\t' && multi_line)) {
            out += text[i];
        }
    }
    return out;
}

// The row of a field the user can edit, or null.
const LayoutRow* editable(Id field)
{
    const LayoutRow& row = layout_of(field);
    return row.kind == Kind::TextField && !row.read_only ? &row : nullptr;
}
} // namespace

// Counts characters, not bytes: the room is the limit less the characters that stay outside
// from..to. With a limit of 10, eight characters held and characters 3 to 5 replaced, six stay, so
// "abcdef" is cut to "abcd". A limit of 0 or below means no limit. Unlike Edit, Fit does not look
// at saving_.
std::string Form1::Fit(Id field, std::size_t from, std::size_t to, std::string_view inserted) const
{
    const LayoutRow* row = editable(field);
    if (row == nullptr)
        return {};
    std::string kept = field_text(inserted, row->multi_line);
    if (row->max_length <= 0)
        return kept;
    const std::size_t length = character_count(control(field).text);
    from = std::min(from, length);
    to = std::clamp(to, from, length);
    const std::size_t staying = length - (to - from);
    const auto limit = std::size_t(row->max_length);
    return first_characters(kept, limit > staying ? limit - staying : 0);
}

// Returns what was actually put in, which may be shorter than inserted or empty. Positions are
// clamped as in Fit and turned into byte offsets, so a position past the end lands at the text's
// end.
std::string Form1::Edit(Id field, std::size_t from, std::size_t to, std::string_view inserted)
{
    if (!Editable(field))
        return {};
    std::string in = Fit(field, from, to, inserted);
    std::string& text = control(field).text;
    const std::size_t length = character_count(text);
    from = std::min(from, length);
    to = std::clamp(to, from, length);
    const std::size_t begin = character_offset(text, from);
    text.replace(begin, character_offset(text, to) - begin, in);
    return in;
}

bool Form1::Editable(Id field) const { return editable(field) != nullptr && !saving_; }

// A `to` of npos clamps to the text's length, so the whole text is replaced by as much of the new
// text as fits.
void Form1::Type(Id field, std::string_view text) { Edit(field, 0, std::string_view::npos, text); }

} // namespace velmora
