/*
 * Shows a voucher on screen and sends it to the line printer or to a text file. OutputText is the
 * entry for voucher text: it goes to the preview or straight to the printer, depending on the
 * engine's flag. Printing from the preview takes a fixed course: VoucherPrinting chooses the
 * printer for the template, BeginVoucherDoc opens the document, the lines are written, and the
 * destructor of VoucherPrinting puts the earlier printer back.
 */
#include "printing/Mshow.h"

#include "formats/Errors.h"
#include "formats/Gbk.h"
#include "formats/IniFile.h"
#include "formats/Paths.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "platform/FocusStyle.h"
#include "platform/Guard.h"
#include "platform/ModuleObjects.h"
#include "printing/Autoprt.h"
#include "printing/Devices.h"
#include "printing/YPrinter.h"

namespace {

constexpr const char* kPrinter = "PRINTER";

/// Printer codes take no column on paper, and none on screen.
QString Shown(const QByteArray& line)
{
    QString text = FromGbk(line);
    text.removeIf([](QChar c) { return c.unicode() < ' '; });
    return text;
}

} // namespace

void VoucherPrinting::Prepare(const QString& section)
{
    // If this raises, prepared_ stays false and the destructor leaves the printer alone.
    prepared_ = GetPreview().PreparePrinter(section);
}

VoucherPrinting::~VoucherPrinting()
{
    if (!prepared_)
        return;
    // After a normal end the state is closed already, so this ends only a document that was broken
    // off. It comes before RestorePrinter, so that the job is finished before the selection
    // changes.
    if (GetYPrinter().GetState() != TYPrinter::kClosed) {
        try {
            GetYPrinter().EndDoc();
        } catch (const Error&) {
            // The failure that brought us here is the one to report.
        }
    }
    GetPreview().RestorePrinter();
}

TfrmShow::TfrmShow() : TDialog("Mshow", nullptr)
{
    rtfShow->setFont(VoucherFont("宋体", 9));
    // Read-only, the voucher shows no cursor; yet the keys scroll it there.
    FrameFocus(*rtfShow);
    Connect(btnPrintToFile, &TZq08Button::Clicked, this, &TfrmShow::btnPrintToFileClick);
    Connect(btnPrint, &TZq08Button::Clicked, this, &TfrmShow::btnPrintClick);
    Connect(btnCancel, &TZq08Button::Clicked, this, &QDialog::reject);
}

void TfrmShow::FormShow()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    btnPrint->setFocus();
}

void TfrmShow::AppendText(QByteArrayView text)
{
    // Splitting the raw bytes is sound, since no second byte of a GBK character is as low as a
    // line feed. Appending "ab\r\ncd" to a last line "x" gives "xab" and "cd".
    const QList<QByteArray> pieces = text.toByteArray().split('\n');
    if (lines_.isEmpty())
        lines_.append(QByteArray());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QByteArray piece = pieces[i];
        // Only a CR right before a line feed goes; one at the very end of the text stays in the
        // line.
        if (i + 1 < pieces.size() && piece.endsWith('\r'))
            piece.chop(1);
        if (i > 0)
            lines_.append(QByteArray());
        lines_.last() += piece;
    }
    Show();
}

void TfrmShow::Clear()
{
    lines_.clear();
    section_.clear();
    rtfShow->clear();
}

void TfrmShow::Show()
{
    QStringList shown;
    for (const QByteArray& line : lines_)
        shown.append(Shown(line));
    rtfShow->setPlainText(shown.join('\n'));
}

bool TfrmShow::PreparePrinter(const QString& section)
{
    IPrinterDevices& printers = PrinterDevices();
    const QStringList names = printers.Names();
    if (names.isEmpty())
        return true;

    TAutoPrt& engine = GetAutoPrt();
    TYPrinter& printer = GetYPrinter();
    // SetOutputMode ends a document that is not closed, so the state is set to closed before the
    // mode changes.
    printer.SetState(TYPrinter::kClosed);
    printer.SetOutputMode(CharText(engine.PrinterMode()));
    printer.SetOutputMode(CharText(engine.PrinterSettings().OutputModeChar()));
    // Taken before any other printer is selected, as RestorePrinter goes back to this index.
    savedPrinter_ = SelectedPrinter();
    // Font and printer choice below matter only to mode "0", which paints through a system
    // printer.
    if (printer.OutputMode() != "0")
        return true;

    const IniFile& settings = engine.Settings();
    printer.SetFontName(settings.ReadString(kPrinter, "FontName", "宋体"));
    int fontSize = settings.ReadInteger(kPrinter, "FontSize", 12);
    int printerType = 0;
    if (!IsBlank(section)) {
        // The template's own size wins, then the one under PRINTER, then 12.
        fontSize = settings.ReadInteger(Trim(section), "FontSize", fontSize);
        printerType = settings.ReadInteger(Trim(section), "PrinterType", 0);
    }
    printer.SetFontSize(fontSize);

    // Any type other than 1, and a blank section as well, takes PROOFGENERAL. An empty name leaves
    // the selection as it is.
    const QString wanted =
        Trim(settings.ReadString(kPrinter, printerType == 1 ? "PROOFNESTED" : "PROOFGENERAL"));
    if (!wanted.isEmpty()) {
        const auto found = std::find_if(names.begin(), names.end(), [&](const QString& name) {
            return name.compare(wanted, Qt::CaseInsensitive) == 0;
        });
        // A configured printer that is not installed gives way to the default one.
        const int index =
            found != names.end() ? static_cast<int>(found - names.begin()) : printers.DefaultIndex();
        if (index != SelectedPrinter())
            SelectPrinter(index);
    }
    return true;
}

