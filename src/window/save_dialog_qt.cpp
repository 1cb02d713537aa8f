#include "window/save_dialog_qt.h"

#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>

namespace velmora {

namespace {
std::optional<QString> next_file_name;

// The desktop's file dialog keeps its history in the user's settings; the planner keeps
// no settings, so that history goes to a folder that is removed when the program ends.
void keep_no_settings()
{
    static QTemporaryDir folder;
    static bool done = false;
    if (done || !folder.isValid())
        return;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    done = true;
}
} // namespace

void QtSaveDialog::setNextFileName(std::optional<QString> name) { next_file_name = std::move(name); }

void QtSaveDialog::ShowSave()
{
    file_name_.clear();
    if (next_file_name) {
        file_name_ = next_file_name->toStdString();
        next_file_name.reset();
        return;
    }
    keep_no_settings();
    QFileDialog dialog(parent_, QStringLiteral("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromStdString(DefaultExt));
    dialog.setNameFilters({QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")});
    // The same dialog on every desktop, so that it can be driven from the keyboard alike.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        file_name_ = dialog.selectedFiles().constFirst().toStdString();
}

} // namespace velmora
