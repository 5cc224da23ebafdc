#include "support/Desk.h"
#include "support/Session.h"

#include "formats/Errors.h"
#include "platform/Guard.h"
#include "platform/Messages.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The fixtures below register an answer for this function, so a send to it normally returns 0.
constexpr int kEcho = 143011;
// Answers come with the same two fields in the opposite order, which exposes code that remembers a
// column position from an earlier answer.
constexpr int kEchoSwapped = 143012;
// No answer is registered for this function, so sending to it yields 100002, the counter's reply
// that it does not offer the function. The request is still recorded and can be inspected.
constexpr int kUnserved = 143001;

/// Answers with the client of the request.
standin::Table EchoOf(const SentRequest& request)
{
    return standin::Table::Of({{"client_id", request.Text("client_id")}, {"note", "x"}});
}

// Shared by the session tests and the form tests, which pass form.Session(). The result is
// whatever Send returns: 0 on success, the counter's error number, or a channel failure code.
int SendEcho(TCounterSession& session, const SendOptions& options = {}, int functionNo = kEcho)
{
    return Request(session, functionNo, header::kShort)
        .Str("client_id", 18, demo::kIndividual.id)
        .Send(options);
}

class SendPath : public SessionTest {
protected:
    // Tests may register another answer for kEcho later; the newer one is then used, as the
    // trimming test does for each of its rows.
    SendPath() { counter.Answer(kEcho, EchoOf); }

    int Echo(const SendOptions& options = {}, int functionNo = kEcho)
    {
        return SendEcho(session, options, functionNo);
    }

    /// A request whose fields are all declared without a value.
    Request Unfilled(int functionNo, FieldList fields)
    {
        // Every declared field is present but holds kNoValue. With fill set, Send can then supply
        // values from the header or the named parameters; without it, the fields stay without a
        // value.
        Request request(session, functionNo, fields);
        for (const FieldDef& field : fields)
            request.Set(field.name, kNoValue);
        return request;
    }

    // With no box seen the index is -1, for which value() returns an empty string where operator[]
    // would be out of range.
    QString LastBox() const { return clerk.Seen().value(clerk.Seen().size() - 1); }
};

TEST_F(SendPath, NamedParametersAreFoundByTheirTrimmedName)
{
    // Storing trims the name, so the second call overwrites the first and 80002 remains. Reading
    // does not trim: " client_id" finds nothing. An absent name reads as "0" for types 'I' and
    // 'C', but as an empty text for 'S'.
    session.SetFieldValue(" client_id ", "80001");
    session.SetFieldValue("client_id", "80002");
    EXPECT_EQ(session.GetFieldValue("client_id", 'S'), "80002");
    EXPECT_EQ(session.GetFieldValue(" client_id", 'S'), "");
    EXPECT_EQ(session.GetFieldValue("absent", 'I'), "0");
    EXPECT_EQ(session.GetFieldValue("absent", 'C'), "0");
}

TEST_F(SendPath, AFilledRequestTakesTheHeaderValuesAndTheNamedParameters)
{
    session.SetFieldValue("client_id", demo::kIndividual.id);
    // The fields added after the header have no value either. client_id is found among the named
    // parameters and becomes 80001; note has no parameter and is sent empty, which is the bare
    // "note S10" at the end of the dump.
    EXPECT_EQ(Unfilled(kEcho, header::kStandard)
                  .Str("client_id", 18, kNoValue)
                  .Str("note", 10, kNoValue)
                  .Send({.fill = true}),
              0);
    EXPECT_EQ(
        counter.Last(kEcho).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S15=demo8001, "
        "op_station S255=02-00-5E-10-00-08, op_entrust_way S1=4, menu_id I=621899, function_id I=143011, "
        "branch_no I=8, audit_action S1=0, client_id S18=80001, note S10");
    EXPECT_EQ(session.Answer().First().Text("client_id"), demo::kIndividual.id);
}

