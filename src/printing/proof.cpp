#include "printing/proof.h"

#include "counter/CounterSession.h"
#include "formats/Errors.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "printing/Autoprt.h"
#include "printing/Clientproof.h"
#include "printing/Devices.h"
#include "printing/Evaluator.h"
#include "printing/Mshow.h"
#include "printing/YPrinter.h"
#include "tools/Tools.h"

namespace {

struct Title {
    std::initializer_list<int> types;
    const char* title;
};

// clang-format off
const Title kTitles[] = {
    {{39}, "【定时定额】"}, {{41}, "【机构户修改】"}, {{54, 15009}, "【委托撤单】"},
    {{1003}, "【资金账户修改】"}, {{1009}, "【清资金密码】"}, {{1010}, "【清交易密码】"},
    {{1032}, "【币种销户】"}, {{1036}, "【资金卡打印】"}, {{1037}, "【资金卡修改】"},
    {{1077}, "【清服务密码】"}, {{1314}, "【客户关系人关系建立】"}, {{1316}, "【客户关系人关系解除】"},
    {{1650}, "【信用额度申请】"}, {{1651}, "【信用额度撤销】"}, {{1652}, "【信用额度审批】"},
    {{1653}, "【客户额度授信】"}, {{1654}, "【合同额度调整申请】"}, {{1655}, "【合同额度调整撤销】"},
    {{1656}, "【合同额度调整审批】"}, {{1821}, "【机构客户信息修改】"}, {{1850}, "【合伙人信息增加】"},
    {{1851}, "【合伙人信息修改】"}, {{1852}, "【合伙人信息删除】"}, {{3601}, "【银行转存】"},
    {{3602}, "【银行转取】"}, {{9300}, "【预约委托】"}, {{9301}, "【国债预发行委托】"},
    {{10001}, "【转汇存款】"}, {{10002}, "【预约登记】"}, {{10003}, "【结息取款】"},
    {{10004}, "【预约取款】"}, {{11001}, "【沪B开户确认】"}, {{11002}, "【深B开户确认】"},
    {{11003}, "【沪A开户确认】"}, {{11004}, "【深A开户确认】"}, {{11007}, "【沪B指定交易确认】"},
    {{11008}, "【沪B撤销指定交易确认】"}, {{11009}, "【股东资料修改确认】"},
    {{15001, 15004, 15005, 15007}, "【委托买卖】"}, {{15002, 15003}, "【证券转托】"},
    {{15006}, "【指定交易】"}, {{15008}, "【银证转帐】"}, {{15010}, "【网下现金认购】"},
    {{15011}, "【网下股票认购】"}, {{15012}, "【ETF申购赎回】"}, {{15013}, "【网上现金认购】"},
    {{15014}, "【要约登记】"}, {{15015}, "【要约解除】"}, {{15016}, "【存管账户销户】"},
    {{15018}, "【报价回购买入】"}, {{15019}, "【报价回购提前购回】"}, {{15020}, "【报价回购委托撤单】"},
    {{15021}, "【报价回购预约终止】"}, {{15022}, "【报价回购展期变更】"}, {{15024}, "【约定购回征信评级】"},
    {{15025}, "【自主行权委托】"}, {{16001}, "【基本信息】"}, {{17001}, "【债券认购】"},
    {{19000}, "【联合开户】"}, {{19001}, "【客户信息修改】"}, {{19020}, "【短信定制】"},
    {{19021}, "【短信定制取消】"}, {{19022}, "【套餐定制】"}, {{19023}, "【套餐定制取消】"},
    {{19042}, "【特转报价委托】"}, {{20001}, "【基金账户开户】"}, {{20003}, "【基金账户修改】"},
    {{20006}, "【基金帐户挂失】"}, {{20007}, "【基金帐户解挂】"}, {{20020, 20021}, "【认购申请】"},
    {{20022}, "【申购申请】"}, {{20023}, "【预约申购委托】"}, {{20026}, "【基金内部转托管】"},
    {{20030}, "【机构账户开户】"}, {{20036}, "【转换申请】"}, {{20041}, "【机构账户修改】"},
    {{20089}, "【帐户撤销指定】"}, {{20101, 20108, 20301, 20308}, "【机构开户确认】"},
    {{20103, 20303}, "【机构修改确认】"},
};
// clang-format on

/// The business whose name heads a proof of type 30, whatever it is about.
constexpr int kNamedBusinessType = 30;
constexpr int kFirstBusinessKind = 1;

/// Forms whose named parameters belong to a business still under way: the client's fields must not reset
/// them.
constexpr const char* kKeepParametersMenus = ",140241,140202,140243,142744,142702,310341,";

/// The report's two objects, released and the report ended however the printing ends.
struct ReportScope {
    IReport* report = nullptr;
    IReportVariables* variables = nullptr;
    FreeReportFunction* freeReport = nullptr;

    ~ReportScope()
    {
        if (variables)
            variables->Release();
        if (report)
            report->Release();
        if (freeReport)
            freeReport();
    }
};

} // namespace

