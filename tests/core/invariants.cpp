/*
 * Drives a Form1 through random user events and checks after each one that the sheet is still
 * consistent. A Session wraps the form and keeps its own record of the level, the CPs that
 * level-ups granted, the skill points the race and background gave, and the number of SAVE clicks;
 * start() must run before any apply(), and restarted() renews that record whenever a race or
 * background is applied. broken_invariant() compares the form with the record and with itself, and
 * describe() turns events into readable steps. draw_events() turns bytes from a Chooser into
 * events, choosing a family of events by weight and then its details.
 */
#include "invariants.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string_view>
#include <utility>

#include "expected.h"
#include "form/sheet_number.h"
#include "sheet/layout.h"
#include "tables/schematic_catalogue.h"
#include "tables/spell_catalogue.h"

namespace velmora::test {

namespace {

// Our own pairing of fields and counters, written out again rather than taken from the
// core's tables, so that a wrong row there shows up as a broken invariant here (the
// skills' pairing is in expected.h).
struct StatisticRow {
    // The fields and buttons of one statistic, with a pointer to the Form1 member that counts its
    // bought points, so each check can read `f.*row.counter` for any row.
    Id base, adjusted, plus, minus;
    std::int16_t Form1::*counter;
    const char* counter_name;
};
// clang-format off
constexpr StatisticRow statistic_rows[] = {
    {Id::Strength,     Id::Adjstrength,     Id::ST_plus, Id::ST_minus, &Form1::cpstat_strength,     "cpstat_strength"},
    {Id::Constitution, Id::Adjconstitution, Id::CN_plus, Id::CN_minus, &Form1::cpstat_constitution, "cpstat_constitution"},
    {Id::Dexterity,    Id::Adjdexterity,    Id::DX_plus, Id::DX_minus, &Form1::cpstat_dexterity,    "cpstat_dexterity"},
    {Id::Charisma,     Id::Adjcharisma,     Id::CH_plus, Id::CH_minus, &Form1::cpstat_charisma,     "cpstat_charisma"},
    {Id::Intelligence, Id::Adjintelligence, Id::IN_plus, Id::IN_minus, &Form1::cpstat_intelligence, "cpstat_intelligence"},
    {Id::Willpower,    Id::Adjwillpower,    Id::WP_plus, Id::WP_minus, &Form1::cpstat_willpower,    "cpstat_willpower"},
    {Id::Perception,   Id::Adjperception,   Id::PE_plus, Id::PE_minus, &Form1::cpstat_perception,   "cpstat_perception"},
    {Id::Beauty,       Id::Adjbeauty,       Id::BE_plus, Id::BE_minus, &Form1::cpstat_beauty,       "cpstat_beauty"},
};
// clang-format on
static_assert(std::size(expected_skills) == 16);

std::string_view name_of(Id id) { return layout_of(id).name; }
std::string name_text(Id id) { return std::string(layout_of(id).name); }

// A field's text as a number, accepting only the shortest-decimal form that the sheet
// writes: no blanks, no sign other than a leading minus, nothing after the number.
bool strict_number(const std::string& text, double& value)
{
    // Empty text is refused before from_chars is called, because from_chars would fail on it
    // anyway and the check keeps the rule explicit.
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    // from_chars takes no leading blanks and no plus sign; it does accept "inf" and "nan", which
    // the isfinite test turns away.
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc{} && stop == end && std::isfinite(value);
}

// UTF-8 characters: every byte but the continuation bytes starts one.
std::size_t characters(const std::string& text)
{
    // Counts every byte that is not of the form 10xxxxxx; for example "Bä" is three bytes, B3 A4
    // after the B, and counts as two characters.
    std::size_t n = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (const auto* end = p + text.size(); p != end; ++p)
        n += (*p & 0xC0) != 0x80;
    return n;
}

// Whether a field holds more characters than its limit; the byte count answers most cases.
bool over_limit(const std::string& text, std::size_t limit) { return text.size() > limit && characters(text) > limit; }

std::string save_answer(const std::string& folder, std::int32_t position)
{
    // A negative position gives a negative or zero remainder in C++, so abs brings it into range:
    // positions 1 and -1 both give "sheet". Every remainder from 4 on takes the default case.
    switch (std::abs(position % save_answer_count)) {
    case 0: return {};                // cancelled
    case 1: return folder + "/sheet"; // the dialog adds ".txt"
    case 2: return folder + "/sheet.txt";
    case 3: return folder + "/no such folder/sheet.txt"; // the save fails
    default: return folder + "/Bl\xC3\xA4tter \xE2\x9C\x93 sheet.txt";
    }
}

const char* save_answer_name(std::int32_t position)
{
    // Must use the same cases as save_answer, so that a described SAVE click names the answer the
    // dialog actually gave.
    switch (std::abs(position % save_answer_count)) {
    case 0: return "cancel";
    case 1: return "\"sheet\"";
    case 2: return "\"sheet.txt\"";
    case 3: return "a folder that does not exist";
    default: return "a non-ASCII name";
    }
}

// Double-clicking either of these lists applies a race or background, which refills the sheet, so
// the Session takes a new baseline afterwards.
bool restarts_sheet(Id list) { return list == Id::Race_Selection || list == Id::Background_Selection; }

template <typename... Parts>
std::string text_of(const Parts&... parts)
{
    // The fold expression streams every part in order, so numbers appear as ostream formats them.
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

} // namespace

const std::vector<Id>& all_buttons()
{
    // Built once, on the first call, from layout_table in table order; later calls return the same
    // vector.
    static const std::vector<Id> ids = [] {
        std::vector<Id> v;
        for (const LayoutRow& row : layout_table)
            if (row.kind == Kind::Button)
                v.push_back(row.id);
        return v;
    }();
    return ids;
}

const std::vector<Id>& all_lists()
{
    static const std::vector<Id> ids = [] {
        std::vector<Id> v;
        for (const LayoutRow& row : layout_table)
            if (row.kind == Kind::List)
                v.push_back(row.id);
        return v;
    }();
    return ids;
}

const std::vector<Id>& typing_fields()
{
    static const std::vector<Id> ids = [] {
        // Only visible, editable text fields, so Type events go where a user could actually type.
        std::vector<Id> v;
        for (const LayoutRow& row : layout_table)
            if (row.kind == Kind::TextField && !row.read_only && row.visible)
                v.push_back(row.id);
        return v;
    }();
    return ids;
}

// ---- The session ----

Session::Session(std::string save_folder) : folder_(std::move(save_folder)) { form.savefile = &dialog_; }

void Session::start()
{
    // Form_Load has to run before the baseline is taken, because the baseline reads the skill
    // fields it fills in.
    form.Form_Load();
    restarted();
}

void Session::restarted()
{
    // After a restart no level-up has been counted, so the level is back to 1 and the granted CPs
    // to 0.
    level_ = 1;
    granted_ = 0;
    for (std::size_t s = 0; s < std::size(expected_skills); ++s) {
        const ExpectedSkill& row = expected_skills[s];
        // The part of each skill that was given, not bought: shown value minus bought points. For
        // example, a field showing "3" with a counter of 1 records 2.
        given_[s] = number_of(form.control(row.field).text) - double(form.*row.counter);
    }
}

void Session::apply(const Event& event)
{
    switch (event.kind) {
    case EventKind::Click:
        // The answer is set before the click so that the dialog opened by the click returns it.
        if (event.control == Id::SAVE)
            dialog_.answer = save_answer(folder_, event.position);
        form.Click(event.control);
        // Only level-ups up to level 50 are counted. Each one grants 1 CP, and a level divisible
        // by 5 grants 2, so going from level 1 to level 5 grants 1+1+1+2 = 5.
        if (event.control == Id::levelup && level_ < 50) {
            ++level_;
            granted_ += level_ % 5 == 0 ? 2 : 1;
        }
        // Counted for every SAVE click, whatever the dialog answers, and later compared with how
        // often the dialog was shown.
        if (event.control == Id::SAVE)
            ++saves_;
        return;
    case EventKind::Select: form.Select(event.control, std::int16_t(event.position)); return;
    case EventKind::DblClickAt:
    case EventKind::DblClick: {
        // A hidden list can't be double-clicked; every double click on the race or the
        // background list applies a race, so the sheet starts again.
        const bool restart = restarts_sheet(event.control) && form.control(event.control).visible;
        // DblClickAt selects the entry first; DblClick double-clicks whatever the list already has
        // selected.
        if (event.kind == EventKind::DblClickAt)
            form.Select(event.control, std::int16_t(event.position));
        form.DblClick(event.control);
        if (restart)
            restarted();
        return;
    }
    case EventKind::Type: form.Type(event.control, event.text); return;
    }
}

// Returns an empty string when everything holds, and otherwise the first failure found, as text
// beginning with the invariant's name and a colon, which invariant_name reads back.
std::string Session::broken_invariant() const
{
    const Form1& f = form;

    // No counter is negative, and the budget is not either.
    if (f.CPs_left < 0)
        return text_of("counters: CPs_left is ", f.CPs_left);
    // The statistic, hit point and fatigue counters are summed as long, so int16 values cannot
    // overflow the total.
    long counted = 0;
    for (const StatisticRow& row : statistic_rows) {
        if (f.*row.counter < 0)
            return text_of("counters: ", row.counter_name, " is ", f.*row.counter);
        counted += f.*row.counter;
    }
    if (f.cpstat_hitpoints < 0)
        return text_of("counters: cpstat_hitpoints is ", f.cpstat_hitpoints);
    if (f.cpstat_fatigue < 0)
        return text_of("counters: cpstat_fatigue is ", f.cpstat_fatigue);
    counted += f.cpstat_hitpoints + f.cpstat_fatigue;
    double skill_points = 0;
    for (const ExpectedSkill& row : expected_skills) {
        const float c = f.*row.counter;
        // The skill counters are floats: `!(c >= 0)` also catches NaN, and a counter must be a
        // whole number.
        if (!(c >= 0) || c != std::floor(c))
            return text_of("counters: ", row.counter_name, " is ", c);
        skill_points += c;
    }

    // The budget balances.
    const long purchases = f.purchased.ListCount();
    // Every CP is either unspent, in a counter, or in one purchased entry. For example, 3 left, 1
    // point of strength and 1 purchase make 5, which matches 5 when nothing has been granted.
    const double total = double(f.CPs_left) + double(counted) + skill_points + double(purchases);
    if (total != 5.0 + granted_)
        return text_of("budget: CPs_left ", f.CPs_left, " + statistic, hit point and fatigue counters ", counted,
                       " + skill counters ", skill_points, " + purchased entries ", purchases, " = ", total,
                       ", but 5 + ", granted_, " CPs granted by level-ups = ", 5 + granted_);

    double shown = 0;
    // The shown budget must be strict number text and equal CPs_left, so "05" or " 5" fails here.
    if (!strict_number(f.CPs_remaining.text, shown) || shown != f.CPs_left)
        return text_of("CPs_remaining: shows \"", f.CPs_remaining.text, "\" while CPs_left is ", f.CPs_left);

    // The purchased list and the two tables of bought flags record the same purchases.
    // Names are compared as views in fixed buffers: this runs after every event.
    constexpr std::size_t most = 16 * 5 + 8 * 7;
    std::array<std::string_view, most> flagged;
    std::size_t n_flagged = 0;
    for (std::size_t c = 0; c < f.spells_owned.size(); ++c)
        for (std::size_t p = 0; p < f.spells_owned[c].size(); ++p) {
            const std::int16_t flag = f.spells_owned[c][p];
            // In the bought flags, -1 means bought and 0 means not bought; any other value is a
            // failure in its own right.
            if (flag != 0 && flag != -1)
                return text_of("bought flags: spells_owned(", c, ", ", p, ") is ", flag);
            if (flag == -1)
                flagged[n_flagged++] = spell_catalogue[c].spells[p].name;
        }
    for (std::size_t d = 0; d < f.tech_owned.size(); ++d)
        for (std::size_t p = 0; p < f.tech_owned[d].size(); ++p) {
            const std::int16_t flag = f.tech_owned[d][p];
            if (flag != 0 && flag != -1)
                return text_of("bought flags: tech_owned(", d, ", ", p, ") is ", flag);
            if (flag == -1)
                flagged[n_flagged++] = schematic_catalogue[d].schematics[p].name;
        }
    std::array<std::string_view, most> listed;
    // The copy is capped so it fits the buffer; a list longer than that still fails through the
    // size comparison that follows.
    const std::size_t n_listed = std::min(f.purchased.items.size(), most);
    std::copy_n(f.purchased.items.begin(), n_listed, listed.begin());
    std::sort(flagged.begin(), flagged.begin() + std::ptrdiff_t(n_flagged));
    std::sort(listed.begin(), listed.begin() + std::ptrdiff_t(n_listed));
    // Both sides are sorted, so the two sets of names must match entry for entry, duplicates
    // included.
    if (f.purchased.items.size() != n_flagged ||
        !std::equal(flagged.begin(), flagged.begin() + std::ptrdiff_t(n_flagged), listed.begin())) {
        // Reached only on failure, so heap copies are acceptable here: both directions of the set
        // difference are spelled out in the message.
        std::vector<std::string> in_list(f.purchased.items),
            in_flags(flagged.begin(), flagged.begin() + std::ptrdiff_t(n_flagged));
        std::sort(in_list.begin(), in_list.end());
        std::sort(in_flags.begin(), in_flags.end());
        std::string only_listed, only_flagged;
        std::vector<std::string> diff;
        std::set_difference(in_list.begin(), in_list.end(), in_flags.begin(), in_flags.end(), std::back_inserter(diff));
        for (const std::string& n : diff)
            only_listed += " \"" + n + "\"";
        diff.clear();
        std::set_difference(in_flags.begin(), in_flags.end(), in_list.begin(), in_list.end(), std::back_inserter(diff));
        for (const std::string& n : diff)
            only_flagged += " \"" + n + "\"";
        return text_of("purchases: only in purchased:", only_listed.empty() ? " none" : only_listed,
                       "; only in the bought flags:", only_flagged.empty() ? " none" : only_flagged);
    }

    // Base statistics: 8 plus the points bought, at most 20; adjusted ones whole numbers.
    for (const StatisticRow& row : statistic_rows) {
        const std::string& base = f.control(row.base).text;
        // For example, a counter of 3 needs the base field to read exactly "11"; a value above 20
        // fails even if the text matches.
        const int expected = 8 + f.*row.counter;
        if (base != number_text(expected) || expected > 20)
            return text_of("base statistic: ", name_of(row.base), " shows \"", base, "\" with ", row.counter_name, " ",
                           f.*row.counter);
        double adjusted = 0;
        const std::string& adj = f.control(row.adjusted).text;
        // Adjusted statistics may differ from the base ones, but they must be whole numbers.
        if (!strict_number(adj, adjusted) || adjusted != std::floor(adjusted))
            return text_of("adjusted statistic: ", name_of(row.adjusted), " shows \"", adj, "\"");
    }

    // The level.
    double level = 0;
    // The level must be a whole number from 1 to 50 and agree with the level-ups counted since the
    // last restart.
    if (!strict_number(f.Clevel.text, level) || level < 1 || level > 50 || level != std::floor(level))
        return text_of("level: Clevel shows \"", f.Clevel.text, "\"");
    if (level != level_)
        return text_of("level: Clevel shows ", f.Clevel.text, " but the level-ups since the restart reach ", level_);

    // Skills never fall below what the race and background gave.
    for (std::size_t s = 0; s < std::size(expected_skills); ++s) {
        const ExpectedSkill& row = expected_skills[s];
        double value = 0;
        const std::string& text = f.control(row.field).text;
        if (!strict_number(text, value))
            return text_of("skill: ", name_of(row.field), " shows \"", text, "\"");
        // Bought points can be sold, but never below the given part; the 1e-9 allows for rounding
        // in the float counters.
        if (value - double(f.*row.counter) < given_[s] - 1e-9)
            return text_of("skill: ", name_of(row.field), " is ", text, " with ", row.counter_name, " ", f.*row.counter,
                           ", below the ", given_[s], " that the race and background gave");
    }

    // The length limits of the two editable fields, in characters.
    if (over_limit(f.PCname.text, 22))
        return text_of("length: PCname holds ", characters(f.PCname.text), " characters");
    if (over_limit(f.alternativebackground.text, 3000))
        return text_of("length: alternativebackground holds ", characters(f.alternativebackground.text), " characters");

    // The dialog must open exactly once for each SAVE click, including the ones it answers with a
    // cancel.
    if (dialog_.shown != saves_)
        return text_of("save dialog: shown ", dialog_.shown, " times for ", saves_, " clicks on SAVE");
    return {};
}

// The text before the first colon; a string with no colon is returned whole.
std::string invariant_name(const std::string& broken) { return broken.substr(0, broken.find(':')); }

// ---- Readable forms ----

namespace {
// Quotes a text, escaping what is not printable ASCII, and shortens a long one.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    std::size_t shown = 0;
    for (std::size_t i = 0; i < text.size();) {
        // At most 40 characters are shown, then "...".
        if (shown++ == 40) {
            out += "...";
            break;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length; a stray continuation byte counts as one. The
        // min keeps a sequence cut off at the end of the text inside it.
        std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        length = std::min(length, text.size() - i);
        if (byte >= 0x20 && byte < 0x7F) {
            if (byte == '"' || byte == '\\')
                out += '\\';
            out += char(byte);
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else {
            std::uint32_t cp = length == 1 ? byte : byte & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k)
                cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "\\u{%X}", unsigned(cp));
            out += buffer;
        }
        i += length;
    }
    return out + "\"";
}
} // namespace

std::string describe(const Event& event)
{
    const std::string name = name_text(event.control);
    switch (event.kind) {
    case EventKind::Click:
        if (event.control == Id::SAVE)
            return text_of("Click SAVE, the dialog answers ", save_answer_name(event.position));
        return "Click " + name;
    case EventKind::Select: return text_of("Select ", name, " entry ", event.position);
    case EventKind::DblClickAt: return text_of("DblClick ", name, " on entry ", event.position);
    case EventKind::DblClick: return text_of("DblClick ", name, " on its empty area");
    case EventKind::Type:
        return text_of("Type into ", name, ": ", quoted(event.text), " (", characters(event.text), " characters)");
    }
    // Only reached for a kind value outside the enum.
    return "?";
}

std::string describe(const std::vector<Event>& events)
{
    std::string out;
    // Steps are numbered from 1, one line each, indented by two spaces.
    for (std::size_t i = 0; i < events.size(); ++i)
        out += text_of("  ", i + 1, ". ", describe(events[i]), "\n");
    return out;
}

// ---- Drawing events ----

std::uint32_t ByteChooser::below(std::uint32_t n)
{
    // A range of 0 or 1 has only one answer, so no byte is used up.
    if (n <= 1)
        return 0;
    // As few bytes as the range needs, read big-endian. For example, n = 10 reads one byte, and 42
    // gives 42 % 10 = 2.
    const std::size_t bytes = n <= 0x100 ? 1 : n <= 0x10000 ? 2 : 4;
    // Once too few bytes remain, the rest are dropped, so every later call also answers 0 and the
    // exhausted flag stays set.
    if (size_ - at_ < bytes) {
        exhausted_ = true;
        at_ = size_;
        return 0;
    }
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < bytes; ++k)
        value = value << 8 | data_[at_++];
    return value % n;
}

