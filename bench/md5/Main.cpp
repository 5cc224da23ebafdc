// usage: md5-bench [MEGABYTES]
//        md5-bench --digest FILE
// Digests a file of random bytes with GetFileMD5 and with md5sum in turn, each in a fresh process, while the
// file is in the page cache, and compares the median processor times (user and system) of the two processes:
// on a machine that other work shares, those stay put where the elapsed times do not. The elapsed medians go
// to the error output. Fails when the digests differ or ours is too slow. With --digest it prints the digest
// of the file, as md5sum does.

#include "tools/Filemd5.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int kRounds = 7;
constexpr double kAllowedRatio = 1.15;

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

/// Runs the program on the file and gives the digest it printed.
QString DigestBy(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
    return QString::fromLatin1(process.readAllStandardOutput()).section(' ', 0, 0).trimmed();
}

/// The processor time of the processes ended and waited for, in seconds.
double ChildrenSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Times {
    std::vector<double> processor;
    std::vector<double> elapsed;
};

/// One run in a process of its own.
QString Run(const QString& program, const QStringList& arguments, Times& times)
{
    const double before = ChildrenSeconds();
    QElapsedTimer timer;
    timer.start();
    QString digest = DigestBy(program, arguments);
    times.elapsed.push_back(timer.nsecsElapsed() / 1e9);
    times.processor.push_back(ChildrenSeconds() - before);
    return digest;
}

void WriteRandomFile(QTemporaryFile& file, qint64 megabytes)
{
    std::vector<quint32> block(1024 * 1024 / sizeof(quint32));
    for (qint64 written = 0; written < megabytes; ++written) {
        QRandomGenerator::global()->fillRange(block.data(), block.size());
        file.write(reinterpret_cast<const char*>(block.data()), 1024 * 1024);
    }
    file.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--digest") == 0) {
        std::printf("%s  %s\n", qPrintable(MD5DigestToHex(GetFileMD5(QString::fromLocal8Bit(argv[2])))),
                    argv[2]);
        return 0;
    }

    QCoreApplication application(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 512;
    QTemporaryFile file;
    if (!file.open())
        qFatal("cannot create a file to digest");
    WriteRandomFile(file, megabytes);
    const QString path = file.fileName();
    const QString self = QCoreApplication::applicationFilePath();

    QString ours;
    QString theirs;
    DigestBy("md5sum", {path}); // brings the file into the page cache
    Times ourTimes;
    Times theirTimes;
    for (int round = 0; round < kRounds; ++round) {
        ours = Run(self, {"--digest", path}, ourTimes);
        theirs = Run("md5sum", {path}, theirTimes);
    }
    const double ourTime = Median(ourTimes.processor);
    const double theirTime = Median(theirTimes.processor);

    std::fprintf(
        stderr,
        "file digest, %lld MB, a process for each: GetFileMD5 %.3f s, md5sum %.3f s of processor time; "
        "%.3f s and %.3f s elapsed\n",
        megabytes, ourTime, theirTime, Median(ourTimes.elapsed), Median(theirTimes.elapsed));
    std::printf("md5_vs_md5sum %.2f %g\n", ourTime / theirTime, kAllowedRatio);
    if (ours != theirs) {
        std::printf("the digests differ: %s and %s\n", qPrintable(ours), qPrintable(theirs));
        return 1;
    }
    return ourTime / theirTime <= kAllowedRatio ? 0 : 1;
}