QString BusinessTitle(int businessType, const QString& title, const TBusinessListService& businesses)
{
    const auto businessName = [&](int kind) { return "【" + Trim(businesses.GetBusinessName(kind)) + "】"; };
    if (businessType == kNamedBusinessType)
        return businessName(kFirstBusinessKind);
    for (const Title& entry : kTitles) {
        if (std::find(entry.types.begin(), entry.types.end(), businessType) != entry.types.end())
            return entry.title;
    }
    return IsBlank(title) ? businessName(businessType) : "【" + title + "】";
}

void TProof::Print(int businessType, const QString& title)
{
    TAutoPrt& engine = GetAutoPrt();
    FillVariables();
    engine.SetValue("sub_header", BusinessTitle(businessType, title, context_.BusinessList));

    const QString typeText = QString::number(businessType);
    const char fastReport = engine.FastReport();
    const bool reported = fastReport == '1' && PrintReport(typeText);
    QString section;
    if (!reported && engine.GetTemplateName(businessType, section)) {
        ClearPreview();
        if (!SetupPrinter())
            return;
        VoucherPrinting printing;
        if (!engine.Preview()) {
            printing.Prepare(section);
            if (!BeginVoucherDoc())
                return;
            GetYPrinter().NewPage();
        } else {
            GetPreview().SetSection(section);
        }
        engine.PrintVoucher(section, [](const QByteArray& line) { OutputLine(line); });
        if (engine.Preview()) {
            GetPreview().ShowModal();
        } else {
            GetYPrinter().EndPage();
            GetYPrinter().EndDoc();
        }
    } else if (fastReport == '2') {
        PrintReport(typeText);
    }
    RateService();
}

void TProof::RateService()
{
    TAutoPrt& engine = GetAutoPrt();
    QString clientId;
    QString fundAccount;
    QString branchNo;
    QString serialNo;
    engine.GetValue("client_id", clientId);
    engine.GetValue("fund_account", fundAccount);
    engine.GetValue("branch_no", branchNo);
    engine.GetValue("serial_no", serialNo);
    EvaluateService(session_, kPendingRatingFunction, StrToIntDef(serialNo, 0), clientId, fundAccount,
                    StrToIntDef(branchNo, 0));
}

bool TProof::SetupPrinter()
{
    const TPrnCtrl& settings = GetAutoPrt().PrinterSettings();
    TYPrinter& printer = GetYPrinter();
    printer.SetOutputMode(settings.outputMode);
    try {
        printer.SetPrinterType(settings.typeCode);
        printer.SetFontName(settings.fontName);
        printer.SetFontSize(settings.fontSize);
        printer.SetOrientation(false);
        printer.SetPageLength(settings.pageLength);
        printer.SetPageWidth(settings.pageWidth);
        printer.SetTinyFormFeed(settings.tinyFormFeed);
        printer.SetHighSpeed(settings.highSpeed);
        printer.SetInitPrint(settings.initPrint);
        printer.SetJiggle(settings.jiggle);
    } catch (const Error&) {
        // A document that will not end leaves the settings as they were; the next one opens afresh.
    }
    printer.SetState(TYPrinter::kClosed);
    if (RunsOnNtFamily() && printer.OutputMode() == "1") {
        MsgBox("WindowsNT系列（包括Widnows2000及后续版本）不能使用Dos中断打印方式！", "警告",
               box::kIconWarning);
        return false;
    }
    return true;
}

bool TProof::PrintReport(const QString& businessType)
{
    TAutoPrt& engine = GetAutoPrt();
    InitReportFunction* initReport = engine.GetInitReport();
    if (!initReport)
        return false;
    const QByteArray name = businessType.toLatin1();
    ReportScope scope;
    if (!initReport(name.constData(), &scope.report, &scope.variables)) {
        // Nothing was begun, so nothing is ended.
        scope.report = nullptr;
        scope.variables = nullptr;
        return false;
    }
    scope.freeReport = engine.GetFreeReport();
    if (!scope.variables)
        return false;

    QStringList names;
    QString clientId;
    char organFlag = ' ';
    for (TPrtData& variable : engine.Variables()) {
        const QString trimmed = Trim(variable.name);
        if (!trimmed.isEmpty() && !names.contains(trimmed, Qt::CaseInsensitive)) {
            names.append(trimmed);
            if (trimmed.toUpper() == "CLIENT_ID")
                clientId = Trim(variable.value);
            else if (trimmed.toUpper() == "ORGAN_FLAG")
                organFlag = FirstChar(Trim(variable.value));
        }
        if (variable.value == "#0")
            variable.value = " ";
        // A value of several lines is an expression of the report's own.
        const bool expression = variable.value.indexOf('\r') >= 1;
        scope.variables->SetVariable(variable.name,
                                     expression ? variable.value : QuotedLiteral(variable.value));
    }

    const QString menu = "," + QString::number(context_.MenuID) + ",";
    const bool resetParameters = !QString(kKeepParametersMenus).contains(menu);
    SetClientReportVariables(&session_, clientId, organFlag, *scope.variables, names, resetParameters);
    if (PrintReportFunction* printReport = engine.GetPrintReport())
        printReport(name.constData());
    return true;
}
