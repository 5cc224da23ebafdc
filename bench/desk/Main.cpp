// usage: desk-bench [GROUP|FIGURE]...
// Works the module through the stand-in desktop and counter in a new station, and prints one line for each
// figure, "name value limit", or "name value" for a time given for reading only. Fails when a figure is over.
// The groups are form, signing, search, etf, transfer, import, tas and lists; a figure's name runs its group.
//
// Times are this thread's processor time, which the other programs of a loaded machine hardly stretch, and
// leave out what the stand-in counter spends serving the requests: that is given beside. Each is the median
// of rounds run side by side.

#include "agreements/ClsAgree.h"
#include "contract/Exports.h"
#include "controls/ComboBox.h"
#include "controls/IDEdit.h"
#include "data/ClsExchOf.h"
#include "data/ClsFund.h"
#include "data/ClsProdArg.h"
#include "data/ClsStkHolder.h"
#include "data/clsSecumAcct.h"
#include "filestore/UFileMgr.h"
#include "formats/IniFile.h"
#include "formats/Paths.h"
#include "formats/Workbook.h"
#include "forms/BusiForm.h"
#include "standin/desktop/Desktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUiLoader>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include <dlfcn.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr standin::ModuleExports kLinkedModule{BizInit,        BizUninit,       BizGetCategory,
                                               BizGetAllEntry, BizGetLayout,    BizEntry,
                                               BizExecFlow,    BizGetModalForm, BizGetDevInfo};

// The file store's folder of the templates that a batch import uploads.
constexpr const char* kImportFolder = "/home/morvask/AgreeModel/批量导入/";

// A client of the new station's own branch, and the trade password of every client there.
constexpr const char* kClientAccount = "100001";
constexpr const char* kClientId = "80001";
constexpr const char* kClientPassword = "123456";

/// The batch workbook that the open dialog gives, in the bench's own folder.
constexpr const char* kWorkbook = "templates.xls";

/// The argument with which the bench runs itself to open the signing form once in a fresh process.
constexpr const char* kFirstOpening = "--first-opening";

/// The milliseconds that the signing form's set-up may add to its bare layout's opening.
constexpr double kFormOpenLimitMs = 3;

/// Ten times the size may take at most this many times the time.
constexpr double kGrowthLimit = 13;

/// A row added to a large import may cost at most this many times one added to a small import.
constexpr double kRowGrowthLimit = 1.3;

/// What the heap may keep of 900 signings: under a kilobyte a signing.
constexpr double kSoakLimitMb = 0.45;

bool failed = false;

void Report(const char* name, double value, double limit)
{
    std::printf("%s %.2f %g\n", name, value, limit);
    std::fflush(stdout);
    failed = failed || value > limit;
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

/// The processor time that this thread has used so far, in seconds.
double ThreadSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + time.tv_nsec / 1e9;
}

/// How many times the system has taken the processor from this thread for another.
long Preemptions()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nivcsw;
}

/// The part of the heap that SQLite holds, in MB: the stand-in counter's, whose cache grows with every
/// agreement it saves. SQLite is loaded with the counter's database driver, not linked.
double CounterHeapMb()
{
    void* sqlite = dlopen("libsqlite3.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!sqlite)
        qFatal("SQLite is not loaded");
    using MemoryUsed = long long (*)();
    const auto used = reinterpret_cast<MemoryUsed>(dlsym(sqlite, "sqlite3_memory_used"));
    if (!used)
        qFatal("SQLite does not say what memory it holds");
    const double megabytes = static_cast<double>(used()) / (1 << 20);
    dlclose(sqlite);
    return megabytes;
}

/// What something cost this thread, in seconds: the module's part, and the stand-in counter's serving of
/// its requests, which is not the module's.
struct Cost {
    double module = 0;
    double counter = 0;
    long preempted = 0; ///< the times that the system gave the processor to another program meanwhile
};

/// The medians of rounds of one thing timed.
struct Costs {
    std::vector<double> module;
    std::vector<double> counter;

    void Add(const Cost& cost)
    {
        module.push_back(cost.module);
        counter.push_back(cost.counter);
    }
    double Module() const { return Median(module); }
    double Counter() const { return Median(counter); }
};

/// The ratio of the module's medians of `large` and `small`, run in turn; the medians, and the counter's
/// beside them, go to the error output.
double Ratio(const char* name, int rounds, const std::function<Cost()>& large,
             const std::function<Cost()>& small)
{
    Costs largeCosts;
    Costs smallCosts;
    for (int round = 0; round < rounds; ++round) {
        largeCosts.Add(large());
        smallCosts.Add(small());
    }
    std::fprintf(stderr, "%s: %.1f ms against %.1f ms; the counter's serving %.1f ms against %.1f ms\n", name,
                 largeCosts.Module() * 1e3, smallCosts.Module() * 1e3, largeCosts.Counter() * 1e3,
                 smallCosts.Counter() * 1e3);
    return largeCosts.Module() / smallCosts.Module();
}

/// The bytes that the heap holds for the process, in MB: unlike the resident memory, it grows by what is
/// allocated and never freed, to the byte.
double HeapMb()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / (1 << 20);
}