void TfrmShow::RestorePrinter()
{
    if (savedPrinter_ >= 0 && !PrinterDevices().Names().isEmpty() && SelectedPrinter() != savedPrinter_)
        SelectPrinter(savedPrinter_);
}

void TfrmShow::btnPrintClick()
{
    // Lives until the method returns, so each way out below, a raised error included, restores the
    // printer.
    VoucherPrinting printing;
    printing.Prepare(section_);
    TYPrinter& printer = GetYPrinter();
    if (RunsOnNtFamily() && printer.OutputMode() == "1") {
        if (MsgBox("WindowsNT系列（包括Widnows2000及后续版本）不能使用Dos中断打印方式,\r"
                   "您要使用Windows驱动模式打印吗？",
                   "提示", box::kYesNo | box::kIconQuestion) != box::kAnswerYes)
            return;
        printer.SetOutputMode("0");
    }
    // False also when there is no printer to open, since BeginDoc then ends as a cancelled one
    // does.
    if (!BeginVoucherDoc())
        return;
    printer.NewPage();
    for (const QByteArray& line : lines_)
        printer.WriteLn(line);
    printer.EndPage();
    printer.EndDoc();
}

void TfrmShow::btnPrintToFileClick()
{
    const QString name = AskSaveFileName(
        "dlgSave", {.filter = "文本文件|*.txt", .fileName = "temp.txt", .defaultExtension = "txt"});
    if (name.isEmpty())
        return;
    QFile file(name);
    QByteArray content;
    // The stored bytes go out unconverted, so the file is GBK and keeps the printer codes that the
    // screen leaves out.
    for (const QByteArray& line : lines_)
        content += line + "\r\n";
    // The byte count and the flush are checked, so that a full disk raises an error instead of
    // passing for a saved file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size() ||
        !file.flush())
        throw Error(name + ": " + file.errorString());
}

TfrmShow& GetPreview()
{
    // The preview stands over the window that was active when it was made, and goes when that one goes.
    struct Holder {
        // The form can be deleted together with its parent window; the pointer then turns null,
        // and GetPreview makes a new, empty form. A reference from GetPreview should therefore not
        // be kept.
        QPointer<TfrmShow> form;
        ~Holder() { delete form.data(); }
    };
    Holder& holder = ModuleObject<Holder>();
    if (!holder.form)
        holder.form = new TfrmShow();
    return *holder.form;
}

bool OutputText(QByteArrayView text)
{
    if (GetAutoPrt().Preview()) {
        try {
            GetPreview().AppendText(text);
        } catch (const Error&) {
            // The preview shows what it could take.
        }
    } else {
        // Write drops the text while the printer is closed, so BeginVoucherDoc has to come before.
        // Its errors reach the caller, unlike those of the preview.
        GetYPrinter().Write(text);
    }
    return true;
}

bool OutputLine(QByteArrayView text)
{
    return OutputText(text.toByteArray() + "\r\n ");
}

void ClearPreview()
{
    GetPreview().Clear();
}

bool BeginVoucherDoc()
{
    TYPrinter& printer = GetYPrinter();
    // Ends a document that is still open, and resets the name that the file prompt proposes in
    // mode "2".
    printer.SetFileName(kDefaultOutputFile);
    try {
        printer.BeginDoc();
    } catch (const SilentAbort& abort) {
        // A cancelled output is the operator's own choice and stays quiet. Other aborts, such as a
        // port that the operator gave up waiting for, carry a message and are raised as Error.
        if (QString::fromUtf8(abort.what()) == kOutputCancelled)
            return false;
        throw Error(QString::fromUtf8(abort.what()));
    }
    return true;
}
