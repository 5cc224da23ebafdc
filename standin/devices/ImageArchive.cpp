// The client-image archive. Its store is the folder Archive\ of the station; an image that the counter lists
// but the store lacks is drawn when it is first fetched. The scanner is a camera that takes a placeholder
// picture; while the station holds Scanner\offline it takes none.

#include "contract/ClientImages.h"
#include "formats/Paths.h"
#include "standin/devices/Pictures.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPointer>

namespace {

constexpr const char* kStore = "Archive/";
constexpr const char* kFetched = "Template/ScanFile/Download/";

QList<QPointer<QLabel>> shownImages;
int scans = 0;

bool SaveImage(const QImage& image, const QString& file, char format)
{
    return format == '2' ? image.save(file, "JPG") : standin::SaveTiff(image, file);
}

} // namespace

bool GetImageCacheId_new(QWidget* /*form*/, const QString& clientId, QString& cacheId1, QString& cacheId2)
{
    if (!IsSafeFileName(clientId))
        return false;
    cacheId1 = "IC1-" + clientId;
    cacheId2 = "IC2-" + clientId;
    return true;
}

// The archive's exported signature, which the module calls as it stands.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
bool GetImageConfig(QWidget* /*form*/, const QString& imageNo, char& imageSet, char& imageFormat,
                    int& reserved1, int& reserved2)
{
    // The person's photo is filed as JPEG, the institution's as TIFF.
    static const QHash<QString, char> kFormats = {{"80", '2'}, {"81", '1'}, {"01", '2'}, {"02", '2'}};
    if (!kFormats.contains(imageNo))
        return false;
    imageSet = '1';
    imageFormat = kFormats.value(imageNo);
    reserved1 = reserved2 = 0;
    return true;
}

bool Scan_new(QWidget* /*form*/, const QString& imageNo, int /*branchNo*/, const QString& clientId,
              const QString& localFile, char /*imageSet*/, char imageFormat, QString& scanImageId,
              double& archStorageId, int /*mode*/)
{
    if (QFile::exists(RealPath(ExeDir() + "Scanner/offline")))
        return false;
    const QImage picture = standin::DrawPortrait(clientId, QColor(0xF8, 0xEC, 0xD8));
    if (!SaveImage(picture, localFile, imageFormat))
        return false;
    ++scans;
    scanImageId = QString("SC%1-%2-%3").arg(clientId, imageNo).arg(scans);
    archStorageId = 7000 + scans;
    return true;
}

bool DownLoadImage(QWidget* /*form*/, char /*upFlag*/, int /*branchNo*/, char /*always1*/, char /*imageSet*/,
                   char /*passwordFlag*/, const QString& remotePath, const QString& /*fileMd5*/,
                   QString& localFile)
{
    const QString name = remotePath.section('/', -1);
    if (!remotePath.startsWith("/archive/") || !IsSafeFileName(name))
        return false;
    const QString stored = RealPath(ExeDir() + kStore) + '/' + name;
    if (!QFile::exists(stored)) {
        QDir().mkpath(QFileInfo(stored).path());
        const char format = name.endsWith(".jpg", Qt::CaseInsensitive) ? '2' : '1';
        if (!SaveImage(standin::DrawPortrait(name.section('_', 0, 0)), stored, format))
            return false;
    }
    const QString folder = RealPath(ExeDir() + kFetched);
    QDir().mkpath(folder);
    const QString fetched = QDir(folder).filePath(name);
    QFile::remove(fetched);
    if (!QFile::copy(stored, fetched))
        return false;
    localFile = fetched;
    return true;
}

void ShowClientImage(QWidget* /*form*/, QWidget* panel, const QString& clientId)
{
    if (!IsSafeFileName(clientId))
        return;
    const QDir store(RealPath(ExeDir() + kStore));
    for (const QString& file : store.entryList({clientId + "_*"}, QDir::Files, QDir::Name)) {
        auto* label = new QLabel(panel);
        label->setObjectName("imgArchive" + file.section('.', 0, 0));
        label->setPixmap(QPixmap::fromImage(QImage(store.filePath(file))));
        label->setToolTip(file);
        if (panel->layout())
            panel->layout()->addWidget(label);
        label->show();
        shownImages.append(label);
    }
}

void FreeClientImage()
{
    for (const QPointer<QLabel>& label : std::exchange(shownImages, {}))
        delete label.data();
}
