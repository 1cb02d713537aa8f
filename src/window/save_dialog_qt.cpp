#include "window/save_dialog_qt.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

#include <pwd.h>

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

// "~" and "~/..." start at the home folder and "~user/..." at that user's, as the file
// dialog reads a typed name; a user unknown here leaves the name as it is.
QString withTildeExpanded(const QString& typed)
{
    if (!typed.startsWith(u'~'))
        return typed;
    const qsizetype slash = typed.indexOf(u'/');
    const qsizetype end = slash < 0 ? typed.size() : slash;
    if (end == 1)
        return QDir::homePath() + typed.mid(1);
    const QByteArray user = QFile::encodeName(typed.mid(1, end - 1));
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwnam_r(user.constData(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return typed;
    return QFile::decodeName(found->pw_dir) + typed.mid(end);
}

// Every typed name is read one way, then checked as the file it will be saved under. The
// file dialog would read double quotes as a list of quoted names and save under the
// quoted part alone, and it would add the default extension by a rule of its own: quotes
// are legal in a file name, and the extension is added by the sheet's rule, once, before
// the checks, so that the question about replacing a file is about the file written.
class SaveAsDialog : public QFileDialog {
public:
    SaveAsDialog(QWidget* parent, const QString& caption, std::string defaultExt)
        : QFileDialog(parent, caption), defaultExt_(std::move(defaultExt))
    {
    }

    // The file chosen, once accepted; empty when the dialog's own handling took the name.
    QString chosen;

protected:
    void accept() override
    {
        const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text() : QString();
        if (typed.isEmpty() || typed == QStringLiteral("..")) {
            QFileDialog::accept();
            return;
        }
        QString name = absolute(typed);
        if (openIfFolder(name))
            return;
        name = QString::fromStdString(with_default_extension(name.toStdString(), defaultExt_));
        if (openIfFolder(name))
            return;
        // Only a file can be replaced; anything else is refused by the save itself.
        const QFileInfo info(name);
        if (info.isFile() &&
            QMessageBox::warning(this, windowTitle(),
                                 tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        chosen = name;
        QDialog::accept();
    }

private:
    // The typed name as a path from the root, "." and ".." kept: the system resolves them
    // after any link before them, where cleaning the text would not.
    QString absolute(const QString& typed) const
    {
        QString folder = directory().absolutePath();
        const QString name = QFile::exists(folder + u'/' + typed) ? typed : withTildeExpanded(typed);
        if (QDir::isAbsolutePath(name))
            return name;
        if (!folder.endsWith(u'/'))
            folder += u'/';
        return folder + name;
    }

    // A folder's name opens that folder, as the dialog does.
    bool openIfFolder(const QString& name)
    {
        const QFileInfo info(name);
        if (!info.isDir())
            return false;
        setDirectory(info.canonicalFilePath());
        return true;
    }

    std::string defaultExt_;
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
    SaveAsDialog dialog(parent_, QStringLiteral("Save As"), DefaultExt);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")});
    // The same dialog on every desktop, so that it can be driven from the keyboard alike.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // This dialog's answer alone: a cancel leaves no name, whatever was chosen meanwhile.
    file_name_.clear();
    if (!accepted)
        return;
    if (!dialog.chosen.isEmpty())
        file_name_ = dialog.chosen.toStdString();
    else if (!dialog.selectedFiles().isEmpty())
        file_name_ = dialog.selectedFiles().constFirst().toStdString();
}

} // namespace velmora
