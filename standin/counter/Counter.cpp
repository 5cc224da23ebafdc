/*
 * Answers counter requests by function number from an SQLite database. Handle passes a request to
 * Run, which decodes its fields, calls the registered function inside a transaction and packs the
 * resulting table; a Refusal or Error thrown on the way becomes an error answer instead. The
 * constructor prepares the data and the business date before it registers the functions.
 */
#include "standin/counter/Counter.h"

#include "formats/Errors.h"
#include "formats/Gbk.h"
#include "formats/Text.h"
#include "standin/counter/Functions.h"

#include <QCryptographicHash>
#include <QDir>

#include <algorithm>
#include <climits>

namespace standin {
namespace {

constexpr int kBadRequest = 100001;
constexpr int kNoSuchFunction = 100002;
constexpr int kInternalError = 100003;

/// The audit_action that asks whether the function would succeed.
constexpr const char* kPreCheck = "4";

bool IsInt(const QVariant& value)
{
    // The second test rejects what does not fit an int: 5000000000 comes back from toInt as a
    // different number, so its column is sent as text.
    const bool whole = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong;
    return whole && value.toLongLong() == value.toInt();
}

/// SQLite types values, not columns: a column is an integer field only when all its values are integers.
PacketField FieldOf(const Table& table, qsizetype column)
{
    // all_of holds for no rows, so every column of an empty table is described as Integer. A
    // column with 7 and "A1" fails both tests and becomes String.
    const auto all = [&](auto test) {
        return std::all_of(table.rows.begin(), table.rows.end(),
                           [&](const auto& row) { return test(row[column]); });
    };
    if (all(IsInt))
        return {table.columns[column], PacketField::Integer};
    const bool raw = all([](const QVariant& value) { return value.typeId() == QMetaType::QByteArray; });
    return {table.columns[column], raw ? PacketField::Raw : PacketField::String, INT_MAX};
}

ChannelMessage AnswerOf(int functionNo, int returnCode, const Table& table)
{
    Packet packet{.returnCode = returnCode};
    for (qsizetype column = 0; column < table.columns.size(); ++column)
        packet.fields.append(FieldOf(table, column));
    for (const QVariantList& row : table.rows) {
        auto& cells = packet.rows.emplace_back();
        for (qsizetype column = 0; column < row.size(); ++column)
            cells.append(packet.fields[column].Pack(row[column]));
    }
    return {.functionNo = functionNo, .returnCode = returnCode, .body = packet.Encode()};
}

QVariantHash ValuesOf(const QByteArray& body)
{
    // A request is exactly one row of fields. Only String fields are trimmed; integers and raw
    // bytes stay as they are. If a name occurs twice, the later field wins.
    const std::optional<Packet> packet = Packet::Decode(body);
    if (!packet || packet->rows.size() != 1)
        throw Refusal{kBadRequest, "请求内容无法解析"};

    QVariantHash values;
    for (qsizetype i = 0; i < packet->fields.size(); ++i) {
        const PacketField& field = packet->fields[i];
        const QVariant value = field.Unpack(packet->rows[0][i]);
        values.insert(field.name, field.type == PacketField::String ? Trim(value.toString()) : value);
    }
    return values;
}

} // namespace

Table Call::Run(const QString& sql, const QVariantHash& more) const
{
    // Values in more replace request fields of the same name, so a function can override what was
    // sent.
    QVariantHash parameters = values;
    parameters.insert(more);
    return database.Run(sql, parameters);
}

QVariant Call::Value(const QString& sql, const QVariantHash& more) const
{
    return Run(sql, more).rows.value(0).value(0);
}

int Call::NextSerialNo() const
{
    // The update belongs to the request's transaction, so a refused request or a pre-check gives
    // its number back and the next request draws it again.
    return database.Value("UPDATE serial_numbers SET last = last + 1 RETURNING last").toInt();
}

Counter::Counter(const QString& stationFolder)
    : stationFolder_(stationFolder), database_(stationFolder + "counter.db")
{
    // An empty schema marks a new file. It must be filled before OpenBusinessDay, which updates
    // sys_args.
    if (database_.Value("SELECT count(*) FROM sqlite_schema").toInt() == 0)
        FillNewDatabase();
    OpenBusinessDay();

    for (const auto serve :
         {ServeReviews, ServeClients, ServeReferenceData, ServeTemplates, ServeVerification, ServeProofs,
          ServeAgreements, ServeEtfAgreements, ServeFileStore}) {
        serve(*this);
    }
}

void Counter::FillNewDatabase()
{
    // One transaction covers all scripts, so a failure leaves the schema empty and the next start
    // fills it again. They run in name order: a script that needs another's tables must sort after
    // it.
    Transaction transaction(database_);
    for (const QFileInfo& script :
         QDir(stationFolder_ + "Counter").entryInfoList({"*.sql"}, QDir::Files, QDir::Name)) {
        QFile file(script.filePath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw Error(script.filePath() + ": " + file.errorString());
        database_.RunScript(QString::fromUtf8(file.readAll()));
    }
    transaction.Commit();
}

void Counter::OpenBusinessDay()
{
    const QDate today = QDate::currentDate();
    if (today == businessDay_)
        return;
    // businessDay_ changes only after the update succeeds, so a failure is tried again at the next
    // request. It starts as a null date, which makes the first call write.
    database_.Run("UPDATE sys_args SET init_date = :today", {{"today", today.toString("yyyyMMdd").toInt()}});
    businessDay_ = today;
}

void Counter::Serve(int functionNo, Function function)
{
    functions_[functionNo] = std::move(function);
}

void Counter::Serve(std::initializer_list<Query> queries)
{
    for (const Query& query : queries) {
        // The query is captured by copy because the initializer list ends with the call. Its sql
        // is only a pointer, so the text must live as long as the counter, as a literal does.
        Serve(query.functionNo, [query](Call& call) {
            Table answer = call.Run(query.sql);
            if (answer.rows.isEmpty() && query.whenEmpty)
                throw Refusal(*query.whenEmpty);
            return answer;
        });
    }
}

ChannelMessage Counter::Handle(const ChannelMessage& request)
{
    // By the time a handler runs, unwinding has destroyed Run's transaction and so rolled back its
    // writes.
    try {
        return Run(request);
    } catch (const Refusal& refusal) {
        return ErrorAnswer(request.functionNo, refusal);
    } catch (const Error& error) {
        return ErrorAnswer(request.functionNo, {kInternalError, QString("柜台内部错误: ") + error.what()});
    }
}

ChannelMessage Counter::Run(const ChannelMessage& request)
{
    const auto function = functions_.find(request.functionNo);
    if (function == functions_.end())
        throw Refusal{kNoSuchFunction, QString("柜台不提供功能%1").arg(request.functionNo)};

    // This stays outside the request's transaction: a rollback would undo the new init_date while
    // businessDay_ already counted the day as opened.
    OpenBusinessDay();
    Call call{database_, stationFolder_, request.functionNo, request.destination, ValuesOf(request.body)};
    Transaction transaction(database_);
    const Table answer = function->second(call);
    // A pre-check runs the whole function and returns its real answer, but its writes are rolled
    // back when the transaction goes out of scope.
    if (call.Text("audit_action") != kPreCheck)
        transaction.Commit();
    // An outcome comes after the commit, so the writes stay although the caller gets an error; the
    // returned table is then dropped.
    return call.outcome ? ErrorAnswer(request.functionNo, *call.outcome)
                        : AnswerOf(request.functionNo, 0, answer);
}

ChannelMessage Counter::Answer(int functionNo, const Table& table)
{
    return AnswerOf(functionNo, 0, table);
}

ChannelMessage Counter::ErrorAnswer(int functionNo, const Refusal& refusal)
{
    // The error number travels both as the return code and as a field. For function 148202 the
    // path reads "F148202()".
    return AnswerOf(functionNo, refusal.errorNo,
                    Table::Of({{"error_no", refusal.errorNo},
                               {"error_info", refusal.info},
                               {"error_pathinfo", QString("F%1()").arg(functionNo)}}));
}

bool MatchesPassword(const QString& stored, const QString& password)
{
    // The salt ends at the first '$'. Text without one leaves an empty digest, which matches no
    // password; toHex writes lower case, so the stored digest must too.
    const QByteArray salted = ToGbk(stored.section('$', 0, 0)) + ToGbk(password);
    return QCryptographicHash::hash(salted, QCryptographicHash::Sha256).toHex() ==
           stored.section('$', 1).toLatin1();
}

} // namespace standin
