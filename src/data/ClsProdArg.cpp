/*
 * Loads the product TAs and their products from the counter and offers them to combo boxes. The TA
 * list chooses the product type itself and keeps two indexes of pointers into its own elements, so
 * list and indexes are always emptied together. The product list leaves the choice to the counter
 * and is searched directly. Both are emptied before a request, and again when a row cannot be
 * read.
 */
#include "data/ClsProdArg.h"

#include "controls/ComboBox.h"
#include "counter/CounterSession.h"
#include "formats/Text.h"

#include <QScopeGuard>

namespace {

constexpr int kProdArgQuery = 161101;
constexpr int kProdCodeQuery = 161103;
constexpr int kProdCodeTimeout = 5000;

/// The character of ta_ctrlstr, counted from 1, that is '0' for a TA that may be offered.
constexpr int kOfferedFlag = 43;

constexpr RecordField<TProdArg> kProdArgFields[] = {
    RECORD_FIELD(TProdArg, prodta_no),  RECORD_FIELD(TProdArg, prod_type),
    RECORD_FIELD(TProdArg, ta_name),    RECORD_FIELD(TProdArg, ta_shortname),
    RECORD_FIELD(TProdArg, ta_status),  RECORD_FIELD(TProdArg, agency_no),
    RECORD_FIELD(TProdArg, ta_ctrlstr), RECORD_FIELD(TProdArg, init_date),
};

constexpr RecordField<TProdCode> kProdCodeFields[] = {
    RECORD_FIELD(TProdCode, prodta_no),
    RECORD_FIELD(TProdCode, prod_type),
    RECORD_FIELD(TProdCode, prod_name),
    RECORD_FIELD(TProdCode, prod_code),
};

} // namespace

bool TProdArg::MayBeOffered() const
{
    // The size test guards the index: the flag is at index 42, so a control string of 42
    // characters or fewer is never offered.
    return ta_status == '1' && ta_ctrlstr.size() >= kOfferedFlag && ta_ctrlstr[kOfferedFlag - 1] == '0';
}

void TProdArgList::Load(char prodType)
{
    const auto forgetAll = [this] {
        Clear();
        byNumber_.clear();
        offeredByNumber_.clear();
    };
    // Done before the request, so a failed one leaves neither old TAs nor pointers to them.
    forgetAll();
    session_.InitBusiFields();
    // Sent as filled from the named parameters, which hold no filter: the counter answers with every TA and
    // the product type is chosen here.
    Request request(session_, kProdArgQuery, header::kStandard);
    request.Str("prod_type", 1, kNoValue).Str("prodta_no", 24, kNoValue);
    if (request.Send({.showError = true, .fill = true}) != 0)
        return;

    // A row that cannot be read leaves none of the answer listed.
    auto unreadable = qScopeGuard(forgetAll);
    for (const Row& row : session_.Answer()) {
        // Index stores the address of the element that Add returns, so elements must stay in place
        // while the list grows. TAs of another type are not listed, and no lookup finds them.
        if (prodType == ' ' || row.Char("prod_type") == prodType)
            Index(Add(ReadRecord(row, kProdArgFields)));
    }
    unreadable.dismiss();
}

void TProdArgList::Index(TProdArg& ta)
{
    // Of two TAs of one number, the first is found.
    if (!byNumber_.contains(ta.prodta_no))
        byNumber_.insert(ta.prodta_no, &ta);
    // A TA that may not be offered does not block a later one: if "A1 " is inactive and "A1" is
    // active, the offered entry is the second, while FindByTaNo finds each by its exact text.
    const QString trimmed = Trim(ta.prodta_no);
    if (ta.MayBeOffered() && !offeredByNumber_.contains(trimmed))
        offeredByNumber_.insert(trimmed, &ta);
}

TProdArg* TProdArgList::FindByTaNo(const QString& taNo) const
{
    // Gives null for an unknown number. The TA can be changed through the pointer, but a new
    // prodta_no would not reach the indexes.
    return byNumber_.value(taNo);
}

void TProdArgList::AddActiveTa(TZq08ComboBox& items, const QString& taNo) const
{
    if (TProdArg* ta = offeredByNumber_.value(Trim(taNo)))
        items.AddItem(taNo + "|" + ta->ta_shortname, ta);
}

void TProdArgList::FillStrings(TZq08ComboBox& items) const
{
    // Lists each loaded TA, including those that MayBeOffered rejects.
    for (TProdArg& ta : *this)
        items.AddItem(ta.prodta_no + "|" + ta.ta_shortname, &ta);
}

void TProdCodeList::Load(char prodType, const QString& taNo)
{
    Clear();
    Request request(session_, kProdCodeQuery, header::kStandard);
    request.Str("prodta_no", 24, taNo).Char("prod_type", prodType).Str("prod_code", 32, " ");
    if (request.SendWithAudit({.showError = true, .timeout = kProdCodeTimeout}) != 0)
        return;

    auto unreadable = qScopeGuard([this] { Clear(); });
    for (const Row& row : session_.Answer())
        Add(ReadRecord(row, kProdCodeFields));
    unreadable.dismiss();
}

TProdCode* TProdCodeList::FindByCode(const QString& prodCode) const
{
    // Searches the list on each call. No index is kept that could go stale when a caller changes
    // the list through its public base.
    return Find([&](const TProdCode& product) { return product.prod_code == prodCode; });
}

void TProdCodeList::FillStrings(TZq08ComboBox& items) const
{
    // The items hold text only, so they outlast the next load.
    for (const TProdCode& product : *this)
        items.addItem(product.prod_code + "|" + product.prod_name);
}
