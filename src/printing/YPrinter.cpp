#include "printing/YPrinter.h"

#include "formats/Errors.h"
#include "formats/Gbk.h"
#include "formats/Paths.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "platform/ModuleObjects.h"
#include "printing/Devices.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>

namespace {

constexpr char kEsc = 27;
constexpr char kFs = 28;
constexpr char kFormFeed = 12;
constexpr int kPromptWidth = 360;
/// Milliseconds that the port may stay not ready before the operator is asked.
constexpr qint64 kPortWait = 1000;

// Paper in tenths of a millimetre: no less than 5 cm, and no more than any printer takes.
constexpr int kMinPaper = 500;
constexpr int kMaxPaper = 100000;
constexpr int kMaxTinyFormFeed = 255 * 255;

/// Flipped by every paper size that the printers get: with jiggle, every second one is 2 mm longer, so that
/// a driver that ignores an unchanged size takes it again.
bool jiggleToggle = false;

QByteArray Bytes(std::initializer_list<int> codes)
{
    QByteArray bytes;
    for (int code : codes)
        bytes += static_cast<char>(code);
    return bytes;
}

Error OutputFailure(const QString& reason)
{
    return Error("打印输出失败：" + reason);
}

/// A name that the operator may write to: no folder, and in a folder that exists.
bool IsWritableName(const QString& path)
{
    const QFileInfo info(path);
    return !path.trimmed().isEmpty() && !info.isDir() && info.dir().exists();
}

/// Empty when the port is ready. A port that stays busy for the whole second has timed out as well.
QString PortTrouble(int status, bool busy)
{
    QString trouble;
    const bool selected = status & ILinePort::kSelected;
    const bool paperOut = status & ILinePort::kPaperOut;
    const bool ioError = status & ILinePort::kIoError;
    if (busy || (status & ILinePort::kTimeOut))
        trouble = "打印机超时！（";
    else if (selected && paperOut && ioError)
        trouble = "打印机缺纸！（";
    else if ((selected && paperOut) || ioError)
        trouble = "打印机没有联机！（";
    else
        return {};
    return trouble + QString("%1").arg(status & 0xFF, 2, 16, QChar('0')).toUpper() + "）";
}

} // namespace

TYPrinter::TYPrinter() = default;

TYPrinter::~TYPrinter()
{
    try {
        EndOpenDoc();
    } catch (const Error&) {
        // Nobody is left to tell.
    }
}

void TYPrinter::EndOpenDoc()
{
    if (state_ != kClosed)
        EndDoc();
}

void TYPrinter::SetOutputMode(const QString& mode)
{
    EndOpenDoc();
    outputMode_ = mode;
}

void TYPrinter::SetPrinterType(const QString& type)
{
    if (type == printerType_)
        return;
    printerType_ = type;
    InitControlCodes();
}

void TYPrinter::SetHighSpeed(bool highSpeed)
{
    EndOpenDoc();
    highSpeed_ = highSpeed;
}

void TYPrinter::SetInitPrint(bool initPrint)
{
    EndOpenDoc();
    initPrint_ = initPrint;
}

void TYPrinter::SetOrientation(bool landscape)
{
    EndOpenDoc();
    landscape_ = landscape;
}

void TYPrinter::SetFileName(const QString& name)
{
    EndOpenDoc();
    fileName_ = name;
}

void TYPrinter::InitControlCodes()
{
    const QByteArray highSpeedCode = highSpeed_ ? Bytes({kEsc, 'D'}) : QByteArray();
    if (printerType_ == "1") {
        initCode_ = Bytes({kEsc, '$', '@', kEsc, 'k', kEsc, '5'}) + highSpeedCode;
        feedCode_ = Bytes({kFormFeed, kEsc, '%', '5'});
    } else if (printerType_ == "2") {
        initCode_ = Bytes({kEsc, '%', '8', 210, kEsc, '%', '8', 255}) + highSpeedCode;
        feedCode_ = Bytes({kEsc, '%', '5'});
    } else {
        initCode_ = initPrint_ ? Bytes({kEsc, '@', kFs, '&'}) : Bytes({kFs, '&'});
        feedCode_ = Bytes({kEsc, 'J'});
    }
}

