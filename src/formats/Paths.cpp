#include "formats/Paths.h"

#include "contract/HostApplication.h"
#include "formats/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

/// The most bytes that one name in a folder may take.
constexpr qsizetype kLongestFileName = 255;

bool IsSeparatorOrControl(QChar c)
{
    return c == '/' || c == '\\' || c.unicode() < ' ';
}

/// The bytes that the character at `i`, with the second half of a pair, takes in a file name on disk, and
/// how many QChars it spans.
std::pair<qsizetype, qsizetype> EncodedCharacter(const QString& text, qsizetype i)
{
    const qsizetype span =
        text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    return {QFile::encodeName(text.mid(i, span)).size(), span};
}

/// The longest head of `text` that takes at most `room` bytes on disk and splits no character.
QString HeadInBytes(const QString& text, qsizetype room)
{
    qsizetype end = 0;
    while (end < text.size()) {
        const auto [bytes, span] = EncodedCharacter(text, end);
        if (bytes > room)
            break;
        room -= bytes;
        end += span;
    }
    return text.left(end);
}

bool HasDriveLetter(const QString& path)
{
    return path.size() >= 2 && path[1] == ':' && path[0].unicode() < 0x80 && path[0].isLetter();
}

QString ExistingName(const QString& folder, const QString& name)
{
    if (QFileInfo::exists(folder + name))
        return name;
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString& entry : QDir(folder).entryList(everything, QDir::Name)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}

} // namespace

QString ExeDir()
{
    const IHostApplication* host = IHostApplication::Current();
    const QString folder = host ? host->ExecutableFolder() : QCoreApplication::applicationDirPath();
    return folder.endsWith('/') ? folder : folder + '/';
}

QString RealPath(const QString& stationPath)
{
    QString path = QString(stationPath).replace('\\', '/');
    if (HasDriveLetter(path))
        path[1] = '/';
    if (!path.startsWith('/'))
        path.prepend(ExeDir());
    if (path.endsWith(".dll", Qt::CaseInsensitive))
        path = path.chopped(4) + ".so";

    QString real = "/";
    for (const QString& name : path.split('/', Qt::SkipEmptyParts))
        real += ExistingName(real, name) + '/';
    return path.endsWith('/') ? real : real.chopped(1);
}

bool IsSafeFileName(const QString& name)
{
    return !IsBlank(name) && name != "." && name != ".." &&
           std::none_of(name.begin(), name.end(), IsSeparatorOrControl);
}

QString PlainFileName(const QString& text)
{
    QString name = text;
    std::replace_if(name.begin(), name.end(), IsSeparatorOrControl, QChar('_'));
    name.replace("..", "_");
    // A name that begins with a dot is a hidden file.
    if (name.startsWith('.'))
        name[0] = '_';
    return name;
}

QString ProposedFileName(const QString& title, const QString& extension)
{
    QString ending = extension;
    std::replace_if(ending.begin(), ending.end(), IsSeparatorOrControl, QChar('_'));
    ending = HeadInBytes(ending, kLongestFileName - 1);
    const QString name =
        HeadInBytes(PlainFileName(title), kLongestFileName - QFile::encodeName(ending).size());
    // An empty head would make the extension a hidden file's name.
    return (name.isEmpty() ? "_" : name) + ending;
}

QString ExtractFileName(const QString& path)
{
    return path.mid(std::max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
}

QString ExtractFileExt(const QString& path)
{
    const QString name = ExtractFileName(path);
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.mid(dot);
}
