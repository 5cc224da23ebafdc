// usage: md5-bench [MEGABYTES]
// Digests a file of random bytes with GetFileMD5 and with md5sum, each several times while the file is in the
// page cache, and compares the best times. Fails when the digests differ or ours is too slow.

#include "host/Filemd5.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRounds = 5;
constexpr double kAllowedRatio = 1.15;

/// The best of several runs, in seconds.
double BestTime(const std::function<QString()>& run, QString& digest)
{
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        digest = run();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

QString Md5sum(const QString& path)
{
    QProcess md5sum;
    md5sum.start("md5sum", {path});
    if (!md5sum.waitForFinished(-1) || md5sum.exitCode() != 0)
        qFatal("md5sum failed");
    return QString::fromLatin1(md5sum.readAllStandardOutput()).section(' ', 0, 0);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 256;

    QTemporaryFile file;
    if (!file.open())
        qFatal("cannot create a file to digest");
    std::vector<quint32> block(1024 * 1024 / sizeof(quint32));
    for (qint64 written = 0; written < megabytes; ++written) {
        QRandomGenerator::global()->fillRange(block.data(), block.size());
        file.write(reinterpret_cast<const char*>(block.data()), 1024 * 1024);
    }
    file.flush();
    const QString path = file.fileName();

    QString ours;
    QString theirs;
    Md5sum(path); // brings the file into the page cache
    const double ourTime = BestTime([&] { return MD5DigestToHex(GetFileMD5(path)); }, ours);
    const double theirTime = BestTime([&] { return Md5sum(path); }, theirs);
    const double ratio = ourTime / theirTime;

    std::printf("file digest, %lld MB: GetFileMD5 %.3f s, md5sum %.3f s, ratio %.2f (at most %.2f)\n",
                megabytes, ourTime, theirTime, ratio, kAllowedRatio);
    if (ours != theirs) {
        std::printf("the digests differ: %s and %s\n", qPrintable(ours), qPrintable(theirs));
        return 1;
    }
    return ratio <= kAllowedRatio ? 0 : 1;
}
