#pragma once

#include "tools/ClsSafeList.h"

#include <QHash>
#include <QString>

class TCounterSession;
class TZq08ComboBox;

/// A product TA: the transfer agent of wealth-management products.
struct TProdArg {
    QString prodta_no;
    char prod_type = '\0';
    QString ta_name;
    QString ta_shortname;  ///< what a combo shows
    char ta_status = '\0'; ///< '1': active
    QString agency_no;
    QString ta_ctrlstr;
    int init_date = 0;

    /// Active, and not barred by its control string.
    bool MayBeOffered() const;
};

/// A product of a TA.
struct TProdCode {
    QString prodta_no;
    char prod_type = '\0';
    QString prod_code;
    QString prod_name;
};

/// The product TAs, 161101, in the counter's order. The fills append "prodta_no|ta_shortname" items with the
/// TA attached; an attached TA is valid until the next load. Only a load changes the list, so that its
/// lookups by number stay true to it.
class TProdArgList : private TMyList<TProdArg> {
public:
    explicit TProdArgList(TCounterSession& session) : session_(session) {}

    using TMyList<TProdArg>::At;
    using TMyList<TProdArg>::begin;
    using TMyList<TProdArg>::Count;
    using TMyList<TProdArg>::end;
    using TMyList<TProdArg>::IsEmpty;

    /// ' ' keeps every TA, any other type those whose prod_type begins with it. A failed request leaves the
    /// list empty.
    void Load(char prodType);
    /// Compares exactly; null when there is none.
    TProdArg* FindByTaNo(const QString& taNo) const;
    /// The first TA of that number, blanks aside, gives an item when it may be offered. The item shows the
    /// number as it was passed.
    void AddActiveTa(TZq08ComboBox& items, const QString& taNo) const;
    void FillStrings(TZq08ComboBox& items) const;

private:
    /// Makes the newly loaded TA one that the lookups find.
    void Index(TProdArg& ta);

    TCounterSession& session_;
    /// The first TA of each number.
    QHash<QString, TProdArg*> byNumber_;
    /// The first TA of each number, blanks aside, that may be offered.
    QHash<QString, TProdArg*> offeredByNumber_;
};

/// The products of a TA, or of all TAs, 161103, in the counter's order.
class TProdCodeList : public TMyList<TProdCode> {
public:
    explicit TProdCodeList(TCounterSession& session) : session_(session) {}

    /// ' ' and ' ' load every product. A failed request leaves the list empty.
    void Load(char prodType, const QString& taNo);
    /// Raises for an index outside the list.
    TProdCode& GetProdCode(int index) const { return At(index); }
    /// Compares exactly; null when there is none.
    TProdCode* FindByCode(const QString& prodCode) const;
    /// Appends "prod_code|prod_name" items, with nothing attached.
    void FillStrings(TZq08ComboBox& items) const;

private:
    TCounterSession& session_;
};
