// How long each handler of the form takes, through the same events the window sends.
//
// A handler that leaves the form ready to do the same work again runs back to back. One
// that changes the form for good (a purchase, a sale, a level) runs inside a cycle whose
// other steps put the form back, untimed: only the handler itself is on the clock
// (manual timing with the steady clock, which is far cheaper than pausing the timer).
//
// Before and after the timed loop every case runs once more and checks that the form
// took the path the case is named after, so that a change of the rules cannot turn a
// "buy" quietly into a refusal. Every figure is reported as mean, median, deviation and
// variation over five runs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "sheet/form1.h"
#include "sheet/sheet_file.h"
#include "sheet/stat_table.h"
#include "tables/background_table.h"
#include "tables/race_table.h"
#include "tables/schematic_catalogue.h"
#include "tables/skill_table.h"
#include "tables/spell_catalogue.h"

#include "scripted_save_dialog.h"

namespace {

using namespace velmora;
using test::ScriptedSaveDialog;
using Clock = std::chrono::steady_clock;
using Step = std::function<void(Form1&)>;
// The empty text when the form shows what the case expects, else what it shows instead.
using Check = std::function<std::string(Form1&)>;

// ---- Steps and checks, built from the form's own events ----

Step click(Id id)
{
    return [id](Form1& form) { form.Click(id); };
}

Step select(Id list, int row)
{
    return [list, row](Form1& form) { form.Select(list, std::int16_t(row)); };
}

Step double_click(Id list)
{
    return [list](Form1& form) { form.DblClick(list); };
}

Step set_text(Id id, std::string text)
{
    return [id, text](Form1& form) { form.control(id).text = text; };
}

Step steps(std::vector<Step> list)
{
    return [list](Form1& form) {
        for (const Step& step : list)
            step(form);
    };
}

Check holds(std::function<bool(Form1&)> condition, std::string expected)
{
    return [condition, expected](Form1& form) { return condition(form) ? std::string() : "expected " + expected; };
}

Check message_is(std::string expected)
{
    return [expected](Form1& form) {
        const std::string& shown = form.message_window.text;
        return shown == expected ? std::string()
                                 : "message line shows \"" + shown + "\", expected \"" + expected + "\"";
    };
}

Check text_is(Id id, std::string expected)
{
    return [id, expected](Form1& form) {
        const std::string& shown = form.control(id).text;
        return shown == expected ? std::string() : "field shows \"" + shown + "\", expected \"" + expected + "\"";
    };
}

// A benchmark name from a list entry: letters and digits kept, everything else one '_'.
std::string label(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out.push_back(c);
        else if (!out.empty() && out.back() != '_')
            out.push_back('_');
    }
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    return out;
}

std::string numbered(int row, std::string_view text)
{
    return (row < 10 ? "0" : "") + std::to_string(row) + "_" + label(text);
}

std::string name_of(Id id) { return std::string(layout_of(id).name); }

// ---- The forms the cases start from ----

// A character as the user first makes one: loaded, then the race the list opens on applied.
std::unique_ptr<Form1> new_character()
{
    auto form = std::make_unique<Form1>();
    form->Form_Load();
    form->DblClick(Id::Race_Selection);
    return form;
}

// ---- Registration ----

struct Case {
    std::string name;
    Step setup{};   // once, on a new character
    Step before{};  // untimed, before every call
    Step handler{}; // timed
    Step after{};   // untimed, after every call
    Check ready{};  // after `before`: the form is as the handler is meant to find it
    Check done{};   // after the handler: it took the path the case is named after
};

benchmark::internal::Benchmark* with_defaults(benchmark::internal::Benchmark* b)
{
    return b->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05)->Unit(benchmark::kMicrosecond);
}

// One untimed run of the whole case; the empty text when every check passed.
std::string trial(const Case& c, Form1& form)
{
    if (c.before)
        c.before(form);
    if (c.ready)
        if (std::string wrong = c.ready(form); !wrong.empty())
            return "before the handler: " + wrong;
    c.handler(form);
    std::string wrong = c.done ? c.done(form) : std::string();
    if (c.after)
        c.after(form);
    return wrong.empty() ? wrong : "after the handler: " + wrong;
}

