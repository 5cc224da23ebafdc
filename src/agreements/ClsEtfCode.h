#pragma once

#include "agreements/ClsStock.h"

#include <QSet>

/// An ETF code of an exchange, 112123, or one that a client has signed the agreement for, 150877, which
/// comes without a name. Texts as the counter gave them.
struct TEtfCode {
    QString exchange_type;
    QString stock_code;
    QString stock_name;
};

/// A list of ETF codes, looked up by code in constant time. Every query empties the list first.
class TEtfCodeList {
public:
    /// The code of a client's agreement for all ETF codes of an exchange.
    static constexpr const char* kAllCodes = "!";

    explicit TEtfCodeList(TCounterSession& session) : session_(session) {}

    /// The ETF codes of the exchange on the business date. True when the counter answered, be it without
    /// rows.
    bool QueryByExchange(const QString& exchangeType);
    /// The codes that the client has signed the ETF agreement for on the exchange. True when there is one.
    bool QuerySigned(const QString& fundAccount, const QString& exchangeType);

    int Count() const { return codes_.Count(); }
    bool IsEmpty() const { return codes_.IsEmpty(); }
    const TEtfCode& Get(int index) const { return codes_.At(index); }
    auto begin() const { return codes_.begin(); }
    auto end() const { return codes_.end(); }

    /// Whether an item's code, as it was answered, is `code` without its surrounding blanks.
    bool Contains(const QString& code) const;
    /// The first item whose exchange type and code, blanks around each aside, are these; null when none is.
    const TEtfCode* Find(const QString& exchangeType, const QString& code) const;

private:
    void Clear();
    void Add(TEtfCode code);

    TCounterSession& session_;
    TSafeList<TEtfCode> codes_;
    QSet<QString> answeredCodes_;
    QHash<std::pair<QString, QString>, const TEtfCode*> byExchangeAndCode_;
};
