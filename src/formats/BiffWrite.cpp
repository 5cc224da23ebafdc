#include "formats/Biff.h"

#include "formats/BiffRecords.h"

#include <QHash>

// A new workbook stream of one sheet.

namespace biff {

using namespace records;

namespace {

constexpr quint16 kStyleFormat = 0xFFF5;  // locked, a style, no parent
constexpr quint16 kTextFormatNumber = 49; // the built-in "@"
constexpr quint16 kTextCellFormat = 16;   // the first cell format after the sixteen styles

QByteArray FormatRecord(quint16 options, quint16 number, quint8 used)
{
    Out xf;
    xf.U16(0).U16(number).U16(options).U8(0x20).U8(0).U8(0).U8(used).U32(0).U32(0).U16(0x20C0);
    return xf.Bytes();
}

/// The shared strings in records of at most kMaxRecord bytes. A string that does not fit goes on in a
/// CONTINUE record, which repeats its option byte; its header is never split.
void PutStrings(QByteArray& stream, const QStringList& strings)
{
    Out header;
    header.U32(quint32(strings.size())).U32(quint32(strings.size()));
    QByteArray data = header.Bytes();
    quint16 id = kSst;
    const auto flush = [&] {
        Put(stream, id, data);
        data.clear();
        id = kContinue;
    };
    for (const QString& text : strings) {
        const bool wide = !Out::IsNarrow(text);
        const int width = wide ? 2 : 1;
        if (data.size() + 3 + width > kMaxRecord)
            flush();
        Out head;
        head.U16(quint16(text.size())).U8(wide);
        data += head.Bytes();
        for (qsizetype done = 0; done < text.size();) {
            if (data.size() + width > kMaxRecord) {
                flush();
                data += char(wide);
            }
            const qsizetype here =
                std::min<qsizetype>(text.size() - done, (kMaxRecord - data.size()) / width);
            data += Out().Chars(QStringView(text).sliced(done, here), wide).Bytes();
            done += here;
        }
    }
    flush();
}

/// The BOF of Excel 97 itself: its build and year, and the oldest version that reads the file.
void PutBof(QByteArray& stream, quint16 type)
{
    Put(stream, kBof,
        Out().U16(kVersion8).U16(type).U16(0x0DBB).U16(0x07CC).U32(0x000100C1).U32(0x0406).Bytes());
}

QByteArray GlobalsRecords(const QStringList& strings, const QString& sheetName, qsizetype& sheetOffsetAt)
{
    QByteArray stream;
    PutBof(stream, kGlobals);
    Put(stream, kCodePage, Out().U16(1200).Bytes()); // UTF-16
    Put(stream, kWindow1,
        Out().U16(0).U16(0).U16(0x4000).U16(0x2000).U16(0x38).U16(0).U16(0).U16(1).U16(600).Bytes());
    for (int i = 0; i < 5; ++i) { // Excel leaves out the fifth font's number, so four come before it
        Out font;
        font.U16(240).U16(0).U16(0x7FFF).U16(400).U16(0).U8(0).U8(2).U8(134).U8(0).String(
            QStringLiteral("宋体"), true);
        Put(stream, kFont, font.Bytes());
    }
    for (int i = 0; i < 16; ++i)
        Put(stream, kXf, FormatRecord(kStyleFormat, 0, i == 0 ? 0 : 0xF4));
    Put(stream, kXf, FormatRecord(0x0001, kTextFormatNumber, 0x04)); // locked, of the style Normal, text
    Put(stream, kStyle, Out().U16(0x8000).U8(0).U8(0xFF).Bytes());   // the style "Normal"
    sheetOffsetAt = stream.size() + 4;
    Put(stream, kBoundSheet, Out().U32(0).U8(0).U8(kWorksheet).String(sheetName.left(31), true).Bytes());
    PutStrings(stream, strings);
    Put(stream, kEof, {});
    return stream;
}

/// The sheet's substream: column widths, dimensions, a cell for each text (the strings by their number in
/// the shared strings) and the window.
void PutSheet(QByteArray& stream, const WorkbookSheet& sheet, const QList<int>& widths,
              const QHash<QString, quint32>& numbers)
{
    PutBof(stream, kSheetStream);
    Put(stream, kDefColWidth, Out().U16(8).Bytes());
    for (qsizetype column = 0; column < widths.size(); ++column)
        if (widths[column] > 0)
            Put(stream, kColInfo,
                Out()
                    .U16(quint16(column))
                    .U16(quint16(column))
                    .U16(quint16(std::min(widths[column], 255) * 256))
                    .U16(kTextCellFormat)
                    .U16(0)
                    .U16(0)
                    .Bytes());
    qsizetype columns = 0;
    for (const QStringList& cells : sheet.rows)
        columns = std::max(columns, cells.size());
    Put(stream, kDimensions,
        Out().U32(0).U32(quint32(sheet.rows.size())).U16(0).U16(quint16(columns)).U16(0).Bytes());
    for (qsizetype row = 0; row < sheet.rows.size(); ++row)
        for (qsizetype column = 0; column < sheet.rows[row].size(); ++column) {
            const QString& text = sheet.rows[row][column];
            Out cell;
            cell.U16(quint16(row)).U16(quint16(column)).U16(kTextCellFormat);
            if (text.isEmpty())
                Put(stream, kBlank, cell.Bytes());
            else
                Put(stream, kLabelSst, cell.U32(numbers.value(text)).Bytes());
        }
    Put(stream, kWindow2,
        Out().U16(0x06B6).U16(0).U16(0).U16(64).U16(0).U16(0).U16(0).U32(0).Bytes()); // grid, headers,
                                                                                      // selected
    Put(stream, kEof, {});
}

} // namespace

std::optional<QByteArray> Write(const WorkbookSheet& sheet, const QList<int>& widths, QString& error)
{
    const char* const tooLarge = "超出工作表的行数或列数";
    const auto tooWide = [](const QStringList& cells) { return cells.size() > kColumns; };
    if (sheet.rows.size() > kRows || widths.size() > kColumns ||
        std::any_of(sheet.rows.begin(), sheet.rows.end(), tooWide)) {
        Refuse(error, tooLarge);
        return std::nullopt;
    }
    QStringList strings;
    QHash<QString, quint32> numbers;
    for (const QStringList& cells : sheet.rows)
        for (const QString& text : cells)
            if (!text.isEmpty() && !numbers.contains(text)) {
                numbers.insert(text, quint32(strings.size()));
                strings += text.left(32767);
            }

    qsizetype sheetOffsetAt = 0;
    QByteArray stream = GlobalsRecords(strings, sheet.name, sheetOffsetAt);
    PatchU32(stream, sheetOffsetAt, quint32(stream.size()));
    PutSheet(stream, sheet, widths, numbers);
    return stream;
}

} // namespace biff
