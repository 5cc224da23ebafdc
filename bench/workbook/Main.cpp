// usage: workbook-bench [ROWS]
//        workbook-bench --visit ours|freexl FILE ROUNDS
// Has xlwt write a workbook of that many template rows, then reads it whole with ReadWorkbook and with xlrd,
// each several times while the file is in the page cache, and compares the median processor times without the
// start of either program: ours must take under a tenth of xlrd's, which a reader that parsed the file twice
// would not. Then reads two large workbooks with ReadWorkbook and with FreeXL, a reader written in C, each in
// a process of its own that visits every cell of every sheet alike: it takes the cell's text, a number
// written as ReadWorkbook writes it, and counts its characters. Fails when the readers read different cells
// or ours is too slow. Processor times, as other programs on the machine stretch the elapsed ones.

#include "formats/Workbook.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <freexl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr int kRounds = 10;
constexpr double kAllowedRatio = 0.1;
constexpr double kAllowedFreeXlRatio = 1;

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
    start = time.thread_time()
    sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
    rows = [[text(cell) for cell in sheet.row(r)] for r in range(sheet.nrows)]
    times.append(time.thread_time() - start)
print(statistics.median(times))
for row in rows:
    print('\t'.join(row))
)";

/// The processor time that this thread has used so far, in seconds.
double ThreadSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + time.tv_nsec / 1e9;
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

/// What a visit of every cell found: the cells that hold something and the characters of all their texts.
struct Visited {
    qint64 cells = 0;
    qint64 length = 0;
};

Visited VisitOurs(const QString& path)
{
    const std::optional<Workbook> workbook = ReadWorkbook(path);
    if (!workbook)
        qFatal("ReadWorkbook refused %s", qPrintable(path));
    Visited visited;
    for (const WorkbookSheet& sheet : workbook->sheets)
        for (const QStringList& row : sheet.rows)
            for (const QString& text : row)
                if (!text.isEmpty()) {
                    ++visited.cells;
                    visited.length += text.size();
                }
    return visited;
}

/// A number as ReadWorkbook writes it.
int NumberText(double value, char (&text)[32])
{
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) <= 9007199254740992.0)
        return std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    return std::snprintf(text, sizeof text, "%.15g", value);
}

Visited VisitFreeXl(const QString& path)
{
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK)
        qFatal("FreeXL refused %s", qPrintable(path));
    unsigned int sheets = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    Visited visited;
    for (unsigned short sheet = 0; sheet < sheets; ++sheet) {
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(handle, sheet) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
            qFatal("FreeXL cannot read sheet %d", sheet);
        for (unsigned int row = 0; row < rows; ++row)
            for (unsigned short column = 0; column < columns; ++column) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(handle, row, column, &cell) != FREEXL_OK)
                    qFatal("FreeXL cannot read a cell");
                char number[32];
                qint64 length = 0;
                switch (cell.type) {
                case FREEXL_CELL_INT:
                    length = NumberText(cell.value.int_value, number);
                    break;
                case FREEXL_CELL_DOUBLE:
                    length = NumberText(cell.value.double_value, number);
                    break;
                case FREEXL_CELL_NULL:
                    break;
                default:
                    for (const char* byte = cell.value.text_value; *byte; ++byte)
                        length += (*byte & 0xC0) != 0x80; // the characters of UTF-8
                    break;
                }
                if (length > 0) {
                    ++visited.cells;
                    visited.length += length;
                }
            }
    }
    freexl_close(handle);
    return visited;
}

/// The child's part: the median seconds of visiting the file, then what it found.
int Visit(const QString& reader, const QString& path, int rounds)
{
    const std::function<Visited(const QString&)> visit = reader == "freexl" ? VisitFreeXl : VisitOurs;
    std::vector<double> times;
    Visited visited;
    for (int round = 0; round < rounds; ++round) {
        const double started = ThreadSeconds();
        visited = visit(path);
        times.push_back(ThreadSeconds() - started);
    }
    std::printf("%.6f %lld %lld\n", Median(times), visited.cells, visited.length);
    return 0;
}

/// The ratio of our time to FreeXL's on a workbook of `rows` template rows, each reader in a process of its
/// own; false when they found different cells.
bool AgainstFreeXl(const QString& path, int rows, double& ratio)
{
    Python(kWrite, {path, QString::number(rows - 1)});
    const auto run = [&](const char* reader) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {"--visit", reader, path, QString::number(kRounds)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            qFatal("the visit of %s failed: %s", reader, child.readAllStandardError().constData());
        return QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(' ');
    };
    const QStringList ours = run("ours");
    const QStringList theirs = run("freexl");
    ratio = ours.value(0).toDouble() / theirs.value(0).toDouble();
    std::fprintf(stderr, "workbook of %lld cells: ReadWorkbook %.4f s, FreeXL %.4f s\n", rows * 15LL,
                 ours.value(0).toDouble(), theirs.value(0).toDouble());
    if (ours.mid(1) != theirs.mid(1)) {
        std::printf("the readers found different cells: %s against %s\n", qPrintable(ours.mid(1).join(' ')),
                    qPrintable(theirs.mid(1).join(' ')));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "--visit")
        return Visit(argv[2], argv[3], QByteArray(argv[4]).toInt());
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
        const double started = ThreadSeconds();
        workbook = ReadWorkbook(path);
        ourTimes.push_back(ThreadSeconds() - started);
    }
    const double ourTime = Median(ourTimes);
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

    // Fifteen columns of 20,000 and of 6,151 rows, the header among them.
    double worst = 0;
    bool same = true;
    for (const int large : {20000, 6151}) {
        double against = 0;
        same = AgainstFreeXl(folder.filePath(QString("large%1.xls").arg(large)), large, against) && same;
        worst = std::max(worst, against);
    }
    std::printf("xls_read_vs_freexl %.2f %g\n", worst, kAllowedFreeXlRatio);
    return same && ratio <= kAllowedRatio && worst <= kAllowedFreeXlRatio ? 0 : 1;
}