void add(Case c)
{
    const bool cycle = bool(c.before) || bool(c.after);
    auto run = [c, cycle](benchmark::State& state) {
        auto form = new_character();
        if (c.setup)
            c.setup(*form);
        if (const std::string wrong = trial(c, *form); !wrong.empty()) {
            state.SkipWithError(wrong.c_str());
            return;
        }
        if (cycle) {
            for (auto _ : state) {
                if (c.before)
                    c.before(*form);
                const auto start = Clock::now();
                c.handler(*form);
                const auto stop = Clock::now();
                if (c.after)
                    c.after(*form);
                state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
            }
        } else {
            for (auto _ : state)
                c.handler(*form);
        }
        if (const std::string wrong = trial(c, *form); !wrong.empty())
            state.SkipWithError(("after the timed runs, " + wrong).c_str());
    };
    auto* b = with_defaults(benchmark::RegisterBenchmark(c.name.c_str(), run));
    if (cycle)
        b->UseManualTime();
}

// ---- Statistics, hit points and fatigue ----

// A skill that its statistic lets through the prerequisite ladder and that is far from its cap.
Step skill_buyable(const SkillRow& row) { return steps({set_text(row.adjusted, "15"), set_text(row.field, "0")}); }

const SkillRow& bow_row = skill_table[std::size_t(Skill::bow)];

void register_statistics()
{
    for (const StatButtonRow& row : stat_button_table) {
        const std::string plus = name_of(row.plus_button) + "_Click/";
        const std::string minus = name_of(row.minus_button) + "_Click/";
        const auto cpstat = row.cpstat;
        auto bought = [cpstat](int n) {
            return holds([cpstat, n](Form1& f) { return f.*cpstat == n; }, std::to_string(n) + " point(s) bought");
        };
        auto untouched =
            holds([cpstat](Form1& f) { return f.*cpstat == 0 && f.CPs_left == 5; }, "nothing bought and 5 CPs left");

        add({.name = plus + "buy",
             .handler = click(row.plus_button),
             .after = click(row.minus_button),
             .done = bought(1)});
        // The sale refunds a skill point bought after the statistic (reset_skills).
        add({.name = minus + "sale_with_skill_refund",
             .setup = skill_buyable(bow_row),
             .before = steps({click(row.plus_button), click(bow_row.plus_button)}),
             .handler = click(row.minus_button),
             .ready = holds([cpstat](Form1& f) { return f.*cpstat == 1 && f.CPspent_bow == 1; },
                            "the point and a bow point bought"),
             .done = holds([cpstat](Form1& f) { return f.*cpstat == 0 && f.CPspent_bow == 0 && f.CPs_left == 5; },
                           "both refunded")});
        add({.name = plus + "refused_no_cps",
             .setup = [](Form1& f) { f.CPs_left = 0; },
             .handler = click(row.plus_button),
             .done = message_is("No CPs left")});
        if (row.stat != Id::hitpoints && row.stat != Id::fatigue)
            add({.name = plus + "refused_at_cap",
                 .setup = set_text(row.stat, "20"),
                 .handler = click(row.plus_button),
                 .done = untouched});
        add({.name = minus + "refused_nothing_bought", .handler = click(row.minus_button), .done = untouched});
    }

    // Lowering willpower or intelligence while a bought spell or schematic needs the point.
    add({.name = "WP_minus_Click/refused_spells_need_it",
         .setup = steps({set_text(Id::Adjwillpower, "18"), select(Id::Spell_list, 0), double_click(Id::Spell_list),
                         select(Id::Spell_list, 1), double_click(Id::Spell_list)}),
         .handler = click(Id::WP_minus),
         .done = message_is("can't lower due to spells purchased")});
    add({.name = "IN_minus_Click/refused_schematics_need_it",
         .setup =
             steps({click(Id::Tech_select), set_text(Id::Adjintelligence, "19"), select(Id::Schematic_list, 0),
                    double_click(Id::Schematic_list), select(Id::Schematic_list, 1), double_click(Id::Schematic_list)}),
         .handler = click(Id::IN_minus),
         .done = message_is("can't lower due to tech purchased")});
}

