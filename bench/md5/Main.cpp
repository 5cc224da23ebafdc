// usage: md5-bench [MEGABYTES]
// Digests a file of random bytes with GetFileMD5 and with md5sum in turn, several times while the file is in
// the page cache, and compares the median times. Fails when the digests differ or ours is too slow.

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

/// One run, in seconds.
double Time(const std::function<QString()>& run, QString& digest)
{
    QElapsedTimer timer;
    timer.start();
    digest = run();
    return timer.nsecsElapsed() / 1e9;
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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
    std::vector<double> ourTimes;
    std::vector<double> theirTimes;
    for (int round = 0; round < kRounds; ++round) {
        ourTimes.push_back(Time([&] { return MD5DigestToHex(GetFileMD5(path)); }, ours));
        theirTimes.push_back(Time([&] { return Md5sum(path); }, theirs));
    }
    const double ourTime = Median(ourTimes);
    const double theirTime = Median(theirTimes);

    std::fprintf(stderr, "file digest, %lld MB: GetFileMD5 %.3f s, md5sum %.3f s\n", megabytes, ourTime,
                 theirTime);
    std::printf("md5_vs_md5sum %.2f %g\n", ourTime / theirTime, kAllowedRatio);
    if (ours != theirs) {
        std::printf("the digests differ: %s and %s\n", qPrintable(ours), qPrintable(theirs));
        return 1;
    }
    return ourTime / theirTime <= kAllowedRatio ? 0 : 1;
}
