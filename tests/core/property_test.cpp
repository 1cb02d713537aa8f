// Random event sequences from fixed seeds: after every event a user can make, the sheet's
// invariants hold. A failure is shrunk to a short event list and printed with its seed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "form/sheet_number.h"
#include "invariants.h"
#include "tables/stat_skill.h"

namespace velmora::test {
namespace {

// 16 seeds x 6400 events: over 100,000 events per run.
constexpr std::size_t events_per_seed = 6400;
// Replays the shrinker may spend; a failure deep in a sequence still ends in seconds.
constexpr int shrink_replays = 4000;

// A folder of its own for the files that SAVE writes, removed with its contents.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-property-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct Failure {
    std::size_t after; // events applied when the check failed; 0: right after the load step
    std::string broken;
};

// What a run reached, to tell whether the sequences get anywhere interesting.
struct Reach {
    int top_level = 1;
    std::size_t most_purchases = 0;
    int deep_spells = 0;     // spells bought at positions 3 to 5 (level requirements)
    int deep_schematics = 0; // schematics bought at positions 5 to 7
    int refunds = 0;         // sales that took bought skill points back
    int clears = 0;          // clears that refunded purchases
    bool ended = false;
};

struct Outcome {
    std::optional<Failure> failure;
    Reach reach;
};

float skill_points(Form1& f)
{
    float sum = 0;
    for (int s = 0; s < skill_count; ++s)
        sum += skill_counter(f, s);
    return sum;
}

Outcome replay(const std::vector<Event>& events, const std::string& folder)
{
    Outcome run;
    Session session(folder);
    session.start();
    if (std::string broken = session.broken_invariant(); !broken.empty()) {
        run.failure = Failure{0, broken};
        return run;
    }
    const Form1& f = session.form;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const float skills_before = skill_points(session.form);
        const std::size_t purchases_before = std::size_t(f.purchased.ListCount());
        const auto spells_before = f.spells_owned;
        const auto tech_before = f.tech_owned;

        session.apply(events[i]);

        if (std::string broken = session.broken_invariant(); !broken.empty()) {
            run.failure = Failure{i + 1, broken};
            return run;
        }
        Reach& r = run.reach;
        r.top_level = std::max(r.top_level, int(number_of(f.Clevel.text)));
        r.most_purchases = std::max(r.most_purchases, std::size_t(f.purchased.ListCount()));
        for (std::size_t c = 0; c < f.spells_owned.size(); ++c)
            for (std::size_t p = 2; p < 5; ++p)
                r.deep_spells += spells_before[c][p] == 0 && f.spells_owned[c][p] == -1;
        for (std::size_t d = 0; d < f.tech_owned.size(); ++d)
            for (std::size_t p = 4; p < 7; ++p)
                r.deep_schematics += tech_before[d][p] == 0 && f.tech_owned[d][p] == -1;
        const bool click = events[i].kind == EventKind::Click;
        r.refunds += click && skills_before > 0 && skill_points(session.form) == 0;
        r.clears += click && events[i].control == Id::Clear && purchases_before > 0;
        if (session.ended()) {
            r.ended = true;
            break;
        }
    }
    return run;
}

// The shortest failing prefix, then delta debugging: drop chunks of events, halving the
// chunk down to single events, as long as the same invariant still breaks.
std::vector<Event> shrink(std::vector<Event> events, Failure& failure, const std::string& folder)
{
    events.resize(failure.after);
    const std::string name = invariant_name(failure.broken);
    int replays = shrink_replays;
    std::size_t chunk = std::max<std::size_t>(events.size() / 2, 1);
    while (replays > 0 && !events.empty()) {
        bool removed = false;
        for (std::size_t at = 0; at < events.size() && replays > 0;) {
            std::vector<Event> candidate = events;
            candidate.erase(candidate.begin() + std::ptrdiff_t(at),
                            candidate.begin() + std::ptrdiff_t(std::min(at + chunk, candidate.size())));
            --replays;
            const Outcome run = replay(candidate, folder);
            if (run.failure && invariant_name(run.failure->broken) == name) {
                candidate.resize(run.failure->after);
                events = std::move(candidate);
                failure = *run.failure;
                removed = true;
            } else {
                at += chunk;
            }
        }
        if (chunk > 1)
            chunk = std::max<std::size_t>(std::min(chunk / 2, events.size() / 2), 1);
        else if (!removed)
            break;
    }
    return events;
}

std::vector<Event> sequence(std::uint32_t seed)
{
    SeededChooser chooser(seed);
    std::vector<Event> events;
    while (events.size() < events_per_seed)
        draw_events(chooser, events, false);
    events.push_back({EventKind::Click, Id::Quit, 0, {}}); // the user's last event
    return events;
}

class CoreInvariants : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(CoreInvariants, HoldAfterEveryEvent)
{
    const std::uint32_t seed = GetParam();
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty()) << "no temporary folder for the saved sheets";

    const std::vector<Event> events = sequence(seed);
    const Outcome run = replay(events, folder.path());
    if (run.failure) {
        Failure failure = *run.failure;
        const std::size_t first = failure.after;
        const std::vector<Event> shortest = shrink(events, failure, folder.path());
        FAIL() << "seed " << seed << ": broken after event " << first << " of " << events.size() << "\n"
               << "shortest failing sequence after the load step (" << shortest.size() << " events):\n"
               << describe(shortest) << "broken: " << failure.broken;
    }

    // The sequence reached the states worth checking, and Quit ended it.
    const Reach& r = run.reach;
    EXPECT_TRUE(r.ended) << "Quit did not end the program";
    EXPECT_GE(r.top_level, 15);
    EXPECT_GE(r.most_purchases, 5u);
    EXPECT_GT(r.deep_spells, 0);
    EXPECT_GT(r.deep_schematics, 0);
    EXPECT_GT(r.refunds, 0);
    EXPECT_GT(r.clears, 0);
}

INSTANTIATE_TEST_SUITE_P(Property, CoreInvariants,
                         ::testing::Values(1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u, 144u, 233u, 377u, 610u, 987u,
                                           1597u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             return "seed_" + std::to_string(info.param);
                         });

} // namespace
} // namespace velmora::test