/// A line of /proc/self/status, in MB.
double StatusMb(const char* key)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        qFatal("cannot read the process's status");
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toDouble() / 1024;
    qFatal("no %s in the process's status", key);
}

/// Lets the peak of resident memory start again from what is resident now.
void ResetPeak()
{
    QFile clear("/proc/self/clear_refs");
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        qFatal("cannot reset the peak of resident memory");
}

/// A file of random bytes.
void WriteRandomFile(const QString& path, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size)
        qFatal("cannot write %s", qPrintable(path));
}

/// Answers the modal windows that the module opens: each by the first rule whose text is in its title or its
/// labels. A window that no rule fits ends the run.
class Answerer : public QObject {
public:
    using Answer = std::function<void(QDialog&)>;

    Answerer() { qApp->installEventFilter(this); }
    ~Answerer() override { qApp->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(Answerer)

    void Whenever(const QString& text, Answer answer) { rules_.emplace_back(text, std::move(answer)); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(receiver);
        if (event->type() != QEvent::Show || event->spontaneous() || !dialog || !dialog->isModal())
            return false;
        QString text = dialog->windowTitle();
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            text += '\n' + label->text();
        const auto rule = std::find_if(rules_.begin(), rules_.end(),
                                       [&](const auto& rule) { return text.contains(rule.first); });
        if (rule == rules_.end())
            qFatal("an unexpected window came: %s", qPrintable(text));
        // Answered once its own event loop runs.
        QTimer::singleShot(0, dialog, [answer = rule->second, dialog] { answer(*dialog); });
        return false;
    }

private:
    std::vector<std::pair<QString, Answer>> rules_;
};

template <class T = QWidget>
T& Find(const QWidget& surface, const char* name)
{
    auto* control = surface.findChild<T*>(name);
    if (!control)
        qFatal("no control %s", name);
    return *control;
}

/// Types the text over the control's, as the operator's keys do, and presses Enter.
void Enter(QWidget& control, const QString& text)
{
    control.setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::keyClick(&control, Qt::Key_A, Qt::ControlModifier);
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, character.toUpper().unicode(), Qt::NoModifier, character);
        QApplication::sendEvent(&control, &press);
    }
    QTest::keyClick(&control, Qt::Key_Return);
}

/// Picks the combo's item that is `item` or has it as its code, as the operator does.
void Choose(QComboBox& combo, const QString& item)
{
    combo.setFocus(Qt::OtherFocusReason);
    int index = combo.findText(item);
    if (index < 0)
        index = combo.findText(item + '|', Qt::MatchStartsWith | Qt::MatchCaseSensitive);
    if (index < 0)
        qFatal("no item %s in %s", qPrintable(item), qPrintable(combo.objectName()));
    combo.setCurrentIndex(index);
    emit combo.activated(index);
    QTest::keyClick(&combo, Qt::Key_Return);
}

class Bench {
public:
    Bench() : desktop(station_.path(), kLinkedModule)
    {
        answerer_.Whenever("的交易密码", [](QDialog& prompt) {
            Find<QLineEdit>(prompt, "hedPassword").insert(kClientPassword);
            Find<QAbstractButton>(prompt, "btnOk").click();
        });
        answerer_.Whenever("打开", [this](QDialog& dialog) {
            // Typing would open the completer.
            Find<QLineEdit>(dialog, "fileNameEdit").setText(local_.filePath(kWorkbook));
            // The import is timed from here: the file dialog costs the same for every workbook.
            importStarted_ = Started();
            dialog.accept();
        });
        answerer_.Whenever("电子协议批量导入", [this](QDialog& dialog) {
            imported_ = CostSince(importStarted_);
            listed_ = Find<QTreeWidget>(dialog, "hlvModel").topLevelItemCount();
            Find<QAbstractButton>(dialog, "hbb_close").click();
        });
        desktop.show();
        QApplication::setActiveWindow(&desktop);
    }
    ~Bench() { ClosePages(); }
    Q_DISABLE_COPY_MOVE(Bench)

    TBusiForm& Open(const QString& entry)
    {
        QWidget* form = desktop.Open(entry);
        if (!form)
            qFatal("the form %s did not open", qPrintable(entry));
        Paint(*form);
        return dynamic_cast<TBusiForm&>(*form);
    }

