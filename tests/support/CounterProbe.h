#pragma once

#include "standin/desktop/Desktop.h"

/// A request as it went over the wire.
struct SentRequest : standin::ChannelMessage {
    /// "op_branch_no I, operator_no S18, ...".
    QString Layout() const;
    /// "op_branch_no I=8, op_password S15, ...": the layout with each value; none where there is no value.
    QString Dump() const;
    /// "client_id=80001, init_date, ...": the named fields in the order named, each with its value as Dump
    /// shows it, or alone without one; whatever else the layout holds is left out. Raises for a field that is
    /// not declared.
    QString Values(const QStringList& names) const;
    /// Invalid for a field without a value. Raises for one that is not declared.
    QVariant Value(const QString& name) const;
    QString Text(const QString& name) const { return Value(name).toString(); }

    standin::Packet packet;

private:
    qsizetype IndexOf(const QString& name) const;
    /// "=value", or empty for a field without a value and for a raw one.
    QString Shown(qsizetype i) const;
};

enum class Fault {
    NotSent,
    Unanswered,   ///< never reaches the counter
    AnswerLost,   ///< the counter runs it, and the answer never comes
    Garbage,      ///< the counter runs it, and the answer is mangled
    GarbledBody,  ///< the counter runs it, and a sound message brings half its answer
    CounterError, ///< the counter refuses it with kInjectedError
};

/// Stands between the module and a counter: it records every request and spoils chosen ones. Nothing really
/// waits.
class ChannelProbe : public IK7Comm {
public:
    static constexpr int kInjectedError = 99001;
    static constexpr const char* kInjectedText = "柜台故障演练";

    /// Spoils the next `times` requests of a function, after letting `skip` of them pass.
    void Fail(int functionNo, Fault fault, int times = 1, int skip = 0);
    /// Spoils the n-th request from now, counted from 1, whatever its function.
    void FailRequest(int n, Fault fault) { Fail(kAnyFunction, fault, 1, n - 1); }
    /// From now on the counter's answers to the function leave the field out, or with no name every row,
    /// as a counter of another version might.
    void Withhold(int functionNo, const QString& field = {}) { withheld_.insert({functionNo, field}); }
    void Heal()
    {
        faults_.clear();
        withheld_.clear();
    }
    /// Has the next request of the function answered only in its second slice, and `meanwhile` run in
    /// between.
    void Delay(int functionNo, std::function<void()> meanwhile);

    const QList<SentRequest>& Requests() const { return requests_; }
    QList<SentRequest> Requests(int functionNo) const;
    /// Ends the test when there is none.
    SentRequest Last(int functionNo) const;
    QList<int> Functions() const;
    void ForgetRequests() { requests_.clear(); }
    /// The waits that Receive was given for the last request.
    const QList<int>& Waits() const { return waits_; }

    int Send(const char* buffer, int length, int timeout) override;
    int Receive(int handle, int wait, const char** buffer, int* length) override;
    int ErrorNo() const override { return -30; }
    QString ErrorText() const override { return "线路故障演练"; }

protected:
    /// The counter's answer to a channel message.
    virtual QByteArray Serve(const QByteArray& request) = 0;

private:
    static constexpr int kAnyFunction = -1;

    struct PlannedFault {
        int functionNo;
        Fault fault;
        int times;
        int skip;
    };

    std::optional<Fault> NextFault(int functionNo);
    std::optional<QByteArray> Exchange(const QByteArray& request, int functionNo, std::optional<Fault> fault);
    QByteArray WithoutWithheld(const QByteArray& answer, int functionNo) const;

    QList<SentRequest> requests_;
    QList<PlannedFault> faults_;
    std::multimap<int, QString> withheld_;
    QList<int> waits_;
    std::map<int, std::function<void()>> delays_;
    std::map<int, QByteArray> answers_;
    QByteArray received_;
    int lastHandle_ = 0;
};

/// The probe before the real stand-in counter of a desktop.
class CounterProbe : public ChannelProbe {
public:
    explicit CounterProbe(standin::Desktop& desktop) : desktop_(desktop) {}

    // The counter's tables, which the desktop's lists read as well.
    standin::Table Sql(const QString& sql, const QVariantHash& parameters = {});
    QStringList Column(const QString& sql, const QVariantHash& parameters = {});

    /// Gives a function a fixed answer from now on.
    void Answer(int functionNo, const standin::Table& answer);
    void Refuse(int functionNo, int errorNo, const QString& info);

protected:
    QByteArray Serve(const QByteArray& request) override;

private:
    standin::Desktop& desktop_;
};

/// A counter of fixed answers and no tables, for what needs no more. It refuses a function that it was not
/// given as the stand-in counter does.
class ScriptedCounter : public ChannelProbe {
public:
    static constexpr int kNoSuchFunction = 100002;

    using Script = std::function<standin::Table(const SentRequest& request)>;

    // Each holds from now on.
    void Answer(int functionNo, Script script) { scripts_.insert_or_assign(functionNo, std::move(script)); }
    void Answer(int functionNo, const standin::Table& answer);
    void Refuse(int functionNo, int errorNo, const QString& info);

protected:
    QByteArray Serve(const QByteArray& request) override;

private:
    std::map<int, Script> scripts_;
};
