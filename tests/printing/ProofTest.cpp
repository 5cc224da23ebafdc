/*
 * Prints agreement, ETF and test-made proofs against a scripted counter and clerk, then checks the
 * requests sent and what came out as voucher file, preview, PDF, port bytes or report. Ini
 * settings choose the way a proof goes, so a test writes them first, then queues the clerk's
 * answers, and only then prints, because the dialogs open inside the printing call. The printed
 * values lie in the store behind GetAutoPrt(), where they can still be read after printing.
 * Printer devices and the line port are replaced through free functions, and a test that replaces
 * them sets null again at its end. The later tests call the rating and title functions directly.
 */
#include "contract/Rating.h"
#include "formats/Errors.h"
#include "formats/Gbk.h"
#include "formats/Text.h"
#include "printing/AgreeProof.h"
#include "printing/Autoprt.h"
#include "printing/Devices.h"
#include "printing/EtfAgreeProof.h"
#include "printing/Evaluator.h"
#include "printing/Mshow.h"
#include "printing/YPrinter.h"
#include "support/Desk.h"
#include "support/Records.h"

#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

namespace {

constexpr int kSerialNo = kSignedSerialNo;
constexpr int kRated = 148202; ///< the client rates it, as the station's function list says

// Fixture for the tests that need a signed agreement: the answer to 148203 is in place before a
// test body runs, so printing does not depend on journal rows. The proof is built from the form's
// session, so the form of the base class has to exist first, which the order of construction
// guarantees.
class Proofs : public FormTest {
protected:
    Proofs() { counter.Answer(148203, SignedAgreementAnswer()); }

    // Everything but the remark is fixed, so a test that cares about wrapping or quoting changes
    // that one text and still gets the same voucher otherwise.
    void PrintSignProof(const QString& remark = "客户本人办理")
    {
        proof.PrintAgreementProof({.serial_no = kSerialNo,
                                   .proof_type = kSignProof,
                                   .title = "电子协议签署",
                                   .client_name = demo::kIndividual.name,
                                   .id_kind = '0',
                                   .id_no = "990101198003150010",
                                   .op_remark = remark});
    }

    // Gives one text per row, as function:level:serial number:client, for example
    // 148202:1:4711:80001, so a whole rating can be compared at once.
    QStringList Ratings()
    {
        return counter.Column("SELECT function_id || ':' || evl_level || ':' || join_serial_no || ':' || "
                              "client_id FROM service_ratings");
    }

    QString File(const QString& name) const { return folder_.filePath(name); }

