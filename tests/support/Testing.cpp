/*
 * Prints Qt texts in test failures and helps tests with files, sheets and outside programs. A
 * failed open or run is recorded without ending the test, so the helper carries on and the caller
 * may get empty content.
 */
#include "support/Testing.h"

#include <QDir>
#include <QFile>
#include <QProcess>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << testing::PrintToString(bytes.toStdString());
}

void ExpectWorkLinear(std::int64_t work, std::int64_t fourTimesWork, std::int64_t count,
                      const std::string& what)
{
    // Rejects a counter that counted too little to prove anything. With 150 reads for 100 items,
    // 400 items may then take up to 600.
    EXPECT_GE(work, count) << what << ": each of " << count << " is visited";
    EXPECT_LE(fourTimesWork, 4 * work)
        << what << ": " << work << " for " << count << ", then " << fourTimesWork << " for " << 4 * count;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "cannot read " << path;
    return file.readAll();
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << "cannot write " << path;
    file.write(content);
}

QList<QStringList> Trimmed(QList<QStringList> rows)
{
    // Cells go first, so that a last row of blanks becomes empty and can go too: {{"a", ""}, {"",
    // ""}} becomes {{"a"}}. An empty row above a filled one stays.
    for (QStringList& cells : rows)
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

QString RunProgram(const QString& program, const QStringList& arguments)
{
    constexpr int kLongestRun = 120'000;
    QProcess process;
    process.start(program, arguments);
    // Also false when the program could not be started, or is still running after the two minutes.
    const bool finished =
        process.waitForFinished(kLongestRun) && process.exitStatus() == QProcess::NormalExit;
    EXPECT_TRUE(finished && process.exitCode() == 0)
        << program << " failed: " << QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString RunPython(const QString& script, const QStringList& arguments)
{
    // What follows the script reaches it as sys.argv[1] and on.
    return RunProgram("/usr/bin/python3", QStringList{"-X", "utf8", "-c", script} + arguments);
}
