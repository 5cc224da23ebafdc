/*
 * Records the requests that a module sends, passes them to a counter and can spoil what comes
 * back. Send does all the work at once: it decodes and records the request, picks a planned fault,
 * has the subclass's Serve produce the answer and stores that under a new handle. Receive then
 * merely hands the stored answer out. One subclass forwards to the desktop's own connection, the
 * other answers from registered functions.
 */
#include "support/CounterProbe.h"

#include "formats/Gbk.h"

#include <QCoreApplication>
#include <QTimer>

using namespace standin;

QString SentRequest::Layout() const
{
    QStringList fields;
    for (const PacketField& field : packet.fields)
        fields.append(field.name + ' ' + field.TypeText());
    return fields.join(", ");
}

QString SentRequest::Dump() const
{
    // Splitting the layout gives one entry per field in the same order, so the index fits both
    // lists. This holds as long as no name or type contains the separator.
    QStringList fields = Layout().split(", ");
    for (qsizetype i = 0; i < packet.fields.size(); ++i)
        fields[i] += Shown(i);
    return fields.join(", ");
}

QString SentRequest::Values(const QStringList& names) const
{
    QStringList values;
    for (const QString& name : names)
        values.append(name + Shown(IndexOf(name)));
    return values.join(", ");
}

QVariant SentRequest::Value(const QString& name) const
{
    const qsizetype i = IndexOf(name);
    return packet.fields[i].Unpack(packet.rows[0][i]);
}

qsizetype SentRequest::IndexOf(const QString& name) const
{
    for (qsizetype i = 0; i < packet.fields.size(); ++i) {
        if (packet.fields[i].name == name)
            return i;
    }
    throw std::runtime_error("the request has no field " + name.toStdString());
}

QString SentRequest::Shown(qsizetype i) const
{
    // Values come from the first row alone, so a request that declares fields must also bring a
    // row.
    const PacketField::Cell& cell = packet.rows[0][i];
    if (!cell || packet.fields[i].type == PacketField::Raw)
        return {};
    // A zero character inside the text is made visible: the bytes 'A', 0 appear as "=A\0".
    return '=' + FromGbk(*cell).replace(QChar::Null, "\\0");
}

Table CounterProbe::Sql(const QString& sql, const QVariantHash& parameters)
{
    return desktop_.CentralCounter().Data().Run(sql, parameters);
}

QStringList CounterProbe::Column(const QString& sql, const QVariantHash& parameters)
{
    return desktop_.CentralCounter().Data().Column(sql, parameters);
}

void CounterProbe::Answer(int functionNo, const Table& answer)
{
    desktop_.CentralCounter().Serve(functionNo, [answer](Call&) { return answer; });
}

void CounterProbe::Refuse(int functionNo, int errorNo, const QString& info)
{
    // The return type must be spelled out: a body that just throws would be deduced as void and
    // would not fit a handler returning a Table.
    desktop_.CentralCounter().Serve(functionNo, [=](Call&) -> Table { throw Refusal{errorNo, info}; });
}

void ChannelProbe::Fail(int functionNo, Fault fault, int times, int skip)
{
    faults_.append({functionNo, fault, times, skip});
}

void ChannelProbe::Delay(int functionNo, std::function<void()> meanwhile)
{
    // One delay is kept per function; a later call replaces one that has not run yet.
    delays_[functionNo] = std::move(meanwhile);
}

QList<SentRequest> ChannelProbe::Requests(int functionNo) const
{
    QList<SentRequest> requests = requests_;
    requests.removeIf([functionNo](const SentRequest& request) { return request.functionNo != functionNo; });
    return requests;
}

SentRequest ChannelProbe::Last(int functionNo) const
{
    const QList<SentRequest> requests = Requests(functionNo);
    if (requests.isEmpty())
        throw std::runtime_error("never sent: " + std::to_string(functionNo));
    return requests.last();
}

QList<int> ChannelProbe::Functions() const
{
    QList<int> functions;
    for (const SentRequest& request : requests_)
        functions.append(request.functionNo);
    return functions;
}

QByteArray CounterProbe::Serve(const QByteArray& request)
{
    Comm& connection = desktop_.Connection();
    const char* buffer = nullptr;
    int length = 0;
    connection.Receive(connection.Send(request.constData(), static_cast<int>(request.size()), 0), 0, &buffer,
                       &length);
    // Copies the bytes, so the answer no longer depends on the connection's buffer.
    return {buffer, length};
}

void ScriptedCounter::Answer(int functionNo, const Table& answer)
{
    Answer(functionNo, [answer](const SentRequest&) { return answer; });
}

void ScriptedCounter::Refuse(int functionNo, int errorNo, const QString& info)
{
    // Serve catches the Refusal and encodes it as an error answer, so the module sees a reply and
    // not an exception.
    Answer(functionNo, [=](const SentRequest&) -> Table { throw Refusal{errorNo, info}; });
}

