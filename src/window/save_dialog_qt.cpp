#include "window/save_dialog_qt.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sheet/sheet_file.h"

namespace velmora {

namespace {
std::optional<QString> next_file_name;

// The file dialog reads its history, last folder and layout from the user's Qt settings
// when it opens, and from the system's (/etc/xdg, or every folder of XDG_CONFIG_DIRS)
// where the user's hold none, and writes the user's back when it closes. The planner keeps
// no settings, so both point below /dev/null, where no folder can ever be made: reading
// finds nothing, and writing fails before it creates any file or folder, here, in TMPDIR or
// in the home folder.
void keep_no_settings()
{
    const QString nowhere = QStringLiteral("/dev/null/settings");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, nowhere);
}

std::optional<FolderName> working_folder()
{
    std::unique_ptr<char, decltype(&std::free)> bytes(::getcwd(nullptr, 0), &std::free);
    if (!bytes)
        return std::nullopt;
    return FolderName{QDir::currentPath(), QByteArray(bytes.get())};
}

bool is_folder(const QByteArray& path)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_file(const QByteArray& path)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// The last name of a path, as the dialog shows it.
QString shown_name(const QByteArray& path) { return QFile::decodeName(path.mid(path.lastIndexOf('/') + 1)); }

// A path that the dialog holds as text, as bytes. A name whose bytes are not valid UTF-8
// reaches the dialog with U+FFFD in their place, and that text names another file or none,
// so the text is turned back into bytes name by name: where the path begins with a
// folder whose bytes are known, they stand for it; a name without U+FFFD is its UTF-8; a
// name with U+FFFD is the one entry of its folder that reads as it (none: a new name,
// typed with U+FFFD). Where more than one entry reads as it, or its folder cannot be
// listed, the bytes cannot be known: `refusal` says why, and nothing may be saved.
struct PathBytes {
    QByteArray bytes;
    QString refusal;
};

struct CloseFolder {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

PathBytes path_bytes(const QString& path, const std::optional<FolderName>& known)
{
    PathBytes out;
    QString rest = path;
    if (known) {
        const QString prefix = known->text.endsWith(u'/') ? known->text : known->text + u'/';
        if (path == known->text || path.startsWith(prefix)) {
            out.bytes = known->bytes;
            rest = path.mid(known->text.size());
        }
    }
    const QStringList names = rest.split(u'/');
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            out.bytes += '/';
        const QString& name = names[i];
        if (!name.contains(QChar::ReplacementCharacter)) {
            out.bytes += QFile::encodeName(name);
            continue;
        }
        const QByteArray folder = out.bytes;
        const QString folder_shown = QFile::decodeName(folder.size() > 1 ? folder.chopped(1) : folder);
        const std::unique_ptr<DIR, CloseFolder> listing(::opendir(folder.constData()));
        const int error = errno;
        if (!listing) {
            // A folder that is not there holds no such name: the save then says so itself.
            if (error == ENOENT || error == ENOTDIR) {
                out.bytes += QFile::encodeName(name);
                continue;
            }
            out.refusal = QStringLiteral("\"%1\" may stand for a name that is not valid UTF-8, and %2 cannot be "
                                         "read to find out which: %3.")
                              .arg(name, folder_shown, QString::fromLocal8Bit(std::strerror(error)));
            return out;
        }
        std::vector<QByteArray> found;
        while (const dirent* entry = ::readdir(listing.get()))
            if (QFile::decodeName(entry->d_name) == name)
                found.emplace_back(entry->d_name);
        if (found.size() > 1) {
            out.refusal = QStringLiteral("More than one name in %1 reads as \"%2\": they differ only in bytes that "
                                         "are not valid UTF-8, which show as \uFFFD. Rename one of them, or save in "
                                         "another folder.")
                              .arg(folder_shown, name);
            return out;
        }
        out.bytes += found.empty() ? QFile::encodeName(name) : found.front();
    }
    return out;
}

// A name shows what it is: a control character in it (a line break, a tab, ...) would not
// show in the dialog, nor in most lists of files. One line break at its end, as a copy out
// of a terminal carries, is dropped instead.
bool drop_final_line_break(QString& name)
{
    for (const QLatin1StringView end : {QLatin1StringView("\r\n"), QLatin1StringView("\n"), QLatin1StringView("\r")}) {
        if (name.endsWith(end)) {
            name.chop(end.size());
            return true;
        }
    }
    return false;
}

// Why the name cannot be used, or the empty text: the first control character, line
// separator or paragraph separator it holds.
QString unseen_character(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const QString code = QString::number(c, 16).toUpper().rightJustified(4, u'0');
        QString what;
        switch (name[i].category()) {
        case QChar::Other_Control:
            what = c == u'\n'   ? QStringLiteral("a line break")
                   : c == u'\r' ? QStringLiteral("a carriage return")
                   : c == u'\t' ? QStringLiteral("a tab")
                                : QStringLiteral("the control character U+%1").arg(code);
            break;
        case QChar::Separator_Line: what = QStringLiteral("the line separator U+%1").arg(code); break;
        case QChar::Separator_Paragraph: what = QStringLiteral("the paragraph separator U+%1").arg(code); break;
        default: continue;
        }
        const QString where = i == 0 ? QStringLiteral("The name starts with %1.").arg(what)
                                     : QStringLiteral("The name holds %1 after \"%2\".").arg(what, name.left(i));
        return where + QStringLiteral("\nA file name may not hold line breaks, tabs or other control characters, "
                                      "which do not show.");
    }
    return {};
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
// Every check is made on the bytes the file will be saved under.
class SaveAsDialog : public QFileDialog {
public:
    SaveAsDialog(QWidget* parent, const QString& caption, std::string defaultExt)
        : QFileDialog(parent, caption), defaultExt_(std::move(defaultExt))
    {
        // The bytes known for a folder hold only while the dialog stays in it: a folder
        // entered through the dialog is known by its text alone.
        connect(this, &QFileDialog::directoryEntered, this, [this](const QString& folder) {
            if (known_ && folder != known_->text)
                known_.reset();
        });
    }

