#include "formats/Errors.h"
#include "formats/Gbk.h"
#include "formats/IniFile.h"
#include "printing/ClsPrint.h"
#include "printing/Devices.h"
#include "printing/YPrinter.h"
#include "support/Clerk.h"
#include "support/Testing.h"

#include <QFontMetrics>
#include <QPrinter>
#include <QTemporaryDir>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Takes integers so that codes above 127, such as 210 and 255, can be written without a cast at
// each use.
QByteArray Bytes(std::initializer_list<int> codes)
{
    QByteArray bytes;
    for (int code : codes)
        bytes += static_cast<char>(code);
    return bytes;
}

class PrinterSettings : public testing::Test {
protected:
    TPrnCtrl Read(const QString& settings)
    {
        const QString path = folder_.filePath("uservouc.ini");
        WriteFile(path, ToGbk(settings));
        return TPrnCtrl::Read(IniFile(path));
    }

private:
    QTemporaryDir folder_;
};

TEST_F(PrinterSettings, EachTypeHasItsCodesAndItsGeometry)
{
    struct Case {
        const char* settings;
        QString typeCode;
        QByteArray init;
        QByteArray leftMargin;
        QByteArray pageLength;
        QByteArray endOfPage;
    };
    // The text follows a [PRINTER] line, so the last case can open a section of its own. There
    // Init stops at the gap and keeps 27, EndPage keeps eight of its nine numbers before the 16
    // that the defaults also end with, and preleft turns 300 and x into 44 and 0 before the usual
    // 7. The case before it shows that an unreadable width and a height of 9 give the codes of an
    // empty file.
    const Case cases[] = {
        {"", "3", Bytes({27, 64, 28, 38}), Bytes({27, 108, 7}), Bytes({27, 67, 16}), Bytes({27, 74, 16})},
        {"PRINTTYPE=OKI\nHIGHSPEED=0", "1", Bytes({27, 36, 64, 27, 107, 27, 53}), Bytes({27, 40, 19, 6}),
         Bytes({27, 70, 1, 6}), Bytes({12, 27, 37, 53, 11})},
        {"PRINTTYPE=oki", "0", Bytes({27, 36, 64, 27, 107, 27, 53, 27, 68}), Bytes({27, 40, 19, 6}),
         Bytes({27, 70, 1, 6}), Bytes({12, 27, 37, 53, 11})},
        {"PRINTTYPE=OKIBJ\nSINGLE=1",
         "2",
         Bytes({27, 37, 56, 210, 27, 37, 56, 255, 27, 68}),
         Bytes({27, 40, 19, 6}),
         {},
         Bytes({12})},
        {"INITPRINT=0\nHeight=7.2", "3", Bytes({28, 38}), Bytes({27, 108, 7}), Bytes({27, 67, 17}),
         Bytes({27, 74, 0})},
        {"Width=wide\nHeight=9", "3", Bytes({27, 64, 28, 38}), Bytes({27, 108, 7}), Bytes({27, 67, 16}),
         Bytes({27, 74, 16})},
        {"PRINTTYPE=Star\n[STAR]\nInit=27;;64\nEndPage=1;2;3;4;5;6;7;8;9\npreleft=300;x", "0", Bytes({27}),
         Bytes({44, 0, 7}), Bytes({27, 67, 16}), Bytes({1, 2, 3, 4, 5, 6, 7, 8, 16})},
    };
    for (const Case& c : cases) {
        const TPrnCtrl printer = Read(QString("[PRINTER]\n") + c.settings);
        EXPECT_EQ(printer.typeCode, c.typeCode) << c.settings;
        EXPECT_EQ(printer.initCode, c.init) << c.settings;
        EXPECT_EQ(printer.leftMarginCode, c.leftMargin) << c.settings;
        EXPECT_EQ(printer.pageLengthCode, c.pageLength) << c.settings;
        EXPECT_EQ(printer.endOfPageCode, c.endOfPage) << c.settings;
    }
}

TEST_F(PrinterSettings, AMissingFileGivesTheDefaults)
{
    const TPrnCtrl printer = TPrnCtrl::Read(IniFile("/nonexistent/uservouc.ini"));
    EXPECT_EQ(printer.outputMode, "2");
    EXPECT_EQ(printer.printerType, "EPSON");
    EXPECT_TRUE(printer.jiggle);
    EXPECT_EQ(printer.width, 15);
    EXPECT_EQ(printer.height, 7);
}

