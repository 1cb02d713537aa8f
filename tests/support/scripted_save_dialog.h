#pragma once
#include <string>
#include <utility>

#include "sheet/save_dialog.h"

namespace velmora::test {

// A Save As dialog that a user answers at once with `answer`, at every showing until the
// answer is changed; the empty name is the user's cancel.
class ScriptedSaveDialog : public SaveDialog {
public:
    ScriptedSaveDialog() = default;
    explicit ScriptedSaveDialog(std::string name) : answer(std::move(name)) {}

    void ShowSave() override { ++shown; }
    std::string FileName() const override { return answer; }

    std::string answer;
    int shown = 0;
};

} // namespace velmora::test
