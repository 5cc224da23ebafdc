#include "standin/desktop/Station.h"

#include "formats/Errors.h"
#include "formats/Gbk.h"

#include <QDir>
#include <QDirIterator>

namespace standin {
namespace {

void CopyFile(const QString& source, const QString& target)
{
    QDir().mkpath(QFileInfo(target).path());
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        throw Error(QString("cannot copy %1 to %2").arg(source, target));

    // INI files are kept as UTF-8 in the repository, and as GBK in a station.
    const QByteArray content =
        source.endsWith(".ini") ? ToGbk(QString::fromUtf8(in.readAll())) : in.readAll();
    if (out.write(content) != content.size() || !out.flush())
        throw Error(target + ": " + out.errorString());
}

void CopyMissingFiles(const QString& from, const QString& station)
{
    for (QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QString source = files.next();
        const QString target = station + QDir(from).relativeFilePath(source);
        if (!QFile::exists(target))
            CopyFile(source, target);
    }
}

} // namespace

QString PrepareStation(const QString& folder)
{
    QString station = QDir(folder).absolutePath() + '/';
    if (!QFile::exists(station + "counter.db")) {
        CopyMissingFiles(STATION_FILES, station);
        CopyMissingFiles(STATION_DEVICES, station);
    }
    return station;
}

} // namespace standin
