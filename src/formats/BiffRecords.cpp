#include "formats/BiffRecords.h"

namespace biff::records {

namespace {

bool ReadStrings(QByteArrayView stream, const QList<QByteArrayView>& parts, Globals& globals)
{
    Reader reader(parts);
    reader.U32();
    const quint32 unique = reader.U32();
    // Every string takes three bytes at least, which bounds what a damaged count can ask for.
    if (!reader.Ok() || unique > reader.Remaining() / 3 + 1)
        return false;
    globals.strings.reserve(unique);
    for (quint32 i = 0; i < unique && reader.Ok(); ++i) {
        const qsizetype begin = reader.Position(stream);
        globals.strings += UnicodeString(reader);
        if (globals.keepPlaces && reader.Ok())
            globals.stringPlaces += {begin, reader.Position(stream)};
    }
    return reader.Ok();
}

} // namespace

QString UnicodeString(Reader& reader, bool shortLength)
{
    const int count = shortLength ? reader.U8() : reader.U16();
    const quint8 options = reader.U8();
    const int runs = options & 0x08 ? reader.U16() : 0;
    const quint32 extension = options & 0x04 ? reader.U32() : 0;
    QString text = reader.Chars(count, options & 0x01);
    reader.Skip(qint64(runs) * 4 + extension);
    return text;
}

QString CellString(Reader& reader, const Globals& globals, bool shortLength)
{
    if (!globals.biff5)
        return UnicodeString(reader, shortLength);
    const int count = shortLength ? reader.U8() : reader.U16();
    return globals.codePage.Decode(reader.Gather(count));
}

QList<QByteArrayView> WithContinues(Records& records, const Record& first)
{
    QList<QByteArrayView> parts{first.data};
    Record next;
    while (records.PeekId() == kContinue && records.Next(next))
        parts += next.data;
    return parts;
}

bool ReadGlobals(QByteArrayView stream, Globals& globals, QString& error)
{
    Records records(stream, 0);
    Record record;
    if (!records.Next(record) || record.id != kBof || record.data.size() < 4)
        return Refuse(error, kForeign);
    Reader bof(record.data);
    const quint16 version = bof.U16();
    if ((version != kVersion8 && version != kVersion5) || bof.U16() != kGlobals)
        return Refuse(error, kForeign);
    globals.biff5 = version == kVersion5;

    while (records.Next(record)) {
        Reader reader(record.data);
        switch (record.id) {
        case kEof:
            return true;
        case kFilePass:
            return Refuse(error, kEncrypted);
        case kCodePage:
            globals.codePage = CodePage(reader.U16());
            break;
        case kBoundSheet: {
            SheetEntry sheet{.offset = reader.U32(), .recordOffset = record.offset};
            reader.U8();
            sheet.type = reader.U8();
            sheet.name = CellString(reader, globals, true);
            if (!reader.Ok())
                return Refuse(error, kCorrupt);
            globals.sheets += sheet;
            break;
        }
        case kSst:
            if (!ReadStrings(stream, WithContinues(records, record), globals))
                return Refuse(error, kCorrupt);
            break;
        default:
            break;
        }
    }
    return Refuse(error, kCorrupt);
}

void Put(QByteArray& stream, quint16 id, QByteArrayView data)
{
    Out head;
    head.U16(id).U16(quint16(data.size()));
    stream += head.Bytes();
    stream += data;
}

void PatchU32(QByteArray& stream, qsizetype at, quint32 value)
{
    qToLittleEndian(value, stream.data() + at);
}

} // namespace biff::records
