#pragma once
// Whole-program checks of the core: a model of every event a user can make, a session
// that applies events to a Form1 and follows the CPs that level-ups granted, and a checker
// of the invariants that must hold between any two events. Shared by the property test
// and the libFuzzer target.
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "scripted_save_dialog.h"
#include "sheet/form1.h"

namespace velmora::test {

enum class EventKind : std::uint8_t {
    Click,      // a click on a button (SAVE: `position` chooses the dialog's answer)
    Select,     // the user selects entry `position` of a list (any position, also out of range)
    DblClickAt, // a double click on entry `position`: its selection, then the double click
    DblClick,   // a double click on the list's empty area: the list keeps its selection
    Type,       // `text` typed or pasted into an editable field
};

struct Event {
    EventKind kind = EventKind::Click;
    Id control = Id::levelup;
    std::int32_t position = 0;
    std::string text;
};

// The controls that events address, read from the layout table.
const std::vector<Id>& all_buttons(); // every button, Quit included
const std::vector<Id>& all_lists();
const std::vector<Id>& typing_fields(); // the fields the user can type into

// The answers the scripted Save As dialog gives; SAVE's `position` picks one (modulo).
inline constexpr int save_answer_count = 5;

// One window under test, with what the model keeps beside it.
class Session {
public:
    // Files saved by SAVE go to `save_folder`, which must exist.
    explicit Session(std::string save_folder);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The platform's load step; the budget starts here.
    void start();
    void apply(const Event& event);
    // The first invariant that does not hold, as "<invariant>: <details>"; empty when all hold.
    std::string broken_invariant() const;
    bool ended() const { return form.ended(); }

    Form1 form;

private:
    void restarted();

    std::string folder_;
    ScriptedSaveDialog dialog_;      // answers with the name the SAVE event chose
    int level_ = 1;                  // the level that the level-ups since the restart reached
    int granted_ = 0;                // CPs that those level-ups granted
    int saves_ = 0;                  // clicks on SAVE
    std::array<double, 16> given_{}; // skill values that the last race and background gave
};

// The invariant's name: the part of a broken_invariant() text before its colon.
std::string invariant_name(const std::string& broken);

// Readable forms, with the control names of the layout table.
std::string describe(const Event& event);
std::string describe(const std::vector<Event>& events);

// A source of choices: below(n) is in [0, n). The generator below draws every choice
// from one, so a seed or the fuzzer's bytes decide the whole sequence.
class Chooser {
public:
    virtual ~Chooser() = default;
    virtual std::uint32_t below(std::uint32_t n) = 0;
};

// Reproducible on every platform: the engine is fully specified and no distribution is used.
class SeededChooser : public Chooser {
public:
    explicit SeededChooser(std::uint32_t seed) : engine_(seed) {}
    std::uint32_t below(std::uint32_t n) override { return n == 0 ? 0 : std::uint32_t(engine_() % n); }

private:
    std::mt19937 engine_;
};

// Reads the choices from bytes; once they run out every choice is 0 and exhausted() is true.
class ByteChooser : public Chooser {
public:
    ByteChooser(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint32_t below(std::uint32_t n) override;
    bool exhausted() const { return exhausted_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool exhausted_ = false;
};

// Appends one user action: mostly one event, sometimes a burst (several level-ups).
// The weights favour the states worth reaching: high levels, many purchases and sales,
// spells and schematics deep in their ladders. Quit is drawn only when `quit` is true.
void draw_events(Chooser& chooser, std::vector<Event>& out, bool quit);

} // namespace velmora::test