// ---- Skills ----

void register_skills()
{
    for (int s = 0; s < skill_count; ++s) {
        const SkillRow& row = skill_table[std::size_t(s)];
        const std::string plus = name_of(row.plus_button) + "_Click/";
        const std::string minus = name_of(row.minus_button) + "_Click/";
        auto spent = [s](float n) {
            return holds([s, n](Form1& f) { return skill_counter(f, s) == n; },
                         std::to_string(int(n)) + " point(s) bought");
        };

        add({.name = plus + "buy",
             .setup = skill_buyable(row),
             .handler = click(row.plus_button),
             .after = click(row.minus_button),
             .done = spent(1)});
        add({.name = minus + "sell",
             .setup = skill_buyable(row),
             .before = click(row.plus_button),
             .handler = click(row.minus_button),
             .ready = spent(1),
             .done = spent(0)});
        // The refusal names the statistic: a message built anew on every click.
        add({.name = plus + "refused_prerequisite",
             .setup = steps({set_text(row.adjusted, "5"), set_text(row.field, "0")}),
             .handler = click(row.plus_button),
             .done = holds([](Form1& f) { return f.message_window.text.starts_with("You must raise your "); },
                           "the prerequisite refusal")});
        add({.name = minus + "refused_nothing_bought",
             .setup = skill_buyable(row),
             .handler = click(row.minus_button),
             .done = holds([s](Form1& f) { return skill_counter(f, s) == 0 && f.CPs_left == 5; },
                           "nothing bought and 5 CPs left")});
    }
    // The other two refusals take the same path for every skill.
    add({.name = "bow_plus_Click/refused_no_cps",
         .setup = steps({skill_buyable(bow_row), [](Form1& f) { f.CPs_left = 0; }}),
         .handler = click(bow_row.plus_button),
         .done = message_is("No CPs left")});
    add({.name = "bow_plus_Click/refused_at_cap",
         .setup = steps({set_text(bow_row.adjusted, "18"), set_text(bow_row.field, "5")}),
         .handler = click(bow_row.plus_button),
         .done = message_is("you can't raise this skill any higher")});
}

// ---- Level-up ----

Step at_level(std::string level)
{
    return [level](Form1& f) {
        f.Clevel.text = level;
        f.CPs_left = 5;
        f.CPs_remaining.text = "5";
        f.hitpoints.text = "30";
        f.fatigue.text = "30";
    };
}

void register_levelup()
{
    add({.name = "levelup_Click/level_up",
         .before = at_level("1"),
         .handler = click(Id::levelup),
         .done = text_is(Id::Clevel, "2")});
    // Reaching a bonus level gives one CP more.
    add({.name = "levelup_Click/level_up_with_bonus_cp",
         .before = at_level("4"),
         .handler = click(Id::levelup),
         .done = holds([](Form1& f) { return f.Clevel.text == "5" && f.CPs_left == 7; }, "level 5 and 7 CPs")});
    add({.name = "levelup_Click/refused_at_50",
         .setup = at_level("50"),
         .handler = click(Id::levelup),
         .done = text_is(Id::Clevel, "50")});
}

// ---- Race and background ----

