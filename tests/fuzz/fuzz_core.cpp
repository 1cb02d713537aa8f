// libFuzzer target: the input bytes choose a sequence of user events, which are applied to
// a freshly loaded window; after every event the sheet's invariants must hold.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "invariants.h"

namespace {

// The folder for the files that SAVE writes, made once per fuzzing process.
std::string save_folder;

void remove_save_folder()
{
    std::error_code ignored;
    if (!save_folder.empty())
        std::filesystem::remove_all(save_folder, ignored);
}

[[noreturn]] void broken(const std::vector<velmora::test::Event>& events, const std::string& what)
{
    std::fprintf(stderr, "\nInvariant broken after %zu events:\n%s%s\n", events.size(),
                 velmora::test::describe(events).c_str(), what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    save_folder = pattern;
    std::atexit(remove_save_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmora::test;
    Session session(save_folder);
    session.start();
    std::vector<Event> applied;
    if (std::string b = session.broken_invariant(); !b.empty())
        broken(applied, b);

    ByteChooser chooser(data, size);
    std::vector<Event> drawn;
    while (!session.ended()) {
        drawn.clear();
        draw_events(chooser, drawn, true);
        if (chooser.exhausted())
            break; // the bytes ran out in the middle of a choice
        for (const Event& event : drawn) {
            session.apply(event);
            applied.push_back(event);
            if (std::string b = session.broken_invariant(); !b.empty())
                broken(applied, b);
            if (session.ended())
                break;
        }
    }
    return 0;
}