// One way of addressing a request: the parameters and options going in, then the branch, node and
// packed function number expected to reach the counter.
struct AddressCase {
    const char* what;
    // Set on the session in this order before the request is sent.
    std::vector<std::pair<const char*, QVariant>> parameters;
    SendOptions options;
    // The branch the request is addressed to, which is separate from any branch_no field in its
    // body.
    int branchNo;
    int sysNode;
    // The function_id inside the body. It can differ from the function actually called, and is
    // kNoValue when nothing was filled in.
    QVariant packedFunctionId;
};

void PrintTo(const AddressCase& value, std::ostream* out)
{
    *out << value.what;
}

// Without fill the parameters are ignored, so branch 12 has no effect. With fill, a node given by
// the caller beats the parameter (7 over 5), and a parameter of 0 counts as none and leaves node
// 1. A function_id parameter changes only the packed field: 143002 is in the body while 143001 is
// still the function called.
const AddressCase kAddressCases[] = {
    {"without filling the operator branch and node", {{"branch_no", 12}}, {}, demo::kBranch, 1, kNoValue},
    {"a branch parameter outside the layout", {{"branch_no", 12}}, {.fill = true}, 12, 1, kUnserved},
    {"a node parameter", {{"sysnode_id", 5}}, {.fill = true}, demo::kBranch, 5, kUnserved},
    {"a node of the caller", {{"sysnode_id", 5}}, {.sysNode = 7, .fill = true}, demo::kBranch, 7, kUnserved},
    {"no node at all", {{"sysnode_id", 0}}, {.fill = true}, demo::kBranch, 1, kUnserved},
    {"a function parameter", {{"function_id", 143002}}, {.fill = true}, demo::kBranch, 1, 143002},
};

class Addressing : public SendPath, public testing::WithParamInterface<AddressCase> {};

TEST_P(Addressing, FollowsTheParametersOnlyWhenFilling)
{
    for (const auto& [name, value] : GetParam().parameters)
        session.SetFieldValue(name, value);
    // The function is unserved on purpose: 100002 comes from the counter itself, so the request
    // did get there and its address can be read back.
    EXPECT_EQ(Unfilled(kUnserved, header::kShort).Send(GetParam().options), 100002);

    const SentRequest sent = counter.Last(kUnserved);
    EXPECT_EQ(sent.functionNo, kUnserved);
    EXPECT_EQ(sent.branchNo, GetParam().branchNo);
    EXPECT_EQ(sent.sysNode, GetParam().sysNode);
    EXPECT_EQ(sent.Value("function_id"), GetParam().packedFunctionId);
}

INSTANTIATE_TEST_SUITE_P(SendPath, Addressing, testing::ValuesIn(kAddressCases));

TEST_F(SendPath, AnEmptyLayoutGivesNoBranch)
{
    session.SetFieldValue("branch_no", 12);
    // A request is packed with no fields at all. Although fill is set and branch_no is 12, the
    // operator's branch is used, unlike the table row above where a layout exists but lacks
    // branch_no.
    session.BeginRequest().EndPack();
    EXPECT_EQ(session.CallFunction(kUnserved, {.fill = true}), 100002);
    EXPECT_EQ(counter.Last(kUnserved).branchNo, demo::kBranch);
}

// Both times are in milliseconds. A timeout or parameter of 0 means that none was given.
struct WaitCase {
    int timeout;
    int parameter;
    // The timeout recorded with the request: the caller's value if there is one, else the
    // parameter, else 6000.
    int sentTimeout;
    // How many waits of 5000 ms pass before the request is given up: the timeout divided by 5000,
    // rounded down, plus one.
    int slices;
};

void PrintTo(const WaitCase& value, std::ostream* out)
{
    *out << "timeout " << value.timeout << " parameter " << value.parameter;
}

class Waits : public SendPath, public testing::WithParamInterface<WaitCase> {};