    /// What the signing form's own set-up adds to its layout: the form set up, docked and painted, less its
    /// layout alone loaded, docked and painted in the same way, in the same round; and the first opening of
    /// the form in a fresh process, which loads and sets up what the later ones find made. The difference
    /// and not the ratio: the docking and painting that both have costs more when another program shares
    /// the processor's core, and would move the ratio with the machine's load. An opening takes a few
    /// milliseconds, so a round in which the system gave the processor to another program is left out, as
    /// that one's use of the caches is in its time, and rounds go on until enough are whole.
    void FormOpen()
    {
        constexpr int kWholeRounds = 31;
        constexpr int kMostRounds = 600;
        Costs form;
        Costs bare;
        std::vector<double> added;
        int rounds = 0;
        for (; rounds < kMostRounds && std::ssize(added) < kWholeRounds; ++rounds) {
            const Cost opened = SigningFormOpened();
            const Cost loaded = Measured([&] { OpenBareLayout("AgreementSign"); });
            ClosePages();
            // The first round loads what the later ones find made.
            if (rounds > 0 && opened.preempted == 0 && loaded.preempted == 0) {
                form.Add(opened);
                bare.Add(loaded);
                added.push_back(opened.module - loaded.module);
            }
        }
        if (added.empty())
            qFatal("no opening of %d went without the processor being taken", rounds);
        std::fprintf(stderr, "form_open_over_bare_ms: %.2f ms against %.2f ms, %lld rounds whole of %d\n",
                     form.Module() * 1e3, bare.Module() * 1e3, qint64(added.size()), rounds);
        std::printf("form_open_first_ms %.1f\n", FirstOpeningMs());
        std::printf("form_open_ms %.2f\n", form.Module() * 1e3);
        std::printf("form_open_counter_ms %.2f\n", form.Counter() * 1e3);
        Report("form_open_over_bare_ms", Median(added) * 1e3, kFormOpenLimitMs);
    }

    /// The signing form opened, closed again after; the module's reading of the counter's answers is its.
    Cost SigningFormOpened()
    {
        const Cost opening = Measured([&] { Open("FrmAgreeSign"); });
        ClosePages();
        return opening;
    }

    /// What the run cost this thread.
    Cost Measured(const std::function<void()>& run)
    {
        const Start start = Started();
        run();
        return CostSince(start);
    }

    struct Start {
        double thread = 0;
        std::chrono::nanoseconds served{};
        long preempted = 0;
    };
    Start Started() { return {ThreadSeconds(), desktop.Connection().ServingTime(), Preemptions()}; }
    Cost CostSince(const Start& start)
    {
        const double counter =
            std::chrono::duration<double>(desktop.Connection().ServingTime() - start.served).count();
        return {ThreadSeconds() - start.thread - counter, counter, Preemptions() - start.preempted};
    }

    /// Template search and list on the template form, of 10,000 templates against 1,000 of another agreement
    /// type.
    void Search()
    {
        standin::Database& data = desktop.CentralCounter().Data();
        data.Run("DELETE FROM agree_models");
        AddTemplates("3", 10000);
        AddTemplates("G", 1000);
        TBusiForm& form = Open("FrmAgreeModel");
        auto& agreeType = *form.findChild<QComboBox*>("HcmbAgreeType");
        auto& searchButton = *form.findChild<QAbstractButton*>("BtnSearch");
        auto& listed = *form.findChild<QTreeWidget*>("lvModel");
        const auto search = [&](const QString& type, int count) {
            for (int index = 0; index < agreeType.count(); ++index)
                if (TZq08ComboBox::CodeOf(agreeType.itemText(index)) == type)
                    agreeType.setCurrentIndex(index);
            searchButton.click();
            if (listed.topLevelItemCount() != count)
                qFatal("the template search listed %d of %d", listed.topLevelItemCount(), count);
        };
        // Each size is timed right after an untimed search of its own size, so that the list it replaces is
        // as long as its own.
        const auto timed = [&](const QString& type, int count) {
            search(type, count);
            return Measured([&] { search(type, count); });
        };
        const double ratio = Ratio(
            "search_10x", 7, [&] { return timed("3", 10000); }, [&] { return timed("G", 1000); });
        ClosePages();
        // The template form lists them as it opens: the figures after this one would time that listing.
        data.Run("DELETE FROM agree_models");
        Report("search_10x", ratio, kGrowthLimit);
    }