TEST(VoucherFont, ChineseAndTableBarsTakeTwoColumns)
{
    for (const char* family : {"宋体", ""}) {
        const QFontMetrics metrics(VoucherFont(family, 9));
        const int column = metrics.horizontalAdvance('a');
        for (const QString text : {"中", "┃", "━", "┏", "【"})
            EXPECT_EQ(metrics.horizontalAdvance(text), 2 * column) << text;
        // Three Chinese characters take 6 columns, the space 1 and the six digits 6, which makes
        // 13.
        EXPECT_EQ(metrics.horizontalAdvance("张明远 100001"), 13 * column);
    }
}

TEST(CodeList, ReadsUpToFortyBytesAndStopsAtAGap)
{
    EXPECT_EQ(ParseCodeList("27;;64"), Bytes({27}));
    // A number keeps its low byte, so 300 becomes 300 - 256 = 44 and -1 becomes 255. A word that
    // is no number counts as 0, while an empty item ends the list.
    EXPECT_EQ(ParseCodeList("27;x;300;-1"), Bytes({27, 0, 44, 255}));
    EXPECT_EQ(ParseCodeList(QString("1;").repeated(41)).size(), 40);
    EXPECT_EQ(ParseCodeList(""), QByteArray());
}

/// A port that records what it is given and reports what the test sets.
class FakePort : public ILinePort {
public:
    int Status() override
    {
        // The callback runs before the status is returned, so a change it makes already counts for
        // this look.
        if (whileLooking)
            whileLooking();
        return status;
    }
    bool Print(char byte) override
    {
        printed += byte;
        return true;
    }

    int status = kNotBusy | kSelected;
    QByteArray printed;
    /// Runs at each look at the status.
    std::function<void()> whileLooking;
};

/// A printer that prints into a PDF file.
class PdfPrinters : public IPrinterDevices {
public:
    explicit PdfPrinters(QString file) : file_(std::move(file)) {}

    QStringList Names() override { return {"凭条打印机", "PDF"}; }
    int DefaultIndex() override { return 1; }
    // Each call makes a new printer on the same file, so the file ends up with the latest
    // document.
    std::unique_ptr<QPrinter> Open(const QString& name) override
    {
        opened.append(name);
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file_);
        return printer;
    }

    QStringList opened;

private:
    QString file_;
};

class LinePrinter : public testing::Test {
protected:
    LinePrinter()
    {
        // SetLinePort takes over the port; the raw pointer is kept so that tests can set its
        // status and read its bytes.
        auto port = std::make_unique<FakePort>();
        port_ = port.get();
        SetLinePort(std::move(port));
    }
    // Port, devices and clock are set outside the fixture and would outlive it. The clock of one
    // test refers to a local variable, so it must be gone before another test prints.
    ~LinePrinter() override
    {
        SetLinePort(nullptr);
        SetPrinterDevices(nullptr);
        SetSteadyClock(nullptr);
    }

    QString File(const QString& name) const { return folder_.filePath(name); }

    QWidget desk;
    // Members are built in the order of their declaration, so the desk has to stand before the
    // clerk that uses it.
    Clerk clerk{desk};
    FakePort* port_;
    TYPrinter printer;

private:
    QTemporaryDir folder_;
};

TEST_F(LinePrinter, ThePortGetsItsCodesAndTheLines)
{
    printer.SetOutputMode("1");
    printer.SetPrinterType("1");
    // A feed code carries its distance in one byte, so 300 is split into two feeds of 255 and 45,
    // as the expected bytes below show.
    printer.SetTinyFormFeed(300);
    printer.BeginDoc();
    printer.WriteLn(ToGbk(u"一行"));
    printer.Write("ab");
    printer.EndPage();
    printer.EndDoc();
    printer.SetTinyFormFeed(2000000000);
    // Split into steps of 255, two thousand million would need millions of feed codes; the
    // distance must be capped before that.
    EXPECT_LE(printer.GetFeedCodes().size(), 256 * (printer.FeedCode().size() + 1))
        << "no kilometres of feed";
    EXPECT_EQ(port_->printed, Bytes({27, 36, 64, 27, 107, 27, 53}) + "\r\n" + ToGbk(u"一行") + "\r\nab" +
                                  Bytes({12, 27, 37, 53, 255, 12, 27, 37, 53, 45}) + "\r");
    EXPECT_EQ(printer.GetState(), TYPrinter::kClosed);
}

