/*
 * Answers requests in the same process behind an interface of separate send and receive calls.
 * Send() decodes the request, lets the counter handle it at once and stores the encoded answer
 * under a new handle; Receive() hands that answer out. Failures come back as negative numbers,
 * with the details kept for ErrorNo() and ErrorText().
 */
#include "standin/desktop/Comm.h"

#include "formats/Errors.h"
#include "formats/Gbk.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <ctime>

namespace standin {
namespace {

// Counts the processor time of the calling thread, so two readings can be subtracted only when
// both come from the same thread.
std::chrono::nanoseconds ThreadTime()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// Lets Qt do the JSON escaping by wrapping the text in an array and cutting off the brackets:
// ["a"] becomes "a", quotes included.
QString Quoted(const QString& text)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

QString TracedValue(const PacketField& field, const PacketField::Cell& cell)
{
    if (!cell || field.type == PacketField::Raw)
        return "null";
    const bool secret = field.name.endsWith("password") || field.name.endsWith("pwd");
    return Quoted(secret ? "***" : FromGbk(*cell));
}

/// Written by hand, because QJsonObject would sort the keys.
QString TraceLine(const ChannelMessage& request, int result)
{
    // A body that cannot be decoded is traced with an empty field list. Of a packet with several
    // rows only the first is traced, and a missing cell becomes null.
    const Packet packet = Packet::Decode(request.body).value_or(Packet());
    QStringList fields;
    for (qsizetype i = 0; i < packet.fields.size(); ++i) {
        const PacketField& field = packet.fields[i];
        fields.append(QString(R"({"name":%1,"type":"%2","value":%3})")
                          .arg(Quoted(field.name), field.TypeText(),
                               TracedValue(field, packet.rows.value(0).value(i))));
    }
    // The numbers are turned into strings so that one arg() call fills all the places in a single
    // pass; chained calls would also replace a %1 inside a value.
    const auto number = [](int value) { return QString::number(value); };
    return QString(
               R"({"function":%1,"branch":%2,"node":%3,"timeout":%4,"destination":%5,"fields":[%6],"result":%7})")
        .arg(number(request.functionNo), number(request.branchNo), number(request.sysNode),
             number(request.timeout), Quoted(request.destination), fields.join(','), number(result));
}

} // namespace

void Comm::TraceTo(const QString& path)
{
    trace_.setFileName(path);
    if (!trace_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Error(path + ": " + trace_.errorString());
}

int Comm::Send(const char* buffer, int length, int /*timeout*/)
{
    const std::chrono::nanoseconds started = ThreadTime();
    const std::optional<ChannelMessage> request = ChannelMessage::Decode({buffer, length});
    if (!request)
        return Fail(-10, "请求报文校验失败");

    const ChannelMessage answer = counter_.Handle(*request);
    // Handles count up from 1, so they cannot be confused with the negative error numbers.
    answers_[++lastHandle_] = answer.Encode();
    serving_ += ThreadTime() - started;
    if (trace_.isOpen())
        trace_.write(TraceLine(*request, answer.returnCode).toUtf8() + '\n');
    return lastHandle_;
}

int Comm::Receive(int handle, int /*wait*/, const char** buffer, int* length)
{
    // Extracting removes the answer, so each handle can be received once. The caller's pointer
    // refers to received_ and holds until the next successful Receive().
    auto answer = answers_.extract(handle);
    if (!answer)
        return Fail(-11, "等待应答超时");
    received_ = std::move(answer.mapped());
    *buffer = received_.constData();
    *length = static_cast<int>(received_.size());
    return 0;
}

int Comm::Fail(int errorNo, const QString& text)
{
    errorNo_ = errorNo;
    errorText_ = text;
    return errorNo;
}

} // namespace standin
