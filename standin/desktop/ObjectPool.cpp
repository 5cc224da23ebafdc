#include "standin/desktop/ObjectPool.h"

#include "contract/Channel.h"
#include "formats/Errors.h"
#include "standin/counter/Packet.h"

#include <QHash>

#include <vector>

namespace standin {
namespace {

class Field : public TBiz2Field {
public:
    explicit Field(PacketField field) : layout(std::move(field)) {}

    QString GetName() const override { return layout.name; }
    QVariant GetValue() const override { return layout.Unpack(cell); }
    void SetValue(const QVariant& value) override { cell = layout.Pack(value); }

    PacketField layout;
    PacketField::Cell cell;
};

/// One row of fields, found by name or by index.
class FieldRow {
public:
    void Add(const PacketField& field)
    {
        indexOfName_.insert(field.name, static_cast<int>(fields.size()));
        fields.emplace_back(field);
    }

    std::size_t IndexOf(const QVariant& nameOrIndex) const
    {
        const int index = nameOrIndex.typeId() == QMetaType::QString
                              ? indexOfName_.value(nameOrIndex.toString(), -1)
                              : nameOrIndex.toInt();
        if (index < 0 || index >= std::ssize(fields))
            throw Error(QString("数据包中没有字段%1").arg(nameOrIndex.toString()));
        return index;
    }

    std::vector<Field> fields;

private:
    QHash<QString, int> indexOfName_;
};

class Unpacker : public TBiz2Unpacker {
public:
    explicit Unpacker(std::int64_t& reads) : reads_(reads) {}

    bool Open(const char* buffer, int length) override
    {
        std::optional<Packet> packet = Packet::Decode(QByteArray::fromRawData(buffer, length));
        const bool valid = packet.has_value();
        packet_ = std::move(packet).value_or(Packet());
        current_ = {};
        for (const PacketField& field : packet_.fields)
            current_.Add(field);
        First();
        return valid;
    }

    int GetFieldCount() const override { return static_cast<int>(packet_.fields.size()); }
    int GetRecordCount() const override { return static_cast<int>(packet_.rows.size()); }
    int GetReturnCode() const override { return packet_.returnCode; }
    const TBiz2Field& Field(const QVariant& key) const override
    {
        ++reads_;
        return current_.fields[current_.IndexOf(key)];
    }
    void First() override { MoveTo(0); }
    bool Eof() const override { return row_ >= packet_.rows.size(); }
    void Next() override { MoveTo(row_ + 1); }

    const QList<PacketField>& Layout() const { return packet_.fields; }

private:
    void MoveTo(qsizetype row)
    {
        ++reads_;
        row_ = row;
        for (qsizetype i = 0; i < packet_.fields.size(); ++i)
            current_.fields[i].cell = Eof() ? std::nullopt : packet_.rows.at(row).at(i);
    }

    std::int64_t& reads_;
    Packet packet_;
    FieldRow current_;
    qsizetype row_ = 0;
};

class Packer : public TBiz2Packer {
public:
    void BeginPack() override { row_ = {}; }
    void AddIntField(const QString& name) override { row_.Add({name, PacketField::Integer}); }
    void AddFloatField(const QString& name, int scale) override
    {
        row_.Add({name, PacketField::Float, scale});
    }
    void AddStrField(const QString& name, int width) override
    {
        row_.Add({name, PacketField::String, width});
    }
    void AddRawField(const QString& name, int width) override { row_.Add({name, PacketField::Raw, width}); }
    TBiz2Field& FieldByName(const QVariant& name) override { return row_.fields[row_.IndexOf(name)]; }
    const char* GetBuffer() const override { return bytes_.constData(); }
    int GetBufferLength() const override { return static_cast<int>(bytes_.size()); }

    void CopyLayoutFrom(const TBiz2Unpacker& reader) override
    {
        for (const PacketField& field : dynamic_cast<const Unpacker&>(reader).Layout())
            row_.Add(field);
    }

    void EndPack() override
    {
        Packet packet;
        auto& cells = packet.rows.emplace_back();
        for (const Field& field : row_.fields) {
            packet.fields.append(field.layout);
            cells.append(field.cell);
        }
        bytes_ = packet.Encode();
    }

private:
    FieldRow row_;
    QByteArray bytes_;
};

class ChannelPacker : public TK7CommDataPacker {
public:
    void SetBranchNo(int branchNo) override { Changed().branchNo = branchNo; }
    void SetFunctionNo(int functionNo) override { Changed().functionNo = functionNo; }
    void SetSysNode(int sysNode) override { Changed().sysNode = sysNode; }
    void SetTimeout(int milliseconds) override { Changed().timeout = milliseconds; }
    void SetBody(const char* buffer, int length) override { Changed().body = QByteArray(buffer, length); }
    void SetDestination(const QString& name, int /*flag*/) override { Changed().destination = name; }
    const char* GetPackedBuffer() override { return Packed().constData(); }
    int GetPackedLength() override { return static_cast<int>(Packed().size()); }

private:
    ChannelMessage& Changed()
    {
        bytes_.clear();
        return message_;
    }

    const QByteArray& Packed()
    {
        if (bytes_.isEmpty())
            bytes_ = message_.Encode();
        return bytes_;
    }

    ChannelMessage message_;
    QByteArray bytes_;
};

class ChannelUnpacker : public TK7CommDataUnpacker {
public:
    bool Open(const char* buffer, int length) override
    {
        const std::optional<ChannelMessage> message = ChannelMessage::Decode({buffer, length});
        message_ = message.value_or(ChannelMessage());
        return message.has_value();
    }

    int GetReturnCode() const override { return message_.returnCode; }
    const char* GetBodyBuffer() const override { return message_.body.constData(); }
    int GetBodyLength() const override { return static_cast<int>(message_.body.size()); }
    int GetErrorNo() const override { return -20; }
    QString GetErrorInfo() const override { return "应答报文校验失败"; }

private:
    ChannelMessage message_;
};

std::unique_ptr<IHostObject> Make(const QString& className, std::int64_t& reads)
{
    if (className == TBiz2Packer::kName)
        return std::make_unique<Packer>();
    if (className == TBiz2Unpacker::kName)
        return std::make_unique<Unpacker>(reads);
    if (className == TK7CommDataPacker::kName)
        return std::make_unique<ChannelPacker>();
    if (className == TK7CommDataUnpacker::kName)
        return std::make_unique<ChannelUnpacker>();
    return nullptr;
}

} // namespace

IHostObject* ObjectPool::GetObject(const QString& className)
{
    std::unique_ptr<IHostObject> object = Make(className, reads_);
    IHostObject* const lent = object.get();
    if (lent)
        lent_.emplace(lent, std::move(object));
    return lent;
}

void ObjectPool::ReturnObject(IHostObject* object)
{
    lent_.erase(object);
}

} // namespace standin