void register_race_and_background()
{
    for (int row = 0; row < int(race_table.size()); ++row) {
        const RaceRow& race = race_table[std::size_t(row)];
        const std::string entry = numbered(row, race.list_item);
        add({.name = "Race_Selection_Click/" + entry,
             .handler = select(Id::Race_Selection, row),
             .done = text_is(Id::background_explanations, std::string(race.description))});
        add({.name = "Race_Selection_DblClick/" + entry,
             .setup = select(Id::Race_Selection, row),
             .handler = double_click(Id::Race_Selection),
             .done = text_is(Id::Current_race, std::string(race.caption))});
    }
    for (int row = 0; row < int(background_table.size()); ++row) {
        const BackgroundRow& background = background_table[std::size_t(row)];
        const std::string entry = numbered(row, background.list_item);
        add({.name = "Background_Selection_Click/" + entry,
             .handler = select(Id::Background_Selection, row),
             .done = text_is(Id::background_explanations, std::string(background.description))});
        add({.name = "Background_Selection_DblClick/" + entry,
             .setup = select(Id::Background_Selection, row),
             .handler = double_click(Id::Background_Selection),
             .done = text_is(Id::Current_background, std::string(background.caption))});
    }
}

// ---- Magick and technology ----

Check purchases(int n)
{
    return holds([n](Form1& f) { return f.purchased.ListCount() == n; }, std::to_string(n) + " purchase(s) listed");
}

// Buys the first `count` entries of the shown spell or schematic list, then selects the next.
Step buy_first(Id list, int count)
{
    return [list, count](Form1& f) {
        for (int p = 0; p < count; ++p) {
            f.Select(list, std::int16_t(p));
            f.DblClick(list);
        }
        f.Select(list, std::int16_t(count));
    };
}

