#pragma once
#include <functional>
#include <string>
#include <utility>

#include "sheet/save_dialog.h"

namespace velmora::test {

// A Save As dialog that a user answers at once with `answer`, at every showing until the
// answer is changed; the empty name is the user's cancel. `while_shown`, when set, runs
// while it shows, before the answer.
class ScriptedSaveDialog : public SaveDialog {
public:
    ScriptedSaveDialog() = default;
    explicit ScriptedSaveDialog(std::string name) : answer(std::move(name)) {}

    void ShowSave() override
    {
        ++shown;
        if (while_shown)
            while_shown();
    }
    std::string FileName() const override { return answer; }

    std::string answer;
    int shown = 0;
    std::function<void()> while_shown;
};

} // namespace velmora::test
