#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

/// Creates an empty dBase III table. Each definition is "name|type|length|decimals", such as "name|C|32" or
/// "birthday|N|8"; a missing length or decimal count is 0. A file that exists already is left as it is, and
/// counts as success.
bool CreateDBF(const QString& fileName, const QStringList& definitions);

/// A dBase III table, shared with other programs. Each access to the header or a record holds a byte-range
/// lock on the file, which other processes see; a lock held elsewhere is awaited for a while, running
/// `whileWaiting` between the tries (a form lets the application's messages run) and timing the wait by
/// `clock`. Failures raise an Error with a text for the operator.
class TZqDBF {
public:
    /// One field of the current record.
    class TField {
    public:
        QString Name() const;
        char Type() const { return descriptor_[11]; }
        int Length() const { return static_cast<unsigned char>(descriptor_[16]); }

        /// Cut to the field's width in bytes, never inside a character; numbers are right-aligned.
        void SetAsString(const QString& value);
        void SetAsInteger(int value);

    private:
        friend class TZqDBF;
        TField(TZqDBF& table, QByteArray descriptor, int offset)
            : table_(table), descriptor_(std::move(descriptor)), offset_(offset)
        {}

        TZqDBF& table_;
        QByteArray descriptor_;
        int offset_;
    };

    static constexpr int kLockTimeout = 4000;

    /// Milliseconds on a clock that never goes back.
    using Clock = std::function<qint64()>;

    /// Without `whileWaiting` a try waits a moment for the next; without `clock` the system's steady clock
    /// times the wait.
    explicit TZqDBF(std::function<void()> whileWaiting = {}, Clock clock = {});
    ~TZqDBF();
    Q_DISABLE_COPY_MOVE(TZqDBF)

    void SetFileName(const QString& name);
    void Open();
    void Close();

    bool Active() const { return file_ != nullptr; }
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    int RecNo() const { return recNo_; }
    int RecordCount() const;
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField& GetField(int index);

    void Go(int recNo);
    void Append();
    void Post();

private:
    enum class State { Browse, Append };

    class Lock;

    void RequireOpen() const;
    [[noreturn]] void Raise(const QString& message) const;
    int HeaderLength() const;
    int RecordLength() const;
    bool ReadHeader();
    void ReadRecord(int recNo);
    void BlankRecord();

    std::function<void()> whileWaiting_;
    Clock clock_;
    QString fileName_;
    std::unique_ptr<QFile> file_;
    QByteArray header_;
    std::vector<TField> fields_;
    QByteArray record_;   ///< the current record
    QByteArray previous_; ///< the record read before it
    State state_ = State::Browse;
    int recNo_ = 0;
    bool bof_ = true;
    bool eof_ = true;
};
