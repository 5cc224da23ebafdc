#include "contract/Rating.h"
#include "platform/Errors.h"
#include "platform/Gbk.h"
#include "printing/AgreeProof.h"
#include "printing/Autoprt.h"
#include "printing/Devices.h"
#include "printing/Evaluator.h"
#include "printing/Mshow.h"
#include "support/Desk.h"

#include <QPlainTextEdit>
#include <QPrinter>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

namespace {

constexpr int kSerialNo = 900;
constexpr int kRated = 148202; ///< the client rates it, as the station's function list says

/// The agreement as the counter reads it back after signing.
standin::Table SignedAgreement()
{
    return standin::Table::Of({{"agreement_id", "A0001"},
                               {"init_date", 20261210},
                               {"serial_no", kSerialNo},
                               {"curr_date", 20261210},
                               {"curr_time", 93005},
                               {"op_branch_no", 8},
                               {"operator_no", "8001"},
                               {"op_station", "02-00-5E-10-00-08"},
                               {"op_entrust_way", "4"},
                               {"business_flag", 1507},
                               {"branch_no", 8},
                               {"client_id", demo::kIndividual.id},
                               {"fund_account", demo::kIndividual.account},
                               {"sdc_account", ""},
                               {"acct_exch_type", "Z01"},
                               {"prod_code", "默认"},
                               {"agree_type", "3"},
                               {"trans_account", ""},
                               {"agency_no", ""},
                               {"remark", "柜台签署"},
                               {"sub_risk_flag", "a"},
                               {"risk_level", 3},
                               {"csfc_begin_date", 20261210},
                               {"csfc_end_date", 20271210},
                               {"agree_model_no", "2026120500000008"},
                               {"sign_status", "0"},
                               {"sign_date", 20261210},
                               {"prodta_no", ""},
                               {"position_str", "1"}});
}

class Proofs : public FormTest {
protected:
    Proofs() { counter.Answer(148203, SignedAgreement()); }

    void PrintSignProof(const QString& remark = "客户本人办理")
    {
        proof.PrintAgreementProof(kSerialNo, kSignProof, "电子协议签署", demo::kIndividual.name, '0',
                                  "990101198003150010", remark, "", "", true);
    }

    QStringList Ratings()
    {
        return counter.Column("SELECT function_id || ':' || evl_level || ':' || join_serial_no || ':' || "
                              "client_id FROM service_ratings");
    }

    QString File(const QString& name) const { return folder_.filePath(name); }

    TAgreeProof proof{form};

private:
    QTemporaryDir folder_;
};

TEST_F(Proofs, ABoxedVoucherLinesUpInThePreviewAndIsSavedAsShown)
{
    SetIni("Trade\\uservouc.ini", "VOUC_AGREE_SIGN", "SHOW", "2");
    QStringList shown;
    clerk.Expect("模拟显示")
        .Then([&] {
            shown = clerk.Find<QPlainTextEdit>("rtfShow")->toPlainText().split('\n');
            clerk.Screenshot("preview");
        })
        .Press("btnPrintToFile")
        .Press("btnCancel");
    clerk.Expect("另存为").ChooseFile(File("voucher.txt"));
    PrintSignProof("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");

    // The file holds the printer codes too, which take no room on the screen.
    QString saved = FromGbk(ReadFile(File("voucher.txt")));
    saved.remove(QChar(12));
    EXPECT_EQ(saved.split("\r\n").mid(0, shown.size()), shown);
    EXPECT_THAT(shown, Contains(HasText("【电子协议签署】")));
    EXPECT_THAT(shown, Contains(HasText("┃客户姓名┃张明远")));
    EXPECT_THAT(shown, Contains(HasText("┃签署日期┃2026/12/10")));
    // Every line of the box is as wide as the box, the continued remark too.
    QList<int> widths;
    for (const QString& line : shown)
        if (!line.trimmed().isEmpty() && QString("┃┏┣┗").contains(line.trimmed().at(0)))
            widths.append(GbkLength(line));
    EXPECT_EQ(widths.size(), 16);
    EXPECT_EQ(widths.count(widths.first()), widths.size()) << shown.join('\n');
    EXPECT_THAT(shown, Contains(HasText("┃        ┃八九十      ")));
}

TEST_F(Proofs, AVoucherOnAPrinterOfTheSystemCanBeRead)
{
    class PdfPrinter : public IPrinterDevices {
    public:
        explicit PdfPrinter(QString file) : file_(std::move(file)) {}
        QStringList Names() override { return {"PDF"}; }
        int DefaultIndex() override { return 0; }
        std::unique_ptr<QPrinter> Open(const QString&) override
        {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(file_);
            return printer;
        }

    private:
        QString file_;
    };
    SetPrinterDevices(std::make_unique<PdfPrinter>(File("voucher.pdf")));
    SetIni("Trade\\uservouc.ini", "PRINTER", "PRINTMODE", "0");
    SetIni("Trade\\uservouc.ini", "VOUC_AGREE_SIGN", "SHOW", "0");
    PrintSignProof();
    SetPrinterDevices(nullptr);

    const QString text = RunProgram("pdftotext", {"-layout", File("voucher.pdf"), "-"});
    EXPECT_THAT(text, HasText("张明远"));
    EXPECT_THAT(text, HasText("电子签名约定书"));
    RunProgram("pdftoppm", {"-png", "-r", "60", "-singlefile", File("voucher.pdf"), File("voucher")});
    EXPECT_TRUE(QImage(File("voucher.png")).width() > 0);
    if (const QString folder = qEnvironmentVariable("TOLVANE_SCREENSHOTS"); !folder.isEmpty())
        QFile::copy(File("voucher.png"), folder + "/voucher-on-paper.png");
}

TEST_F(Proofs, TheReportModuleGetsLiteralsAndTheClientsFields)
{
    SetIni("Trade\\Data\\zudodoz20.ini", "SUB_PUBLIC", "FASTREPORT_PRINT", "1");
    PrintSignProof("O'Neil 的 #0");
    GetAutoPrt().SetValue("branch_no", "#0");

    EXPECT_THAT(counter.Functions(), ElementsAre(110002, 148203, 110002, 143011, 200008, 143013));
    EXPECT_EQ(counter.Last(200008).Text("organ_flag"), "0");
    const QString page = RunProgram("pdftotext", {StationFile("Reports\\1507.pdf"), "-"});
    EXPECT_THAT(page, HasText("电子协议签署确认书"));
    EXPECT_THAT(page, HasText("O'Neil 的 #0"));
    EXPECT_THAT(page, HasText("【电子协议签署】"));
    EXPECT_THAT(page, HasText("13900008000")) << "the client's own fields come from the counter";
    EXPECT_THAT(page, Not(HasText("''")));
}

TEST_F(Proofs, NoTemplateAndNoReportPrintsNothingAndAsksNoRating)
{
    SetIni("Trade\\uservouc.ini", "YYB_", "1507", "0");
    PrintSignProof();
    EXPECT_THAT(counter.Functions(), ElementsAre(110002));
}

/// A rating device that answers as the test says.
class TestDevice : public IRatingDevice {
public:
    int Open() override { return 1; }
    bool WaitForRating(int, char*& block, int milliseconds) override
    {
        waits.append(milliseconds);
        if (fails)
            throw Error("评价器故障");
        block[kLevelByte] = 4;
        return rates;
    }