void TYPrinter::BeginDoc()
{
    EndOpenDoc();
    if (outputMode_ == "1")
        InitControlCodes();

    if (outputMode_ == "2") {
        AskFileName();
        OpenFile();
    } else if (outputMode_ == "0" && !PrinterDevices().Names().isEmpty()) {
        OpenPrinter();
    } else if (outputMode_ != "1") {
        RefuseWithoutPrinter();
    } else if (initPrint_) {
        ApplyPageSize();
    }
    lineCounter_ = 1;
    pageCounter_ = 1;
    state_ = kOpen;
}

void TYPrinter::AskFileName()
{
    QString prompt = "输出到文件:";
    for (;;) {
        QInputDialog dialog(DialogParent());
        dialog.setWindowTitle(QApplication::applicationDisplayName());
        dialog.setLabelText(prompt);
        dialog.setTextValue(fileName_);
        dialog.setOkButtonText("确定");
        dialog.setCancelButtonText("取消");
        if (auto* edit = dialog.findChild<QLineEdit*>()) {
            edit->setObjectName("edtFileName");
            // Room for a path, and for the title in the window's frame.
            edit->setMinimumWidth(kPromptWidth);
        }
        if (RunModal(dialog) != QDialog::Accepted)
            throw SilentAbort(kOutputCancelled);

        fileName_ = dialog.textValue();
        if (IsWritableName(RealPath(fileName_)))
            return;
        prompt = "文件名错误，请重新输入:";
    }
}

void TYPrinter::OpenFile()
{
    file_.setFileName(RealPath(fileName_));
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw OutputFailure(fileName_ + ": " + file_.errorString());
}

// A station without a printer, or whose settings name no output that there is, has nothing to print on. Once
// the operator knows, the document ends as a cancelled one does, before anything is begun.
void TYPrinter::RefuseWithoutPrinter()
{
    MsgBox("没有安装打印机驱动程序!", "错误", box::kIconError);
    throw SilentAbort(kOutputCancelled);
}

void TYPrinter::OpenPrinter()
{
    printer_.reset(); // the printer that is selected now
    SetPaperSize(pageLength_, pageWidth_);
    if (!OpenPrinterDevice())
        throw OutputFailure("打印机不可用");
    printer_->setPageOrientation(landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        printer_.reset();
        throw OutputFailure("打印机不可用");
    }
    painter_->setFont(VoucherFont(fontName_, fontSize_));
    x_ = 0;
    y_ = painter_->fontMetrics().ascent();
}

bool TYPrinter::OpenPrinterDevice()
{
    if (!printer_) {
        const int index = SelectedPrinter();
        const QStringList names = PrinterDevices().Names();
        if (index >= 0 && index < names.size())
            printer_ = PrinterDevices().Open(names[index]);
    }
    return printer_ != nullptr;
}

void TYPrinter::EndPage()
{
    if (outputMode_ == "1")
        LptPrintString(GetFeedCodes() + '\r');
    lineCounter_ = 0;
}

void TYPrinter::EndDoc()
{
    state_ = kInTransition;
    try {
        CloseOutput();
    } catch (...) {
        state_ = kClosed;
        throw;
    }
    state_ = kClosed;
}

void TYPrinter::CloseOutput()
{
    if (outputMode_ == "1")
        return;
    if (painter_) {
        const bool ended = painter_->end();
        painter_.reset();
        printer_.reset();
        if (!ended)
            throw OutputFailure("打印作业未能结束");
    }
    printer_.reset();
    if (file_.isOpen()) {
        const bool flushed = file_.flush();
        const QString reason = file_.errorString();
        file_.close();
        if (!flushed)
            throw OutputFailure(file_.fileName() + ": " + reason);
    }
}

void TYPrinter::Write(QByteArrayView text)
{
    if (state_ == kClosed)
        return;
    if (lineCounter_ >= kLinesPerPage)
        EndPage();
    else if (lineCounter_ <= 0)
        NewPage();
    if (outputMode_ == "1")
        LptPrintString(text);
    else
        OutputText(text, false);
}

void TYPrinter::WriteLn(QByteArrayView text)
{
    if (state_ == kClosed)
        return;
    if (lineCounter_ >= kLinesPerPage)
        EndPage();
    if (lineCounter_ <= 0)
        NewPage();
    if (outputMode_ == "1") {
        LptPrintLine(text);
    } else {
        static const QByteArray kResetPrefix = Bytes({kEsc, '@', kEsc, 14});
        OutputText(text.startsWith(kResetPrefix) ? text.sliced(kResetPrefix.size()) : text, true);
    }
    ++lineCounter_;
}