void register_magick_and_tech()
{
    for (int college = 0; college < int(spell_catalogue.size()); ++college)
        add({.name = "Magick_list_Click/" + numbered(college, spell_catalogue[std::size_t(college)].name),
             .handler = select(Id::Magick_list, college),
             .done = holds([](Form1& f) { return f.Spell_list.ListCount() == 5; }, "five spells listed")});
    for (int discipline = 0; discipline < int(schematic_catalogue.size()); ++discipline)
        add({.name = "Tech_list_Click/" + numbered(discipline, schematic_catalogue[std::size_t(discipline)].name),
             .setup = click(Id::Tech_select),
             .handler = select(Id::Tech_list, discipline),
             .done = holds([](Form1& f) { return f.Schematic_list.ListCount() == 7; }, "seven schematics listed")});
    for (int p = 0; p < 5; ++p) {
        const Spell& spell = spell_catalogue[0].spells[std::size_t(p)];
        add({.name = "Spell_list_Click/" + numbered(p, spell.name),
             .handler = select(Id::Spell_list, p),
             .done = text_is(Id::background_explanations, std::string(spell.description))});
    }
    for (int p = 0; p < 7; ++p) {
        const Schematic& schematic = schematic_catalogue[0].schematics[std::size_t(p)];
        add({.name = "Schematic_list_Click/" + numbered(p, schematic.name),
             .setup = click(Id::Tech_select),
             .handler = select(Id::Schematic_list, p),
             .done = text_is(Id::background_explanations, std::string(schematic.description))});
    }

    // Spells: a willpower that every spell accepts, unless a case says otherwise.
    const Step strong_will = set_text(Id::Adjwillpower, "18");
    add({.name = "Spell_list_DblClick/buy_first",
         .setup = steps({strong_will, select(Id::Spell_list, 0)}),
         .handler = double_click(Id::Spell_list),
         .after = click(Id::Clear),
         .done = purchases(1)});
    add({.name = "Spell_list_DblClick/buy_fifth",
         .setup = steps({strong_will, set_text(Id::Clevel, "15")}),
         .before = buy_first(Id::Spell_list, 4),
         .handler = double_click(Id::Spell_list),
         .after = click(Id::Clear),
         .ready = purchases(4),
         .done = purchases(5)});
    add({.name = "Spell_list_DblClick/refused_no_cps",
         .setup = steps({strong_will, select(Id::Spell_list, 0), [](Form1& f) { f.CPs_left = 0; }}),
         .handler = double_click(Id::Spell_list),
         .done = message_is("No CPs left!")});
    add({.name = "Spell_list_DblClick/refused_level",
         .setup = steps({strong_will, select(Id::Spell_list, 2)}),
         .handler = double_click(Id::Spell_list),
         .done = message_is("min. requirement, level 5, not met")});
    add({.name = "Spell_list_DblClick/refused_already_owned",
         .setup = steps({strong_will, select(Id::Spell_list, 0), double_click(Id::Spell_list)}),
         .handler = double_click(Id::Spell_list),
         .done = message_is("you already have that one!")});
    add({.name = "Spell_list_DblClick/refused_previous_missing",
         .setup = steps({strong_will, select(Id::Spell_list, 1)}),
         .handler = double_click(Id::Spell_list),
         .done = message_is("need previuos spell in college")});
    add({.name = "Spell_list_DblClick/refused_willpower",
         .setup = steps({set_text(Id::Adjwillpower, "5"), select(Id::Spell_list, 0)}),
         .handler = double_click(Id::Spell_list),
         .done = message_is("you must raise your Willpower")});

    // Schematics: the panel on the tech side, an intelligence that every schematic accepts.
    const Step tech_side = steps({click(Id::Tech_select), set_text(Id::Adjintelligence, "19")});
    add({.name = "Schematic_list_DblClick/buy_first",
         .setup = steps({tech_side, select(Id::Schematic_list, 0)}),
         .handler = double_click(Id::Schematic_list),
         .after = click(Id::Clear),
         .done = purchases(1)});
    add({.name = "Schematic_list_DblClick/buy_seventh",
         .setup = steps({tech_side,
                         [](Form1& f) {
                             f.CPs_left = 7;
                             f.CPs_remaining.text = "7";
                         }}),
         .before = buy_first(Id::Schematic_list, 6),
         .handler = double_click(Id::Schematic_list),
         .after = click(Id::Clear),
         .ready = purchases(6),
         .done = purchases(7)});
    add({.name = "Schematic_list_DblClick/refused_no_cps",
         .setup = steps({tech_side, select(Id::Schematic_list, 0), [](Form1& f) { f.CPs_left = 0; }}),
         .handler = double_click(Id::Schematic_list),
         .done = message_is("No CPs left!")});
    add({.name = "Schematic_list_DblClick/refused_already_owned",
         .setup = steps({tech_side, select(Id::Schematic_list, 0), double_click(Id::Schematic_list)}),
         .handler = double_click(Id::Schematic_list),
         .done = message_is("you already have that one!")});
    add({.name = "Schematic_list_DblClick/refused_previous_missing",
         .setup = steps({tech_side, select(Id::Schematic_list, 1)}),
         .handler = double_click(Id::Schematic_list),
         .done = message_is("Need previous Schematic in field")});
    add({.name = "Schematic_list_DblClick/refused_intelligence",
         .setup = steps({click(Id::Tech_select), set_text(Id::Adjintelligence, "5"), select(Id::Schematic_list, 0)}),
         .handler = double_click(Id::Schematic_list),
         .done = message_is("you must raise your Intelligence")});

    add({.name = "Magick_select_Click/show_spells",
         .setup = click(Id::Tech_select),
         .handler = click(Id::Magick_select),
         .done = holds([](Form1& f) { return f.Spell_list.visible && !f.Schematic_list.visible; }, "spells shown")});
    add({.name = "Tech_select_Click/show_schematics",
         .handler = click(Id::Tech_select),
         .done =
             holds([](Form1& f) { return f.Schematic_list.visible && !f.Spell_list.visible; }, "schematics shown")});
    add({.name = "Clear_Click/refund_5_spells",
         .setup = steps({strong_will, set_text(Id::Clevel, "15")}),
         .before = steps({buy_first(Id::Spell_list, 4), double_click(Id::Spell_list)}),
         .handler = click(Id::Clear),
         .ready = purchases(5),
         .done = holds([](Form1& f) { return f.purchased.ListCount() == 0 && f.CPs_left == 5; },
                       "the list empty and 5 CPs back")});
    add({.name = "Clear_Click/nothing_bought",
         .handler = click(Id::Clear),
         .done = holds([](Form1& f) { return f.CPs_left == 5; }, "5 CPs left")});
}