    /// The milliseconds of one signing with its voucher, then what the heap keeps of the signings from the
    /// 100th to the 1,000th, less the counter's: a kilobyte a signing fails it. The resident memory, which
    /// grows by pages and with the counter's, is given beside.
    void Signing()
    {
        IniFile(RealPath(desktop.ExecutableFolder() + "Trade\\uservouc.ini"))
            .WriteString("VOUC_AGREE_SIGN", "SHOW", "0");
        const QString voucher = local_.filePath("voucher.txt");
        answerer_.Whenever("是否要重复签署", [](QDialog& question) {
            dynamic_cast<QMessageBox&>(question).button(QMessageBox::Yes)->click();
        });
        answerer_.Whenever("电子协议已签署成功", [](QDialog& box) { box.accept(); });
        answerer_.Whenever("输出到文件", [voucher](QDialog& dialog) {
            dynamic_cast<QInputDialog&>(dialog).setTextValue(voucher);
            dialog.accept();
        });
        answerer_.Whenever("服务评价器",
                           [](QDialog& rating) { Find<QAbstractButton>(rating, "btnLevel1").click(); });

        TBusiForm& form = Open("FrmAgreeSign");
        const auto sign = [&] {
            TakeClient(form, kClientAccount);
            Choose(Find<QComboBox>(form, "hcmbExchType"), "Z01");
            Choose(Find<QComboBox>(form, "hcmbAgreeType"), "3");
            Choose(Find<QComboBox>(form, "hcmbModel"), "电子签名约定书");
            QFile::remove(voucher);
            Find<QAbstractButton>(form, "hbtnSave").click();
            QApplication::processEvents();
            if (!QFile::exists(voucher))
                qFatal("the signing printed no voucher");
        };
        Costs signings;
        for (int signing = 1; signing <= 100; ++signing)
            signings.Add(Measured(sign));
        std::printf("signing_ms %.1f\n", signings.Module() * 1e3);
        std::printf("signing_counter_ms %.1f\n", signings.Counter() * 1e3);
        const double heap = HeapMb() - CounterHeapMb();
        const double resident = StatusMb("VmRSS:");
        for (int signing = 101; signing <= 1000; ++signing)
            sign();
        std::printf("soak_rss_mb %.2f\n", StatusMb("VmRSS:") - resident);
        Report("soak_mb", HeapMb() - CounterHeapMb() - heap, kSoakLimitMb);
        ClosePages();
    }

    /// The offered codes of a check combo, of 1,000 ETF codes among 10,000 stocks against a tenth of each,
    /// each exchange with codes and stocks of its own.
    void EtfCodes()
    {
        standin::Database& data = desktop.CentralCounter().Data();
        data.Run("DELETE FROM etf_codes");
        data.Run("DELETE FROM stocks");
        data.Run("DELETE FROM etf_agreements");
        // An exchange of one code, chosen before each size is, so that each size replaces the same list.
        data.Run("INSERT OR IGNORE INTO dictionary VALUES ('exchange_type', '9', '北京')");
        AddEtfCodes("9", 800000, 1, 10);
        AddEtfCodes("1", 510000, 100, 1000);
        AddEtfCodes("2", 150000, 1000, 10000);
        TBusiForm& form = Open("FrmEtfAgreeAsign");
        TakeClient(form, kClientAccount);
        auto& exchange = Find<QComboBox>(form, "hedExchangeType");
        auto& codes = Find<QComboBox>(form, "hedEnStockCode");
        const auto offer = [&](const char* type, int count) {
            Choose(exchange, "9");
            const Cost cost = Measured([&] { Choose(exchange, type); });
            if (codes.count() < count)
                qFatal("%d ETF codes offered of %d", codes.count(), count);
            return cost;
        };
        Costs large;
        Costs small;
        for (int round = 0; round < 7; ++round) {
            large.Add(offer("2", 1000));
            small.Add(offer("1", 100));
        }
        ClosePages();
        std::fprintf(
            stderr, "etf_10x: %.2f ms against %.2f ms; the counter's serving %.2f ms against %.2f ms\n",
            large.Module() * 1e3, small.Module() * 1e3, large.Counter() * 1e3, small.Counter() * 1e3);
        std::printf("etf_1000_ms %.2f\n", large.Module() * 1e3);
        std::printf("etf_1000_counter_ms %.2f\n", large.Counter() * 1e3);
        Report("etf_10x", large.Module() / small.Module(), kGrowthLimit);
    }

    /// Batch imports of templates from workbooks, each row checked, saved and marked, timed from the chosen
    /// workbook to the shown results, with a new workbook for each. Of two kinds: rows of no file that are
    /// not active, and rows that are active and upload a local file, so that each also asks for an active
    /// template of its kind and sends the file in pieces with its digest; each such row is then found stored
    /// whole.
    ///
    /// The growth is the cost that a row adds beyond a small import, from three sizes: what an import costs
    /// once, such as its open dialog and its code lookups, leaves it, and a row that costs more in a larger
    /// import shows. There the marks' syncs are stubbed: the disk is timed on its own, a sync for each row.
    void Import()
    {
        TBusiForm& form = Open("FrmAgreeModel");
        WorkbookMarks::SetDiskSync([](int) { return true; });
        const auto growth = [&](const char* name, const char* milliseconds, std::array<int, 3> sizes, int tas,
                                bool uploading) {
            std::array<Costs, 3> costs;
            for (int round = 0; round < 3; ++round)
                for (std::size_t size = 0; size < sizes.size(); ++size)
                    costs[size].Add(
                        ImportBatch(form, {.rows = sizes[size], .tas = tas, .uploading = uploading}));
            // The cost that a row adds up to the middle size, and beyond it.
            const double first = (costs[1].Module() - costs[0].Module()) / (sizes[1] - sizes[0]);
            const double beyond = (costs[2].Module() - costs[1].Module()) / (sizes[2] - sizes[1]);
            std::fprintf(
                stderr,
                "%s: %d, %d and %d rows in %.1f, %.1f and %.1f ms, the counter's serving %.1f, %.1f and "
                "%.1f ms; a row adds %.1f µs up to %d rows and %.1f µs beyond\n",
                name, sizes[0], sizes[1], sizes[2], costs[0].Module() * 1e3, costs[1].Module() * 1e3,
                costs[2].Module() * 1e3, costs[0].Counter() * 1e3, costs[1].Counter() * 1e3,
                costs[2].Counter() * 1e3, first * 1e6, sizes[1], beyond * 1e6);
            std::printf("%s %.0f\n", milliseconds, costs[0].Module() * 1e3);
            Report(name, beyond / first, kRowGrowthLimit);
        };
        growth("import_row_growth", "import_500_ms", {500, 5000, 20000}, 0, false);
        // An active row is saved only when no active template has its kind: each row has a TA of its own, and
        // the TAs are there for the largest import. Each import spreads its rows over all of them.
        AddTas(4000);
        growth("import_upload_row_growth", "import_upload_250_ms", {250, 1000, 4000}, 4000, true);

        // The disk: a sync of each marked row, in an import of 500, timed as it elapses, since waiting for
        // the disk takes no processor time.
        int syncs = 0;
        double syncing = 0;
        WorkbookMarks::SetDiskSync([&](int descriptor) {
            ++syncs;
            QElapsedTimer timer;
            timer.start();
            const bool synced = ::fdatasync(descriptor) == 0;
            syncing += timer.nsecsElapsed() / 1e9;
            return synced;
        });
        ImportBatch(form, {.rows = 500});
        WorkbookMarks::SetDiskSync({});
        std::printf("import_sync_500_ms %.0f\n", syncing * 1e3);
        Report("import_syncs_a_row", syncs / 500.0, 1);
        RemoveTas();
        ClosePages();
    }