TEST_P(Waits, AreSlicesOfFiveSeconds)
{
    if (GetParam().parameter != 0)
        session.SetFieldValue("timeout", GetParam().parameter);
    // The counter never answers, so the wait runs through all its slices and ends in the receive
    // failure box.
    counter.Fail(kEcho, Fault::Unanswered);
    clerk.Expect("数据包接收失败").Dismiss();

    EXPECT_EQ(Echo({.timeout = GetParam().timeout}), kRequestFailed);
    EXPECT_EQ(counter.Last(kEcho).timeout, GetParam().sentTimeout);
    // Each slice is a full 5000 ms even if the timeout is shorter. 4999 gives 0 + 1 = 1 slice,
    // 6000 gives 1 + 1 = 2 and 10000 gives 2 + 1 = 3, so an exact multiple still waits one slice
    // more.
    EXPECT_EQ(counter.Waits(), QList<int>(GetParam().slices, 5000));
}

// The last two rows settle precedence: the parameter 15000 applies when the caller passes 0 and
// makes 3 + 1 = 4 slices, but a caller's 5000 wins over it and makes 2.
INSTANTIATE_TEST_SUITE_P(SendPath, Waits,
                         testing::Values(WaitCase{0, 0, 6000, 2}, WaitCase{4999, 0, 4999, 1},
                                         WaitCase{10000, 0, 10000, 3}, WaitCase{60000, 0, 60000, 13},
                                         WaitCase{0, 15000, 15000, 4}, WaitCase{5000, 15000, 5000, 2}));

// A fault, whether the caller asked for errors to be shown, and the result and box that must
// follow.
struct FaultCase {
    Fault fault;
    bool showError;
    int result;
    const char* box; ///< null for none
};

void PrintTo(const FaultCase& value, std::ostream* out)
{
    // Indexed by the numeric value of Fault, so the names must stay in the order of its
    // enumerators. A new enumerator needs a name here, or the index runs past the array.
    constexpr const char* kNames[] = {"not sent", "unanswered",   "answer lost",
                                      "garbage",  "garbled body", "counter error"};
    *out << kNames[static_cast<int>(value.fault)] << (value.showError ? " shown" : "");
}

// Channel faults show their box even with showError false, because no answer exists that the
// caller could report later. An error answered by the counter is shown only on request; with
// showError false the caller gets just the number, hence the null box.
const FaultCase kFaultCases[] = {
    {Fault::NotSent, false, kRequestFailed, "数据包发送失败\n错  误  号:-30\n错误信息:线路故障演练"},
    {Fault::Unanswered, false, kRequestFailed, "数据包接收失败\n错  误  号:-30\n错误信息:线路故障演练"},
    {Fault::AnswerLost, false, kRequestFailed, "数据包接收失败\n错  误  号:-30\n错误信息:线路故障演练"},
    {Fault::Garbage, false, -20, "-20:应答报文校验失败"},
    {Fault::GarbledBody, false, kRequestFailed, "-1:应答内容无法解析"},
    {Fault::CounterError, true, CounterProbe::kInjectedError, "错  误  号:99001\n错误信息:柜台故障演练"},
    {Fault::CounterError, false, CounterProbe::kInjectedError, nullptr},
};

class Faults : public SendPath, public testing::WithParamInterface<FaultCase> {};

TEST_P(Faults, AreShownAsTheirKindDemands)
{
    counter.Fail(kEcho, GetParam().fault);
    if (GetParam().box)
        clerk.Expect(GetParam().box).Dismiss();
    EXPECT_EQ(Echo({.showError = GetParam().showError}), GetParam().result);
    clerk.CheckAllCame();
    // Checking the number of boxes as well catches a fault reported twice, which CheckAllCame
    // alone need not reveal.
    EXPECT_EQ(clerk.Seen().size(), GetParam().box ? 1 : 0);
    if (GetParam().box) {
        EXPECT_TRUE(LastBox().startsWith("警告!\n")) << LastBox();
    }

    // Only the counter's own answer has rows, and only it can make an error box.
    const bool answered = GetParam().fault == Fault::CounterError;
    // A counter error arrives as a normal answer with one row and leaves ChannelFailure empty. In
    // the other faults it is the reverse: no rows, and a failure text is kept.
    EXPECT_EQ(session.Answer().Count(), answered ? 1 : 0);
    EXPECT_EQ(session.ChannelFailure().isEmpty(), answered);
    if (answered)
        clerk.Expect("错  误  号:99001").Dismiss();
    // Called after the send has been judged, it must raise the box again for a counter error, even
    // one that was not shown the first time, and nothing for a channel fault.
    session.ShowErrorInfo();
}