    TAgreeProof proof{form.Session(), form.Session().CommonInfo()};

private:
    QTemporaryDir folder_;
};

TEST_F(Proofs, ABoxedVoucherLinesUpInThePreviewAndIsSavedAsShown)
{
    // SHOW decides about the preview: 2 opens the window 模拟显示, and with 0 the voucher goes out
    // without it.
    SetIni("Trade\\uservouc.ini", "VOUC_AGREE_SIGN", "SHOW", "2");
    QStringList shown;
    clerk.Expect("模拟显示")
        .Then([&] {
            // The text has to be copied while the window is open. It lands in a local of the test,
            // which is filled only once PrintSignProof runs below.
            shown = clerk.Find<QPlainTextEdit>("rtfShow")->toPlainText().split('\n');
            clerk.Screenshot("preview");
        })
        .Press("btnPrintToFile")
        .Press("btnCancel");
    // btnPrintToFile asks for this file name, so the answer must be queued before printing starts.
    clerk.Expect("另存为").ChooseFile(File("voucher.txt"));
    // Thirty characters, 60 bytes in GBK, are more than the remark's cell holds. The last three,
    // 八九十, must end up on a line of their own with an empty label cell, as the last check of this
    // test expects.
    PrintSignProof("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");

    // The file holds the printer codes too, which take no room on the screen.
    QString saved = FromGbk(ReadFile(File("voucher.txt")));
    saved.remove(QChar(12));
    // Only as many lines as the preview showed are compared; what the file holds after them does
    // not count here.
    EXPECT_EQ(saved.split("\r\n").mid(0, shown.size()), shown);
    EXPECT_THAT(shown, Contains(HasText("【电子协议签署】")));
    EXPECT_THAT(shown, Contains(HasText("┃客户姓名┃张明远")));
    EXPECT_THAT(shown, Contains(HasText("┃签署日期┃2026/12/10")));
    // Every line of the box is as wide as the box, the continued remark too.
    QList<int> widths;
    // A line belongs to the box when its first character after the margin is one of the four left
    // edges. The test for an empty line comes first, because at(0) needs a character to be there.
    for (const QString& line : shown)
        if (!line.trimmed().isEmpty() && QString("┃┏┣┗").contains(line.trimmed().at(0)))
            widths.append(GbkLength(line));
    // The fixed number of lines makes sure that the comparison of widths below really covers the
    // whole box, including the line added by the long remark.
    EXPECT_EQ(widths.size(), 16);
    EXPECT_EQ(widths.count(widths.first()), widths.size()) << shown.join('\n');
    EXPECT_THAT(shown, Contains(HasText("┃        ┃八九十      ")));
}

TEST_F(Proofs, AVoucherOnAPrinterOfTheSystemCanBeRead)
{
    // Stands in for the system's printers with a single one that writes a PDF, so the printed page
    // can be turned back into text. Each Open makes a new QPrinter, which then belongs to the
    // caller.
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
    // PRINTMODE chooses the way out: 0 uses the printer devices set above, 1 uses the line port as
    // in the OKI test, and the tests that leave it alone are asked for an output file.
    SetIni("Trade\\uservouc.ini", "PRINTER", "PRINTMODE", "0");
    SetIni("Trade\\uservouc.ini", "VOUC_AGREE_SIGN", "SHOW", "0");
    PrintSignProof();
    // The PDF lies in the fixture's temporary folder, which is deleted with the fixture, so the
    // device that writes there is not kept beyond this test.
    SetPrinterDevices(nullptr);

    const QString text = RunProgram("pdftotext", {"-layout", File("voucher.pdf"), "-"});
    EXPECT_THAT(text, HasText("张明远"));
    EXPECT_THAT(text, HasText("电子签名约定书"));
    // With -singlefile the tool adds only the ending to the given name and no page number, which
    // is why voucher.png is read next.
    RunProgram("pdftoppm", {"-png", "-r", "60", "-singlefile", File("voucher.pdf"), File("voucher")});
    EXPECT_TRUE(QImage(File("voucher.png")).width() > 0);
    // The picture is kept outside the temporary folder only when the environment names a place for
    // it.
    if (const QString folder = qEnvironmentVariable("TOLVANE_SCREENSHOTS"); !folder.isEmpty())
        QFile::copy(File("voucher.png"), folder + "/voucher-on-paper.png");
}

TEST_F(Proofs, TheReportModuleGetsLiteralsAndTheClientsFields)
{
    // With 1 the report module is tried first, and a type it has no report for falls back to the
    // voucher. With 2 the voucher comes first and the report is the fallback.
    SetIni("Trade\\Data\\zudodoz20.ini", "SUB_PUBLIC", "FASTREPORT_PRINT", "1");
    // The remark holds an apostrophe, which must be doubled inside a quoted literal, and a #0 in
    // the middle of other text, which must stay as it is. On the page both appear as typed, with
    // no doubled quote left.
    PrintSignProof("O'Neil 的 #0");

    // The order matters: 143011 comes before 200008 because this proof leaves the organ flag open.
    // A proof that sets organ_flag itself goes straight to 200008 and 143013.
    EXPECT_THAT(counter.Functions(), ElementsAre(110002, 148203, 110002, 143011, 200008, 143013));
    EXPECT_EQ(counter.Last(200008).Text("organ_flag"), "0");
    // Dump gives the fields in sending order with type and width, so these three checks pin the
    // exact layout of each request. The widths differ between them: op_password is S10 here and
    // S15 in the other two, and op_station is S255 only in 143013.
    EXPECT_EQ(
        counter.Last(143011).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S10=demo8001, "
        "op_station S64=02-00-5E-10-00-08, op_entrust_way S1=4, function_id I=143011, menu_id I=621899, "
        "client_id S18=80001, branch_no I=0");
    EXPECT_EQ(
        counter.Last(200008).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S15=demo8001, "
        "op_station S64=02-00-5E-10-00-08, op_entrust_way S1=4, menu_id I=621899, function_id I=200008, "
        "branch_no I=0, audit_action S1=0, organ_flag S1=0, field_name S255= ");
    EXPECT_EQ(
        counter.Last(143013).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S15=demo8001, "
        "op_station S255=02-00-5E-10-00-08, op_entrust_way S1=4, menu_id I=621899, function_id I=143013, "
        "branch_no I=8, client_id S18=80001, error_pathinfo S500=");
    const QString page = RunProgram("pdftotext", {StationFile("Reports\\1507.pdf"), "-"});
    EXPECT_THAT(page, HasText("电子协议签署确认书"));
    EXPECT_THAT(page, HasText("O'Neil 的 #0"));
    EXPECT_THAT(page, HasText("【电子协议签署】"));
    EXPECT_THAT(page, HasText("13900008000")) << "the client's own fields come from the counter";
    EXPECT_THAT(page, Not(HasText("''")));
}

TEST_F(Proofs, NoTemplateAndNoReportPrintsNothingAndAsksNoRating)
{
    // A 0 for the type takes its voucher template away, and no report setting is made. Printing
    // therefore stops after 110002, before the agreement is fetched with 148203.
    SetIni("Trade\\uservouc.ini", "YYB_", "1507", "0");
    PrintSignProof();
    EXPECT_THAT(counter.Functions(), ElementsAre(110002));
}

/// A proof of the variables that the test gives.
class VariableProof : public TProof {
public:
    // Takes session and common info from the form, so the form must outlive the proof.
    explicit VariableProof(TBusiForm& form) : TProof(form.Session(), form.Session().CommonInfo()) {}

