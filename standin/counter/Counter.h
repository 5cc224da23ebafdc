#pragma once

#include "standin/counter/Database.h"
#include "standin/counter/Packet.h"

#include <QDate>

#include <functional>
#include <map>

namespace standin {

/// Thrown by a function to answer with a counter error. What it wrote until then is rolled back.
struct Refusal {
    int errorNo;
    QString info;
};

/// One request, as a function sees it.
struct Call {
    /// Empty or 0 for a field that is missing or has no value.
    QString Text(const QString& name) const { return values.value(name).toString(); }
    int Int(const QString& name) const { return values.value(name).toInt(); }

    /// SQL with the request's values, and `more`, as its parameters.
    Table Run(const QString& sql, const QVariantHash& more = {}) const;
    QVariant Value(const QString& sql, const QVariantHash& more = {}) const;

    /// A number that no other recorded operation has.
    int NextSerialNo() const;

    Database& database;
    QString stationFolder;
    int functionNo = 0;
    QString destination;
    /// Texts are trimmed, so a blank filter is an empty one.
    QVariantHash values;
    /// Set by a function that wants its writes kept and still answers with an error.
    std::optional<Refusal> outcome;
};

/// A function that is one statement.
struct Query {
    int functionNo;
    const char* sql;
    std::optional<Refusal> whenEmpty;
};

/// The central counter, on counter.db in the station. A new file is filled from the scripts in Counter/.
/// Its business date (init_date of the system arguments) is today: it opens the day when it starts, and again
/// at the first request of a new day.
class Counter {
public:
    using Function = std::function<Table(Call&)>;

    /// The folder ends with a separator.
    explicit Counter(const QString& stationFolder);

    /// Each replaces whatever served the number before.
    void Serve(int functionNo, Function function);
    void Serve(std::initializer_list<Query> queries);

    /// Runs the request in one transaction.
    ChannelMessage Handle(const ChannelMessage& request);

    /// The answer of a function that succeeded.
    static ChannelMessage Answer(int functionNo, const Table& table);
    static ChannelMessage ErrorAnswer(int functionNo, const Refusal& refusal);

    Database& Data() { return database_; }

private:
    void FillNewDatabase();
    /// Makes today the business date, once a day.
    void OpenBusinessDay();
    ChannelMessage Run(const ChannelMessage& request);

    QString stationFolder_;
    Database database_;
    QDate businessDay_;
    std::map<int, Function> functions_;
};

/// Whether a password matches its stored form: the salt, '$', and the hexadecimal SHA-256 of salt and
/// password.
bool MatchesPassword(const QString& stored, const QString& password);

} // namespace standin
