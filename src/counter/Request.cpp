#include "counter/Request.h"

#include "counter/CounterSession.h"
#include "formats/Text.h"

#include <algorithm>
#include <stdexcept>

namespace {

void Declare(TBiz2Packer& packer, const FieldDef& field)
{
    switch (field.type) {
    case FieldDef::Integer:
        return packer.AddIntField(field.name);
    case FieldDef::Float:
        return packer.AddFloatField(field.name, field.size);
    case FieldDef::String:
        return packer.AddStrField(field.name, field.size);
    case FieldDef::Raw:
        return packer.AddRawField(field.name, field.size);
    }
}

} // namespace

QVariant HeaderValue(const char* name, const TRCommonInfo& info, int functionNo)
{
    const std::string_view field = name;
    if (field == "op_branch_no" || field == "branch_no")
        return info.BranchNo;
    if (field == "operator_no")
        return info.OperCode;
    if (field == "user_type")
        return CharText(info.LoginType);
    if (field == "op_password")
        return info.Password;
    if (field == "op_station")
        return info.Mac;
    if (field == "op_entrust_way")
        return "4";
    if (field == "menu_id")
        return info.MenuID;
    if (field == "function_id")
        return functionNo;
    if (field == "audit_action")
        return "0";
    return kNoValue;
}

Request::Request(TCounterSession& session, int functionNo, FieldList header)
    : session_(session), functionNo_(functionNo)
{
    Fields(header);
}

Request& Request::Fields(FieldList fields)
{
    const TRCommonInfo& info = session_.CommonInfo();
    for (const FieldDef& field : fields)
        Add(field, HeaderValue(field.name, info, functionNo_));
    return *this;
}

Request& Request::Add(const FieldDef& field, const QVariant& value)
{
    entries_.push_back({field, value});
    return *this;
}

Request& Request::Int(const char* name, const QVariant& value)
{
    return Add(field::Int(name), value);
}

Request& Request::Float(const char* name, int scale, const QVariant& value)
{
    return Add(field::Float(name, scale), value);
}

Request& Request::Str(const char* name, int width, const QString& value)
{
    return Add(field::Str(name, width), value);
}

Request& Request::Str(const char* name, int width, const QVariant& value)
{
    return Add(field::Str(name, width), value);
}

Request& Request::Char(const char* name, char value)
{
    return Str(name, 1, CharText(value));
}

Request& Request::Raw(const char* name, int width, const QByteArray& value)
{
    return Add({name, FieldDef::Raw, width}, value);
}

Request& Request::Set(const char* name, const QVariant& value)
{
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [name](const Entry& e) { return qstrcmp(e.field.name, name) == 0; });
    if (entry == entries_.end())
        throw std::logic_error(std::string("the request has no field ") + name);
    entry->value = value;
    return *this;
}

void Request::Pack() const
{
    TBiz2Packer& packer = session_.BeginRequest();
    for (const Entry& entry : entries_)
        Declare(packer, entry.field);
    for (const Entry& entry : entries_) {
        if (entry.value.isValid())
            packer.FieldByName(entry.field.name).SetValue(entry.value);
    }
    packer.EndPack();
}

int Request::Send(const SendOptions& options) const
{
    Pack();
    return session_.CallFunction(functionNo_, options);
}

int Request::SendWithAudit(const AuditOptions& options) const
{
    Pack();
    return session_.CallFunctionWithAudit(functionNo_, options);
}