    // Leaves the variables alone, so one object can be printed twice with the same values, as the
    // rating test does.
    void ClearData() override {}
    // Hands the pairs to the shared store in the order the test gave them, without changing a
    // value, so any change seen later was made by the printing code.
    void FillVariables() override
    {
        for (const auto& [name, value] : variables)
            GetAutoPrt().SetValue(name, value);
    }

    std::vector<std::pair<QString, QString>> variables;
};

TEST_F(Proofs, AReportShowsEveryValueAsItWasAndATextOnlyAsATextExceptOnItsOwnLines)
{
    SetIni("Trade\\Data\\zudodoz20.ini", "SUB_PUBLIC", "FASTREPORT_PRINT", "1");
    // The doubled quotes are SQL escapes, so the stored address is 滨江路'8'号 with two real
    // apostrophes. It must reach the page like that, without the opening quote of a literal in
    // front.
    counter.Sql("UPDATE clients SET address = '滨江路''8''号' WHERE client_id = '80001'");
    VariableProof report(form);
    // Each value tries another rule. The client number has blanks around it and must still find
    // the client's address. The remark holds a quote. A value that is just #0 becomes one blank.
    // The text with a carriage return must not show a literal's quote, and the mobile number must
    // win over the one the counter knows.
    report.variables = {{"client_id", " 80001 "},
                        {"remark", "O'Neil"},
                        {"blank", "#0"},
                        {"lines", "甲\r乙"},
                        {"mobile_tel", "本人手机"}};
    report.Print(1507, "电子协议签署");

    const QString page = RunProgram("pdftotext", {"-layout", StationFile("Reports\\1507.pdf"), "-"});
    EXPECT_THAT(page, HasText("O'Neil"));
    EXPECT_THAT(page, HasText("滨江路'8'号"));
    EXPECT_THAT(page, Not(HasText("'滨江路")));
    EXPECT_THAT(page, HasText("本人手机")) << "what the proof sets is not replaced by the client's own";
    EXPECT_THAT(page, Not(HasText("'甲")));
    QString blank;
    // Read from the store, since a single blank could not be told from nothing on the page.
    GetAutoPrt().GetValue("blank", blank);
    EXPECT_EQ(blank, " ");
}

TEST_F(Proofs, AKnownOrganFlagIsTakenAndAFailedFieldListAddsNoClientField)
{
    SetIni("Trade\\Data\\zudodoz20.ini", "SUB_PUBLIC", "FASTREPORT_PRINT", "1");
    // The failure of 200008 brings up a message that the clerk has to dismiss, and printing goes
    // on after it: 143013 is still sent, but the client's phone number stays off the page.
    counter.Fail(200008, Fault::CounterError);
    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    VariableProof report(form);
    report.variables = {{"client_id", "80001"}, {"organ_flag", "0"}};
    report.Print(1507, "电子协议签署");

    EXPECT_THAT(counter.Functions(), ElementsAre(200008, 143013));
    const QString page = RunProgram("pdftotext", {"-layout", StationFile("Reports\\1507.pdf"), "-"});
    EXPECT_THAT(page, HasText("【电子协议签署】")) << "the report prints all the same";
    EXPECT_THAT(page, Not(HasText("13900008000")));
}

TEST_F(Proofs, TextFirstPrintsTheReportWhenTheTypeHasNoTemplate)
{
    SetIni("Trade\\Data\\zudodoz20.ini", "SUB_PUBLIC", "FASTREPORT_PRINT", "2");
    // Without templates for both types, the answer of CheckProofPrint depends on the report alone:
    // there is one for 1507 and none for 1508.
    SetIni("Trade\\uservouc.ini", "YYB_", "1507", "0");
    SetIni("Trade\\uservouc.ini", "YYB_", "1508", "0");
    EXPECT_TRUE(CheckProofPrint(1507)) << "the report module has a report for it";
    EXPECT_FALSE(CheckProofPrint(1508));
    VariableProof report(form);
    report.variables = {{"client_id", "80001"}};
    report.Print(1507, "电子协议签署");
    EXPECT_TRUE(QFile::exists(StationFile("Reports\\1507.pdf")));
}

TEST_F(Proofs, ATypeThatTheReportModuleRefusesIsPrintedAsAVoucher)
{
    SetIni("Trade\\Data\\zudodoz20.ini", "SUB_PUBLIC", "FASTREPORT_PRINT", "1");
    // VOUC_AGREE_UPDATE is the template of type 1508. Its preview is switched off, so the only
    // dialog to answer is the one for the output file.
    SetIni("Trade\\uservouc.ini", "VOUC_AGREE_UPDATE", "SHOW", "0");
    clerk.Expect("输出到文件:").Enter("edtFileName", File("1508.txt"));
    VariableProof voucher(form);
    voucher.variables = {{"client_name", "张明远"}};
    voucher.Print(1508, "");
    EXPECT_THAT(FromGbk(ReadFile(File("1508.txt"))), HasText("┃客户姓名┃张明远"));
    EXPECT_FALSE(QFile::exists(StationFile("Reports\\1508.pdf")));
}

TEST_F(Proofs, ThePreviewPrintsWhatItShows)
{
    SetIni("Trade\\uservouc.ini", "VOUC_AGREE_SIGN", "SHOW", "2");
    clerk.Expect("模拟显示").Press("btnPrint").Press("btnCancel");
    clerk.Expect("输出到文件:").Enter("edtFileName", File("printed.txt"));
    PrintSignProof();
    QString printed = FromGbk(ReadFile(File("printed.txt")));
    // The whole row is compared to pin margin and padding: three blanks, then 张明远 with 6 columns
    // plus 16 blanks for a cell of 22, and 80001 plus 15 blanks for a cell of 20.
    EXPECT_THAT(printed, HasText("   ┃客户姓名┃张明远                ┃客户编号┃80001               ┃\r\n"));
    // Printing from within the preview must leave the printer closed, or the next proof would find
    // it in use.
    EXPECT_EQ(GetYPrinter().GetState(), TYPrinter::kClosed);
}

/// Two printers of which the second cannot print.
class TwoPrinters : public IPrinterDevices {
public:
    explicit TwoPrinters(QString file) : file_(std::move(file)) {}
    QStringList Names() override { return {"PDF", "凭条打印机", "PDF2"}; }
    int DefaultIndex() override { return 0; }
    // The name is noted before the refusal, so a failed attempt shows up in the list as well.
    std::unique_ptr<QPrinter> Open(const QString& name) override
    {
        opened.append(name);
        if (name == "凭条打印机")
            return nullptr;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file_);
        return printer;
    }