TEST_F(LinePrinter, LinesArePagedThirtyNineThenForty)
{
    printer.SetOutputMode("1");
    printer.SetInitPrint(false);
    printer.BeginDoc();
    QList<int> pages;
    for (int i = 0; i < 120; ++i) {
        printer.WriteLn("x");
        pages.append(printer.PageCounter());
    }
    // The counter is read after each line, so the fortieth line already answers 2. The three
    // counts add up to 119, and the last of the 120 lines is past page 3.
    EXPECT_EQ(pages.count(1), 39);
    EXPECT_EQ(pages.count(2), 40);
    EXPECT_EQ(pages.count(3), 40);
    printer.Write("y");
    EXPECT_EQ(printer.LineCounter(), 1);
    printer.EndDoc();
    printer.WriteLn("after");
    // A line written after EndDoc is dropped without an exception.
    EXPECT_FALSE(port_->printed.contains("after"));
}

TEST_F(LinePrinter, ABusyPortIsAskedAboutAfterASecondAndNoStops)
{
    // Without kNotBusy the port counts as busy, and the box shows this status in hexadecimal.
    port_->status = ILinePort::kAcknowledge | ILinePort::kSelected;
    // Each look at the port takes a millisecond of a clock of the test's own.
    qint64 now = 0;
    SetSteadyClock([&] { return now; });
    port_->whileLooking = [&] { ++now; };
    clerk.Expect("打印机超时！（50）\n继续重试？").No();
    EXPECT_THROW(LptPrintChar('x'), SilentAbort);
    // Time passes only through looks at the port, so the test needs no real second. The narrow
    // range shows that the question comes just after 1000 milliseconds and that No ends the
    // waiting.
    EXPECT_GE(now, 1000);
    EXPECT_LT(now, 1010);
    EXPECT_EQ(port_->printed, QByteArray());
}

TEST_F(LinePrinter, ThePortSaysWhatIsWrongAndYesTriesAgain)
{
    port_->status = ILinePort::kNotBusy | ILinePort::kSelected | ILinePort::kPaperOut | ILinePort::kIoError;
    // The status changes before Yes is pressed, so each retry meets a new state: first paper but
    // no selection, then a ready port. The single x at the end shows that the retries do not print
    // the character twice.
    clerk.Expect("打印机缺纸！（B8）")
        .Then([&] { port_->status = ILinePort::kNotBusy | ILinePort::kIoError; })
        .Yes();
    clerk.Expect("打印机没有联机！（88）").Then([&] { port_->status = ILinePort::kNotBusy; }).Yes();
    LptPrintChar('x');
    EXPECT_EQ(port_->printed, "x");
}

TEST_F(LinePrinter, AFileIsAskedForAgainUntilItsNameWillDo)
{
    printer.SetOutputMode("2");
    // The preset name is the folder itself. The first name entered lies in a folder that does not
    // exist, which brings up the second box with its different text.
    printer.SetFileName(File("."));
    clerk.Expect("输出到文件:").Enter("edtFileName", File("no/such/folder/x.txt"));
    clerk.Expect("文件名错误，请重新输入:").Enter("edtFileName", File("voucher.txt"));
    printer.BeginDoc();
    // The escape codes at the start are meant for a printer and must not reach the text file.
    printer.WriteLn(Bytes({27, 64, 27, 14}) + ToGbk(u"第一行"));
    printer.Write("ab");
    printer.WriteLn("c");
    printer.EndDoc();
    EXPECT_EQ(ReadFile(File("voucher.txt")), ToGbk(u"第一行") + "\r\nabc\r\n");
}

TEST_F(LinePrinter, CancellingTheFileNameAbortsSilently)
{
    printer.SetOutputMode("2");
    clerk.Expect("输出到文件:").Dismiss();
    try {
        printer.BeginDoc();
        ADD_FAILURE() << "the output opened";
    } catch (const SilentAbort& abort) {
        EXPECT_STREQ(abort.what(), QByteArray(kOutputCancelled).constData());
    }
    EXPECT_EQ(printer.GetState(), TYPrinter::kClosed);
}