    /// The template form's opening, which offers every active TA, and then a batch import, which looks up
    /// the TAs of its rows, among 10,000 TAs against 1,000. The import's own parts are given beside, with
    /// what the TAs add to an import among none of them: a millisecond or so once the lookups are linear,
    /// too little beside the import's own noise to be a figure of its own.
    void Tas()
    {
        constexpr std::array<int, 3> kTas{10000, 1000, 0};
        std::array<Costs, 3> forms;
        std::array<Costs, 3> batches;
        std::array<Costs, 3> both;
        WorkbookMarks::SetDiskSync([](int) { return true; });
        for (int round = 0; round < 3; ++round)
            for (std::size_t among = 0; among < kTas.size(); ++among) {
                RemoveTas();
                AddTas(kTas[among]);
                TBusiForm* form = nullptr;
                const Cost opened = Measured([&] { form = &Open("FrmAgreeModel"); });
                const Cost imported = ImportBatch(*form, {.rows = 20});
                ClosePages();
                forms[among].Add(opened);
                batches[among].Add(imported);
                both[among].Add({opened.module + imported.module, opened.counter + imported.counter});
            }
        WorkbookMarks::SetDiskSync({});
        RemoveTas();
        const auto milliseconds = [](const std::array<Costs, 3>& costs) {
            return QString("%1, %2 and %3 ms")
                .arg(costs[0].Module() * 1e3, 0, 'f', 1)
                .arg(costs[1].Module() * 1e3, 0, 'f', 1)
                .arg(costs[2].Module() * 1e3, 0, 'f', 1);
        };
        std::fprintf(stderr,
                     "tas_10x: among 10000, 1000 and no TAs the form opens in %s and imports in %s, the "
                     "counter's serving %.1f, %.1f and %.1f ms; the form %.2f times, the import %.2f times\n",
                     qPrintable(milliseconds(forms)), qPrintable(milliseconds(batches)),
                     both[0].Counter() * 1e3, both[1].Counter() * 1e3, both[2].Counter() * 1e3,
                     forms[0].Module() / forms[1].Module(), batches[0].Module() / batches[1].Module());
        Report("tas_10x", both[0].Module() / both[1].Module(), kGrowthLimit);
    }

    /// Upload and download of 50 MB against 5 MB, then the growth of peak memory in a 50 MB download.
    void Transfer()
    {
        TBusiForm& form = Open("FrmAgreeModel");
        const StoreService service{.name = "AgreeModel"};
        const QString large = local_.filePath("large.doc");
        const QString small = local_.filePath("small.doc");
        WriteRandomFile(large, 50 << 20);
        WriteRandomFile(small, 5 << 20);
        const auto transfer = [&](const QString& file) {
            const StorePath path{"/home/morvask/AgreeModel/", QFileInfo(file).fileName()};
            QString stored;
            int fileTime = 0;
            if (UploadStoreFile(form.Session(), service, file, path, stored) != 0 ||
                DownloadStoreFile(form.Session(), service, path, file + ".back", fileTime) != 0)
                qFatal("the transfer of %s failed", qPrintable(file));
        };
        const double ratio = Ratio(
            "transfer_10x", 3, [&] { return Measured([&] { transfer(large); }); },
            [&] { return Measured([&] { transfer(small); }); });
        Report("transfer_10x", ratio, kGrowthLimit);

        const StorePath path{"/home/morvask/AgreeModel/", "large.doc"};
        int fileTime = 0;
        const double before = StatusMb("VmRSS:");
        ResetPeak();
        if (DownloadStoreFile(form.Session(), service, path, large + ".back", fileTime) != 0)
            qFatal("the download failed");
        Report("download_mb", StatusMb("VmHWM:") - before, 4);
        ClosePages();
    }