    QStringList opened;

private:
    QString file_;
};

TEST_F(Proofs, ATemplatesPrinterPrintsAndThePreviousOneIsSelectedAgainAfterAFailureToo)
{
    auto devices = std::make_unique<TwoPrinters>(File("voucher.pdf"));
    // Moving the unique_ptr does not move the object, so this reference stays good until the
    // devices are replaced at the end of the test. The list of opened names must be read before
    // that.
    TwoPrinters& printers = *devices;
    SetPrinterDevices(std::move(devices));
    SetIni("Trade\\uservouc.ini", "PRINTER", "PRINTMODE", "0");
    // The signing voucher gets this printer, which refuses to open. The cancellation voucher has
    // PrinterType 1 and gets the one under PROOFNESTED, where pdf2 finds PDF2 although the case
    // differs.
    SetIni("Trade\\uservouc.ini", "PRINTER", "PROOFGENERAL", "凭条打印机");
    SetIni("Trade\\uservouc.ini", "PRINTER", "PROOFNESTED", "pdf2");
    SetIni("Trade\\uservouc.ini", "VOUC_AGREE_SIGN", "SHOW", "0");
    SetIni("Trade\\uservouc.ini", "VOUC_AGREE_CANCEL", "SHOW", "0");
    SetIni("Trade\\uservouc.ini", "VOUC_AGREE_CANCEL", "PrinterType", "1");

    // Open returns null for this printer, which ends in an Error. Even so the selection must
    // return to index 0 and the printer must be closed, so that the next proof can print.
    EXPECT_THROW(PrintSignProof(), Error);
    EXPECT_EQ(SelectedPrinter(), 0);
    EXPECT_EQ(GetYPrinter().GetState(), TYPrinter::kClosed);

    proof.PrintAgreementProof({.serial_no = kSerialNo,
                               .proof_type = kCancellationProof,
                               .title = "电子协议取消",
                               .client_name = "张明远",
                               .id_kind = '0'});
    // After success the selection is back at 0 too, although the voucher was printed on the device
    // with index 2.
    EXPECT_EQ(SelectedPrinter(), 0);
    EXPECT_THAT(printers.opened, ElementsAre("凭条打印机", "PDF2"));
    EXPECT_THAT(RunProgram("pdftotext", {File("voucher.pdf"), "-"}), HasText("电子协议取消"));
    SetPrinterDevices(nullptr);
}

