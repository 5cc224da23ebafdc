/*
 * Registers one external resource file under a root of its own, so that a lookup can prefer it
 * name by name and fall back to the built-in root.
 */
#include "platform/Resources.h"

#include "formats/Paths.h"

#include <QFile>
#include <QResource>

namespace {

constexpr const char* kOwnRoot = "/c_tolvane";
constexpr const char* kLibraryRoot = "/c_tolvane-library";

QString& LoadedLibrary()
{
    static QString path;
    return path;
}

} // namespace

void LoadResourceLibrary(const QString& stationPath)
{
    if (!LoadedLibrary().isEmpty() || stationPath.isEmpty())
        return;
    const QString path = RealPath(stationPath);
    // The path is kept only on success, so after a failure a later call may try again.
    if (QResource::registerResource(path, kLibraryRoot))
        LoadedLibrary() = path;
}

void UnloadResourceLibrary()
{
    // Qt needs the same path and root as at registration; the exchange also empties the slot.
    if (!LoadedLibrary().isEmpty())
        QResource::unregisterResource(std::exchange(LoadedLibrary(), {}), kLibraryRoot);
}

QString ResourcePath(const QString& name)
{
    const QString replacement = QString(":%1/%2").arg(kLibraryRoot, name);
    return QFile::exists(replacement) ? replacement : QString(":%1/%2").arg(kOwnRoot, name);
}
