/*
 * Runs the desktop program as a process of its own and checks its exit code, its error output and
 * the files it leaves in a temporary station folder.
 */
#include "support/Testing.h"

#include "formats/Gbk.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Outcome {
    int exitCode;
    QString errors;
};

Outcome StartDesktop(const QStringList& arguments)
{
    QProcess desktop;
    desktop.start(COUNTER_DESKTOP, arguments);
    // This also fails when the program could not be started. The limit is 60 seconds.
    EXPECT_TRUE(desktop.waitForFinished(60000));
    return {desktop.exitCode(), QString::fromUtf8(desktop.readAllStandardError())};
}

TEST(Desktop, FillsANewStationOnceAndRefusesAnEntryThatTheModuleLacks)
{
    const QTemporaryDir folder;
    const QString station = folder.path() + "/station/";

    // The station folder does not exist yet. It is filled although the entry is then refused.
    const Outcome run = StartDesktop({"--station", station, "--open", "FrmAgreeSigning"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "counter-desktop: cannot open the entry \"FrmAgreeSigning\"\n");

    for (const char* file : {"counter.db", "Wait.avi", "vornsec.so", "Counter/10-desktop.sql",
                             "Trade/Data/zudodoz20.ini", "Data/zudodoz20.ini"})
        EXPECT_TRUE(QFile::exists(station + file)) << file;
    // INI files of a station are GBK.
    EXPECT_THAT(FromGbk(ReadFile(station + "Desktop.ini")).toStdString(),
                testing::HasSubstr("OperName=林晓岚"));

    // A second start on a filled station must keep what was changed there, so the file is compared
    // whole.
    WriteFile(station + "Desktop.ini", ToGbk(u"[PersonalData]\nBranchNo=9\nOperName=另一位柜员\n"));
    EXPECT_EQ(StartDesktop({"--station", station, "--open", "frmagreesign"}).exitCode, 1);
    EXPECT_EQ(FromGbk(ReadFile(station + "Desktop.ini")),
              "[PersonalData]\nBranchNo=9\nOperName=另一位柜员\n");
}

TEST(Desktop, SaysWhenItCannotWriteItsTrace)
{
    const QTemporaryDir folder;
    // Nobody creates the folder "missing", so the trace file cannot be opened.
    const Outcome run =
        StartDesktop({"--station", folder.path(), "--trace", folder.path() + "/missing/trace.jsonl"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.errors.toStdString(), testing::HasSubstr("trace.jsonl"));
}

} // namespace