INSTANTIATE_TEST_SUITE_P(SendPath, Faults, testing::ValuesIn(kFaultCases));

TEST_F(SendPath, AFailureShowsNoErrorOfAnEarlierAnswer)
{
    for (const Fault failure : {Fault::NotSent, Fault::Unanswered}) {
        // Faults queue up: the first Echo meets the counter error and the second the channel
        // failure. The answer holding the first error must be gone by then.
        counter.Fail(kEcho, Fault::CounterError);
        counter.Fail(kEcho, failure);
        clerk.Expect("柜台故障演练").Dismiss();
        clerk.Expect("数据包").Dismiss();
        EXPECT_EQ(Echo({.showError = true}), CounterProbe::kInjectedError);
        EXPECT_EQ(Echo({.showError = true}), kRequestFailed);
        clerk.CheckAllCame();

        // No box is expected here. If the error row of the first Echo had survived, this call
        // would show it again.
        session.ShowErrorInfo();
        EXPECT_TRUE(session.Answer().IsEmpty());
        // Reading a field from an empty answer both shows a box and throws, so the box has to be
        // announced before the read.
        clerk.Expect("的应答中没有记录，无法读取error_no").Dismiss();
        EXPECT_THROW(session.Answer().First().Text("error_no"), AnswerFault);
        counter.Heal();
    }
    // Three boxes in each of the two rounds: the counter error, the channel failure and the
    // refused read. A box from ShowErrorInfo would raise the count.
    EXPECT_EQ(clerk.Seen().size(), 6);
}

class CommandLine : public ICommandLine {
public:
    QString Text() override { return "/debug"; }
};

TEST_F(SendPath, TheErrorPathIsShownWhenTheHostRunsWithACommandLine)
{
    // With this service on offer, the box gains a line with the error path between number and
    // message. The boxes in kFaultCases, raised without it, have no such line.
    services.Offer<CommandLine>(ICommandLine::kName);
    clerk.Expect("错  误  号:100002\n错误路径:F143001()\n错误信息:柜台不提供功能143001").Dismiss();
    EXPECT_EQ(Echo({.showError = true}, kUnserved), 100002);
}

TEST_F(SendPath, AnAnswerStaysReadableWhileOtherSessionsTalkToTheCounter)
{
    EXPECT_EQ(Echo(), 0);
    TCounterSession& other = Open();
    EXPECT_EQ(Request(other, kEcho).Str("client_id", 18, demo::kInstitution.id).Send({}), 0);
    // The second answer replaces the first one in the other session only, so that session ends
    // with kFrozen while the fixture's session keeps kIndividual.
    EXPECT_EQ(Request(other, kEcho).Str("client_id", 18, demo::kFrozen.id).Send({}), 0);

    EXPECT_EQ(session.Answer().First().Text("client_id"), demo::kIndividual.id);
    EXPECT_EQ(other.Answer().First().Text("client_id"), demo::kFrozen.id);
}

TEST_F(SendPath, AFieldIsReadByItsNameAlsoWhenAnAnswerOfAnotherLayoutCameInBetween)
{
    counter.Answer(kEchoSwapped, [](const SentRequest& request) {
        return standin::Table::Of({{"note", "swapped"}, {"client_id", request.Text("client_id")}});
    });
    ASSERT_EQ(Echo(), 0);
    QStringList read;
    for (const Row& row : session.Answer()) {
        read << row.Text("client_id") << row.Text("note");
        // The send replaces the session's answer while the loop still holds a row of the old one.
        // The same row then reads from the new answer, so note turns from "x" to "swapped", and
        // client_id is still found although it moved from the first column to the second.
        ASSERT_EQ(Echo({}, kEchoSwapped), 0);
        read << row.Text("client_id") << row.Text("note");
    }
    EXPECT_THAT(read, ElementsAre(demo::kIndividual.id, "x", demo::kIndividual.id, "swapped"));
}