    /// The reference lists of the agreement forms and a client's fund accounts, each loaded from an answer
    /// of 10,000 rows against one of 1,000. The answers replace the counter's own: this comes last.
    void Lists()
    {
        TBusiForm& form = Open("FrmAgreeSign");
        TCounterSession& session = form.Session();
        TProdArgList tas(session);
        TProdCodeList products(session);
        TSecumAccountList secumAccounts(session);
        TExchArgOf companies(session, false);
        TStkAccount openFundAccounts(session);
        TStkHolder holder(session);
        TFund fund(session, form.ClientContext());
        auto& edit = Find<TZq08IDEdit>(form, "hedInputContent");
        struct Load {
            int functionNo;
            const char* table;
            std::function<bool(int rows)> load; ///< whether it loaded them all
        };
        const Load loads[] = {
            {161101, "product_tas", [&](int rows) { return tas.Load(' '), tas.Count() == rows; }},
            {161103, "products", [&](int rows) { return products.Load(' ', " "), products.Count() == rows; }},
            {159400, "secum_accounts",
             [&](int rows) {
                 secumAccounts.Load({.fund_account = kClientAccount});
                 return secumAccounts.Count() == rows;
             }},
            {113003, "fund_companies",
             [&](int rows) {
                 companies.LoadFundCompanies();
                 return std::ssize(companies.Companies()) == rows;
             }},
            {151008, "open_fund_accounts",
             [&](int rows) {
                 openFundAccounts.Load(kClientAccount, "", "");
                 return std::ssize(openFundAccounts.Rows()) == rows;
             }},
            {150050, "stock_holders",
             [&](int rows) {
                 holder.Query(kClientAccount, '1', "", ' ', " ", 0);
                 return holder.Accounts().Count() == rows;
             }},
            {143014, "fund_accounts", [&](int) { return fund.FillSubAccounts(edit, kClientId); }},
        };
        const auto timed = [&](int rows) {
            for (const Load& load : loads)
                AnswerWithCopies(load.functionNo, load.table, rows);
            std::vector<bool> loadedAll;
            const Cost cost = Measured([&] {
                for (const Load& load : loads)
                    loadedAll.push_back(load.load(rows));
            });
            for (std::size_t n = 0; n < loadedAll.size(); ++n)
                if (!loadedAll[n])
                    qFatal("the answer of %d rows to %d was not loaded whole", rows, loads[n].functionNo);
            return cost;
        };
        const double ratio = Ratio(
            "lists_10x", 5, [&] { return timed(10000); }, [&] { return timed(1000); });
        ClosePages();
        Report("lists_10x", ratio, kGrowthLimit);
    }

private:
    /// The milliseconds of the signing form's first opening, in a fresh process of the bench.
    static double FirstOpeningMs()
    {
        QProcess fresh;
        fresh.start(QCoreApplication::applicationFilePath(), {kFirstOpening});
        if (!fresh.waitForFinished(-1) || fresh.exitCode() != 0)
            qFatal("the first opening failed: %s", fresh.readAllStandardError().constData());
        bool isNumber = false;
        const double milliseconds = fresh.readAllStandardOutput().trimmed().toDouble(&isNumber);
        if (!isNumber)
            qFatal("the first opening gave no time");
        return milliseconds;
    }

    /// Has the function answer with so many copies of the first row of the counter's table.
    void AnswerWithCopies(int functionNo, const QString& table, int rows)
    {
        const standin::Table answer = desktop.CentralCounter().Data().Run(
            QString(
                "WITH RECURSIVE copies(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM copies WHERE n < :rows) "
                "SELECT t.* FROM copies, (SELECT * FROM %1 LIMIT 1) t")
                .arg(table),
            {{"rows", rows}});
        desktop.CentralCounter().Serve(functionNo, [answer](standin::Call&) { return answer; });
    }

    /// The form's layout loaded by a plain loader, docked in a page as the module's forms are. The loader
    /// makes Qt's own widgets only and leaves the module's controls out, so the yardstick errs on the small
    /// side.
    void OpenBareLayout(const QString& unit)
    {
        QWidget* bare = desktop.OpenPage(0, [&](QWidget* owner) {
            QFile layout(":/c_tolvane/layouts/" + unit + ".ui");
            if (!layout.open(QIODevice::ReadOnly))
                qFatal("the layout %s is missing", qPrintable(unit));
            return loader_.load(&layout, owner);
        });
        if (!bare)
            qFatal("the layout %s did not open", qPrintable(unit));
        Paint(*bare);
    }

