/*
 * Calls BizExecFlow and BizGetModalForm on a probe form, and runs counter-desktop as a separate
 * process for its --exec-flow option. The fixture first makes the form's live context differ from
 * its set-up context, so a test can tell which of the two is in force before, during and after a
 * call. The failure cases come from the counter, from the sending of the packet, from a missing
 * definition and from a channel that throws.
 */
#include "contract/Exports.h"
#include "support/Desk.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr int kCatalogued = 143003;

/// A channel that breaks down with an exception in the middle of a request.
class BrokenComm : public IK7Comm {
public:
    int Send(const char*, int, int) override { throw std::runtime_error("通信组件异常"); }
    int Receive(int, int, const char**, int*) override { return -1; }
    int ErrorNo() const override { return 0; }
    QString ErrorText() const override { return {}; }
};

/// A form at work for a client of another branch, whose context is no longer the one of its set-up.
class FlowExport : public FormTest {
protected:
    // The query returns the client_id it was given, so the answer shows what was sent. The live
    // context is copied last, after the three setters; a setter called later would make the copy
    // stale.
    FlowExport()
    {
        desktop.CentralCounter().Serve({{kCatalogued, "SELECT :client_id AS client_id"}});
        form.SetClientBranch(9);
        form.SetClientId(demo::kVisitor.id);
        form.SetFundAccount(demo::kVisitor.account);
        live = form.GetCommonInfo();
    }

    TRCommonInfo live;
};

TEST_F(FlowExport, RunsTheFunctionInTheSetupContextAndPutsTheLiveOneBack)
{
    // If the two contexts were equal, the checks below would pass without any switch taking place.
    EXPECT_NE(live, form.SetupCommonInfo());
    // An empty optional equals no context, so the comparison below also fails if the callback
    // never ran.
    std::optional<TRCommonInfo> during;
    counter.Delay(kCatalogued, [&] { during = form.GetCommonInfo(); });
    form.SetFieldValue("client_id", demo::kVisitor.id);

    EXPECT_EQ(BizExecFlow(&form, kCatalogued), 0);
    EXPECT_EQ(during, form.SetupCommonInfo());
    EXPECT_EQ(form.GetCommonInfo(), live);
    EXPECT_EQ(form.Answer().First().Text("client_id"), demo::kVisitor.id);
}

TEST_F(FlowExport, SendsTheFunctionIdAndTheValuesThatAnEarlierRequestLeft)
{
    form.SetFieldValue("client_id", demo::kVisitor.id);
    // The field differs from the number that is called on purpose: the request goes out as 143003
    // while its function_id value stays 148202.
    form.SetFieldValue("function_id", 148202);
    EXPECT_EQ(BizExecFlow(&form, kCatalogued), 0);

    const SentRequest sent = counter.Last(kCatalogued);
    EXPECT_EQ(sent.functionNo, kCatalogued);
    EXPECT_EQ(sent.Text("function_id"), "148202");
    EXPECT_EQ(sent.Text("client_id"), demo::kVisitor.id);
}

TEST_F(FlowExport, PutsTheLiveContextBackWhenTheFunctionFails)
{
    clerk.Expect("柜台不提供功能143924").Dismiss();
    // The counter's own error number comes back here, whereas a request that was not sent, or has
    // no definition, gives kRequestFailed.
    EXPECT_EQ(BizExecFlow(&form, 143924), 100002);
    EXPECT_EQ(form.GetCommonInfo(), live);

    counter.Fail(kCatalogued, Fault::NotSent);
    clerk.Expect("数据包发送失败").Dismiss();
    EXPECT_EQ(BizExecFlow(&form, kCatalogued), kRequestFailed);
    EXPECT_EQ(form.GetCommonInfo(), live);

    clerk.Expect("客户端接口中找不到功能148200的定义").Dismiss();
    EXPECT_EQ(BizExecFlow(&form, 148200), kRequestFailed);
    EXPECT_EQ(form.GetCommonInfo(), live);
}

TEST_F(FlowExport, NumberZeroSendsNothingAndLeavesTheContext)
{
    EXPECT_EQ(BizExecFlow(&form, 0), 0);
    // The result 0 would also mean success, so the empty request list is what shows that nothing
    // ran.
    EXPECT_THAT(counter.Requests(), IsEmpty());
    EXPECT_EQ(form.GetCommonInfo(), live);
}