namespace {

// clang-format off
enum class Family : std::uint8_t {
    // One family of user actions each; a draw picks a family first, then its details.
    LevelUp, LevelUpBurst, StatisticPlus, StatisticMinus, SkillPlus, SkillMinus, BuySpell, BuySchematic,
    BuyLadder, ChooseGroup, PanelSwitch, ClearPurchases, ApplyRace, ApplyBackground, Browse, SelectAnywhere,
    DblClickEmptyArea, DblClickAnywhere, AnyButton, Save, TypeText,
};
// clang-format on

struct Weight {
    Family family;
    std::uint32_t weight;
};
// Per mille, roughly. Restarts are rare enough for high levels to be common, so spells at
// positions 3 to 5 get bought; clearing is rare enough for the purchases to pile up; sales
// are frequent enough to refund skill points often.
// clang-format off
constexpr Weight weights[] = {
    {Family::LevelUp, 110},         {Family::LevelUpBurst, 8},
    {Family::StatisticPlus, 150},   {Family::StatisticMinus, 60},
    {Family::SkillPlus, 140},       {Family::SkillMinus, 50},
    {Family::BuySpell, 60},         {Family::BuySchematic, 60},
    {Family::BuyLadder, 20},
    {Family::ChooseGroup, 12},      {Family::PanelSwitch, 20},
    {Family::ClearPurchases, 6},
    {Family::ApplyRace, 5},         {Family::ApplyBackground, 5},
    {Family::Browse, 30},           {Family::SelectAnywhere, 40},
    {Family::DblClickEmptyArea, 10}, {Family::DblClickAnywhere, 10},
    {Family::AnyButton, 40},        {Family::Save, 10},
    {Family::TypeText, 40},
};
// clang-format on

constexpr std::uint32_t total_weight()
{
    // The weights add up to 886, the range the first draw is taken from.
    std::uint32_t sum = 0;
    for (const Weight& w : weights)
        sum += w.weight;
    return sum;
}

// How many entries a list holds in the usual case, to aim positions at.
int usual_count(Id list)
{
    switch (list) {
    case Id::Race_Selection: return 12;
    case Id::Background_Selection: return 38;
    case Id::Magick_list: return 16;
    case Id::Tech_list: return 8;
    case Id::Spell_list: return 5;
    case Id::Schematic_list: return 7;
    default: return 10;
    }
}

// Mostly an entry, sometimes nothing (-1), just past the end, or any 16-bit position.
std::int32_t any_position(Chooser& ch, Id list)
{
    const int count = usual_count(list);
    // Six draws in ten give an entry below the usual count; the rest give -1, the count itself, up
    // to four past it, or any value from -32768 to 32767.
    switch (ch.below(10)) {
    case 6: return -1;
    case 7: return count;
    case 8: return count + std::int32_t(ch.below(5));
    case 9: return std::int32_t(ch.below(0x10000)) - 0x8000;
    default: return std::int32_t(ch.below(std::uint32_t(count)));
    }
}

void append_utf8(std::string& out, std::uint32_t cp)
{
    // Standard UTF-8 in one to four bytes; the characters drawn here never go beyond 0x1F44F. For
    // example, 0xE4 becomes C3 A4.
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | cp >> 18);
        out += char(0x80 | (cp >> 12 & 0x3F));
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::uint32_t any_character(Chooser& ch)
{
    static constexpr std::uint32_t whitespace[] = {'\n', '\r', '\t', ' '};
    // A combining accent, zero-width space, byte order mark, right-to-left override.
    static constexpr std::uint32_t odd[] = {0x0301, 0x200B, 0xFEFF, 0x202E};
    // Draws 0 to 2 give printable ASCII, so ASCII is the most likely outcome; each of the other
    // groups gets one draw in eight.
    switch (ch.below(8)) {
    case 3: return whitespace[ch.below(4)];
    case 4: return 0xA0 + ch.below(0x60);     // Latin-1
    case 5: return 0x4E00 + ch.below(0x5200); // CJK
    case 6: return 0x1F300 + ch.below(0x150); // pictographs, outside 16 bits
    case 7: return odd[ch.below(4)];
    default: return 0x20 + ch.below(0x5F); // printable ASCII
    }
}

// A text of some length around the field's limit: a short pattern repeated, so that long
// texts cost a fuzzer input only a few bytes.
std::string any_text(Chooser& ch, int limit)
{
    std::uint32_t length = 0;
    // A field limit of 2 or less is treated as 100.
    const auto l = std::uint32_t(limit > 2 ? limit : 100);
    // For a limit of 22, case 5 gives 20 to 24 characters, case 6 gives 22 to 93, case 7 gives 0
    // to 143, and the rest give 0 to 22.
    switch (ch.below(8)) {
    case 0: length = 0; break;
    case 5: length = l - 2 + ch.below(5); break;  // at the limit
    case 6: length = l + ch.below(l + 50); break; // beyond it
    case 7: length = ch.below(2 * l + 100); break;
    default: length = ch.below(std::min(l, 60u) + 1); break;
    }
    // A pattern of 1 to 8 characters; the length is counted in characters, so the text in bytes
    // can be up to four times longer.
    std::vector<std::uint32_t> pattern(1 + ch.below(8));
    for (std::uint32_t& cp : pattern)
        cp = any_character(ch);
    std::string text;
    for (std::uint32_t i = 0; i < length; ++i)
        append_utf8(text, pattern[i % pattern.size()]);
    return text;
}

// The position is only read for a SAVE click, where it picks the dialog's answer.
Event click(Id id, std::int32_t position = 0) { return {EventKind::Click, id, position, {}}; }

} // namespace