// ---- The load step, the name field, Quit ----

void BM_load_step(benchmark::State& state)
{
    std::optional<Form1> form;
    for (auto _ : state) {
        const auto start = Clock::now();
        form.emplace();
        form->Form_Load();
        const auto stop = Clock::now();
        form.reset(); // untimed: the window lives as long as the program
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
}

void register_window()
{
    with_defaults(benchmark::RegisterBenchmark("Form_Load/construct_and_load", BM_load_step))->UseManualTime();
    add({.name = "PCname_Type/name",
         .handler = [](Form1& f) { f.Type(Id::PCname, "Aldric of the Low Fens"); },
         .done = text_is(Id::PCname, "Aldric of the Low Fens")});
    add({.name = "Quit_Click/end",
         .handler = click(Id::Quit),
         .done = holds([](Form1& f) { return f.ended(); }, "ended")});
}

// ---- The sheet file ----

// A sheet with something in every part: name, race, background, bought points, spells.
void fill_sheet(Form1& f)
{
    f.Type(Id::PCname, "Aldric of the Low Fens");
    f.Select(Id::Background_Selection, 3);
    f.DblClick(Id::Background_Selection);
    f.Click(Id::levelup);
    f.Click(Id::ST_plus);
    f.Click(Id::Hitpoints_plus);
    f.control(Id::Adjwillpower).text = "18";
    f.Select(Id::Spell_list, 0);
    f.DblClick(Id::Spell_list);
    f.Select(Id::Spell_list, 1);
    f.DblClick(Id::Spell_list);
}

void BM_sheet_file(benchmark::State& state)
{
    auto form = new_character();
    fill_sheet(*form);
    for (auto _ : state) {
        std::string bytes = sheet_file(*form);
        benchmark::DoNotOptimize(bytes.data());
    }
}

// SAVE through a dialog that answers at once with a name in `folder`, typed without an
// extension. Each click replaces the file the one before wrote.
void BM_save(benchmark::State& state, std::filesystem::path folder)
{
    const std::filesystem::path base = folder / ("velmora-bench-" + std::to_string(::getpid()));
    const std::filesystem::path written = base.string() + ".txt";
    ScriptedSaveDialog dialog(base.string());
    auto form = new_character();
    fill_sheet(*form);
    form->savefile = &dialog;
    form->SAVE_Click();
    if (!form->message_window.text.empty() || !std::filesystem::exists(written)) {
        state.SkipWithError(("the sheet was not saved: " + form->message_window.text).c_str());
        return;
    }
    for (auto _ : state)
        form->Click(Id::SAVE);
    if (!form->message_window.text.empty())
        state.SkipWithError(form->message_window.text.c_str());
    std::error_code ignored;
    std::filesystem::remove(written, ignored);
}

void BM_save_cancelled(benchmark::State& state)
{
    ScriptedSaveDialog dialog("");
    auto form = new_character();
    form->savefile = &dialog;
    for (auto _ : state)
        form->Click(Id::SAVE);
}

void register_sheet_file()
{
    with_defaults(benchmark::RegisterBenchmark("sheet_file/build", BM_sheet_file));
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (!error)
        with_defaults(benchmark::RegisterBenchmark("SAVE_Click/write_temp_file", BM_save, temp));
    // The same on a memory file system: what is left once the disk's flush is taken out.
    if (std::filesystem::is_directory("/dev/shm", error))
        with_defaults(
            benchmark::RegisterBenchmark("SAVE_Click/write_memory_file", BM_save, std::filesystem::path("/dev/shm")));
    with_defaults(benchmark::RegisterBenchmark("SAVE_Click/cancelled", BM_save_cancelled));
}

bool register_all()
{
    register_window();
    register_statistics();
    register_skills();
    register_levelup();
    register_race_and_background();
    register_magick_and_tech();
    register_sheet_file();
    return true;
}

[[maybe_unused]] const bool registered = register_all();

} // namespace
