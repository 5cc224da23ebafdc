// usage: workbook-bench [ROWS]
// Has xlwt write a workbook of that many template rows, then reads it whole with ReadWorkbook and with xlrd,
// each several times while the file is in the page cache, and compares the median times without the start of
// either program. Fails when the two read different cells or ours is too slow.

#include "formats/Workbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRounds = 10;
constexpr double kAllowedRatio = 0.8;

QString Python(const QString& script, const QStringList& arguments)
{
    QProcess python;
    python.start("/usr/bin/python3", QStringList{"-X", "utf8", "-c", script} + arguments);
    if (!python.waitForFinished(-1) || python.exitCode() != 0)
        qFatal("python failed: %s", python.readAllStandardError().constData());
    return QString::fromUtf8(python.readAllStandardOutput());
}

// Fifteen columns of the kinds a batch workbook holds: Chinese and Latin texts, codes and numbers.
const char* const kWrite = R"(
import sys, xlwt
book = xlwt.Workbook()
sheet = book.add_sheet('导入')
for c, name in enumerate('模板编号 模板标题 版本号 电子协议类型 账户交易类别 TA名称 产品名称 上传模板路径 本地模板路径 '
                         '需要风险测评 模板下载地址 协议子类 是否启用 操作类型 数据处理'.split()):
    sheet.write(0, c, name)
for r in range(1, int(sys.argv[2]) + 1):
    for c, value in enumerate([2016112400000000 + r, '电子协议模板标题%d' % r, r % 9, '!', 'B01', '01', 123456,
                               '/home/morvask/AgreeModel/', 'd:/协议/%d.pdf' % r, 'N', 'http://a/%d' % r, '@',
                               'Y', 'ADD', 'N']):
        sheet.write(r, c, value)
book.save(sys.argv[1])
)";

// The best time of several reads, and the cells, each a row of tab-separated texts.
const char* const kRead = R"(
import statistics, sys, time, xlrd
def text(cell):
    if cell.ctype == xlrd.XL_CELL_NUMBER:
        v = cell.value
        return str(int(v)) if v == int(v) and abs(v) <= 2 ** 53 else '%.15g' % v
    return cell.value
times = []
for _ in range(int(sys.argv[2])):
    start = time.perf_counter()
    sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
    rows = [[text(cell) for cell in sheet.row(r)] for r in range(sheet.nrows)]
    times.append(time.perf_counter() - start)
print(statistics.median(times))
for row in rows:
    print('\t'.join(row))
)";

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 5000;

    const QTemporaryDir folder;
    const QString path = folder.filePath("rows.xls");
    Python(kWrite, {path, QString::number(rows)});

    QStringList theirs = Python(kRead, {path, QString::number(kRounds)}).split('\n');
    const double theirTime = theirs.takeFirst().toDouble();
    theirs.removeAll(QString());

    std::vector<double> ourTimes;
    std::optional<Workbook> workbook;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        workbook = ReadWorkbook(path);
        ourTimes.push_back(timer.nsecsElapsed() / 1e9);
    }
    std::sort(ourTimes.begin(), ourTimes.end());
    const double ourTime = ourTimes[ourTimes.size() / 2];
    QStringList ours;
    for (const QStringList& cells : workbook ? workbook->sheets.value(0).rows : QList<QStringList>())
        ours += cells.join('\t');

    const double ratio = ourTime / theirTime;
    std::fprintf(stderr, "workbook, %d rows: ReadWorkbook %.4f s, xlrd %.4f s\n", rows, ourTime, theirTime);
    std::printf("xls_read_vs_xlrd %.2f %g\n", ratio, kAllowedRatio);
    if (ours != theirs) {
        for (qsizetype i = 0; i < std::max(ours.size(), theirs.size()); ++i)
            if (ours.value(i) != theirs.value(i)) {
                std::printf("the cells of row %lld differ:\n%s\n%s\n", qint64(i), qPrintable(ours.value(i)),
                            qPrintable(theirs.value(i)));
                break;
            }
        return 1;
    }
    return ratio <= kAllowedRatio ? 0 : 1;
}
