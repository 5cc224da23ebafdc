/*
 * Shows either the deputies of a client's fund accounts or the client's own file, as the mode and
 * the settings file allow. InitPages must run first, since it takes the client and account numbers
 * that the later queries send and decides which page is visible. A page is then loaded when it is
 * first current, the first one by a direct call and later ones by the tab signal. Deputies are
 * gathered account by account into deputies_, which the combo box addresses by position. The file
 * page can also show an image through a library loaded at run time, whose release function the
 * destructor calls.
 */
#include "dialogs/UClientProperty.h"

#include "counter/CounterSession.h"
#include "formats/IniFile.h"
#include "formats/Paths.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "platform/Guard.h"
#include "tools/Tools.h"

#include <QFile>

namespace {

// These are positions of the tabs in the form and also indexes into tabLoaded_, so both must keep
// the same order.
constexpr int kDeputyTab = 0;
constexpr int kFileTab = 1;
constexpr QSize kDeputySize(553, 312); // the whole window
constexpr QSize kFileSize(665, 527);   // within the frame

constexpr RecordField<TPropFundAccountInfo> kAccountFields[] = {
    RECORD_FIELD(TPropFundAccountInfo, branch_no),
    RECORD_FIELD(TPropFundAccountInfo, client_id),
    RECORD_FIELD(TPropFundAccountInfo, fund_account),
    RECORD_FIELD(TPropFundAccountInfo, fundacct_status),
};

constexpr RecordField<TPropDeputyInfo> kDeputyFields[] = {
    RECORD_FIELD(TPropDeputyInfo, fund_account),  RECORD_FIELD(TPropDeputyInfo, branch_no),
    RECORD_FIELD(TPropDeputyInfo, id_kind),       RECORD_FIELD(TPropDeputyInfo, id_no),
    RECORD_FIELD(TPropDeputyInfo, deputy_name),   RECORD_FIELD(TPropDeputyInfo, deputy_rights),
    RECORD_FIELD(TPropDeputyInfo, deputy_status), RECORD_FIELD(TPropDeputyInfo, end_date),
    RECORD_FIELD(TPropDeputyInfo, zipcode),       RECORD_FIELD(TPropDeputyInfo, address),
    RECORD_FIELD(TPropDeputyInfo, phonecode),     RECORD_FIELD(TPropDeputyInfo, fax),
    RECORD_FIELD(TPropDeputyInfo, beeppager),     RECORD_FIELD(TPropDeputyInfo, e_mail),
    RECORD_FIELD(TPropDeputyInfo, remark),
};

} // namespace

// Only prepares the request; the caller sends it and then reads the rows from the session's
// answer, as QueryFundAccounts does.
Request ClientAccountsRequest(TCounterSession& session, const QString& clientId)
{
    Request request(session, 143014, header::kShort);
    request.Int("branch_no", 0).Char("audit_action", '0').Str("client_id", 18, clientId);
    return request;
}

TfrmClientProperty::TfrmClientProperty(TCounterSession& session, QWidget* owner, Mode mode)
    : TDialog("UClientProperty", owner), session_(session), owner_(owner), mode_(mode)
{
    Connect(HcbbDeputy, &TZq08ComboBox::Changed, this, &TfrmClientProperty::HcbbDeputyChange);
    Connect(hbtArchiveConfirm, &TZq08Button::Clicked, this, &TfrmClientProperty::hbtArchiveConfirmClick);
    Connect(hbtOK, &TZq08Button::Clicked, this, &TfrmClientProperty::hbtOKClick);
}

TfrmClientProperty::~TfrmClientProperty()
{
    // The destructor's body runs before the members are destroyed, so the library that holds this
    // function is still loaded. The call is guarded because an exception leaving a destructor ends
    // the program.
    if (freeClientImage_)
        RunGuarded(freeClientImage_);
}

void TfrmClientProperty::FormShow()
{
    InitPages();
    // Called directly because the page chosen by InitPages may already have been the current one,
    // in which case Qt sends no signal. Connecting afterwards keeps the tab changes made during
    // the set-up from loading a page.
    rzpgcPropertyChange();
    Connect(rzpgcProperty, &QTabWidget::currentChanged, this, &TfrmClientProperty::rzpgcPropertyChange);
}

