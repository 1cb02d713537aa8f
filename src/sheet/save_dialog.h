#pragma once
#include <string>

namespace velmora {

// The Save As dialog that the SAVE button shows. The window implements it with the
// desktop's file dialog; tests implement it with a scripted name.
class SaveDialog {
public:
    virtual ~SaveDialog() = default;
    // Shows the dialog as a Save As dialog and returns when the user has closed it.
    virtual void ShowSave() = 0;
    // The chosen file name; the empty text when the user cancelled.
    virtual std::string FileName() const = 0;

    // Added, after a dot, to a name typed without an extension.
    std::string DefaultExt = "txt";
};

} // namespace velmora
