#pragma once

#include "contract/Report.h"
#include "printing/ClsPrint.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class IniFile;
class Library;
struct VoucherField;

/// One proof variable. Names are trimmed and compared with regard to case.
struct TPrtData {
    QString name;
    QString value;
};

/// The template that was loaded last.
struct TVoucFmt {
    QString section;
    QByteArray initCode;
    QByteArray endCode;
    QByteArray crCode;
    bool defaultInit = true;
    bool defaultEnd = true;
    bool defaultCR = true;
    int firstLine = 1; ///< of the line store, counted from 1
    int lastLine = 0;
    int leftMargin = 0;
    int topLines = 0;
};

/// One line of a template, as written and as expanded. A continuation line is one that the engine put in to
/// print the rest of a long value.
struct TVoucData {
    QByteArray line;
    QByteArray formatted;
    bool continuation = false;
};

/// Where a voucher's lines go, each without its line end.
using VoucherOutput = std::function<void(const QByteArray& line)>;

/// The voucher engine: the proof variables, the choice whether and how a proof is printed, the expansion of
/// the text vouchers of Trade\uservouc.ini into GBK lines, and the bridge to the report module.
///
/// A template line is text with codes and fields: "#027" is the byte 27, "##" a "#", "&&" an "&", and
/// "&name(type,width,precision)" the variable in a field. A -C or -S field cuts a long value and goes on with
/// it on the lines that follow, which the engine adds where the template has none.
class TAutoPrt {
public:
    static constexpr int kMaxEntries = 500;
    /// The widest field and the most blank lines or margin that a template may ask for.
    static constexpr int kMaxWidth = 1000;

    /// What the engine needs of an operator: a question, and a warning about a bad template line.
    struct Operator {
        std::function<bool(const QString& question)> ask;
        std::function<void(const QString& warning)> warn;
    };

    /// `voucherSettings` and `reportModule` are station paths; `fastReport` is the first character of
    /// FASTREPORT_PRINT.
    TAutoPrt(const QString& voucherSettings, char fastReport, const QString& reportModule, Operator person);
    ~TAutoPrt();
    Q_DISABLE_COPY_MOVE(TAutoPrt)

    // The variables.

    /// Replaces the value of the name, or adds the name while fewer than kMaxEntries are there.
    void SetValue(const QString& name, const QString& value);
    /// Leaves `value` as it is when there is no such name.
    void GetValue(const QString& name, QString& value) const;
    /// An empty name empties the table; any other empties the value of that name.
    void ClearValue(const QString& name);
    /// In the order in which they were first set.
    std::vector<TPrtData>& Variables() { return variables_; }

    // The proof types.

    /// Whether a proof of the type is printed, and with the preview or without.
    bool CheckProofPrint(int proofType);
    /// The template section of the type; false when it has none.
    bool GetTemplateName(int proofType, QString& section) const;

    // The text vouchers.

    /// Loads the template, expands it and writes it out.
    void PrintVoucher(const QString& section, const VoucherOutput& output);
    /// 1, the index of the loaded template; 0 when it cannot be loaded.
    int LoadTemplate(const QString& section);
    void FormatLines(int templateIndex);
    /// Removes the continuation lines that FormatLines added.
    void DropContinuationLines(int templateIndex);
    const TVoucFmt& Template() const { return template_; }
    /// The lines of the loaded template.
    const std::vector<TVoucData>& Lines() const { return lines_; }
    /// Expands one line of the line store, counted from 1.
    QByteArray ParseVoucherLine(QByteArray line, int templateIndex, int lineIndex);

    // The report module, loaded on first need while FASTREPORT_PRINT asks for it. Null when there is none.

    InitReportFunction* GetInitReport();
    PrintReportFunction* GetPrintReport();
    FreeReportFunction* GetFreeReport();

    bool Preview() const { return preview_; }
    char PrinterMode() const { return printerMode_; }
    char FastReport() const { return fastReport_; }
    const TPrnCtrl& PrinterSettings() const { return printer_; }
    const IniFile& Settings() const { return *settings_; }

private:
    const TPrtData* Find(const QString& name) const;
    bool ProbeReport(int proofType);
    template <class Function>
    Function* ReportEntry(Function*& entry, const char* name);

    QByteArray ExpandField(const VoucherField& field, bool continuation, bool& complete);
    QByteArray FormatField(const VoucherField& field, bool& complete);
    QByteArray CutAndContinue(const QString& name, int width, bool& complete);
    QByteArray BlankMarkedRuns(const QByteArray& line) const;
    void InsertContinuation(int lineIndex);

    std::unique_ptr<IniFile> settings_;
    TPrnCtrl printer_;
    const QString reportModulePath_;
    std::unique_ptr<Library> reportModule_;
    InitReportFunction* initReport_ = nullptr;
    PrintReportFunction* printReport_ = nullptr;
    FreeReportFunction* freeReport_ = nullptr;
    const Operator operator_;

    QByteArray defaultInitCode_;
    QByteArray defaultEndCode_;
    QByteArray defaultCRCode_;
    std::vector<TPrtData> variables_;
    TVoucFmt template_;
    std::vector<TVoucData> lines_;
    char printerMode_ = '\0';
    bool preview_ = false;
    QStringList continuedFields_;
    /// The whole values of the variables that are being continued, given back when they are done.
    std::vector<TPrtData> wholeValues_;
    const char fastReport_;
};

/// The module's engine, made on first use from the station's files.
TAutoPrt& GetAutoPrt();

/// TAutoPrt::CheckProofPrint of the module's engine.
bool CheckProofPrint(int proofType);

/// As many spaces as the text has bytes.
QByteArray SpacesOfLength(QByteArrayView text);