    /// Lays out what is pending and paints the widget's window now: the window's own update comes after a
    /// timer, so that whether it fell within a time would depend on the machine's load.
    static void Paint(QWidget& widget)
    {
        QApplication::processEvents();
        widget.window()->repaint();
    }

    /// Closes the open forms and lets whatever they leave to the event loop happen now, outside the times.
    void ClosePages()
    {
        desktop.ClosePages();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Paint(desktop);
    }

    /// Takes the client by fund account, with the client's password.
    void TakeClient(TBusiForm& form, const QString& account)
    {
        Enter(Find<QLineEdit>(form, "hedInputContent"), account);
        QApplication::processEvents();
        if (Find<QLabel>(form, "lbclient_nameValue").text().isEmpty())
            qFatal("the client %s was not taken", qPrintable(account));
    }

    /// ETF codes without names, whose names come from the stocks, among as many stocks as `stocks`, numbered
    /// from `firstCode`.
    void AddEtfCodes(const QString& exchangeType, int firstCode, int codes, int stocks)
    {
        standin::Database& data = desktop.CentralCounter().Data();
        data.Run("BEGIN");
        for (int n = 0; n < stocks; ++n) {
            const QString code = QString::number(firstCode + n);
            if (n < codes)
                data.Run("INSERT INTO etf_codes (exchange_type, stock_code) VALUES (:type, :code)",
                         {{"type", exchangeType}, {"code", code}});
            data.Run("INSERT INTO stocks VALUES (:type, :kind, :code, :name)",
                     {{"type", exchangeType},
                      {"kind", n < codes ? "T" : "0"},
                      {"code", code},
                      {"name", QString("滨江证券%1").arg(n)}});
        }
        data.Run("COMMIT");
    }

    /// A batch workbook's rows: without TAs, all of the same TA and product; with TAs, each of one of the
    /// first `tas` bank TAs and the default product, spread evenly over them whatever their number. Rows
    /// that upload are active ones of the local file, the others inactive ones of no file.
    struct BatchRows {
        int rows = 0;
        int tas = 0;
        bool uploading = false;
    };

    /// The batch import of the rows, from a new workbook, through the template form's button; fails the run
    /// unless every row is listed and saved, and each upload stored whole.
    Cost ImportBatch(TBusiForm& form, const BatchRows& rows)
    {
        standin::Database& data = desktop.CentralCounter().Data();
        data.Run("DELETE FROM agree_models WHERE bull_title LIKE '批量导入协议%'");
        QDir(StoreFolder() + kImportFolder).removeRecursively();
        WriteTemplateWorkbook(rows);
        listed_ = 0;
        Find<QAbstractButton>(form, "hbb_batch").click();
        const int saved =
            data.Value("SELECT count(*) FROM agree_models WHERE bull_title LIKE '批量导入协议%' "
                       "AND (coalesce(file_path, '') <> '') = :uploading",
                       {{"uploading", rows.uploading}})
                .toInt();
        if (listed_ != rows.rows || saved != rows.rows)
            qFatal("%d of %d templates listed and %d saved", listed_, rows.rows, saved);
        if (rows.uploading)
            CheckStored(rows.rows);
        return imported_;
    }

    QString StoreFolder() const { return desktop.ExecutableFolder() + "FileStore"; }

    /// Fails the run unless each imported template names a file of its own in the store, which holds the
    /// local file whole, with its digest.
    void CheckStored(int rows)
    {
        QFile local(UploadedFile());
        if (!local.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(local.fileName()));
        const QByteArray digest = QCryptographicHash::hash(local.readAll(), QCryptographicHash::Md5).toHex();
        const standin::Table templates = desktop.CentralCounter().Data().Run(
            "SELECT file_path, file_md5 FROM agree_models WHERE bull_title LIKE '批量导入协议%'");
        QSet<QString> paths;
        for (const QVariantList& stored : templates.rows) {
            const QString path = stored.value(0).toString();
            QFile file(StoreFolder() + path);
            if (!file.open(QIODevice::ReadOnly) ||
                QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex() != digest ||
                stored.value(1).toString().toLatin1().toLower() != digest)
                qFatal("the template file %s is not stored whole with its digest", qPrintable(path));
            paths.insert(path);
        }
        if (paths.size() != rows)
            qFatal("%lld files stored for %d templates", qint64(paths.size()), rows);
    }

    QString UploadedFile() const { return local_.filePath("template.doc"); }

