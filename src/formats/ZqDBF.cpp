/*
 * Creates dBase III tables, reads their records and appends new ones while other programs may
 * share the file. Opening turns the header and descriptors into fields that each know their offset
 * in one record buffer. Go fills that buffer from disk; Append blanks it, the fields' setters fill
 * it, and Post writes it behind the last record. Positions are worked out from the header kept in
 * memory, so its record count is read again before an append and when a wanted record seems to lie
 * past the end. An open table's reads and writes run under one lock on a fixed byte range.
 */
#include "formats/ZqDBF.h"

#include "formats/Errors.h"
#include "formats/Gbk.h"
#include "formats/Paths.h"
#include "formats/Text.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QThread>
#include <QtEndian>

#include <fcntl.h>

namespace {

constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
constexpr int kMaxFields = 254;
// The name area has 11 bytes, 0 to 10, before the type at 11; using ten at most leaves a zero to
// end the name.
constexpr int kNameBytes = 10;
constexpr char kVersion = 3;
constexpr char kEndOfDescriptors = 0x0D;
constexpr char kEndOfFile = 0x1A;

// The range that every program sharing a table locks for any access: from 1 GiB to the end of the 32-bit
// offsets, where no table's data lies.
constexpr off_t kLockStart = 1073741824;
// 1073741824 + 3221225472 = 4294967296, so the last locked byte is 4294967295. The length does not
// fit a signed 32-bit off_t.
constexpr off_t kLockLength = 3221225472;
/// Milliseconds between two tries at a lock that another program holds, when the caller gives nothing to do.
constexpr unsigned long kLockRetry = 10;

template <class T>
T ReadLE(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

template <class T>
void WriteLE(QByteArray& bytes, int offset, T value)
{
    qToLittleEndian<T>(value, bytes.data() + offset);
}

QByteArray NewHeader(int fieldCount, int recordLength)
{
    QByteArray header(kHeaderSize, '\0');
    const QDate today = QDate::currentDate();
    header[0] = kVersion;
    header[1] = static_cast<char>(today.year() % 100);
    header[2] = static_cast<char>(today.month());
    header[3] = static_cast<char>(today.day());
    WriteLE<quint32>(header, 4, 0);
    // The length counts the closing 0x0D as well: two fields give 32 + 64 + 1 = 97, the offset at
    // which the first record starts.
    WriteLE<quint16>(header, 8, static_cast<quint16>(kHeaderSize + kDescriptorSize * fieldCount + 1));
    WriteLE<quint16>(header, 10, static_cast<quint16>(recordLength));
    return header;
}

// Packs one definition into 32 bytes that start as zeros: name from 0, type at 11, offset in the
// record at 12, length at 16, decimals at 17. "birthday|N|8" at offset 33 stores 'N', 33, 8 and 0.
QByteArray Descriptor(const QString& definition, int offset)
{
    const QStringList parts = definition.split('|');
    QByteArray descriptor(kDescriptorSize, '\0');
    // A cut never leaves the lead byte of a character behind.
    const QByteArray name = ToGbk(GbkLeft(parts.value(0), kNameBytes));
    std::copy(name.begin(), name.end(), descriptor.begin());
    const QByteArray type = ToGbk(parts.value(1).left(1));
    descriptor[11] = type.isEmpty() ? '\0' : type[0];
    WriteLE<quint32>(descriptor, 12, static_cast<quint32>(offset));
    descriptor[16] = static_cast<char>(StrToIntDef(parts.value(2), 0));
    descriptor[17] = static_cast<char>(StrToIntDef(parts.value(3), 0));
    return descriptor;
}

} // namespace

bool CreateDBF(const QString& fileName, const QStringList& definitions)
{
    const QString path = RealPath(fileName);
    if (QFile::exists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;

    QByteArray body;
    // Byte 0 of a record is its deletion flag, so fields start at 1. Widths of 32 and 8 give
    // offsets 1 and 33, and the 41 left after the loop is the record length for the header.
    int offset = 1;
    for (const QString& definition : definitions) {
        const QByteArray descriptor = Descriptor(definition, offset);
        body += descriptor;
        // Read as unsigned, because a width of 200 in a signed char would count as -56 and move
        // the later offsets back.
        offset += static_cast<unsigned char>(descriptor[16]);
    }
    body += kEndOfDescriptors;
    const QByteArray header = NewHeader(static_cast<int>(definitions.size()), offset);
    return file.write(header) == kHeaderSize && file.write(body) == body.size() && file.flush();
}

/// Holds the table's lock range while it lives. Another program's lock is awaited up to the time-out.
class TZqDBF::Lock {
public:
    // Tries at once, then again after each run of whileWaiting_, until kLockTimeout milliseconds
    // have passed on clock_. Raise then throws out of the constructor, so the destructor does not
    // run and there is nothing to unlock.
    explicit Lock(const TZqDBF& table) : table_(table)
    {
        const qint64 start = table_.clock_();
        while (!Set(F_WRLCK)) {
            if (table_.clock_() - start >= kLockTimeout)
                table_.Raise("加锁失败");
            table_.whileWaiting_();
        }
    }
    ~Lock() { Set(F_UNLCK); }
    Q_DISABLE_COPY_MOVE(Lock)

private:
    // Returns at once whether or not the range is free; the waiting is the constructor's loop. A
    // second Lock on the same table would not conflict with the first, and its release would free
    // the range for both, so Locks must not be nested.
    bool Set(short type) const
    {
        // Locks of this kind require l_pid to be 0, which the empty initialiser sees to.
        struct flock range = {};
        range.l_type = type;
        range.l_whence = SEEK_SET;
        range.l_start = kLockStart;
        range.l_len = kLockLength;
        // A lock of the open file description: it excludes other processes and other tables of this one.
        return fcntl(table_.file_->handle(), F_OFD_SETLK, &range) == 0;
    }

    const TZqDBF& table_;
};

QString TZqDBF::TField::Name() const
{
    return FromGbkBuffer(QByteArrayView(descriptor_).first(kNameBytes + 1));
}

// Changes the table's record buffer, not the file; Post writes it. In a field of width 8, "42"
// starts at byte 6 for types N and F and at byte 0 for others.
void TZqDBF::TField::SetAsString(const QString& value)
{
    const QByteArray bytes = ToGbk(GbkLeft(value, Length()));
    char* field = table_.record_.data() + offset_;
    // Blanks first, or a shorter value would leave the tail of the former one.
    std::fill(field, field + Length(), ' ');
    const bool rightAligned = Type() == 'N' || Type() == 'F';
    std::copy(bytes.begin(), bytes.end(), rightAligned ? field + Length() - bytes.size() : field);
}

void TZqDBF::TField::SetAsInteger(int value)
{
    SetAsString(QString::number(value));
}

TZqDBF::TZqDBF(std::function<void()> whileWaiting, Clock clock)
    : whileWaiting_(std::move(whileWaiting)), clock_(std::move(clock))
{
    // Defaults take the place of empty callbacks, so that Lock can call both without a check.
    if (!whileWaiting_)
        whileWaiting_ = [] { QThread::msleep(kLockRetry); };
    if (!clock_)
        clock_ = [] { return QDeadlineTimer::current().deadline(); };
}

TZqDBF::~TZqDBF()
{
    Close();
}

// The message is put straight behind the file name, so its wording has to read on from there.
void TZqDBF::Raise(const QString& message) const
{
    throw Error(fileName_ + message);
}

void TZqDBF::RequireOpen() const
{
    if (!Active())
        throw Error("文件尚未打开");
}

void TZqDBF::SetFileName(const QString& name)
{
    if (Active())
        throw Error("文件已经打开");
    fileName_ = name;
}

int TZqDBF::HeaderLength() const
{
    return ReadLE<quint16>(header_, 8);
}

int TZqDBF::RecordLength() const
{
    return ReadLE<quint16>(header_, 10);
}

// The count as last read or written by this object; records that others add show up after the next
// ReadHeader.
int TZqDBF::RecordCount() const
{
    return Active() ? static_cast<int>(ReadLE<quint32>(header_, 4)) : 0;
}

void TZqDBF::Open()
{
    if (Active())
        return;
    file_ = std::make_unique<QFile>(RealPath(fileName_));
    try {
        if (!file_->open(QIODevice::ReadWrite))
            Raise("不是有效的DBF文件");
        QByteArray descriptors;
        {
            // Header and descriptors are read under one lock, so they belong to the same state of
            // the file.
            Lock lock(*this);
            if (!ReadHeader())
                Raise("不是有效的DBF文件");
            // The division drops the closing byte: (97 - 32) / 32 = 2 fields.
            const int count = (HeaderLength() - kHeaderSize) / kDescriptorSize;
            if (count < 1 || count > kMaxFields)
                Raise("的字段个数无效");
            // Reads on from byte 32, where ReadHeader left the file position.
            descriptors = file_->read(qint64(count) * kDescriptorSize);
            if (descriptors.size() != count * kDescriptorSize)
                Raise("的字段个数错误");
        }

        // The offsets are those that the lengths give, whatever the file says; fields that would overrun
        // the record make no table.
        int offset = 1;
        for (int at = 0; at < descriptors.size(); at += kDescriptorSize) {
            const QByteArray descriptor = descriptors.mid(at, kDescriptorSize);
            fields_.push_back(TField(*this, descriptor, offset));
            offset += static_cast<unsigned char>(descriptor[16]);
        }
        // A record longer than its fields is accepted; in a shorter one SetAsString would write
        // past the buffer.
        if (offset > RecordLength())
            Raise("不是有效的DBF文件");
    } catch (...) {
        // Fields left behind would make ReadHeader keep the old layout at the next Open, and a
        // file_ left set would make the table count as open.
        fields_.clear();
        file_.reset();
        throw;
    }

    BlankRecord();
    previous_ = record_;
    state_ = State::Browse;
    bof_ = eof_ = RecordCount() == 0;
    if (RecordCount() > 0) {
        // An unreadable first record does not undo the opening: the record stays blank and recNo_
        // stays 0.
        try {
            Go(1);
        } catch (const Error&) {
        }
    }
}

void TZqDBF::Close()
{
    if (!Active())
        return;
    file_.reset();
    fields_.clear();
    record_.clear();
    previous_.clear();
    recNo_ = 0;
    bof_ = eof_ = true;
    state_ = State::Browse;
}

// The index counts from 0. The reference points into fields_, which Close empties.
TZqDBF::TField& TZqDBF::GetField(int index)
{
    RequireOpen();
    if (index < 0 || index >= FieldCount())
        throw Error(QString("字段序号%1超出范围").arg(index));
    return fields_[static_cast<std::size_t>(index)];
}

// The caller holds the Lock. A short read returns false and leaves header_ as it was.
bool TZqDBF::ReadHeader()
{
    if (!file_->seek(0))
        return false;
    const QByteArray header = file_->read(kHeaderSize);
    if (header.size() != kHeaderSize)
        return false;
    // An open table keeps the layout that its fields were laid out by: only the count of records moves.
    if (fields_.empty())
        header_ = header;
    else
        std::copy_n(header.constData() + 4, 4, header_.data() + 4);
    return true;
}

// Takes the Lock itself, so the caller must not hold one. With a header of 97 bytes and records of
// 41, record 3 starts at 97 + 2 * 41 = 179. The buffers and recNo_ change only after a full read,
// so a failure keeps the former record.
void TZqDBF::ReadRecord(int recNo)
{
    Lock lock(*this);
    const qint64 expected = HeaderLength() + qint64(recNo - 1) * RecordLength();
    if (!file_->seek(expected) || file_->pos() != expected)
        Raise(QString("文件定位失败，预计位置%1，实际位置%2").arg(expected).arg(file_->pos()));
    const QByteArray read = file_->read(RecordLength());
    if (read.size() < RecordLength()) {
        Raise(QString("记录号超出范围(%1) 位置%2，预计读取长度%3，实际读取长度%4")
                  .arg(recNo)
                  .arg(expected)
                  .arg(RecordLength())
                  .arg(read.size()));
    }
    previous_ = record_;
    record_ = read;
    recNo_ = recNo;
}

void TZqDBF::BlankRecord()
{
    record_.fill(' ', RecordLength());
}

// Records count from 1. In a table of ten, Go(0) reads record 1 and sets bof_, while Go(11) gives
// a blank record, sets eof_ and leaves recNo_ at 11.
void TZqDBF::Go(int recNo)
{
    RequireOpen();
    // A failed refresh is no error here: the count in memory goes on being used.
    const auto refresh = [this] {
        try {
            Lock lock(*this);
            ReadHeader();
        } catch (const Error&) {
        }
    };
    if (RecordCount() == 0 || eof_)
        refresh();
    if (recNo < 1) {
        bof_ = true;
        eof_ = RecordCount() == 0;
        if (!eof_)
            ReadRecord(1);
        return;
    }
    if (recNo > RecordCount()) {
        // Another program may have appended since the count was read, so it is read again before
        // the number is taken as past the end.
        refresh();
        if (recNo > RecordCount()) {
            eof_ = true;
            bof_ = RecordCount() == 0;
            BlankRecord();
            recNo_ = recNo;
            return;
        }
    }
    bof_ = eof_ = false;
    ReadRecord(recNo);
}

void TZqDBF::Append()
{
    RequireOpen();
    state_ = State::Append;
    BlankRecord();
}

// Does nothing unless Append came before. The lock is held from reading the count to flushing the
// new one, so programs that honour it cannot take the same place for two records.
void TZqDBF::Post()
{
    RequireOpen();
    if (state_ != State::Append)
        return;
    // Reset before anything can throw: after a failure, another Post does nothing until Append is
    // called again.
    state_ = State::Browse;

    Lock lock(*this);
    if (!ReadHeader())
        Raise("不是有效的DBF文件");
    const auto count = ReadLE<quint32>(header_, 4);
    const qint64 end = HeaderLength() + qint64(count) * RecordLength();
    // A count of records that the file does not hold would put the new one after a hole of any size.
    if (end > file_->size())
        Raise("不是有效的DBF文件");
    // The record goes in before the count that covers it, so a failed write here leaves the header
    // on disk unchanged. It starts where the old end mark stood, and a new mark follows it.
    if (!file_->seek(end) || file_->write(record_ + kEndOfFile) != record_.size() + 1)
        Raise("写入记录失败");
    WriteLE<quint32>(header_, 4, count + 1);
    if (!file_->seek(0) || file_->write(header_) != kHeaderSize || !file_->flush())
        Raise("写入文件头失败");
    recNo_ = static_cast<int>(count + 1);
}