TEST_F(Proofs, APortPrinterGetsItsCodesAndTheVoucher)
{
    // Collects the bytes sent to the port. It reports itself as selected and not busy and accepts
    // each byte, so nothing holds up the printing. It only refers to the test's array, which must
    // therefore live longer than the port.
    class Port : public ILinePort {
    public:
        explicit Port(QByteArray& printed) : printed_(printed) {}
        int Status() override { return kNotBusy | kSelected; }
        bool Print(char byte) override
        {
            printed_ += byte;
            return true;
        }

    private:
        QByteArray& printed_;
    };
    QByteArray printed;
    SetLinePort(std::make_unique<Port>(printed));
    SetIni("Trade\\uservouc.ini", "PRINTER", "PRINTMODE", "1");
    SetIni("Trade\\uservouc.ini", "PRINTER", "PRINTTYPE", "OKI");
    SetIni("Trade\\uservouc.ini", "PRINTER", "TINYFORMFEED", "20");
    SetIni("Trade\\uservouc.ini", "VOUC_AGREE_SIGN", "SHOW", "0");
    PrintSignProof();
    SetLinePort(nullptr);

    // The literal is cut before 5 and D because a hex escape takes in all hex digits that follow:
    // written in one piece, \x1b5 would be read as one number and not as ESC and the character 5.
    EXPECT_TRUE(printed.startsWith("\x1b$@\x1bk\x1b"
                                   "5\x1b"
                                   "D\r\n"))
        << printed.left(20).toHex().constData();
    EXPECT_TRUE(printed.contains("\r\n   " + ToGbk(u"┃客户姓名┃张明远")));
    // The 20 set for TINYFORMFEED comes back here as the byte 0x14 in the closing codes.
    EXPECT_TRUE(printed.endsWith("\x0c\r\n \x0c\x1b%5\x14\r")) << printed.right(12).toHex().constData();
}