    // The folder whose bytes are known, kept only where the dialog shows that folder.
    void startIn(const std::optional<FolderName>& folder)
    {
        known_ = folder && directory().absolutePath() == folder->text ? folder : std::nullopt;
    }
    const std::optional<FolderName>& known() const { return known_; }

    // The file chosen, as bytes, once accepted; empty when the dialog's own handling took the name.
    QByteArray chosen;

protected:
    void accept() override
    {
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QString typed = edit ? edit->text() : QString();
        if (drop_final_line_break(typed))
            edit->setText(typed);
        if (typed.isEmpty() || typed == QStringLiteral("..")) {
            QFileDialog::accept();
            return;
        }
        if (const QString why = unseen_character(typed); !why.isEmpty()) {
            refuse(why);
            return;
        }
        const PathBytes path = path_bytes(absolute(typed), known_);
        if (!path.refusal.isEmpty()) {
            refuse(path.refusal);
            return;
        }
        if (openIfFolder(path.bytes))
            return;
        const QByteArray name =
            QByteArray::fromStdString(with_default_extension(path.bytes.toStdString(), defaultExt_));
        if (openIfFolder(name))
            return;
        // Only a file can be replaced; anything else is refused by the save itself.
        if (is_file(name) &&
            QMessageBox::warning(this, windowTitle(),
                                 tr("%1 already exists.\nDo you want to replace it?").arg(shown_name(name)),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        chosen = name;
        QDialog::accept();
    }

private:
    void refuse(const QString& why) { QMessageBox::warning(this, windowTitle(), why); }

    // The typed name as a path from the root, "." and ".." kept: the system resolves them
    // after any link before them, where cleaning the text would not.
    QString absolute(const QString& typed) const
    {
        QString folder = directory().absolutePath();
        if (!folder.endsWith(u'/'))
            folder += u'/';
        QString name = typed;
        // A name that is there as typed is that file, "~" or not.
        if (typed.startsWith(u'~')) {
            const PathBytes here = path_bytes(folder + typed, known_);
            struct stat st {};
            if (here.refusal.isEmpty() && ::stat(here.bytes.constData(), &st) != 0)
                name = withTildeExpanded(typed);
        }
        return QDir::isAbsolutePath(name) ? name : folder + name;
    }

    // A folder's name opens that folder, as the dialog does; its bytes are then known. The
    // dialog reads folders by their text alone, so it cannot open one whose text names no
    // folder (bytes that are not valid UTF-8): it stays where it was, with the bytes known
    // for that folder, and says so, so that the next name goes into the folder it shows.
    bool openIfFolder(const QByteArray& path)
    {
        if (!is_folder(path))
            return false;
        std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.constData(), nullptr), &std::free);
        const QByteArray bytes = real ? QByteArray(real.get()) : path;
        const QString text = QFile::decodeName(bytes);
        const std::optional<FolderName> before = std::exchange(known_, std::nullopt);
        setDirectory(text);
        const QString shown = directory().absolutePath();
        if (shown == QDir::cleanPath(text)) {
            known_ = FolderName{shown, bytes};
            return true;
        }
        if (before && before->text == shown)
            known_ = before;
        const QString why = QFile::encodeName(text) == bytes
                                ? QString()
                                : QStringLiteral(", whose name holds bytes that are not valid UTF-8 (shown as \uFFFD)");
        refuse(QStringLiteral("The dialog cannot show %1%2, and stays in %3. To save in it, type the folder's "
                              "name and the file's together.")
                   .arg(text, why, shown));
        return true;
    }

    std::string defaultExt_;
    std::optional<FolderName> known_;
};
} // namespace

QtSaveDialog::QtSaveDialog(QWidget* parent) : parent_(parent), folder_(working_folder()) { keep_no_settings(); }

void QtSaveDialog::setNextFileName(std::optional<QString> name) { next_file_name = std::move(name); }

void QtSaveDialog::ShowSave()
{
    file_name_.clear();
    if (next_file_name) {
        file_name_ = next_file_name->toStdString();
        next_file_name.reset();
        return;
    }
    SaveAsDialog dialog(parent_, QStringLiteral("Save As"), DefaultExt);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")});
    // The same dialog on every desktop, so that it can be driven from the keyboard alike.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.restoreState(state_);
    dialog.startIn(folder_);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    state_ = dialog.saveState();
    folder_ = dialog.known();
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
