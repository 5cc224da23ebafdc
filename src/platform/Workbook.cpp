/*
 * Reads and writes workbook files through two layers: the container functions split a file into
 * streams, and the biff functions interpret or change the bytes of the workbook stream. Changing a
 * cell reads the whole container, edits that one stream and writes all entries back, which is how
 * the other streams survive. A new workbook is a container with a single stream. Both writers end
 * in ReplaceFile, and a step that fails before it returns without touching the file.
 */
#include "platform/Workbook.h"

#include "platform/Biff.h"
#include "platform/OleContainer.h"

#include <QFile>
#include <QSaveFile>

namespace {

const char* const kUnreadable = "文件无法读取";
const char* const kUnwritable = "文件无法写入";
const char* const kNoWorkbook = "不是Excel工作簿";

// Gives false in every case, so that a caller can return it directly; `error` may be null.
bool Fail(WorkbookError* error, const QString& reason)
{
    if (error)
        error->reason = reason;
    return false;
}

bool ReadContainer(const QString& path, OleContainer& container, WorkbookError* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, kUnreadable);
    const QByteArray bytes = file.readAll();
    // readAll gives what it got before an error, so without this check a partly read file could
    // pass for a whole one.
    if (file.error() != QFileDevice::NoError)
        return Fail(error, kUnreadable);
    // The container's own reason ends here; the caller gets the general one.
    std::string reason;
    if (!ReadOleContainer(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()),
                          container, reason))
        return Fail(error, kNoWorkbook);
    return true;
}

/// The workbook stream of either format.
OleEntry* WorkbookStream(OleContainer& container)
{
    // The kStream8 stream wins when a file holds both.
    OleEntry* stream = container.RootStream(biff::kStream8);
    return stream ? stream : container.RootStream(biff::kStream5);
}

QByteArrayView View(const OleBytes& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())};
}

/// Writes beside the file and renames, so that the file is either the old one or the whole new one.
bool ReplaceFile(const QString& path, const OleContainer& container, WorkbookError* error)
{
    OleBytes bytes;
    if (!WriteOleContainer(container, bytes))
        return Fail(error, kUnwritable);
    // Without a commit the destructor discards the temporary file, so a failed open or a short
    // write leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) !=
            qint64(bytes.size()) ||
        !file.commit())
        return Fail(error, kUnwritable);
    return true;
}

} // namespace

std::optional<Workbook> ReadWorkbook(const QString& path, WorkbookError* error)
{
    OleContainer container;
    if (!ReadContainer(path, container, error))
        return std::nullopt;
    const OleEntry* stream = WorkbookStream(container);
    if (!stream) {
        Fail(error, kNoWorkbook);
        return std::nullopt;
    }
    QString reason;
    std::optional<Workbook> workbook = biff::Read(View(stream->bytes), reason);
    if (!workbook)
        Fail(error, reason);
    return workbook;
}

bool WriteWorkbookCell(const QString& path, int sheet, int row, int column, const QString& text,
                       WorkbookError* error)
{
    OleContainer container;
    if (!ReadContainer(path, container, error))
        return false;
    OleEntry* stream = WorkbookStream(container);
    if (!stream)
        return Fail(error, kNoWorkbook);
    // SetCell works on a copy, which goes back into the container only after success.
    QByteArray bytes(View(stream->bytes).toByteArray());
    QString reason;
    if (!biff::SetCell(bytes, sheet, row, column, text, reason))
        return Fail(error, reason);
    stream->bytes.assign(bytes.cbegin(), bytes.cend());
    return ReplaceFile(path, container, error);
}

bool WriteNewWorkbook(const QString& path, const WorkbookSheet& sheet, const QList<int>& widths,
                      WorkbookError* error)
{
    QString reason;
    const std::optional<QByteArray> stream = biff::Write(sheet, widths, reason);
    if (!stream)
        return Fail(error, reason);
    OleContainer container;
    container.entries.push_back(
        {.name = biff::kStream8, .bytes = OleBytes(stream->cbegin(), stream->cend())});
    return ReplaceFile(path, container, error);
}