TEST_F(Proofs, NoSerialNumberNoProof)
{
    // Zero and negative numbers are both refused before anything is sent; not even 110002 reaches
    // the counter.
    for (const int serialNo : {0, -1}) {
        proof.PrintAgreementProof({.serial_no = serialNo,
                                   .proof_type = kSignProof,
                                   .title = "电子协议签署",
                                   .client_name = "张明远",
                                   .id_kind = '0'});
    }
    EXPECT_THAT(counter.Requests(), IsEmpty());
}

using AgreementProof = FormTest;

// Uses the plain FormTest and not Proofs, so 148203 has no prepared answer and the counter works
// from the journal row inserted here.
TEST_F(AgreementProof, ShowsWhatTheCounterRecorded)
{
    counter.Sql(R"(
        INSERT INTO agreement_journal
        SELECT 5001, init_date, 20261210, 80203, 8, '8001', 'station', '4', 1507, '2026121000000101', ''
        FROM sys_args)");
    SetIni("Trade\\uservouc.ini", "VOUC_AGREE_SIGN", "SHOW", "2");
    QStringList shown;
    clerk.Expect("模拟显示")
        .Then([&] { shown = clerk.Find<QPlainTextEdit>("rtfShow")->toPlainText().split('\n'); })
        .Press("btnCancel");
    TAgreeProof proof(form.Session(), form.Session().CommonInfo());
    proof.PrintAgreementProof({.serial_no = 5001,
                               .proof_type = kSignProof,
                               .title = "电子协议签署",
                               .client_name = "张明远",
                               .id_kind = '0',
                               .id_no = "990101198003150010"});
    EXPECT_EQ(counter.Last(148203).Text("serial_no"), "5001");
    EXPECT_THAT(shown, Contains(HasText("┃客户编号┃80001 ")));
    EXPECT_THAT(shown, Contains(HasText("┃有效期至┃20271210 ")));
    // The journal holds the time as the number 80203, which has lost its leading zero; the voucher
    // has to put it back.
    EXPECT_THAT(shown, Contains(HasText("时间：08:02:03")));
    EXPECT_EQ(proof.Data().agree_model_no, "2026120500000008");
}

TEST(ProofTexts, DatesAndTimesKeepTheirDigits)
{
    // The number is read as six digits, filled with zeros on the left: 93005 is 093005 and so
    // 09:30:05, and 7 is seven seconds after midnight.
    EXPECT_EQ(ProofTime(93005), "09:30:05");
    EXPECT_EQ(ProofTime(7), "00:00:07");
    EXPECT_EQ(ProofTime(235959), "23:59:59");
    EXPECT_EQ(ProofDate(0), "");
    // The separator is left open: any of the three is taken out before comparing, and the length
    // of 10 shows that there were two of them. A date of 0 gives an empty text.
    EXPECT_EQ(ProofDate(20261210).remove(QRegularExpression("[-./]")), "20261210");
    EXPECT_EQ(ProofDate(20261210).size(), 10);
}

