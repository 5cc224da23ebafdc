#pragma once

#include "contract/Channel.h"
#include "counter/Answer.h"
#include "counter/CommonInfo.h"
#include "counter/Request.h"

#include <memory>
#include <vector>

constexpr int kRequestFailed = -1;    ///< not sent, or not answered
constexpr int kAnswerUnreadable = -2; ///< answered with a value not of its field's kind, as shown

/// An object lent by the host's pool. It goes back when the pointer ends.
struct ReturnToPool {
    IObjectPool* pool = nullptr;
    void operator()(IHostObject* object) const { pool->ReturnObject(object); }
};
template <class T>
using Borrowed = std::unique_ptr<T, ReturnToPool>;

/// Raises the error that a missing host service or pool class gives.
[[noreturn]] void RaiseMissingService(const char* name);

struct TFieldByValue {
    QString FieldName;
    QVariant Value;
};
using TBusiField = std::vector<TFieldByValue>;

/// Where the channel sends the request that stands in the request builder.
struct ChannelAddress {
    int branchNo = 0;
    int functionNo = 0;
    int sysNode = 0; ///< 0: the operator's default node
};

class TCounterReview;

/// Asks a supervisor at the counter to approve a review process, as a form does in its dialog.
class ISupervisorPrompt {
public:
    /// True once the counter has accepted the supervisor's approval.
    virtual bool AskSupervisor(const QString& supervisorCode, int processId) = 0;

protected:
    ~ISupervisorPrompt() = default;
};

/// A form's conversation with the counter: the request objects borrowed from the host's pool, the named
/// parameters, the one request that may wait for its answer, and that answer. It knows no window, so what
/// only talks to the counter is tested without one.
///
/// One request at a time: whatever tries to start another during the wait is aborted silently.
class TCounterSession {
public:
    /// The services and the operator context are looked at afresh on each use, and must outlive the session.
    /// Without a supervisor no face review is approved.
    TCounterSession(IServiceRegistry& services, const TRCommonInfo& context,
                    ISupervisorPrompt* supervisor = nullptr);
    Q_DISABLE_COPY_MOVE(TCounterSession)
    ~TCounterSession();

    /// The live operator context: the client chosen last.
    const TRCommonInfo& CommonInfo() const { return context_; }

    /// Null when the host has no such service.
    template <class Service>
    Service* FindService(const char* name = Service::kName) const
    {
        return dynamic_cast<Service*>(services_.GetService(name));
    }
    /// Looked up on every call.
    TDictionaryService GetDictionary() const { return TDictionaryService(FindService<IDictionary>()); }

    // Looked up or borrowed on first use, then kept. No request can go without them, so a missing one raises.
    IK7Comm& GetComm();
    IObjectPool& GetObjectPool();
    TK7CommDataPacker& GetPacker() { return Kept(packer_); }
    TK7CommDataUnpacker& GetUnpacker() { return Kept(unpacker_); }
    TBiz2Packer& GetBiz2Packer() { return Kept(biz2Packer_); }
    TBiz2Unpacker& GetBiz2Unpacker() { return Kept(biz2Unpacker_); }

    /// One more object for the caller alone.
    template <class T>
    Borrowed<T> Borrow()
    {
        IObjectPool& pool = GetObjectPool();
        Borrowed<IHostObject> object(pool.GetObject(T::kName), {&pool});
        if (!dynamic_cast<T*>(object.get()))
            RaiseMissingService(T::kName);
        return {static_cast<T*>(object.release()), {&pool}};
    }

    // The named parameters.

    /// Leaves only the header values.
    void InitBusiFields();
    void SetFieldValue(const QString& name, const QVariant& value);
    /// For a missing parameter: empty when `kind` is 'S', else "0".
    QVariant GetFieldValue(const QString& name, char kind) const;
    const TBusiField& BusiFields() const { return fields_; }

    // Sending. A result is 0, kRequestFailed, the channel's error number or the counter's code. Only the
    // counter's own error depends on showError; every other failure is always shown.

    /// The request builder, emptied.
    TBiz2Packer& BeginRequest();
    /// A request that begins with the direct header, for the client's branch and without function_id.
    Request PackCommonHeader(int functionNo);
    /// Sends what stands in the request builder.
    int CallFunction(int functionNo, const SendOptions& options);
    /// Passes what stands in the request builder through the counter review, then sends it.
    int CallFunctionWithAudit(int functionNo, const AuditOptions& options);
    TCounterReview& Review() { return *review_; }
    /// The function that the client is to rate after the review let it through, once; -1 for none.
    int TakePendingRatingFunction();
    void Address(const ChannelAddress& address);
    /// Sends what stands in the request builder to the address set last.
    int SendAndReceive(int timeout, bool showError);
    bool IsWaitingForAnswer() const { return waiting_; }
    /// Aborts silently while a request waits.
    void RequireIdle() const;

    /// Has no rows unless the counter itself answered the last request, be it with an error.
    AnswerRows Answer();
    /// Why the last request got no answer from the counter; empty when it got one.
    const QString& ChannelFailure() const { return channelFailure_; }
    /// The box for the counter's error answer. Shows nothing when there was no answer.
    void ShowErrorInfo();

private:
    template <class T>
    T& Kept(Borrowed<T>& object)
    {
        if (!object)
            object = Borrow<T>();
        return *object;
    }

    template <class Service>
    Service& RequireService()
    {
        auto* service = FindService<Service>();
        if (!service)
            RaiseMissingService(Service::kName);
        return *service;
    }

    int FillPacketFromFields();
    bool AwaitAnswer(int handle, int timeout, const char** buffer, int* length);
    int OpenAnswer(const char* buffer, int length);
    int ReportChannelFailure(int result, const QString& text);

    IServiceRegistry& services_;
    const TRCommonInfo& context_;
    std::unique_ptr<TCounterReview> review_;
    IK7Comm* comm_ = nullptr;
    IObjectPool* pool_ = nullptr;
    Borrowed<TK7CommDataPacker> packer_;
    Borrowed<TK7CommDataUnpacker> unpacker_;
    Borrowed<TBiz2Packer> biz2Packer_;
    Borrowed<TBiz2Unpacker> biz2Unpacker_;
    TBusiField fields_;
    QString channelFailure_;
    int functionNo_ = 0; ///< of the request sent last
    bool waiting_ = false;
    bool answered_ = false;
};
