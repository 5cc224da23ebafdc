/*
 * Decides whether business for a client may go on, given the formalities still pending, and shows
 * them in a dialog. CheckClientLongInfo reads the code lists from the configuration, loads the
 * client's record and compares its account_data with those lists one character at a time. The
 * dialog only informs: the decision is made before it opens and closing it changes nothing.
 * Failures to read the configuration or the client fall back to defaults or let the business go
 * on.
 */
#include "data/uLongInfo.h"

#include "counter/CounterSession.h"
#include "data/ClsSysConfig.h"
#include "formats/Text.h"
#include "platform/Guard.h"
#include "platform/ModuleObjects.h"

namespace {

constexpr int kMenuWithoutClientChecks = 110405;
// The menus in which the client completes the formalities, which must not be refused for lacking them.
constexpr int kFormalityMenus[] = {140243, 142743};

constexpr int kCheckMode = 5185;
constexpr int kRequiredCodes = 5186;
constexpr int kRefusingCodes = 1189;
constexpr int kShownCodes = 1210;

/// Read once while the module is loaded: a later change on the counter needs the module loaded again.
struct LongInfoCheckMode {
    // '\0' means not read yet; CheckClientLongInfo replaces it at its first need.
    char mode = '\0';
};

// client_id is not among the fields read, so the record keeps the one it was asked for.
constexpr RecordField<TLongInfo> kLongInfoFields[] = {
    RECORD_FIELD(TLongInfo, client_name),   RECORD_FIELD(TLongInfo, full_name),
    RECORD_FIELD(TLongInfo, client_gender), RECORD_FIELD(TLongInfo, id_kind),
    RECORD_FIELD(TLongInfo, id_no),         RECORD_FIELD(TLongInfo, id_enddate),
    RECORD_FIELD(TLongInfo, confirm_date),  RECORD_FIELD(TLongInfo, account_data),
    RECORD_FIELD(TLongInfo, home_tel),      RECORD_FIELD(TLongInfo, mobile_tel),
    RECORD_FIELD(TLongInfo, address),
};

// Keeps filler out of the comparison: without it a space found both in a configured list and in
// account_data would count as a pending formality.
bool IsCode(QChar character)
{
    return character != ' ' && !character.isNull() && character.category() != QChar::Other_Control;
}

/// Whether some code of the list occurs in the text.
bool Matches(const QString& codes, const QString& text)
{
    const QString list = Trim(codes);
    return std::any_of(list.begin(), list.end(),
                       [&](QChar code) { return IsCode(code) && text.contains(code); });
}

/// The shown codes, then those refusing ones that are not among them.
QString UnionOf(const QString& shown, const QString& refusing)
{
    // For example, shown "12" and refusing "23" give "123". A refusing code is thus listed even if
    // the configuration of shown codes leaves it out.
    QString codes = shown;
    for (const QChar code : refusing) {
        if (!codes.contains(code))
            codes += code;
    }
    return codes;
}

QString StrConfig(TSysConfigList& config, int configNo)
{
    // The blank stands when the configuration is missing, and Matches finds no code in it.
    QString codes = " ";
    config.GetStrConfig(configNo, codes);
    return codes;
}

} // namespace

bool TClientLongInfo::Load()
{
    Request request(session_, 143302, header::kShort);
    request.Int("branch_no", session_.CommonInfo().ClientBranchNo)
        .Str("fund_account", 18, " ")
        .Str("client_id", 18, info.client_id);
    if (request.Send({.showError = false}) != 0)
        return false;
    // A row that cannot be read leaves the information as it was.
    TLongInfo read = info;
    // Rows are read one over the other into the same copy. An answer without rows leaves the
    // information unchanged and still counts as loaded.
    for (const Row& row : session_.Answer())
        ReadInto(read, row, kLongInfoFields);
    info = std::move(read);
    return true;
}