/// A rating device that answers as the test says.
class TestDevice : public IRatingDevice {
public:
    int Open() override { return 1; }
    // The wait is noted before a failure is thrown, so failed calls are counted too. Level 4 is
    // written even when the result is false, so a caller that ignored the result would record 4
    // where the test expects 9.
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

TEST_F(Proofs, AfterAPrintedProofTheClientRatesTheFunctionJustDone)
{
    counter.Sql("UPDATE functions SET reviewed = 0");
    // Makes 148202 the function just done. The vouchers below do not name it, yet the rating is
    // recorded under it.
    ASSERT_EQ(form.CheckAudit(kRated, false, false), 0);
    SetIni("Trade\\uservouc.ini", "VOUC_AGREE_SIGN", "SHOW", "0");
    // Three dialogs are queued for two prints: file, rating, file. The second print must not ask
    // for a rating again.
    clerk.Expect("输出到文件:").Enter("edtFileName", File("1507.txt"));
    clerk.Expect("服务评价器").Press("btnLevel1");
    clerk.Expect("输出到文件:").Enter("edtFileName", File("1507.txt"));
    VariableProof voucher(form);
    // The rating takes its serial number and client from these values, as 4711 and 80001 in the
    // recorded row show.
    voucher.variables = {
        {"client_id", "80001"}, {"fund_account", "100001"}, {"branch_no", "8"}, {"serial_no", "4711"}};
    voucher.Print(kSignProof, "电子协议签署");
    voucher.Print(kSignProof, "电子协议签署");
    EXPECT_THAT(Ratings(), ElementsAre("148202:1:4711:80001")) << "a function is rated once";
}

TEST_F(Proofs, TheClientRatesOnTheDeviceAndTheCounterRecordsIt)
{
    // No TestDevice is offered here, so the client is asked in the dialog 服务评价器, and btnLevel2 is
    // recorded as level 2.
    clerk.Expect("服务评价器").Press("btnLevel2");
    EXPECT_TRUE(
        EvaluateService(form.Session(), kRated, 77, demo::kIndividual.id, demo::kIndividual.account, 8));
    EXPECT_THAT(Ratings(), ElementsAre("148202:2:77:80001"));
    EXPECT_EQ(counter.Last(120127).Text("fund_account"), demo::kIndividual.account);
    EXPECT_EQ(counter.Last(120127).Text("branch_no"), "8");
}

TEST_F(Proofs, NoRatingAndAFailingDeviceAreRecordedAsSuch)
{
    // The returned reference lets the test change the device's behaviour between the two calls.
    TestDevice& device = desktop.HostServices().Offer<TestDevice>(IRatingDevice::kName);
    device.rates = false;
    EXPECT_TRUE(
        EvaluateService(form.Session(), kRated, 5, demo::kIndividual.id, demo::kIndividual.account, 8));
    device.fails = true;
    EXPECT_TRUE(
        EvaluateService(form.Session(), kRated, 6, demo::kIndividual.id, demo::kIndividual.account, 8));
    // Both calls count as done and leave a row: level 9 when the client gave no rating, level 8
    // when the device failed.
    EXPECT_THAT(Ratings(), ElementsAre("148202:9:5:80001", "148202:8:6:80001"));
    EXPECT_THAT(device.waits, ElementsAre(10000, 10000));
}

TEST_F(Proofs, OnlyAFunctionThatAsksForARatingIsRatedAndOnlyOnce)
{
    TestDevice& device = desktop.HostServices().Offer<TestDevice>(IRatingDevice::kName);
    // 148203 does not ask for a rating, and zero, a negative number and kPendingRatingFunction are
    // no functions to rate. All four must be turned down before the device is made to wait.
    EXPECT_FALSE(EvaluateService(form.Session(), 148203, 5, "80001", "100001", 8));
    EXPECT_FALSE(EvaluateService(form.Session(), 0, 5, "80001", "100001", 8));
    EXPECT_FALSE(EvaluateService(form.Session(), -2, 5, "80001", "100001", 8));
    EXPECT_FALSE(EvaluateService(form.Session(), kPendingRatingFunction, 5, "80001", "100001", 8));
    EXPECT_THAT(device.waits, IsEmpty());
    // With the service gone even 148202, which is otherwise rated, gives false, and nothing is
    // sent to the counter.
    desktop.HostServices().Withdraw(IRatingDevice::kName);
    EXPECT_FALSE(EvaluateService(form.Session(), kRated, 5, "80001", "100001", 8));
    EXPECT_THAT(counter.Requests(120127), IsEmpty());
}

TEST(BusinessTitles, ComeFromTheTableTheTitleOrTheBusinessList)
{
    const TBusinessListService none;
    // The table goes before the given title: x is ignored for 54. Type 1508 takes the title as it
    // stands, with its blanks inside the brackets. The spellings 帐户 and 账户 both occur and are
    // compared exactly.
    EXPECT_EQ(BusinessTitle(54, "x", none), "【委托撤单】");
    EXPECT_EQ(BusinessTitle(15009, "", none), "【委托撤单】");
    EXPECT_EQ(BusinessTitle(20006, "", none), "【基金帐户挂失】");
    EXPECT_EQ(BusinessTitle(20001, "", none), "【基金账户开户】");
    EXPECT_EQ(BusinessTitle(1508, " 电子协议补签 ", none), "【 电子协议补签 】");
    EXPECT_EQ(QuotedLiteral("O'Neil"), "'O''Neil'");
}

// Previews are settled in the constructor: the signing voucher prints without one, and the 3 for
// the cancellation voucher keeps that type from being printed at all.
class EtfProof : public FormTest {
protected:
    EtfProof()
    {
        SetIni("Trade\\uservouc.ini", "VOUC_ETF_SIGN", "SHOW", "0");
        SetIni("Trade\\uservouc.ini", "VOUC_ETF_CANCEL", "SHOW", "3");
    }