struct Echoed {
    QString client_id;
    QString note;
};
constexpr RecordField<Echoed> kEchoedFields[] = {RECORD_FIELD(Echoed, client_id), RECORD_FIELD(Echoed, note)};

// ReadRecord must cope with a layout that changes and then changes back. Positions that fit the
// first answer would put "swapped" into client_id after the second, and positions learned from the
// second would be wrong again after the third.
TEST_F(SendPath, ARecordsFieldsAreReadWhereTheyStoodAndByNameOnceTheLayoutChanged)
{
    counter.Answer(kEchoSwapped, [](const SentRequest& request) {
        return standin::Table::Of({{"note", "swapped"}, {"client_id", request.Text("client_id")}});
    });
    ASSERT_EQ(Echo(), 0);
    QStringList read;
    for (const Row& row : session.Answer()) {
        Echoed echoed = ReadRecord(row, kEchoedFields);
        read << echoed.client_id << echoed.note;
        ASSERT_EQ(Echo({}, kEchoSwapped), 0);
        echoed = ReadRecord(row, kEchoedFields);
        read << echoed.client_id << echoed.note;
        ASSERT_EQ(Echo(), 0);
        echoed = ReadRecord(row, kEchoedFields);
        read << echoed.client_id << echoed.note;
    }
    EXPECT_THAT(read, ElementsAre(demo::kIndividual.id, "x", demo::kIndividual.id, "swapped",
                                  demo::kIndividual.id, "x"));
}

struct Named {
    QString kept;
    QString trimmed;
    QString cut;
};
// All three members read the same field, so one answer shows the plain, trimmed and cut forms side
// by side. The options are independent: cut is not trimmed.
constexpr RecordField<Named> kNamedFields[] = {
    {"note", &Named::kept},
    {"note", &Named::trimmed, {.trimmed = true}},
    {"note", &Named::cut, {.width = 4}},
};

// A trimmed field loses the blanks at either end, a cut one keeps no more bytes than its width, whole
// characters, and any other keeps the text as the counter sent it.
TEST_F(SendPath, ARecordTrimsAndCutsOnlyTheFieldsThatAskForIt)
{
    // These characters take two bytes each and a blank takes one. At width 4, two leading blanks
    // leave room for one character, while " 名 称 " keeps 1 + 2 + 1 bytes, its blanks included.
    // Trimming leaves the inner blank alone.
    const struct {
        QString sent;
        QString trimmed;
        QString cut;
    } cases[] = {
        {"名称  ", "名称", "名称"}, {"  名称", "名称", "  名"},       {" 名 称 ", "名 称", " 名 "},
        {"名称", "名称", "名称"},   {"长的名称", "长的名称", "长的"},
    };
    for (const auto& row : cases) {
        counter.Answer(kEcho, [&](const SentRequest&) { return standin::Table::Of({{"note", row.sent}}); });
        ASSERT_EQ(Echo(), 0);
        const Named named = ReadRecord(session.Answer().First(), kNamedFields);
        EXPECT_EQ(named.kept, row.sent);
        EXPECT_EQ(named.trimmed, row.trimmed) << qPrintable(row.sent);
        EXPECT_EQ(named.cut, row.cut) << qPrintable(row.sent);
    }
}

TEST_F(SendPath, AFieldThatALaterAnswerLacksIsRefusedAndTheRecordKeepsWhatItHad)
{
    // This answer has no note at all, so neither a remembered position nor a search by name can
    // supply it.
    counter.Answer(kEchoSwapped, [](const SentRequest& request) {
        return standin::Table::Of({{"client_id", request.Text("client_id")}});
    });
    ASSERT_EQ(Echo(), 0);
    for (const Row& row : session.Answer()) {
        Echoed echoed = ReadRecord(row, kEchoedFields);
        ASSERT_EQ(Echo({}, kEchoSwapped), 0);
        clerk.Expect("的应答中没有字段note").Dismiss();
        // The record read before the send is filled again in place. The throw must leave note at
        // "x", neither emptied nor overwritten with another column.
        EXPECT_THROW(ReadInto(echoed, row, std::span(kEchoedFields)), AnswerFault);
        EXPECT_EQ(echoed.note, "x");
        // Each refused read raises a box of its own, so it is announced a second time for the
        // direct read.
        clerk.Expect("的应答中没有字段note").Dismiss();
        EXPECT_THROW(row.Text("note"), AnswerFault);
        EXPECT_EQ(row.Text("client_id"), demo::kIndividual.id);
    }
}