bool CheckClientLongInfo(TCounterSession& session, const QString& clientId)
{
    const int menuId = session.CommonInfo().MenuID;
    if (menuId == kMenuWithoutClientChecks || IsBlank(clientId))
        return true;

    TSysConfigList config(session, TSysConfigList::CompanyTypeField::Omitted);
    // A reference into the module's object, so that the value stored below is there for the next
    // check.
    char& mode = ModuleObject<LongInfoCheckMode>().mode;
    // A failed read leaves '\0', which becomes '0' and is kept, so the counter is not asked for
    // the mode again. The code lists below are read at every check.
    if (mode == '\0' && !config.GetCharConfig(kCheckMode, mode))
        mode = '0';
    const QString required = StrConfig(config, kRequiredCodes);
    const QString refusing = StrConfig(config, kRefusingCodes);
    const QString listed = UnionOf(StrConfig(config, kShownCodes), refusing);

    // Saves the client query: outside mode '1' nothing matches a blank list, so the test after
    // loading would let the client through anyway.
    if (mode == '0' && IsBlank(required))
        return true;
    TClientLongInfo longInfo(session);
    longInfo.info.client_id = clientId;
    // A client whose information cannot be read is not held up by it.
    if (!longInfo.Load())
        return true;

    const QString& pending = longInfo.info.account_data;
    // The dialog needs a pending code that is listed and, outside mode '1', also one that is
    // required. With listed "ab", required "b" and pending "a", mode '1' shows the dialog, while
    // mode '0' lets the business go on without it.
    if (!Matches(listed, pending) || (mode != '1' && !Matches(required, pending)))
        return true;

    const bool inFormalityMenu = std::ranges::find(kFormalityMenus, menuId) != std::end(kFormalityMenus);
    // In a formality menu the dialog still appears, but a refusing code does not stop the
    // business.
    const bool goOn = inFormalityMenu || !Matches(refusing, pending);
    TfrmLongInfo(session, longInfo.info, mode, listed).ShowModal();
    return goOn;
}

// The information is kept by reference, so the caller's record must outlive the dialog; the listed
// codes are copied.
TfrmLongInfo::TfrmLongInfo(TCounterSession& session, const TLongInfo& info, char mode, const QString& listed)
    : TDialog("uLongInfo", nullptr), session_(session), info_(info), mode_(mode), listed_(listed)
{
    Connect(hbtCancel, &TZq08Button::Clicked, this, &QDialog::reject);
}

void TfrmLongInfo::FormShow()
{
    ClearInfo();
    FillInfo();
    hbtCancel->setFocus();
}

void TfrmLongInfo::ClearInfo()
{
    hedclient_id->clear();
    for (QLabel* label : {lblCustName, lblClientGender, lblIdKind, lblIDNo, lblIDEndDate, lblUpdateDate,
                          lblAddress, lblMobile, lblHomeTel}) {
        label->clear();
    }
    lstAccountData->clear();
}

void TfrmLongInfo::FillInfo()
{
    lblNeedUpdate->hide();
    // Without a client the form stays as ClearInfo left it.
    if (info_.client_id.isEmpty())
        return;

    const TDictionaryService dictionary = session_.GetDictionary();
    hedclient_id->setText(info_.client_id);
    lblCustName->setText(info_.client_name);
    lblClientGender->setText(dictionary.GetCaption("client_gender", info_.client_gender));
    lblIdKind->setText(dictionary.GetCaption("id_kind", info_.id_kind));
    lblIDNo->setText(info_.id_no);
    lblIDEndDate->setText(QString::number(info_.id_enddate));
    lblUpdateDate->setText(QString::number(info_.confirm_date));
    lblAddress->setText(info_.address);
    lblMobile->setText(info_.mobile_tel);
    lblHomeTel->setText(info_.home_tel);

    for (const QChar code : info_.account_data) {
        if (code == ' ')
            continue;
        // Each entry begins with its code, for example "b|" followed by the caption, because
        // AddAccountData picks the colour by the first character.
        if (mode_ == '1' && listed_.contains(code))
            AddAccountData(code + QString("|") + dictionary.GetCaptions("account_data", code));
        else if (mode_ != '1')
            AddAccountData(code + QString("|") + dictionary.GetCaption("account_data", code.toLatin1()));
    }
}

/// What most urgently needs the client's hand stands in red.
void TfrmLongInfo::AddAccountData(const QString& entry)
{
    auto* item = new QListWidgetItem(entry, lstAccountData);
    if (entry.startsWith('0') || entry.startsWith('b'))
        item->setForeground(Qt::red);
}