    void Print(int serialNo, int proofType = kEtfSignProof)
    {
        proof.Print({.serial_no = serialNo,
                     .proof_type = proofType,
                     .title = "ETF协议签署",
                     .client_id = demo::kIndividual.id,
                     .client_name = demo::kIndividual.name,
                     .id_kind = '0',
                     .id_no = "990101198003150010",
                     .fund_account = demo::kIndividual.account,
                     .stock_codes = "510050,!",
                     .exchange_type = "1"});
    }

    // The start value tells a variable that was never set, which leaves it untouched, from one
    // that was set to an empty text.
    QString Variable(const QString& name) const
    {
        QString value = "(none)";
        GetAutoPrt().GetValue(name, value);
        return value;
    }

    TEtfAgreeProof proof{form.Session(), form.Session().CommonInfo()};
    QTemporaryDir folder;
};

TEST_F(EtfProof, PrintsTheClientAndTheCodesWithTheBranchLeftAtZero)
{
    // A value from before is planted so that the three calls below, none of which may print, can
    // be shown to leave the store alone.
    GetAutoPrt().SetValue("serial_no", "earlier");
    Print(0);
    Print(-1);
    // A type that is not printed stores nothing either.
    Print(700, kEtfCancellationProof);
    EXPECT_EQ(Variable("serial_no"), "earlier");
    EXPECT_EQ(proof.Data().serial_no, 0);
    EXPECT_THAT(clerk.Seen(), IsEmpty());

    clerk.Expect("输出到文件:").Enter("edtFileName", folder.filePath("proof.txt"));
    Print(701);
    EXPECT_EQ(Variable("serial_no"), "701");
    EXPECT_EQ(Variable("sub_header"), "【ETF协议签署】");
    // Codes are turned into words for the voucher, 1 into 上海 and the id kind 0 into 身份证, while the
    // stock codes pass through unchanged, comma and exclamation mark included.
    EXPECT_EQ(Variable("exchange_type"), "上海");
    EXPECT_EQ(Variable("id_kind"), "身份证");
    EXPECT_EQ(Variable("stock_code"), "510050,!");
    EXPECT_EQ(Variable("operator_no"), demo::kOperator);
    // Branch, station and date stay at zero or empty in this proof, although the operator is
    // filled in.
    EXPECT_EQ(Variable("branch_no"), "0");
    EXPECT_EQ(Variable("op_station"), "");
    EXPECT_EQ(Variable("init_date"), "");
    // The time changes from run to run, so only its form is checked.
    EXPECT_THAT(Variable("time").toStdString(), testing::MatchesRegex("[0-9][0-9]:[0-9][0-9]:[0-9][0-9]"));
    EXPECT_THAT(FromGbk(ReadFile(folder.filePath("proof.txt"))), HasText("510050,!"));
}

} // namespace