    /// Has xlwt write the batch workbook.
    void WriteTemplateWorkbook(const BatchRows& rows) const
    {
        if (rows.uploading && !QFile::exists(UploadedFile()))
            WriteRandomFile(UploadedFile(), 30 << 10);
        QProcess python;
        python.start("/usr/bin/python3",
                     {"-X", "utf8", "-c", R"(
import sys, xlwt
book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('模板')
header = ['模板编号', '模板标题', '版本号', '电子协议类型', '账户交易类别', 'TA名称', '产品名称', '上传模板路径',
          '本地模板路径', '需要风险测评', '模板下载地址', '协议子类', '是否启用', '操作类型', '数据处理']
values = {'模板标题': '', '版本号': '1', '电子协议类型': '1', '账户交易类别': 'S01', 'TA名称': 'YH1',
          '产品名称': 'YH0002', '需要风险测评': 'N', '是否启用': 'N', '操作类型': 'ADD', '数据处理': 'N'}
rows, file, tas = int(sys.argv[2]), sys.argv[3], int(sys.argv[5])
if tas:
    values['产品名称'] = '默认'
if file:
    values.update({'本地模板路径': file, '上传模板路径': sys.argv[4], '是否启用': 'Y'})
for c, name in enumerate(header):
    sheet.write(0, c, name)
for r in range(1, rows + 1):
    values['模板标题'] = '批量导入协议%d' % r
    if tas:
        values['TA名称'] = 'BQ%05d' % (1 + (r - 1) * tas // rows)
    for c, name in enumerate(header):
        if values.get(name):
            sheet.write(r, c, values[name])
book.save(sys.argv[1])
)",
                      local_.filePath(kWorkbook), QString::number(rows.rows),
                      rows.uploading ? UploadedFile() : QString(), kImportFolder, QString::number(rows.tas)});
        if (!python.waitForFinished(-1) || python.exitCode() != 0)
            qFatal("xlwt failed: %s", python.readAllStandardError().constData());
    }

    /// Bank TAs without products, BQ00001 and on, which the batch workbooks name.
    void AddTas(int count)
    {
        standin::Database& data = desktop.CentralCounter().Data();
        data.Run("BEGIN");
        for (int n = 1; n <= count; ++n)
            data.Run(
                "INSERT INTO product_tas (prodta_no, prod_type, ta_name, ta_shortname, ta_status) "
                "VALUES (:ta, '4', :name, :name, '1')",
                {{"ta", QString("BQ%1").arg(n, 5, 10, QChar('0'))}, {"name", QString("导入理财%1").arg(n)}});
        data.Run("COMMIT");
    }

    void RemoveTas()
    {
        desktop.CentralCounter().Data().Run("DELETE FROM product_tas WHERE prodta_no LIKE 'BQ%'");
    }

    /// Adds `count` templates of the agreement type.
    void AddTemplates(const QString& agreeType, int count)
    {
        standin::Database& data = desktop.CentralCounter().Data();
        data.Run("BEGIN");
        for (int n = 1; n <= count; ++n)
            data.Run(
                "INSERT INTO agree_models (agree_model_no, bull_title, acct_exch_type, active_flag, version, "
                "as_name, agree_type) VALUES (:no, :title, 'Z01', '1', '1', 'filesvr', :type)",
                {{"no", QString("2026120%1%2").arg(agreeType == "G" ? 7 : 8).arg(n, 9, 10, QChar('0'))},
                 {"title", QString("电子协议模板%1").arg(n)},
                 {"type", agreeType}});
        data.Run("COMMIT");
    }

    const QTemporaryDir station_;
    const QTemporaryDir local_;
    Answerer answerer_;
    /// Made once: making one looks for plugins on the disk, which is no part of loading a layout.
    QUiLoader loader_;
    /// The batch import under way: when it began, what it cost once its results showed, and how many rows
    /// they list.
    Start importStarted_;
    Cost imported_;
    int listed_ = 0;

public:
    standin::Desktop desktop;
};

/// Figures measured together, by the name of the group or of one of its figures.
struct Group {
    const char* name;
    std::vector<const char*> figures;
    void (Bench::*run)();
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "default.warning=false");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    standin::PrepareApplication();
    if (QApplication::arguments().contains(kFirstOpening)) {
        Bench bench;
        std::printf("%.1f\n", bench.SigningFormOpened().module * 1e3);
        return 0;
    }
    {
        Bench bench;
        // The search and the ETF codes replace the station's templates and ETF codes: they come after the
        // signing. The lists replace the counter's answers: they come last.
        const Group groups[] = {
            {"form", {"form_open_over_bare_ms"}, &Bench::FormOpen},
            {"signing", {"soak_mb"}, &Bench::Signing},
            {"search", {"search_10x"}, &Bench::Search},
            {"etf", {"etf_10x"}, &Bench::EtfCodes},
            {"transfer", {"transfer_10x", "download_mb"}, &Bench::Transfer},
            {"import",
             {"import_row_growth", "import_upload_row_growth", "import_syncs_a_row"},
             &Bench::Import},
            {"tas", {"tas_10x"}, &Bench::Tas},
            {"lists", {"lists_10x"}, &Bench::Lists},
        };
        // The groups named, or those of the figures named, or all of them; one alone is easier to profile.
        const QStringList named = QApplication::arguments().mid(1);
        for (const Group& group : groups) {
            const bool wanted = named.isEmpty() || named.contains(group.name) ||
                                std::any_of(group.figures.begin(), group.figures.end(),
                                            [&](const char* figure) { return named.contains(figure); });
            if (wanted)
                (bench.*group.run)();
        }
    }
    return failed ? 1 : 0;
}
