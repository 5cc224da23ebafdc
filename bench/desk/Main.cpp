// usage: desk-bench [form|signing|search|etf|transfer|import|lists]...
// Works the module through the stand-in desktop and counter in a new station, and prints one line for each
// figure, "name value limit", from the medians of rounds run side by side. Fails when a figure is over.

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
#include "forms/BusiForm.h"
#include "standin/desktop/Desktop.h"

#include <QAbstractButton>
#include <QApplication>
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
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUiLoader>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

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

/// The argument with which the bench runs itself to open the signing form once in a fresh process.
constexpr const char* kFirstOpening = "--first-opening";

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

double Seconds(const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e9;
}

/// The ratio of the medians of `large` and `small`, run in turn, each giving the seconds of what it timed;
/// the two medians go to the error output.
double Ratio(const char* name, int rounds, const std::function<double()>& large,
             const std::function<double()>& small)
{
    std::vector<double> largeTimes;
    std::vector<double> smallTimes;
    for (int round = 0; round < rounds; ++round) {
        largeTimes.push_back(large());
        smallTimes.push_back(small());
    }
    std::fprintf(stderr, "%s: %.1f ms against %.1f ms\n", name, Median(largeTimes) * 1e3,
                 Median(smallTimes) * 1e3);
    return Median(largeTimes) / Median(smallTimes);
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
        desktop.show();
        QApplication::setActiveWindow(&desktop);
    }
    ~Bench() { desktop.ClosePages(); }
    Q_DISABLE_COPY_MOVE(Bench)

    TBusiForm& Open(const QString& entry)
    {
        QWidget* form = desktop.Open(entry);
        if (!form)
            qFatal("the form %s did not open", qPrintable(entry));
        QApplication::processEvents();
        return dynamic_cast<TBusiForm&>(*form);
    }

    /// The signing form set up, docked and painted, against its layout alone loaded, docked and painted in
    /// the same way; and the first opening of the form in a fresh process, which loads and sets up what the
    /// later ones find made.
    void FormOpen()
    {
        constexpr int kRounds = 9;
        std::vector<double> formTimes;
        std::vector<double> counterTimes;
        std::vector<double> bareTimes;
        for (int round = 0; round < kRounds; ++round) {
            double serving = 0;
            formTimes.push_back(SigningFormOpened(serving));
            counterTimes.push_back(serving);
            bareTimes.push_back(Seconds([&] { OpenBareLayout("AgreementSign"); }));
            desktop.ClosePages();
        }
        std::fprintf(stderr, "form_open_vs_bare: %.1f ms against %.1f ms\n", Median(formTimes) * 1e3,
                     Median(bareTimes) * 1e3);
        std::printf("form_open_first_ms %.1f\n", FirstOpeningMs());
        std::printf("form_open_ms %.1f\n", Median(formTimes) * 1e3);
        std::printf("form_open_counter_ms %.1f\n", Median(counterTimes) * 1e3);
        Report("form_open_vs_bare", Median(formTimes) / Median(bareTimes), 2.2);
    }

    /// The seconds in which the signing form opens, closed again after. The time that the stand-in counter
    /// spends serving the form's requests is not the module's: it is left out and given in `serving`; the
    /// module's reading of the answers stays in.
    double SigningFormOpened(double& serving)
    {
        const std::chrono::nanoseconds served = desktop.Connection().ServingTime();
        const double opening = Seconds([&] { Open("FrmAgreeSign"); });
        serving = std::chrono::duration<double>(desktop.Connection().ServingTime() - served).count();
        desktop.ClosePages();
        return opening - serving;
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
            return Seconds([&] { search(type, count); });
        };
        const double ratio = Ratio(
            "search_10x", 7, [&] { return timed("3", 10000); }, [&] { return timed("G", 1000); });
        desktop.ClosePages();
        Report("search_10x", ratio, 13);
    }

    /// The milliseconds of one signing with its voucher, then the growth of memory from the 100th to the
    /// 1,000th.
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
        std::vector<double> times;
        for (int signing = 1; signing <= 100; ++signing)
            times.push_back(Seconds(sign));
        std::printf("signing_ms %.1f\n", Median(times) * 1e3);
        const double before = StatusMb("VmRSS:");
        for (int signing = 101; signing <= 1000; ++signing)
            sign();
        Report("soak_mb", StatusMb("VmRSS:") - before, 5);
        desktop.ClosePages();
    }

    /// The offered codes of a check combo, of 1,000 ETF codes among 10,000 stocks against a tenth of each,
    /// each exchange with codes and stocks of its own.
    void EtfCodes()
    {
        standin::Database& data = desktop.CentralCounter().Data();
        data.Run("DELETE FROM etf_codes");
        data.Run("DELETE FROM stocks");
        data.Run("DELETE FROM etf_agreements");
        AddEtfCodes("1", 510000, 100, 1000);
        AddEtfCodes("2", 150000, 1000, 10000);
        TBusiForm& form = Open("FrmEtfAgreeAsign");
        TakeClient(form, kClientAccount);
        auto& exchange = Find<QComboBox>(form, "hedExchangeType");
        auto& codes = Find<QComboBox>(form, "hedEnStockCode");
        std::vector<double> largeServing;
        std::vector<double> smallServing;
        // What the stand-in counter spends serving the requests goes to the error output beside the figure.
        const auto offer = [&](const char* type, const char* other, int count, std::vector<double>& serving) {
            // The other exchange first, so that choosing this one changes it; and its codes go untimed, so
            // that neither size pays for emptying the other's list.
            Choose(exchange, other);
            codes.clear();
            const std::chrono::nanoseconds served = desktop.Connection().ServingTime();
            const double seconds = Seconds([&] { Choose(exchange, type); });
            serving.push_back(
                std::chrono::duration<double>(desktop.Connection().ServingTime() - served).count());
            if (codes.count() < count)
                qFatal("%d ETF codes offered of %d", codes.count(), count);
            return seconds;
        };
        const double ratio = Ratio(
            "etf_10x", 7, [&] { return offer("2", "1", 1000, largeServing); },
            [&] { return offer("1", "2", 100, smallServing); });
        std::fprintf(stderr, "etf_10x: of which the counter's serving %.1f ms against %.1f ms\n",
                     Median(largeServing) * 1e3, Median(smallServing) * 1e3);
        desktop.ClosePages();
        Report("etf_10x", ratio, 13);
    }

    /// A batch import of 5,000 templates from a workbook against one of 500, each row checked, saved and
    /// marked; then the milliseconds of the import of 500. Timed from the click to the shown results, with
    /// a new workbook for each round. Of two kinds: rows of no file that are not active, and rows that are
    /// active and upload a local file, so that each also asks for an active template of its kind and sends
    /// the file in pieces with its digest.
    void Import()
    {
        const QString workbook = local_.filePath("templates.xls");
        const QString file = local_.filePath("template.doc");
        WriteRandomFile(file, 30 << 10);
        const QString stored = desktop.ExecutableFolder() + "FileStore" + kImportFolder;
        answerer_.Whenever("打开", [workbook](QDialog& dialog) {
            Find<QLineEdit>(dialog, "fileNameEdit").setText(workbook); // typing would open the completer
            dialog.accept();
        });
        QElapsedTimer timer;
        double seconds = 0;
        int imported = 0;
        answerer_.Whenever("电子协议批量导入", [&](QDialog& dialog) {
            seconds = timer.nsecsElapsed() / 1e9;
            imported = Find<QTreeWidget>(dialog, "hlvModel").topLevelItemCount();
            Find<QAbstractButton>(dialog, "hbb_close").click();
        });
        standin::Database& data = desktop.CentralCounter().Data();
        TBusiForm& form = Open("FrmAgreeModel");
        const auto import = [&](int rows, bool uploading) {
            data.Run("DELETE FROM agree_models WHERE bull_title LIKE '批量导入协议%'");
            QDir(stored).removeRecursively();
            WriteTemplateWorkbook(workbook, rows, uploading ? file : QString());
            timer.start();
            Find<QAbstractButton>(form, "hbb_batch").click();
            const int saved =
                data.Value("SELECT count(*) FROM agree_models WHERE bull_title LIKE '批量导入协议%' "
                           "AND (coalesce(file_path, '') <> '') = :uploading",
                           {{"uploading", uploading}})
                    .toInt();
            if (imported != rows || saved != rows)
                qFatal("%d of %d templates listed and %d saved", imported, rows, saved);
            return seconds;
        };
        const auto figures = [&](const char* tenfold, const char* milliseconds, bool uploading) {
            std::vector<double> large;
            std::vector<double> small;
            for (int round = 0; round < 3; ++round) {
                large.push_back(import(5000, uploading));
                small.push_back(import(500, uploading));
            }
            std::fprintf(stderr, "%s: %.1f ms against %.1f ms\n", tenfold, Median(large) * 1e3,
                         Median(small) * 1e3);
            Report(tenfold, Median(large) / Median(small), 13);
            std::printf("%s %.0f\n", milliseconds, Median(small) * 1e3);
        };
        figures("import_10x", "import_500_ms", false);
        // An active row is saved only when no active template has its kind: each row has a TA of its own.
        AddTas(5000);
        figures("import_upload_10x", "import_upload_500_ms", true);
        QDir(stored).removeRecursively();
        desktop.ClosePages();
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
            "transfer_10x", 3, [&] { return Seconds([&] { transfer(large); }); },
            [&] { return Seconds([&] { transfer(small); }); });
        Report("transfer_10x", ratio, 13);

        const StorePath path{"/home/morvask/AgreeModel/", "large.doc"};
        int fileTime = 0;
        const double before = StatusMb("VmRSS:");
        ResetPeak();
        if (DownloadStoreFile(form.Session(), service, path, large + ".back", fileTime) != 0)
            qFatal("the download failed");
        Report("download_mb", StatusMb("VmHWM:") - before, 4);
        desktop.ClosePages();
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
            const double seconds = Seconds([&] {
                for (const Load& load : loads)
                    loadedAll.push_back(load.load(rows));
            });
            for (std::size_t n = 0; n < loadedAll.size(); ++n)
                if (!loadedAll[n])
                    qFatal("the answer of %d rows to %d was not loaded whole", rows, loads[n].functionNo);
            return seconds;
        };
        const double ratio = Ratio(
            "lists_10x", 5, [&] { return timed(10000); }, [&] { return timed(1000); });
        desktop.ClosePages();
        Report("lists_10x", ratio, 13);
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
        desktop.OpenPage(0, [&](QWidget* owner) {
            QUiLoader loader;
            QFile layout(":/c_tolvane/layouts/" + unit + ".ui");
            if (!layout.open(QIODevice::ReadOnly))
                qFatal("the layout %s is missing", qPrintable(unit));
            return loader.load(&layout, owner);
        });
        QApplication::processEvents();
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

    /// Has xlwt write a batch workbook of `rows` templates that each may be saved: with a local file, active
    /// ones of a TA of their own, else inactive ones of no file.
    static void WriteTemplateWorkbook(const QString& path, int rows, const QString& file)
    {
        QProcess python;
        python.start("/usr/bin/python3", {"-X", "utf8", "-c", R"(
import sys, xlwt
book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('模板')
header = ['模板编号', '模板标题', '版本号', '电子协议类型', '账户交易类别', 'TA名称', '产品名称', '上传模板路径',
          '本地模板路径', '需要风险测评', '模板下载地址', '协议子类', '是否启用', '操作类型', '数据处理']
values = {'模板标题': '', '版本号': '1', '电子协议类型': '1', '账户交易类别': 'S01', 'TA名称': 'YH1',
          '产品名称': 'YH0002', '需要风险测评': 'N', '是否启用': 'N', '操作类型': 'ADD', '数据处理': 'N'}
file = sys.argv[3]
if file:
    values.update({'产品名称': '默认', '本地模板路径': file, '上传模板路径': sys.argv[4], '是否启用': 'Y'})
for c, name in enumerate(header):
    sheet.write(0, c, name)
for r in range(1, int(sys.argv[2]) + 1):
    values['模板标题'] = '批量导入协议%d' % r
    if file:
        values['TA名称'] = 'BQ%05d' % r
    for c, name in enumerate(header):
        if values.get(name):
            sheet.write(r, c, values[name])
book.save(sys.argv[1])
)",
                                          path, QString::number(rows), file, kImportFolder});
        if (!python.waitForFinished(-1) || python.exitCode() != 0)
            qFatal("xlwt failed: %s", python.readAllStandardError().constData());
    }

    /// Bank TAs without products, BQ00001 and on, which the workbooks of WriteTemplateWorkbook name.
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

public:
    standin::Desktop desktop;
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
        double serving = 0;
        std::printf("%.1f\n", bench.SigningFormOpened(serving) * 1e3);
        return 0;
    }
    {
        // The figures named, or all of them; one alone is easier to profile.
        const QStringList named = QApplication::arguments().mid(1);
        const auto wanted = [&](const char* name) { return named.isEmpty() || named.contains(name); };
        Bench bench;
        // The search and the ETF codes replace the station's templates and ETF codes: they come after the
        // signing. The lists replace the counter's answers: they come last.
        if (wanted("form"))
            bench.FormOpen();
        if (wanted("signing"))
            bench.Signing();
        if (wanted("search"))
            bench.Search();
        if (wanted("etf"))
            bench.EtfCodes();
        if (wanted("transfer"))
            bench.Transfer();
        if (wanted("import"))
            bench.Import();
        if (wanted("lists"))
            bench.Lists();
    }
    return failed ? 1 : 0;
}
