#pragma once

#include "counter/Fields.h"
#include "tools/ClsSafeList.h"

#include <QHash>
#include <QList>
#include <QString>

class TCounterSession;

/// The header of the exchange's stock and ETF agreement queries: no user_type, no branch_no, the narrow
/// station, and function_id before menu_id.
namespace header {
constexpr FieldDef kEtfHeader[] = {field::kOpBranchNo,  field::kOperatorNo,   field::kOpPassword15,
                                   field::kOpStation64, field::kOpEntrustWay, field::kFunctionId,
                                   field::kMenuId};
} // namespace header

/// A stock of an exchange, 112028. Texts as the counter gave them.
struct TStock {
    char exchange_type = '\0';
    QString stock_type;
    QString stock_code;
    QString stock_name;
};

/// The stocks of one exchange, with an index by code, so that a list of codes finds its names in time
/// linear in the number of codes and stocks.
class TStockList {
public:
    explicit TStockList(TCounterSession& session) : session_(session) {}

    /// Empties the list and loads the stocks of the exchange. After a failed request the list stays empty;
    /// the send path has shown why.
    void Query(const QString& exchangeType);

    int Count() const { return stocks_.Count(); }
    bool IsEmpty() const { return stocks_.IsEmpty(); }
    const TStock& At(int index) const { return stocks_.At(index); }
    auto begin() const { return stocks_.begin(); }
    auto end() const { return stocks_.end(); }

    /// The stocks whose code is `code`, blanks around either aside, in list order.
    QList<const TStock*> WithCode(const QString& code) const;

private:
    TCounterSession& session_;
    TSafeList<TStock> stocks_;
    QHash<QString, QList<const TStock*>> byCode_;
};