void TfrmClientProperty::InitPages()
{
    const TRCommonInfo info = session_.CommonInfo();
    clientId_ = info.ClientId;
    fundAccount_ = info.FundAccount;

    const IniFile settings(info.AppDir + "Data\\zudodoz20.ini");
    // A switch is off only when its value starts with '0'; the fallback applies when the key is
    // missing.
    const auto isOn = [&](const char* key, const char* fallback) {
        return FirstChar(settings.ReadString("SUB_PUBLIC", key, fallback)) != '0';
    };
    // With none of the keys set, the fallbacks show the deputies in their mode, while the file
    // page stays hidden. That page needs CLIENT_PROPERTY_FILE on and CLIENT_PROPERTY_FILE_TYPE
    // off.
    const bool deputyShown = mode_ == Mode::Deputies && isOn("CLIENT_PROPERTY_DEPUTY", "1");
    const bool fileShown = mode_ == Mode::ClientFile && isOn("CLIENT_PROPERTY_FILE", "0") &&
                           !isOn("CLIENT_PROPERTY_FILE_TYPE", "0");

    if (mode_ == Mode::Deputies)
        StandFixedInScreenCentre(kDeputySize, Extent::Outer);
    else
        StandFixedInScreenCentre(kFileSize);
    rzpgcProperty->setTabVisible(kDeputyTab, deputyShown);
    rzpgcProperty->setTabVisible(kFileTab, fileShown);
    rzpgcProperty->setCurrentIndex(mode_ == Mode::Deputies ? kDeputyTab : kFileTab);
    // Qt goes on showing the page of a hidden tab when there is no other.
    rzpgcProperty->setVisible(deputyShown || fileShown);
    hbtArchiveConfirm->setVisible(fileShown);
    if (fileShown)
        LoadClientImage();
}

void TfrmClientProperty::rzpgcPropertyChange()
{
    const int tab = rzpgcProperty->currentIndex();
    // The order matters: a hidden tab returns before it is marked as loaded. A visible one is
    // marked before its queries run, so a failed query is not repeated when the operator comes
    // back to the tab.
    if (!rzpgcProperty->isTabVisible(tab) || std::exchange(tabLoaded_.at(tab), true))
        return;
    if (tab == kDeputyTab)
        LoadDeputyTab();
    else
        LoadFileTab();
}

void TfrmClientProperty::LoadDeputyTab()
{
    deputies_.clear();
    // One query for each account. An account whose query fails adds no deputies, and the others
    // are still listed.
    for (const TPropFundAccountInfo& account : QueryFundAccounts())
        QueryDeputies(account.fund_account);

    HcbbDeputy->ClearItems();
    // One item per deputy in the order of deputies_, since HcbbDeputyChange uses the item's index
    // to find the deputy. Sorting or filtering the items alone would show the wrong person.
    for (const TPropDeputyInfo& deputy : deputies_)
        HcbbDeputy->addItem(deputy.fund_account + "|代理人:" + deputy.deputy_name);
    HcbbDeputy->ChooseIndex(0);
    // Called here so that the labels are filled whether or not choosing an item from code raises
    // Changed.
    HcbbDeputyChange();
}

std::vector<TPropFundAccountInfo> TfrmClientProperty::QueryFundAccounts()
{
    std::vector<TPropFundAccountInfo> accounts;
    // Without a client number the session's fund account is taken as it is, with no query. When
    // both are blank the list is empty and no deputies are asked for.
    if (IsBlank(clientId_)) {
        if (!IsBlank(fundAccount_))
            accounts.push_back({.fund_account = fundAccount_});
    } else if (ClientAccountsRequest(session_, clientId_).Send({.showError = true}) == 0) {
        // An answer that cannot be read counts as a failed query, as the box has said.
        try {
            for (const Row& row : session_.Answer())
                accounts.push_back(ReadRecord(row, kAccountFields));
        } catch (const AnswerFault&) {
            // Drops the rows read before the faulty one, so that the deputies are not looked up
            // for half of the accounts.
            accounts.clear();
        }
    }
    return accounts;
}

void TfrmClientProperty::QueryDeputies(const QString& fundAccount)
{
    Request request(session_, 141004, header::kShort);
    request.Set("op_password", kNoValue)
        .Int("branch_no", 0)
        .Str("fund_account", 18, fundAccount)
        .Char("deputy_status", ' ')
        .Char("id_kind", ' ')
        .Str("id_no", 40, "");
    if (request.Send({.showError = true}) != 0)
        return;
    // Collected apart first, so that a faulty row adds nothing of this account to deputies_, while
    // the deputies of earlier accounts stay.
    std::vector<TPropDeputyInfo> deputies;
    try {
        for (const Row& row : session_.Answer())
            deputies.push_back(ReadRecord(row, kDeputyFields));
    } catch (const AnswerFault&) {
        return;
    }
    deputies_.insert(deputies_.end(), deputies.begin(), deputies.end());
}

void TfrmClientProperty::HcbbDeputyChange()
{
    // With no deputies there is nothing to choose, and the index below would be outside deputies_.
    if (!HcbbDeputy->HasChoice())
        return;
    const TPropDeputyInfo& deputy = deputies_.at(HcbbDeputy->currentIndex());
    const TDictionaryService dictionary = session_.GetDictionary();
    lblFund_acct->setText(deputy.fund_account);
    lblDeputy_name->setText(deputy.deputy_name);
    lblDeputy_id_kind->setText(dictionary.GetCaption("id_kind", deputy.id_kind));
    lblDeputy_id_no->setText(deputy.id_no);
    lblDeputy_rights->setText(dictionary.GetCaptions("deputy_rights", deputy.deputy_rights));
    lblend_date->setNum(deputy.end_date);
    lblDeputy_phonecode->setText(deputy.phonecode);
}

