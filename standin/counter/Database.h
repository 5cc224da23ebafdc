#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <map>

namespace standin {

struct Table {
    /// A table of one row.
    static Table Of(const QList<std::pair<QString, QVariant>>& values);

    QStringList columns;
    QList<QVariantList> rows;
};

/// One SQLite file. Values reach a statement only as parameters, written :name; one that is not given is the
/// empty text. A statement that fails raises.
class Database {
public:
    explicit Database(const QString& path);
    ~Database();
    Q_DISABLE_COPY_MOVE(Database)

    Table Run(const QString& sql, const QVariantHash& parameters = {});
    /// The first column of the first row; invalid when there is no row.
    QVariant Value(const QString& sql, const QVariantHash& parameters = {});
    /// The first column of every row.
    QStringList Column(const QString& sql, const QVariantHash& parameters = {});
    /// Statements that each end with a semicolon at the end of a line.
    void RunScript(const QString& script);

private:
    struct Statement {
        QSqlQuery query;
        QStringList parameters;
    };

    Statement& Prepared(const QString& sql);

    QSqlDatabase connection_;
    std::map<QString, Statement> statements_;
};

/// Rolls back unless it was committed.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Q_DISABLE_COPY_MOVE(Transaction)

    void Commit();

private:
    Database& database_;
    bool open_ = true;
};

} // namespace standin