TEST_F(FlowExport, GetModalFormPutsTheSetupContextInForce)
{
    // Even with no form to return, the call leaves the set-up context in force; unlike BizExecFlow
    // it does not put the live one back.
    EXPECT_EQ(BizGetModalForm(&form, 12345), nullptr);
    EXPECT_EQ(form.GetCommonInfo(), form.SetupCommonInfo());
    EXPECT_EQ(form.GetCommonInfo().ClientId, "");
}

class FlowExportOnABrokenChannel : public DeskTest {
protected:
    FlowExportOnABrokenChannel() { desktop.HostServices().Offer<BrokenComm>(IK7Comm::kName); }
};

TEST_F(FlowExportOnABrokenChannel, AnExceptionReachesTheHostAfterTheLiveContextIsBack)
{
    ProbeForm& form = Dock();
    form.SetClientId(demo::kVisitor.id);
    const TRCommonInfo live = form.GetCommonInfo();

    // The check runs while the box is open, which proves the order: the context is restored first
    // and the message shown after. The same check below covers the state after the return.
    clerk.Expect("通信组件异常").Then([&] { EXPECT_EQ(form.GetCommonInfo(), live); }).Dismiss();
    EXPECT_EQ(BizExecFlow(&form, kCatalogued), kRequestFailed);
    EXPECT_EQ(form.GetCommonInfo(), live);
}

struct DesktopRun {
    int exitCode;
    QString output;
    QString errors;
};

/// Runs the stand-in desktop as an operator would start it, without a screen.
DesktopRun RunDesktop(const QStringList& arguments)
{
    QProcess desktop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform plug-in lets Qt create windows on a machine without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    desktop.setProcessEnvironment(environment);
    desktop.start(QCoreApplication::applicationDirPath() + "/counter-desktop", arguments);
    EXPECT_TRUE(desktop.waitForFinished(60000));
    return {desktop.exitCode(), QString::fromUtf8(desktop.readAllStandardOutput()),
            QString::fromUtf8(desktop.readAllStandardError())};
}

TEST(FlowCommandLine, RunsEachNumberOnTheFormOfANewStationAndTellsTheBoxesInsteadOfWaiting)
{
    const QTemporaryDir station;
    const QTemporaryDir traces;
    const QString trace = traces.path() + "/trace.jsonl";
    const DesktopRun run = RunDesktop({"--station", station.path(), "--open", "FrmAgreeModel", "--exec-flow",
                                       "0,143924,148200", "--trace", trace});
    // Two of the three functions fail, yet the run counts as successful; their results appear only
    // in the printed lines.
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, "0 0\n143924 100002\n148200 -1\n");
    EXPECT_THAT(run.errors, HasText("柜台不提供功能143924"));
    EXPECT_THAT(run.errors, HasText("客户端接口中找不到功能148200的定义"));

    QStringList catalogued;
    for (const QByteArray& line : ReadFile(trace).split('\n')) {
        const QJsonObject request = QJsonDocument::fromJson(line).object();
        // Integer division keeps 143000 to 143999, so 143924 passes and 148200 does not. The empty
        // piece after the last line break parses to an empty object, whose number 0 is dropped as
        // well.
        if (request.value("function").toInt() / 1000 == 143)
            catalogued.append(
                QString("%1 %2").arg(request.value("function").toInt()).arg(request.value("result").toInt()));
    }
    EXPECT_THAT(catalogued, ElementsAre("143924 100002"));
}

TEST(FlowCommandLine, RefusesNumbersWithoutAFormAndWhatIsNoNumber)
{
    const std::pair<QStringList, const char*> cases[] = {
        {{"--exec-flow", "143924"}, "counter-desktop: --exec-flow needs --open\n"},
        {{"--open", "FrmAgreeModel", "--exec-flow", "143924,14392x"},
         "counter-desktop: \"14392x\" is not a function number\n"},
    };
    for (const auto& [arguments, errors] : cases) {
        const QTemporaryDir folder;
        const DesktopRun run = RunDesktop(QStringList{"--station", folder.path()} + arguments);
        EXPECT_EQ(run.exitCode, 1);
        // No result appears for 143924 either, although it stands before the bad number in the
        // list.
        EXPECT_EQ(run.output, "");
        EXPECT_THAT(run.errors, HasText(errors));
    }
}

} // namespace
