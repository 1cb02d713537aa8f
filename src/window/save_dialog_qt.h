#pragma once
#include <QString>
#include <QWidget>

#include <optional>

#include "sheet/save_dialog.h"

namespace velmora {

// The Save As dialog on the desktop's file dialog.
class QtSaveDialog : public SaveDialog {
public:
    explicit QtSaveDialog(QWidget* parent) : parent_(parent) {}
    void ShowSave() override;
    std::string FileName() const override { return file_name_; }

    // Tests answer the next dialog themselves instead of driving it ("" = cancel).
    static void setNextFileName(std::optional<QString> name);

private:
    QWidget* parent_;
    std::string file_name_;
};

} // namespace velmora
