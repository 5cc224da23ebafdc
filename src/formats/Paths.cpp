#include "formats/Paths.h"

#include "contract/HostApplication.h"
#include "formats/Text.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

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
    const auto isForbidden = [](QChar c) { return c == '/' || c == '\\' || c.unicode() < ' '; };
    return !IsBlank(name) && name != "." && name != ".." &&
           std::none_of(name.begin(), name.end(), isForbidden);
}

QString PlainFileName(const QString& text)
{
    QString name = text;
    for (QChar& c : name) {
        if (c == '/' || c == '\\' || c.unicode() < ' ')
            c = '_';
    }
    name.replace("..", "_");
    // A name that begins with a dot is a hidden file.
    if (name.startsWith('.'))
        name[0] = '_';
    return name;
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