void draw_events(Chooser& ch, std::vector<Event>& out, bool quit)
{
    // Weighted choice: the weights are subtracted in table order until the pick falls inside one.
    // For example, 120 passes LevelUp (110) and then LevelUpBurst (8), leaving 2, which lands on
    // StatisticPlus.
    std::uint32_t pick = ch.below(total_weight());
    Family family = weights[0].family;
    for (const Weight& w : weights) {
        if (pick < w.weight) {
            family = w.family;
            break;
        }
        pick -= w.weight;
    }

    // Eight statistics plus hit points and fatigue make ten buttons per direction.
    constexpr std::uint32_t statistic_buttons = std::size(statistic_rows) + 2; // + hit points, fatigue
    switch (family) {
    case Family::LevelUp: out.push_back(click(Id::levelup)); return;
    case Family::LevelUpBurst:
        // Between 2 and 20 level-ups in a row.
        for (std::uint32_t n = 2 + ch.below(19); n > 0; --n)
            out.push_back(click(Id::levelup));
        return;
    case Family::StatisticPlus:
    case Family::StatisticMinus: {
        const bool plus = family == Family::StatisticPlus;
        const std::uint32_t r = ch.below(statistic_buttons);
        if (r < std::size(statistic_rows))
            out.push_back(click(plus ? statistic_rows[r].plus : statistic_rows[r].minus));
        else if (r == std::size(statistic_rows))
            out.push_back(click(plus ? Id::Hitpoints_plus : Id::Hitpoints_minus));
        else
            out.push_back(click(plus ? Id::Fatigue_plus : Id::Fatigue_minus));
        return;
    }
    case Family::SkillPlus:
    case Family::SkillMinus: {
        const ExpectedSkill& row = expected_skills[ch.below(std::size(expected_skills))];
        out.push_back(click(family == Family::SkillPlus ? row.plus : row.minus));
        return;
    }
    case Family::BuySpell:
        out.push_back({EventKind::DblClickAt, Id::Spell_list, std::int32_t(ch.below(5)), {}});
        return;
    case Family::BuySchematic:
        out.push_back({EventKind::DblClickAt, Id::Schematic_list, std::int32_t(ch.below(7)), {}});
        return;
    case Family::BuyLadder: {
        // A user set on one college or discipline: a few level-ups for the CPs, points of
        // willpower or intelligence, then its items bought from the first on.
        const bool magick = ch.below(2) == 0;
        out.push_back(click(magick ? Id::Magick_select : Id::Tech_select));
        // Up to 9 level-ups, then 2 to 11 points of the college's or discipline's statistic.
        for (std::uint32_t n = ch.below(10); n > 0; --n)
            out.push_back(click(Id::levelup));
        for (std::uint32_t n = 2 + ch.below(10); n > 0; --n)
            out.push_back(click(magick ? Id::WP_plus : Id::IN_plus));
        const std::uint32_t items = magick ? 5 : 7;
        // Buys items in order from the first through a drawn last one, so 1 to 5 spells or 1 to 7
        // schematics.
        for (std::uint32_t p = 0, last = ch.below(items); p <= last; ++p)
            out.push_back({EventKind::DblClickAt, magick ? Id::Spell_list : Id::Schematic_list, std::int32_t(p), {}});
        return;
    }
    case Family::ChooseGroup:
        if (ch.below(2) == 0)
            out.push_back({EventKind::Select, Id::Magick_list, std::int32_t(ch.below(16)), {}});
        else
            out.push_back({EventKind::Select, Id::Tech_list, std::int32_t(ch.below(8)), {}});
        return;
    case Family::PanelSwitch: out.push_back(click(ch.below(2) == 0 ? Id::Magick_select : Id::Tech_select)); return;
    case Family::ClearPurchases: out.push_back(click(Id::Clear)); return;
    case Family::ApplyRace:
        out.push_back({EventKind::DblClickAt, Id::Race_Selection, std::int32_t(ch.below(12)), {}});
        return;
    case Family::ApplyBackground:
        out.push_back({EventKind::DblClickAt, Id::Background_Selection, std::int32_t(ch.below(38)), {}});
        return;
    case Family::Browse: {
        static constexpr Id browsed[] = {Id::Race_Selection, Id::Background_Selection, Id::Spell_list,
                                         Id::Schematic_list};
        const Id list = browsed[ch.below(4)];
        out.push_back({EventKind::Select, list, std::int32_t(ch.below(std::uint32_t(usual_count(list)))), {}});
        return;
    }
    case Family::SelectAnywhere:
    case Family::DblClickAnywhere: {
        const Id list = all_lists()[ch.below(std::uint32_t(all_lists().size()))];
        const EventKind kind = family == Family::SelectAnywhere ? EventKind::Select : EventKind::DblClickAt;
        out.push_back({kind, list, any_position(ch, list), {}});
        return;
    }
    case Family::DblClickEmptyArea:
        out.push_back({EventKind::DblClick, all_lists()[ch.below(std::uint32_t(all_lists().size()))], 0, {}});
        return;
    case Family::AnyButton: {
        const std::vector<Id>& buttons = all_buttons();
        Id id = buttons[ch.below(std::uint32_t(buttons.size()))];
        // Quit is replaced by a level-up unless the caller allows the session to end.
        if (id == Id::Quit && !quit)
            id = Id::levelup;
        // The position is drawn for every button, so a SAVE drawn here also gets a dialog answer.
        out.push_back(click(id, std::int32_t(ch.below(save_answer_count))));
        return;
    }
    case Family::Save: out.push_back(click(Id::SAVE, std::int32_t(ch.below(save_answer_count)))); return;
    case Family::TypeText: {
        const Id field = typing_fields()[ch.below(std::uint32_t(typing_fields().size()))];
        // The text's length is aimed at the chosen field's own limit.
        out.push_back({EventKind::Type, field, 0, any_text(ch, layout_of(field).max_length)});
        return;
    }
    }
}

} // namespace velmora::test