    bool rates = true;
    bool fails = false;
    QList<int> waits;
};

TEST_F(Proofs, TheClientRatesOnTheDeviceAndTheCounterRecordsIt)
{
    clerk.Expect("服务评价器").Press("btnLevel2");
    EXPECT_TRUE(EvaluateService(form, kRated, 77, demo::kIndividual.id, demo::kIndividual.account, 8));
    EXPECT_THAT(Ratings(), ElementsAre("148202:2:77:80001"));
    EXPECT_EQ(counter.Last(120127).Text("fund_account"), demo::kIndividual.account);
    EXPECT_EQ(counter.Last(120127).Text("branch_no"), "8");
}

TEST_F(Proofs, NoRatingAndAFailingDeviceAreRecordedAsSuch)
{
    TestDevice& device = desktop.HostServices().Offer<TestDevice>(IRatingDevice::kName);
    device.rates = false;
    EXPECT_TRUE(EvaluateService(form, kRated, 5, demo::kIndividual.id, demo::kIndividual.account, 8));
    device.fails = true;
    EXPECT_TRUE(EvaluateService(form, kRated, 6, demo::kIndividual.id, demo::kIndividual.account, 8));
    EXPECT_THAT(Ratings(), ElementsAre("148202:9:5:80001", "148202:8:6:80001"));
    EXPECT_THAT(device.waits, ElementsAre(10000, 10000));
}

TEST_F(Proofs, OnlyAFunctionThatAsksForARatingIsRatedAndOnlyOnce)
{
    TestDevice& device = desktop.HostServices().Offer<TestDevice>(IRatingDevice::kName);
    EXPECT_FALSE(EvaluateService(form, 148203, 5, "80001", "100001", 8));
    EXPECT_FALSE(EvaluateService(form, 0, 5, "80001", "100001", 8));
    EXPECT_FALSE(EvaluateService(form, -2, 5, "80001", "100001", 8));
    EXPECT_FALSE(EvaluateService(form, kPendingRatingFunction, 5, "80001", "100001", 8));
    EXPECT_THAT(device.waits, IsEmpty());
    desktop.HostServices().Withdraw(IRatingDevice::kName);
    EXPECT_FALSE(EvaluateService(form, kRated, 5, "80001", "100001", 8));
    EXPECT_THAT(counter.Requests(120127), IsEmpty());
}

TEST(BusinessTitles, ComeFromTheTableTheTitleOrTheBusinessList)
{
    const TBusinessListService none;
    EXPECT_EQ(BusinessTitle(54, "x", none), "【委托撤单】");
    EXPECT_EQ(BusinessTitle(15009, "", none), "【委托撤单】");
    EXPECT_EQ(BusinessTitle(20006, "", none), "【基金帐户挂失】");
    EXPECT_EQ(BusinessTitle(20001, "", none), "【基金账户开户】");
    EXPECT_EQ(BusinessTitle(1508, " 电子协议补签 ", none), "【 电子协议补签 】");
    EXPECT_EQ(QuotedLiteral("O'Neil"), "'O''Neil'");
}

} // namespace