void TfrmClientProperty::LoadFileTab()
{
    Request request(session_, 143011, header::kClientQuery);
    request.Str("fund_account", 18, fundAccount_)
        .Str("client_id", 18, clientId_)
        .Int("branch_no", session_.CommonInfo().ClientBranchNo);
    if (request.Send({.showError = true}) != 0 || session_.Answer().IsEmpty())
        return;

    // Read whole before anything is shown: an answer that cannot be read shows nothing of it.
    struct ClientFile {
        // The dates are read as text too and go to the labels unchanged.
        QString client_id, full_name, client_name, client_status, id_kind, id_no, id_begindate, id_enddate;
        char organ_flag = '\0';
    };
    static constexpr RecordField<ClientFile> kFileFields[] = {
        RECORD_FIELD(ClientFile, client_id),     RECORD_FIELD(ClientFile, full_name),
        RECORD_FIELD(ClientFile, client_name),   RECORD_FIELD(ClientFile, organ_flag),
        RECORD_FIELD(ClientFile, client_status), RECORD_FIELD(ClientFile, id_kind),
        RECORD_FIELD(ClientFile, id_no),         RECORD_FIELD(ClientFile, id_begindate),
        RECORD_FIELD(ClientFile, id_enddate),
    };
    ClientFile file;
    try {
        file = ReadRecord(session_.Answer().First(), kFileFields);
    } catch (const AnswerFault&) {
        return;
    }

    const TDictionaryService dictionary = session_.GetDictionary();
    lbClientID->setText(file.client_id);
    lbFullName->setText(file.full_name);
    // When the full name is blank, client_name takes its place and the caption beside it is
    // changed to match.
    if (IsBlank(lbFullName->text())) {
        lb2->setText("客户名称:");
        lbFullName->setText(file.client_name);
    }
    lbOrganFlag->setText(dictionary.GetCaption("organ_flag", file.organ_flag));
    lbStatus->setText(dictionary.GetCaptions("holder_status", file.client_status));
    lbIdKind->setText(dictionary.GetCaptions("id_kind", file.id_kind));
    lbIDNo->setText(file.id_no);
    lbIDBeginDate->setText(file.id_begindate);
    lbIDEndDate->setText(file.id_enddate);
}

void TfrmClientProperty::LoadClientImage()
{
    const QString fileName = "c_maplund.dll";
    const QString path = session_.CommonInfo().AppDir + "Biz\\" + fileName;
    // The library is optional: when it is not installed the page simply has no image and no
    // message appears.
    if (!QFile::exists(RealPath(path)))
        return;

    // Unloads the library again. freeClientImage_ is empty on each path that leads here, so the
    // destructor will not call into a library that is gone.
    const auto refuse = [this](const QString& reason) {
        imageModule_.reset();
        MsgBox(reason, "警告", box::kOk);
    };
    if (!imageModule_.emplace(path).IsLoaded())
        return refuse("载入" + fileName + "组件(" + fileName + ")失败!");
    const auto show = imageModule_->Find<decltype(ShowClientImage)>("ShowClientImage");
    if (!show)
        return refuse("读取图像显示接口失败!");
    // Looked up before the image is shown, so that nothing is opened that could not be released
    // later.
    freeClientImage_ = imageModule_->Find<decltype(FreeClientImage)>("FreeClientImage");
    if (!freeClientImage_)
        return refuse("读取图像释放接口失败!");
    show(owner_, rzpFile, clientId_);
}

void TfrmClientProperty::ConfirmClientImage()
{
    using namespace field;
    // This request has its own header, which includes branch_no and service_no; their values are
    // set below before the body fields are added.
    static constexpr FieldDef kHeader[] = {kOperatorNo,   kOpBranchNo,       kBranchNo,
                                           kOpStation255, Int("service_no"), kFunctionId};
    Request request(session_, 120068, kHeader);
    request.Set("branch_no", session_.CommonInfo().ClientBranchNo)
        .Set("service_no", 0)
        .Char("operator_action", 'F')
        .Str("client_id", 18, clientId_)
        .Str("fund_account", 18, "")
        .Str("trade_account", 15, "")
        .Str("oper_code", 18, "")
        .Int("business_flag", 7007)
        .Float("occur_amount", 2, 0)
        .Float("occur_balance", 2, 0)
        .Int("join_date", 0)
        .Int("join_serial_no", 0)
        .Str("op_remark", 2000, "客户影像身份确认")
        .Int("curr_date", 0)
        .Int("curr_time", 0)
        .Int("init_date", 0)
        .Str("money_type", 3, "")
        .Char("receipt_flag", '0');
    if (request.Send({.showError = true, .timeout = 5000}) != 0)
        return;
    // The counter has recorded the confirmation even when it names no serial number.
    if (session_.Answer().IsEmpty()) {
        MsgBox("客户身份信息确认，柜台未返回流水号！", "信息", box::kIconInformation);
        return;
    }
    const int serialNo = session_.Answer().First().Int("log_serial_no");
    MsgBox("客户身份信息确认，流水号[" + QString::number(serialNo) + "]！", "信息", box::kIconInformation);
}
