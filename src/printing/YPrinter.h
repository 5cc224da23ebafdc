#pragma once

#include <QByteArray>
#include <QFile>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QPainter;
class QPrinter;

/// The text that the silent abort of a cancelled output carries; callers compare with it to stop quietly.
inline constexpr const char* kOutputCancelled = "用户取消输出！";

/// The file that the text-file output offers first; a relative name lies in the station.
inline constexpr const char* kDefaultOutputFile = "HELLO.TXT";

/// Prints GBK text line by line: through a printer of the system ("0"), straight to the printer port ("1") or
/// into a text file that the operator names ("2"). It counts lines and pages, and in the port mode sends the
/// printer's own initialisation and form-feed codes.
///
/// The first page takes one line less than the others, since the line counter starts at 1 and restarts at 0.
class TYPrinter {
public:
    enum State : quint8 { kClosed = 0, kOpen = 1, kInTransition = 2 };

    static constexpr int kLinesPerPage = 40;

    TYPrinter();
    ~TYPrinter();
    Q_DISABLE_COPY_MOVE(TYPrinter)

    // The setters that change the output end an open document first.
    void SetOutputMode(const QString& mode);
    /// Reloads the built-in codes when the type changes.
    void SetPrinterType(const QString& type);
    void SetHighSpeed(bool highSpeed);
    void SetInitPrint(bool initPrint);
    void SetOrientation(bool landscape);
    void SetFileName(const QString& name);
    void SetFontName(const QString& name) { fontName_ = name; }
    void SetFontSize(int size) { fontSize_ = size; }
    void SetPageLength(int tenthsOfMm) { pageLength_ = tenthsOfMm; }
    void SetPageWidth(int tenthsOfMm) { pageWidth_ = tenthsOfMm; }
    void SetTinyFormFeed(int amount) { tinyFormFeed_ = amount; }
    void SetJiggle(bool jiggle) { jiggle_ = jiggle; }
    /// Without any output.
    void SetState(State state) { state_ = state; }

    /// Raises SilentAbort(kOutputCancelled) when the operator cancels the file name, or after saying that
    /// there is no printer, and Error when the output cannot be opened.
    void BeginDoc();
    void NewPage() { ++pageCounter_; }
    void EndPage();
    /// Raises when what was written cannot be finished, as on a full disk.
    void EndDoc();
    /// Neither counts a line. Both do nothing while no document is open, and raise when the text cannot go
    /// out.
    void Write(QByteArrayView text);
    void WriteLn(QByteArrayView text);

    /// The port mode sends the init code, open document or not; the others set the paper size.
    void ApplyPageSize();
    /// In tenths of a millimetre; 0 keeps what the printer has.
    void SetPaperSize(int length, int width);
    QByteArray GetFeedCodes() const;

    State GetState() const { return state_; }
    const QString& OutputMode() const { return outputMode_; }
    const QString& PrinterType() const { return printerType_; }
    const QString& FileName() const { return fileName_; }
    const QString& FontName() const { return fontName_; }
    int FontSize() const { return fontSize_; }
    bool Landscape() const { return landscape_; }
    int LineCounter() const { return lineCounter_; }
    int PageCounter() const { return pageCounter_; }
    const QByteArray& FeedCode() const { return feedCode_; }
    /// The paper that SetPaperSize gave the printer last, in tenths of a millimetre.
    std::optional<QSize> LastPaperSize() const { return lastPaperSize_; }

private:
    void InitControlCodes();
    void EndOpenDoc();
    void AskFileName();
    void OpenFile();
    [[noreturn]] static void RefuseWithoutPrinter();
    void OpenPrinter();
    bool OpenPrinterDevice();
    void OutputText(QByteArrayView text, bool lineEnd);
    void PaintText(QByteArrayView text, bool lineEnd);
    void CloseOutput();

    QFile file_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    int x_ = 0;
    int y_ = 0;

    State state_ = kClosed;
    QString outputMode_;
    QString printerType_ = "0";
    int lineCounter_ = 0;
    int pageCounter_ = 0;
    QString fileName_ = kDefaultOutputFile;
    QByteArray initCode_;
    QByteArray feedCode_;
    QString fontName_;
    int fontSize_ = 0;
    bool highSpeed_ = false;
    bool initPrint_ = true;
    bool landscape_ = false;
    int pageLength_ = 0;
    int pageWidth_ = 0;
    int tinyFormFeed_ = 0;
    bool jiggle_ = false;
    std::optional<QSize> lastPaperSize_;
};

/// The module's one line printer, made on first use.
TYPrinter& GetYPrinter();

/// Whether the printer port is ready. When it is not within a second, asks whether to try again: No raises
/// SilentAbort with the port's trouble, Yes gives false.
bool CheckLptStatus();
/// Waits until the port is ready, then prints.
void LptPrintChar(char byte);
void LptPrintString(QByteArrayView text);
void LptPrintLine(QByteArrayView text);

/// The font of vouchers, on paper and on screen. A Chinese character and a table bar take exactly two
/// columns, so that a boxed voucher lines up.
QFont VoucherFont(const QString& name, int pointSize);