// The delay callback runs while the outer Echo is still waiting. Both attempts inside it must be
// refused without disturbing that request or the session's state.
TEST_F(SendPath, NothingStartsWhileARequestWaits)
{
    counter.Delay(kEcho, [this] {
        EXPECT_TRUE(session.IsWaitingForAnswer());
        EXPECT_FALSE(RunGuarded([this] { Echo(); }));
        EXPECT_FALSE(RunGuarded([this] { session.InitBusiFields(); }));
    });
    session.SetFieldValue("client_id", "80009");
    EXPECT_EQ(Echo(), 0);

    EXPECT_FALSE(session.IsWaitingForAnswer());
    // One entry means that the nested Echo was refused before anything reached the counter.
    EXPECT_THAT(counter.Functions(), ElementsAre(kEcho));
    EXPECT_EQ(session.Answer().First().Text("client_id"), demo::kIndividual.id);
    // The parameter set before the send is still there, so the refused InitBusiFields changed
    // nothing.
    EXPECT_EQ(session.GetFieldValue("client_id", 'S'), "80009");
}

/// While one request waits: the operator clicks, a timer fires and the host sends its messages.
class OneRequest : public FormTest {
protected:
    // Here the counter computes the answer from a query, with the same two fields that EchoOf
    // gives.
    OneRequest() { desktop.CentralCounter().Serve({{kEcho, "SELECT :client_id AS client_id, 'x' AS note"}}); }

    /// The save button sends a request, after `first` has run.
    void SaveSends(const std::function<void()>& first = {})
    {
        // The result is appended only once SendEcho has returned. A send that is refused therefore
        // leaves no entry in results.
        Connect(form.hbtnSave, &QPushButton::clicked, &form, [this, first] {
            if (first)
                first();
            results.append(SendEcho(form.Session()));
        });
    }

    QList<int> results;
};

TEST_F(OneRequest, NothingStartsASecondWhileOneWaits)
{
    QTimer timer;
    timer.setSingleShot(true);
    Connect(&timer, &QTimer::timeout, &form, [this] { results.append(SendEcho(form.Session())); });
    SaveSends([&] {
        // Started only by the first click, when results is still empty. With an interval of 0 the
        // timer comes due as soon as events are processed, which is during the wait for the
        // answer.
        if (results.isEmpty())
            timer.start(0);
    });
    form.SetFundAccount(demo::kIndividual.account);

    counter.Delay(kEcho, [&] {
        // Three more attempts are made during the wait: a second click, a hot key from the host
        // and a direct send. The timer is the fourth.
        clerk.Press("hbtnSave");
        SendMessage(&form, message::kNotify, notification::kHotKey, 1002);
        EXPECT_FALSE(RunGuarded([this] { SendEcho(form.Session()); }));
    });
    clerk.Press("hbtnSave");

    EXPECT_THAT(results, ElementsAre(0));
    EXPECT_THAT(counter.Functions(), ElementsAre(kEcho));
    // The single-shot timer has fired, so its send was really attempted and not merely postponed
    // past these checks.
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(desktop.FindPage(4200), nullptr);

    // Once the first request has ended, a click works again. results is no longer empty, so the
    // timer stays off and exactly one entry is added.
    clerk.Press("hbtnSave");
    EXPECT_THAT(results, ElementsAre(0, 0));
}

struct CloseCase {
    const char* how;
    // A plain function pointer, so the lambdas in the table cannot capture; they get the desk and
    // the form as arguments.
    void (*close)(Desk& desk, QWidget& form);
};

void PrintTo(const CloseCase& value, std::ostream* out)
{
    *out << value.how;
}