void TYPrinter::OutputText(QByteArrayView text, bool lineEnd)
{
    if (painter_) {
        // A voucher's lines come with their own line ends; printer codes take no room on the page.
        const QList<QByteArray> lines = text.toByteArray().split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QByteArray line = lines[i];
            line.removeIf([](char c) { return static_cast<uchar>(c) < ' '; });
            PaintText(line, i + 1 < lines.size() || lineEnd);
        }
        return;
    }
    if (!file_.isOpen())
        throw OutputFailure("没有打开的输出");
    const QByteArray bytes = lineEnd ? text.toByteArray() + "\r\n" : text.toByteArray();
    if (file_.write(bytes) != bytes.size() || !file_.flush())
        throw OutputFailure(file_.fileName() + ": " + file_.errorString());
}

void TYPrinter::PaintText(QByteArrayView text, bool lineEnd)
{
    const QFontMetrics metrics = painter_->fontMetrics();
    const QString line = FromGbk(text);
    painter_->drawText(x_, y_, line);
    x_ += metrics.horizontalAdvance(line);
    if (!lineEnd)
        return;
    x_ = 0;
    y_ += metrics.lineSpacing();
    if (y_ + metrics.descent() > painter_->viewport().height()) {
        printer_->newPage();
        y_ = metrics.ascent();
    }
}

void TYPrinter::ApplyPageSize()
{
    if (outputMode_ == "1")
        LptPrintString(initCode_ + "\r\n");
    else
        SetPaperSize(pageLength_, pageWidth_);
}

void TYPrinter::SetPaperSize(int length, int width)
{
    if ((length <= 0 && width <= 0) || !OpenPrinterDevice())
        return;
    const QSizeF current = printer_->pageLayout().pageSize().size(QPageSize::Millimeter) * 10;
    length = std::clamp(length != 0 ? length : qRound(current.height()), kMinPaper, kMaxPaper);
    width = std::clamp(width != 0 ? width : qRound(current.width()), kMinPaper, kMaxPaper);
    jiggleToggle = !jiggleToggle;
    if (jiggle_ && jiggleToggle)
        length += 20;
    printer_->setPageSize(QPageSize(QSizeF(width / 10.0, length / 10.0), QPageSize::Millimeter, "用户定义"));
    lastPaperSize_ = QSize(width, length);
}

QByteArray TYPrinter::GetFeedCodes() const
{
    // More than a metre of feed is a setting gone wrong, not paper to move.
    const int amount = std::min(tinyFormFeed_, kMaxTinyFormFeed);
    if (amount <= 0)
        return {};
    if (amount < 256)
        return feedCode_ + static_cast<char>(amount);
    return (feedCode_ + static_cast<char>(255)).repeated(amount / 255) + feedCode_ +
           static_cast<char>(amount % 255);
}

TYPrinter& GetYPrinter()
{
    return ModuleObject<TYPrinter>();
}

bool CheckLptStatus()
{
    ILinePort& port = LinePort();
    const qint64 start = SteadyMilliseconds();
    QString trouble;
    do {
        const int status = port.Status();
        const bool busy = !(status & ILinePort::kNotBusy) && (status & ILinePort::kAcknowledge);
        trouble = PortTrouble(status, busy);
        if (trouble.isEmpty())
            return true;
    } while (SteadyMilliseconds() - start < kPortWait);

    if (MsgBox(trouble + "\r\n继续重试？", "提示", box::kYesNo | box::kIconQuestion) != box::kAnswerYes)
        throw SilentAbort(trouble);
    return false;
}

void LptPrintChar(char byte)
{
    while (!CheckLptStatus()) {
    }
    LinePort().Print(byte);
}

void LptPrintString(QByteArrayView text)
{
    for (char byte : text)
        LptPrintChar(byte);
}

void LptPrintLine(QByteArrayView text)
{
    LptPrintString(text.toByteArray() + "\r\n");
}

QFont VoucherFont(const QString& name, int pointSize)
{
    // The station's settings name the fonts of another system; this one stands for them, with the same
    // widths. Only here: a substitution for the whole application would change the forms' fonts too.
    static const QStringList kStoodFor{"宋体", "新宋体", "SimSun", "NSimSun", "仿宋", "黑体"};
    const QString given = Trim(name);
    const QString wanted = given.isEmpty() ? QString("宋体") : given;
    QFont font(kStoodFor.contains(wanted, Qt::CaseInsensitive) ? QString("WenQuanYi Zen Hei Mono") : wanted,
               pointSize > 0 ? std::min(pointSize, 72) : 12);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setKerning(false);
    return font;
}
