/*
 * Runs SQL with named parameters on one SQLite file and returns whole results as tables. Run takes
 * a statement from a cache, or prepares it on first use, binds its values, and copies all rows out
 * before releasing it. Transaction sends its BEGIN, COMMIT and ROLLBACK through the same path, and
 * failures surface as Error with the start of the SQL.
 */
#include "standin/counter/Database.h"

#include "formats/Errors.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>

namespace standin {
namespace {

[[noreturn]] void Raise(const QSqlQuery& query, const QString& sql)
{
    throw Error(query.lastError().text() + " in: " + sql.simplified().left(200));
}

/// Qt would bind a null string as NULL, which equals nothing.
QVariant Bindable(const QVariant& value)
{
    const bool empty =
        !value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
    // QString("") is empty but not null, so a missing parameter satisfies filters such as :x IN
    // ('', column).
    return empty ? QVariant(QString("")) : value;
}

} // namespace

Table Table::Of(const QList<std::pair<QString, QVariant>>& values)
{
    Table table{.rows = {{}}};
    for (const auto& [column, value] : values) {
        table.columns.append(column);
        table.rows[0].append(value);
    }
    return table;
}

// The random connection name lets several Database objects be open at once, even on the same file.
Database::Database(const QString& path)
    : connection_(QSqlDatabase::addDatabase("QSQLITE", QUuid::createUuid().toString()))
{
    connection_.setDatabaseName(path);
    if (!connection_.open())
        throw Error(path + ": " + connection_.lastError().text());
    Run("PRAGMA journal_mode = WAL");
    Run("PRAGMA synchronous = NORMAL");
}

Database::~Database()
{
    // Qt wants no query or handle left when a connection is removed, so the statements go first
    // and connection_ is emptied before removeDatabase.
    statements_.clear();
    const QString name = std::exchange(connection_, {}).connectionName();
    QSqlDatabase::removeDatabase(name);
}

Database::Statement& Database::Prepared(const QString& sql)
{
    if (const auto known = statements_.find(sql); known != statements_.end())
        return known->second;

    // Matching quoted literals first keeps a colon inside them from being taken for a parameter.
    // "a = :x AND b = 'p:q' OR c = :x" becomes "a = ? AND b = 'p:q' OR c = ?" with the names x, x:
    // a repeated name is bound at each place.
    static const QRegularExpression kLiteralOrParameter("'[^']*'|:(\\w+)");
    Statement statement{QSqlQuery(connection_)};
    QString positional;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : kLiteralOrParameter.globalMatch(sql)) {
        if (match.hasCaptured(1)) {
            positional += sql.mid(done, match.capturedStart() - done) + '?';
            done = match.capturedEnd();
            statement.parameters.append(match.captured(1));
        }
    }
    statement.query.setForwardOnly(true);
    if (!statement.query.prepare(positional + sql.mid(done)))
        Raise(statement.query, sql);
    // Only a statement that prepared is cached. Map entries do not move, so the returned reference
    // survives later insertions.
    return statements_.emplace(sql, std::move(statement)).first->second;
}

Table Database::Run(const QString& sql, const QVariantHash& parameters)
{
    auto& [query, names] = Prepared(sql);
    // Every position is bound anew on each run, so no value of an earlier run remains.
    for (int i = 0; i < names.size(); ++i)
        query.bindValue(i, Bindable(parameters.value(names[i])));
    if (!query.exec())
        Raise(query, sql);

    Table table;
    // Columns come from the statement, not from its rows, so an empty result still has its
    // headings.
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        table.columns.append(record.fieldName(i));
    while (query.next()) {
        QVariantList& row = table.rows.emplace_back();
        for (int i = 0; i < record.count(); ++i)
            row.append(query.value(i));
    }
    // Ends the read so that the cached statement holds no lock, while keeping it prepared for the
    // next run.
    query.finish();
    return table;
}

QVariant Database::Value(const QString& sql, const QVariantHash& parameters)
{
    return Run(sql, parameters).rows.value(0).value(0);
}

QStringList Database::Column(const QString& sql, const QVariantHash& parameters)
{
    QStringList values;
    for (const QVariantList& row : Run(sql, parameters).rows)
        values.append(row.value(0).toString());
    return values;
}

void Database::RunScript(const QString& script)
{
    static const QRegularExpression kCommentLine("^\\s*--.*$", QRegularExpression::MultilineOption);
    // Comment lines go first, as one could end in a semicolon. A semicolon at a line's end splits
    // even inside a literal or trigger body, so scripts must not have one there.
    for (const QString& sql : QString(script).remove(kCommentLine).split(";\n")) {
        QSqlQuery query(connection_);
        if (!sql.trimmed().isEmpty() && !query.exec(sql))
            Raise(query, sql);
    }
}

Transaction::Transaction(Database& database) : database_(database)
{
    // SQLite does not nest BEGIN, so a second Transaction on the same database raises while one is
    // open.
    database_.Run("BEGIN");
}

Transaction::~Transaction()
{
    try {
        if (open_)
            database_.Run("ROLLBACK");
    } catch (const Error&) {
        // SQLite has rolled back already, as it does on a full disk.
    }
}

void Transaction::Commit()
{
    // If COMMIT raises, open_ stays true and the destructor rolls back.
    database_.Run("COMMIT");
    open_ = false;
}

} // namespace standin
