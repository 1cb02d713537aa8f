#pragma once
#include <QByteArray>
#include <QString>
#include <QWidget>

#include <optional>

#include "sheet/save_dialog.h"

namespace velmora {

// A folder as the dialog shows it and as the system names it. Qt reads a name whose bytes
// are not valid UTF-8 as text with U+FFFD in their place, and that text names another
// file, or none: the bytes are kept beside it wherever they are known.
struct FolderName {
    QString text;
    QByteArray bytes;
};

// The Save As dialog on the desktop's file dialog.
class QtSaveDialog : public SaveDialog {
public:
    explicit QtSaveDialog(QWidget* parent);
    void ShowSave() override;
    std::string FileName() const override { return file_name_; }

    // Tests answer the next dialog themselves instead of driving it ("" = cancel).
    static void setNextFileName(std::optional<QString> name);

private:
    QWidget* parent_;
    std::string file_name_;
    // The folder the user is in, while its bytes are known: the working folder at first.
    std::optional<FolderName> folder_;
    // The dialog's history, layout and last folder, from one dialog to the next: in memory
    // only, as the planner keeps no settings.
    QByteArray state_;
};

} // namespace velmora