QByteArray ScriptedCounter::Serve(const QByteArray& request)
{
    const ChannelMessage message = ChannelMessage::Decode(request).value();
    const auto script = scripts_.find(message.functionNo);
    // An unknown function takes the same way out as a script's own refusal. Other exceptions from
    // a script pass through to the caller of Send.
    try {
        if (script == scripts_.end())
            throw Refusal{kNoSuchFunction, QString("柜台不提供功能%1").arg(message.functionNo)};
        return Counter::Answer(message.functionNo,
                               script->second({message, Packet::Decode(message.body).value()}))
            .Encode();
    } catch (const Refusal& refusal) {
        return Counter::ErrorAnswer(message.functionNo, refusal).Encode();
    }
}

std::optional<Fault> ChannelProbe::NextFault(int functionNo)
{
    for (PlannedFault& planned : faults_) {
        const bool applies = planned.functionNo == functionNo || planned.functionNo == kAnyFunction;
        // The counters run down in this order, and times is touched only once skip is used up.
        // With skip 2 and times 1, the first two matching requests pass, the third is spoiled and
        // the fourth passes again. A spent plan stays in the list without effect.
        if (applies && planned.skip-- <= 0 && planned.times-- > 0)
            return planned.fault;
    }
    return std::nullopt;
}

std::optional<QByteArray> ChannelProbe::Exchange(const QByteArray& request, int functionNo,
                                                 std::optional<Fault> fault)
{
    // Both faults up to here return before Serve, so the counter's data stay as they were.
    if (fault == Fault::Unanswered)
        return std::nullopt;
    if (fault == Fault::CounterError)
        return Counter::ErrorAnswer(functionNo, {kInjectedError, kInjectedText}).Encode();

    // From here on the counter has carried out the request, whatever becomes of its answer. A test
    // can thus tell a lost request from a lost answer.
    QByteArray answer = WithoutWithheld(Serve(request), functionNo);

    if (fault == Fault::GarbledBody) {
        ChannelMessage message = ChannelMessage::Decode(answer).value();
        // Just the body is cut, from 101 bytes to 50 for instance; encoding the message again
        // keeps its envelope readable.
        message.body.truncate(message.body.size() / 2);
        return message.Encode();
    }
    if (fault == Fault::Garbage)
        std::reverse(answer.begin(), answer.end());
    return fault == Fault::AnswerLost ? std::nullopt : std::optional(answer);
}

QByteArray ChannelProbe::WithoutWithheld(const QByteArray& answer, int functionNo) const
{
    const auto [first, last] = withheld_.equal_range(functionNo);
    // Answers with nothing withheld go through byte for byte, without being decoded and encoded
    // again.
    if (first == last)
        return answer;
    ChannelMessage message = ChannelMessage::Decode(answer).value();
    Packet packet = Packet::Decode(message.body).value();
    for (auto withheld = first; withheld != last; ++withheld) {
        const QString& name = withheld->second;
        if (name.isEmpty()) {
            packet.rows.clear();
            // The field list stays, and further entries for the function can still take fields out
            // of it.
            continue;
        }
        const qsizetype column =
            std::ranges::find(packet.fields, name, &PacketField::name) - packet.fields.begin();
        if (column == packet.fields.size())
            continue;
        // The field and its cell in each row must go together, or the later cells would be read
        // under the wrong names.
        packet.fields.removeAt(column);
        for (QList<PacketField::Cell>& row : packet.rows)
            row.removeAt(column);
    }
    message.body = packet.Encode();
    return message.Encode();
}

int ChannelProbe::Send(const char* buffer, int length, int /*timeout*/)
{
    const QByteArray bytes(buffer, length);
    const ChannelMessage request = ChannelMessage::Decode(bytes).value();
    // Recorded before any fault is applied, so a request that fails with NotSent is listed as
    // well.
    requests_.append({request, Packet::Decode(request.body).value()});
    waits_.clear();

    const std::optional<Fault> fault = NextFault(request.functionNo);
    if (fault == Fault::NotSent)
        return -1;
    ++lastHandle_;
    // Without an answer the caller still gets a valid handle, as from a line that went silent;
    // Receive then returns -1 for it.
    if (const std::optional<QByteArray> answer = Exchange(bytes, request.functionNo, fault))
        answers_[lastHandle_] = *answer;
    return lastHandle_;
}

int ChannelProbe::Receive(int handle, int wait, const char** buffer, int* length)
{
    waits_.append(wait);
    // Taking the delay out of the map makes it work once. The stored answer is untouched, so the
    // next Receive with the same handle delivers it. The empty node stands for "no delay" when
    // nothing has been sent or the requests were forgotten.
    if (auto delay = requests_.isEmpty() ? decltype(delays_)::node_type()
                                         : delays_.extract(requests_.last().functionNo)) {
        // Runs when the caller returns to the event loop between its two slices, not inside this
        // call.
        QTimer::singleShot(0, qApp, std::move(delay.mapped()));
        return -1;
    }

    // An answer is handed out once; asking again with its handle gives -1.
    auto answer = answers_.extract(handle);
    if (!answer)
        return -1;
    // The caller gets a pointer into this member, valid until the next answer is received. The
    // extracted node itself ends with this call.
    received_ = answer.mapped();
    *buffer = received_.constData();
    *length = static_cast<int>(received_.size());
    return 0;
}
