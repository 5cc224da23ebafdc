#include "counter/ListServices.h"

#include "formats/Errors.h"
#include "formats/Text.h"

#include <algorithm>
#include <array>

namespace {

bool IsMultiValued(QStringView key)
{
    static constexpr std::array<QStringView, 8> kKeys{
        u"en_entrust_way", u"entrust_way",        u"restriction",          u"client_rights",
        u"holder_rights",  u"holder_restriction", u"ofholder_restriction", u"deputy_rights"};
    return std::find(kKeys.begin(), kKeys.end(), key) != kKeys.end();
}

QString OrCode(const QString& caption, const QString& code)
{
    return IsBlank(caption) ? code : caption;
}

} // namespace

QString TDictionaryService::HostCaption(const QString& key, const QString& code) const
{
    return Host() ? Host()->GetCaption(key, code) : QString();
}

QString TDictionaryService::GetCaption(const QString& key, char code) const
{
    return OrCode(HostCaption(key, CharText(code)), CharText(code));
}

QString TDictionaryService::GetCaptionOfInt(const QString& key, int code) const
{
    return OrCode(HostCaption(key, QString::number(code)), QString::number(code));
}

QString TDictionaryService::GetCaptions(const QString& key, const QString& codes) const
{
    if (!IsMultiValued(key))
        return OrCode(HostCaption(key, codes), codes);

    QStringList captions;
    for (const QChar code : codes) {
        const QString caption = HostCaption(key, code);
        if (caption != code && !IsBlank(caption))
            captions.append(caption);
    }
    return OrCode(captions.join(','), codes);
}

QStringList TDictionaryService::FillList(const QString& key, const QString& allowed, int flag) const
{
    if (!Host())
        return {};
    QString expanded;
    ExpandCodes(allowed, expanded);
    QString items =
        IsBlank(allowed) ? Host()->GetItems(key, flag) : Host()->GetAllowedItems(key, expanded, flag);
    return items.replace('\r', '\n').split('\n', Qt::SkipEmptyParts);
}

QString TDictionaryService::GetFieldCaption(const QString& name) const
{
    return Host() && !name.isEmpty() ? Host()->GetFieldCaption(name) : QString();
}

void ExpandCodes(const QString& codes, QString& text)
{
    for (qsizetype start = 0; start < codes.size(); ++start) {
        for (qsizetype length = 1; start + length <= codes.size(); ++length)
            text += ',' + codes.mid(start, length);
    }
}

QString TBranchListService::GetBranchName(int branchNo) const
{
    return Host() ? Host()->GetBranchName(branchNo) : QString();
}

QString TBranchListService::GetBranchNoList() const
{
    return Host() ? Host()->GetBranchNoList() : QString();
}

QString TBusinessListService::GetBusinessName(int kind) const
{
    return Host() ? Host()->GetBusinessName(kind) : QString();
}

char TFunctionsService::GetFunctionRight(int functionNo, const QString& operCode, int branchNo) const
{
    if (!Host())
        throw Error(QString("主程序没有提供%1").arg(IFunctions::kName));
    return Host()->GetFunctionRight(functionNo, operCode, branchNo);
}

QString TFunctionsService::GetFunctionFlags(int functionNo) const
{
    const int index = Host() ? Host()->IndexOfFunction(functionNo) : -1;
    return index >= 0 ? Host()->GetFunctionFlags(index) : QString();
}
