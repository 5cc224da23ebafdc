#pragma once

#include "controls/Button.h"
#include "controls/Dialog.h"

#include <QByteArrayList>
#include <QPlainTextEdit>

/// The voucher on screen before it is printed: the operator reads it, then prints it, saves it as a text file
/// or closes it. Its lines are kept as the GBK bytes that go to paper.
class TfrmShow : public TDialog {
public:
    TfrmShow();

    /// Appends to the last line; a CR LF in the text begins the next one.
    void AppendText(QByteArrayView text);
    void Clear();
    const QByteArrayList& Lines() const { return lines_; }
    void SetSection(const QString& section) { section_ = section; }

    /// Chooses the output mode, font and printer for the template. Always true.
    bool PreparePrinter(const QString& section);
    /// Selects again the printer that was selected before PreparePrinter.
    void RestorePrinter();

protected:
    void FormShow() override;

private:
    void btnPrintToFileClick();
    void btnPrintClick();
    void Show();

    TZq08Button* const btnPrintToFile = Component("btnPrintToFile");
    TZq08Button* const btnPrint = Component("btnPrint");
    TZq08Button* const btnCancel = Component("btnCancel");
    QPlainTextEdit* const rtfShow = Component("rtfShow");

    QByteArrayList lines_;
    QString section_;
    int savedPrinter_ = -1;
};

/// The module's preview, made on first use.
TfrmShow& GetPreview();

/// Into the preview while the engine's preview flag is set, else to the line printer. True.
bool OutputText(QByteArrayView text);
/// OutputText of the text, CR LF and one space, so that the next line begins with the space.
bool OutputLine(QByteArrayView text);
void ClearPreview();

/// Chooses the printer for a voucher; when it goes, ends the line printer's document and selects the
/// previous printer again, however the printing ended.
class VoucherPrinting {
public:
    VoucherPrinting() = default;
    ~VoucherPrinting();
    Q_DISABLE_COPY_MOVE(VoucherPrinting)

    /// TfrmShow::PreparePrinter of the module's preview.
    void Prepare(const QString& section);

private:
    bool prepared_ = false;
};

/// Opens the line printer's document for a voucher, as a proof and the preview do. False when the operator
/// cancelled the file name; any other failure raises Error with its message.
bool BeginVoucherDoc();