TEST_F(LinePrinter, AFullDiskIsReportedAndNotLost)
{
    printer.SetOutputMode("2");
    // On Linux this device opens normally but fails each write as if the disk were full, so the
    // error appears at the first line and not in BeginDoc.
    printer.SetFileName("/dev/full");
    clerk.Expect("输出到文件:").Key(Qt::Key_Return);
    printer.BeginDoc();
    EXPECT_THROW(printer.WriteLn("voucher"), Error);
    // EndDoc reports the failure again, yet still has to close the printer.
    EXPECT_THROW(printer.EndDoc(), Error);
    EXPECT_EQ(printer.GetState(), TYPrinter::kClosed);
}

TEST_F(LinePrinter, WithoutPrintersOrWithAnUnknownModeItSaysSoAndEndsAsACancelledDocument)
{
    class NoPrinters : public IPrinterDevices {
        QStringList Names() override { return {}; }
        int DefaultIndex() override { return -1; }
        std::unique_ptr<QPrinter> Open(const QString&) override { return nullptr; }
    };
    SetPrinterDevices(std::make_unique<NoPrinters>());
    // An empty or unknown mode is handled like "0", the printer driver, and so ends at the same
    // message.
    for (const char* mode : {"0", "", "X"}) {
        printer.SetOutputMode(mode);
        clerk.Expect("没有安装打印机驱动程序!").Dismiss();
        try {
            printer.BeginDoc();
            ADD_FAILURE() << "opened in mode " << mode;
        } catch (const SilentAbort& abort) {
            EXPECT_STREQ(abort.what(), kOutputCancelled) << mode;
        }
        EXPECT_EQ(printer.GetState(), TYPrinter::kClosed) << mode;
        // Writing after the failed start must do nothing; an exception here would fail the test.
        printer.WriteLn("voucher");
    }
}

TEST_F(LinePrinter, PaperOfTheDriverIsAtLeastFiftyMillimetresAndJiggles)
{
    auto devices = std::make_unique<PdfPrinters>(File("out.pdf"));
    // The reference is taken before the move and stays good, because moving a unique_ptr leaves
    // the object where it is.
    PdfPrinters& pdf = *devices;
    SetPrinterDevices(std::move(devices));
    printer.SetOutputMode("0");
    printer.SetPageLength(400);
    printer.SetPageWidth(1500);
    printer.SetJiggle(true);
    QList<int> lengths;
    for (int i = 0; i < 3; ++i) {
        printer.BeginDoc();
        printer.WriteLn(ToGbk(u"┃客户┃张明远┃"));
        printer.EndDoc();
        lengths.append(printer.LastPaperSize()->height());
    }
    // The toggle belongs to the module, so the first of these may be either.
    EXPECT_EQ(std::abs(lengths[0] - lengths[1]), 20);
    EXPECT_EQ(lengths[0], lengths[2]);
    EXPECT_EQ(std::min(lengths[0], lengths[1]), 500);
    EXPECT_EQ(printer.LastPaperSize()->width(), 1500);
    EXPECT_THAT(pdf.opened, ElementsAre("PDF", "PDF", "PDF"));
    EXPECT_THAT(RunProgram("pdftotext", {File("out.pdf"), "-"}), HasText("张明远"));

    // Only a side of 0 keeps what the printer has; a negative one is as short as paper goes.
    printer.SetJiggle(false);
    printer.SetPageLength(-400);
    printer.BeginDoc();
    printer.EndDoc();
    EXPECT_EQ(printer.LastPaperSize(), QSize(1500, 500));
}

TEST_F(LinePrinter, NoPaperSizeLeavesTheDriversAlone)
{
    SetPrinterDevices(std::make_unique<PdfPrinters>(File("out.pdf")));
    printer.SetOutputMode("0");
    printer.BeginDoc();
    printer.EndDoc();
    // Neither length nor width was set, so there is no size to report.
    EXPECT_EQ(printer.LastPaperSize(), std::nullopt);
}

} // namespace