const CloseCase kCloseCases[] = {
    {"the close message of the host", [](Desk&, QWidget& form) { SendMessage(&form, message::kClose); }},
    {"the Esc key",
     [](Desk&, QWidget& form) { SendMessage(&form, message::kNotify, notification::kHotKey, 27); }},
    {"closing the desktop", [](Desk& desk, QWidget&) { EXPECT_FALSE(desk.desktop.close()); }},
};

class Closing : public OneRequest, public testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, WaitsUntilTheRunningHandlerHasReturned)
{
    // Becomes null by itself when the form is destroyed, so it can be tested after the reference
    // form has become invalid.
    const QPointer<QWidget> open = &form;
    bool answerRead = false;
    SaveSends();
    // Connected after SaveSends, so it runs second for the same click. If the form were destroyed
    // as soon as the answer came in, this slot could no longer read it.
    Connect(form.hbtnSave, &QPushButton::clicked, &form, [&] { answerRead = !form.Answer().IsEmpty(); });
    counter.Delay(kEcho, [&] {
        GetParam().close(*this, form);
        // Gives a deletion that is already pending the chance to happen, so the next check proves
        // that closing is held back, not just unprocessed.
        Clerk::Settle();
        EXPECT_TRUE(open);
    });

    clerk.Press("hbtnSave");
    EXPECT_THAT(results, ElementsAre(0));
    EXPECT_TRUE(answerRead);
    // The click handlers have returned, so the postponed close may now run. After this line form
    // must not be used.
    Clerk::Settle();
    EXPECT_TRUE(open.isNull());
    EXPECT_EQ(desktop.FindPage(ProbeForm::kMenuId), nullptr);
}

INSTANTIATE_TEST_SUITE_P(SendPath, Closing, testing::ValuesIn(kCloseCases));

class WithoutChannel : public FormTest, public testing::WithParamInterface<const char*> {};

// Runs once for each withdrawn service. The send must stop with a box naming that service, and no
// request may be recorded.
TEST_P(WithoutChannel, ARequestEndsInTheHostsReport)
{
    desktop.HostServices().Withdraw(GetParam());
    clerk.Expect(QString("主程序没有提供") + GetParam()).Dismiss();
    EXPECT_FALSE(RunGuarded([this] { SendEcho(form.Session()); }));
    EXPECT_THAT(counter.Requests(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(SendPath, WithoutChannel, testing::Values(IK7Comm::kName, IObjectPool::kName));

/// A business form that creates its business objects after the inherited set-up, as every form does.
class BusinessForm : public ProbeForm {
public:
    using ProbeForm::ProbeForm;

    // Created in InitForm only after the inherited set-up has returned, so it stays null if that
    // set-up is broken off.
    std::unique_ptr<QObject> business;

protected:
    void InitForm() override
    {
        ProbeForm::InitForm();
        business = std::make_unique<QObject>();
        // Leaves a trace at the counter: an empty request list in the test below shows that this
        // line was never reached.
        Request(Session(), kEcho).Str("client_id", 18, "80001").Send({});
    }
};

TEST_F(DeskTest, WithoutAListOfReviewedFunctionsAFormClosesBeforeItsOwnSetUp)
{
    // The first round leaves the list available but with no functions in it, the second takes the
    // service away. Both must end in the same box.
    for (const bool withdrawn : {false, true}) {
        if (withdrawn)
            desktop.HostServices().Withdraw(IAuditionList::kName);
        else
            counter.Sql("DELETE FROM functions");
        clerk.Expect("FunctionList*.xml文件缺少或已经损坏,不允许执行业务模块").Dismiss();
        // The guarded pointer is null whether OpenPage returns null or the new form has been
        // deleted by the time it is checked.
        const QPointer<QWidget> form =
            desktop.OpenPage(ProbeForm::kMenuId, [](QWidget* owner) { return new BusinessForm(owner); });
        EXPECT_EQ(form, nullptr);
        Clerk::Settle();
        EXPECT_EQ(desktop.FindPage(ProbeForm::kMenuId), nullptr);
        EXPECT_THAT(counter.Requests(), IsEmpty());
        // A form that gives up during set-up must still hand back whatever it borrowed from the
        // pool.
        EXPECT_EQ(desktop.Pool().LentCount(), 0);
    }
}

} // namespace
