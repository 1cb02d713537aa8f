#include "window/save_dialog_qt.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

#include "sheet/sheet_file.h"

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

// The file dialog reads double quotes in a typed name as a list of quoted names and would
// save under the quoted part alone. Quotes are legal in a file name, so a name typed with
// them is taken exactly as it stands, with the same checks the dialog makes for any name.
class SaveAsDialog : public QFileDialog {
public:
    SaveAsDialog(QWidget* parent, const QString& caption) : QFileDialog(parent, caption) {}

    // The name typed with quotes, once accepted; empty for every other name.
    QString typedWithQuotes;

protected:
    void accept() override
    {
        const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QString typed = edit ? edit->text() : QString();
        if (!typed.contains(u'"')) {
            QFileDialog::accept();
            return;
        }
        if (typed.startsWith(QStringLiteral("~/")))
            typed = QDir::homePath() + typed.mid(1);
        const QFileInfo info(directory().absoluteFilePath(typed));
        if (info.isDir()) {
            setDirectory(info.absoluteFilePath());
            return;
        }
        const QString name = QString::fromStdString(
            with_default_extension(info.absoluteFilePath().toStdString(), defaultSuffix().toStdString()));
        if (QFileInfo::exists(name) &&
            QMessageBox::warning(this, windowTitle(),
                                 tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(name).fileName()),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        typedWithQuotes = name;
        QDialog::accept();
    }
};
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
    SaveAsDialog dialog(parent_, QStringLiteral("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromStdString(DefaultExt));
    dialog.setNameFilters({QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")});
    // The same dialog on every desktop, so that it can be driven from the keyboard alike.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!dialog.typedWithQuotes.isEmpty())
        file_name_ = dialog.typedWithQuotes.toStdString();
    else if (!dialog.selectedFiles().isEmpty())
        file_name_ = dialog.selectedFiles().constFirst().toStdString();
}

} // namespace velmora
