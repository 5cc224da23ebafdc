/*
 * Runs the dialog in which a client proves identity, either with one fund account password or,
 * across branches, by password, resident card or document number together with a photo. Ask has to
 * run before the dialog is shown, because it resets the findings and stores the question that
 * FormShow and the handlers read. The password, document, card timer and photo handlers then
 * record what they establish in found_, and btnOkClick weighs it. Across branches OK closes the
 * dialog only with a verified client and an accepted photo; the single prompt can close without
 * proof, so the outcome has to be read from found_.
 */
#include "verification/passwdpop.h"

#include "counter/Passwords.h"
#include "data/ClsFund.h"
#include "data/ClsSysConfig.h"
#include "formats/Text.h"
#include "forms/BusiForm.h"
#include "platform/Boxes.h"
#include "platform/FocusStyle.h"
#include "platform/Guard.h"
#include "verification/ClasOpenScan.h"
#include "verification/CrossBranchRules.h"
#include "verification/ImgEdit.h"

#include <QMouseEvent>

namespace {

constexpr int kPasswordLengthConfig = 1335;
constexpr int kDefaultPasswordLength = 8;
constexpr int kLongestPassword = 13;

// Menus whose password box holds the password in its own form.
const QList<int> kEditPasswordMenus = {142702, 142705, 142706, 612306, 612307, 200912, 143925};

// These texts are both the list items and the values that currentText is compared with, so an item
// and its test must change together. The first institution way has to stay equal to kWayPassword,
// and CheckDocument picks the other three by their position in the list.
constexpr const char* kWayPassword = "0|密码校验";
constexpr const char* kWayCard = "1|第二代身份证读卡";
const QStringList kInstitutionWays = {"0|密码校验", "1|组织机构代码", "2|营业执照", "3|事业法人登记证书"};

constexpr const char* kSwipeCard = "请先刷二代身份证！";
constexpr const char* kEndDateDiffers = "读卡身份证有效期与客户开户身份证有效期不一致！";

// Formats an eight-digit date, so 20300115 gives "2030.01.15". A number of another length, such as
// 0, is shown as plain digits.
QString DottedDate(int date)
{
    const QString text = QString::number(date);
    return text.size() == 8 ? text.left(4) + "." + text.mid(4, 2) + "." + text.mid(6, 2) : text;
}

/// The check letter of an identity number may come in either case: a card's "X" is the "x" on file.
bool SameIdNumber(const QString& card, const QString& onFile)
{
    return card.compare(onFile, Qt::CaseInsensitive) == 0;
}

/// A document number is proof only when it is there and equals the one on file.
bool SameNumber(const QString& typed, const QString& onFile)
{
    return !IsBlank(typed) && Trim(typed) == Trim(onFile);
}

} // namespace

TframeQPASS::TframeQPASS(TBusiForm& form)
    : TDialog("passwdpop", &form), form_(form), reader_(std::make_unique<TTermBDevice>(form.Session()))
{
    StandFixedInScreenCentre();

    int length = kDefaultPasswordLength;
    TSysConfigList(form.Session()).GetIntConfig(kPasswordLengthConfig, length);
    // The length starts at 8 in case the configuration supplies none. The clamp keeps a configured
    // value usable: 0 becomes 1 and 20 becomes 13.
    hedPassword->SetMaxBytes(std::clamp(length, 1, kLongestPassword));

    hedPassword->Clear();

    tmrIDCard->setObjectName("tmrIDCard");
    tmrIDCard->setInterval(1000);
    imgClientTmpRead->installEventFilter(this);
    // The photo is a stop of Tab, where Space takes a photo.
    FrameFocus(*imgClientTmpRead);
    hedPassword->OnValidate([this] { return hedPasswordValidate(); });
    hedidno->OnValidate([this] { return hedidnoValidate(); });
    Connect(hcmbjudgetype, &TZq08ComboBox::Changed, this, &TframeQPASS::hcmbjudgetypeChange);
    Connect(btnOk, &TZq08Button::Clicked, this, &TframeQPASS::btnOkClick);
    Connect(btnCancel, &TZq08Button::Clicked, this, &TframeQPASS::btnCancelClick);
    Connect(tmrIDCard, &QTimer::timeout, this, &TframeQPASS::tmrIDCardTimer);
}

TframeQPASS::~TframeQPASS()
{
    // Stopped and silenced first, so that no timer tick or widget signal reaches a handler while
    // the members are being destroyed.
    tmrIDCard->stop();
    SilenceComponents(this);
}

void TframeQPASS::Ask(const TIdentityQuestion& question)
{
    question_ = question;
    // Fields not named here return to their defaults, so a new question starts unverified, with no
    // card confirmed and no photo captured, whatever the last one found.
    found_ = {.VerifiedKind = question.VerifiedKind, .PhotoOk = question.PhotoOk};
    if (const QString word = PasswordKindText(question.PasswordKind); !word.isEmpty())
        lbPassword->setText(word + "：  ");
    // A card read before the dialog is put into the reader, so the later checks find it in the
    // same place as one read by the timer.
    if (question.Card) {
        reader_->card = *question.Card;
        ShowCard(*question.Card);
    }
}

void TframeQPASS::SetImages(std::unique_ptr<TOpenScanList> images)
{
    images_ = std::move(images);
    // The editor is created once and kept for later calls. If it cannot be created the dialog goes
    // on, and imgdt1 stays null.
    if (!imgdt1) {
        try {
            imgdt1 = std::make_unique<TImgEdit>();
        } catch (const std::exception&) {
        }
    }
}

void TframeQPASS::PreparePasswordPrompt()
{
    hcmbjudgetype->setEnabled(false);
    hedPassword->setEnabled(true);
    for (QWidget* part : {gbxCard, gbxClient, static_cast<QWidget*>(lblCheck_Type),
                          static_cast<QWidget*>(hcmbjudgetype), static_cast<QWidget*>(lbl4),
                          static_cast<QWidget*>(hedidno), static_cast<QWidget*>(lblCheck_Message)})
        part->hide();
    // The minimum has to shrink first, because a resize cannot go below it.
    setMinimumSize(270, 100);
    resize(270, 100);
}

void TframeQPASS::ShowCard(const TIdCard& card)
{
    lblIdName->setText(card.Name);
    lblGender->setText(card.Gender == '0' ? "男" : "女");
    lblNation->setText(card.Nation);
    const QString birthday = QString::number(card.Birthday);
    lblYear->setText(birthday.left(4));
    lblMonth->setText(birthday.mid(4, 2));
    lblDay->setText(birthday.mid(6, 2));
    lblAddress->setText(card.Address);
    lblIdNo->setText(card.IdNo);
    lblBegin->setText(DottedDate(card.BeginDate));
    lblEnd->setText(DottedDate(card.GetEndDate()));
    if (!card.PhotoIsEmpty())
        imgIDReadPhotoRead->setPixmap(
            QPixmap::fromImage(card.Photo).scaled(imgIDReadPhotoRead->size(), Qt::KeepAspectRatio));
}

// All three conditions must hold: the function has a password kind, the box is allowed across
// branches, and the menu is not a password menu. With kind '2', the box on and an ordinary menu
// the password is offered; with kind '0' it is not.
bool TframeQPASS::PasswordOffered() const
{
    return question_.PasswordKind != '0' && question_.PasswordBoxOn && !question_.PasswordMenu;
}

// The name must match exactly, while the number may differ in letter case. A blank card number
// never matches, even if the client's number on file is blank too.
bool TframeQPASS::CardMatches(const TIdCard& card) const
{
    return !IsBlank(card.IdNo) && card.Name == Client().full_name && SameIdNumber(card.IdNo, Client().id_no);
}

void TframeQPASS::ShowMessage(const QString& text, bool good)
{
    lblCheck_Message->setStyleSheet(good ? "color: green;" : "color: red;");
    lblCheck_Message->setText(text);
}

// Sets CardConfirmed, which the password and OK handlers rely on. A matching card is confirmed
// even if its end date differs from the one on file; that only turns the message into a red
// warning. Another person's card is refused while cards are compared. Without comparison it is
// confirmed, and the message is left as it was.
void TframeQPASS::JudgeCard(const TIdCard& card, const QString& passed)
{
    if (CardMatches(card)) {
        const bool endDiffers = card.GetEndDate() != Client().id_enddate;
        ShowMessage(endDiffers ? kEndDateDiffers : passed, !endDiffers);
        found_.CardConfirmed = true;
    } else if (question_.CompareCard) {
        ShowMismatch(card);
        found_.CardConfirmed = false;
    } else {
        found_.CardConfirmed = true;
    }
}

// With the right name but another number only the number is reported, with the right number but
// another name only the name, and with neither both.
void TframeQPASS::ShowMismatch(const TIdCard& card)
{
    const bool sameName = card.Name == Client().full_name;
    const bool sameNumber = SameIdNumber(card.IdNo, Client().id_no);
    ShowMessage(sameName     ? "读卡身份证号与客户开户身份证号不一致！"
                : sameNumber ? "读卡姓名与客户全称不一致！"
                             : "读卡姓名、身份证号与客户开户全称、身份证号不一致！",
                false);
}

void TframeQPASS::FillClientLabels()
{
    lblBranchName->setText(form_.GetDictionary().GetCaptionOfInt("branch_no", Client().branch_no));
    lblClient_Id->setText(Client().client_id);
    lblClientName->setText(Client().full_name);
    imgClientTmpRead->setVisible(true);
}

// Raises PhotoOk when the archive has the photo but never lowers it, so a photo rule met
// beforehand stays met if nothing was downloaded.
void TframeQPASS::LoadPhoto()
{
    // A photo taken here stands until it is registered: the archive's own must not replace it.
    if (!images_ || found_.PhotoCaptured)
        return;
    images_->LoadClientImages(question_.PhotoImageNo);
    const TOpenScan* photo = images_->FindByImageNo(question_.PhotoImageNo);
    if (photo && photo->Downloaded) {
        found_.PhotoOk = true;
        images_->ShowImage(question_.PhotoImageNo, imgClientTmpRead, imgdt1.get());
    }
}

void TframeQPASS::SetPasswordBox(bool shown, bool enabled)
{
    lbPassword->setVisible(shown);
    hedPassword->setVisible(shown);
    hedPassword->setEnabled(enabled);
}

void TframeQPASS::HideWayChoice()
{
    lblCheck_Type->hide();
    hcmbjudgetype->hide();
    hedidno->hide();
    lbl4->hide();
}

void TframeQPASS::ShowReadCard(const TIdCard& card)
{
    JudgeCard(card, "身份信息校验通过");
    HideWayChoice();
    // A forced password overrides both the password kind and the box setting; only a password menu
    // still removes it.
    const bool offered = question_.ForcePassword ? !question_.PasswordMenu : PasswordOffered();
    SetPasswordBox(offered, offered);
    // CardMatches is asked again because CardConfirmed is also true for an unmatched card when
    // cards are not compared, and such a card must not count as proof here.
    if (!offered && CardMatches(card))
        CardProves();
}

void TframeQPASS::CardProves()
{
    FillClientLabels();
    // Kind '0' records that the proof came without a password.
    found_.VerifiedKind = '0';
    found_.CheckState = TCheckState::Verified;
}

// Chooses the controls from the kind of client: an individual with a resident card, another
// individual, or an institution. The password menu adjustments come afterwards, since they cut
// down the list that those branches fill.
void TframeQPASS::FormShow()
{
    for (QLabel* label : {lblBranchName, lblClient_Id, lblClientName, lblId_No})
        label->clear();
    if (!CrossBranch()) {
        hedPassword->setFocus();
        return;
    }

    const TIdCard& card = reader_->card;
    if (IsIndividual() && Client().id_kind == '0') {
        // Only an 18-character number counts as a card already read; otherwise the operator must
        // swipe one or choose a way.
        if (Trim(card.IdNo).size() == 18) {
            ShowReadCard(card);
        } else if (question_.ForcePassword) {
            HideWayChoice();
            SetPasswordBox(true, true);
            ShowMessage(kSwipeCard, false);
            found_.CardConfirmed = false;
            tmrIDCard->start();
        } else {
            hcmbjudgetype->SetItems({kWayPassword, kWayCard});
            hedPassword->setEnabled(false);
            hedidno->hide();
            lbl4->hide();
        }
        if (question_.PasswordMenu)
            SetPasswordBox(false, false);
    } else if (IsIndividual()) {
        hcmbjudgetype->SetItems({kWayPassword});
        hedPassword->setEnabled(false);
        hedidno->show();
    } else {
        hcmbjudgetype->SetItems(kInstitutionWays);
        hedidno->show();
    }

    // A password menu asks no password: an individual proves by card, and the reader polls even where the ID
    // edit brought another's.
    if (question_.PasswordMenu) {
        // Drops the password way, which stands first in the lists filled above.
        hcmbjudgetype->removeItem(0);
        if (IsIndividual()) {
            hcmbjudgetype->Choose("1");
            tmrIDCard->start();
            hcmbjudgetype->setEnabled(false);
            hedPassword->setEnabled(false);
        } else {
            hedPassword->setEnabled(false);
            hedidno->setEnabled(true);
        }
    }
    // isVisibleTo tells whether a control will show along with the dialog, so the test also works
    // before the dialog itself is on screen. The first usable control gets the focus, with OK as
    // the last resort.
    if (hcmbjudgetype->isVisibleTo(this) && hcmbjudgetype->isEnabled())
        hcmbjudgetype->setFocus();
    else if (hedPassword->isVisibleTo(this) && hedPassword->isEnabled())
        hedPassword->setFocus();
    else
        btnOk->setFocus();
}

void TframeQPASS::hcmbjudgetypeChange()
{
    if (hcmbjudgetype->currentText() == kWayPassword) {
        // The reader must not go on polling once the password way is chosen, or a card could
        // replace the messages and proof of that way.
        tmrIDCard->stop();
        hedPassword->setEnabled(true);
        hedidno->setEnabled(false);
        lblCheck_Message->clear();
        // The focus stays: the operator's Enter takes the way and moves on, so that it never reaches an
        // empty password and sends it.
        return;
    }
    if (IsIndividual()) {
        tmrIDCard->start();
        hedidno->setEnabled(false);
        ShowMessage(kSwipeCard, false);
        // Choosing the card way discards an earlier confirmation, so a card has to be read before
        // the password is accepted.
        found_.CardConfirmed = false;
    } else {
        hedidno->setEnabled(true);
        hedidno->setFocus();
    }
    hedPassword->setEnabled(PasswordOffered());
}

// Returns true only if the entry may stand. Across branches an accepted password leaves the dialog
// open for the photo and OK; in the single prompt it leads straight to OK.
bool TframeQPASS::hedPasswordValidate()
{
    // A refused password leaves what was verified before as it was.
    const char verifiedBefore = std::exchange(found_.VerifiedKind, '0');
    // Where a card is also needed, it has to be confirmed before the password is tried. The box
    // repeats the label, which already holds the reason, such as the request to swipe.
    if (CrossBranch() && IsIndividual() &&
        (question_.ForcePassword || hcmbjudgetype->currentText() == kWayCard) && !found_.CardConfirmed) {
        MsgBox(lblCheck_Message->text(), "警告", box::kIconWarning);
        hedPassword->Clear();
        found_.VerifiedKind = verifiedBefore;
        return false;
    }

    const bool verified = VerifyPassword(kEditPasswordMenus.contains(form_.GetCommonInfo().MenuID));
    if (!verified) {
        hedPassword->Clear();
        found_.VerifiedKind = verifiedBefore;
        return false;
    }
    if (CrossBranch()) {
        FillClientLabels();
        lblId_No->setText(Client().id_no);
        // Must run before PhotoOk is read below, since finding the archived photo is what can set
        // it.
        LoadPhoto();
        found_.VerifiedKind = question_.PasswordKind;
        // The no-password right lets the operator go on, but proves nothing.
        if (found_.CheckState == TCheckState::Verified) {
            ShowMessage("密码校验通过！", true);
            // Enter then goes on to 确定; without a photo to 确定 with, on to the photo, which Space takes.
            if (found_.PhotoOk)
                WhenModalHandlersReturn(this, [this] { btnOk->setFocus(); });
        }
        return true;
    }
    // Deferred so that the dialog does not close while its own password handler is still running.
    WhenModalHandlersReturn(this, [this] { btnOkClick(); });
    return true;
}

// Tries the password first and falls back on the operator's no-password right. That right sets
// only NoPasswordChoice and leaves CheckState alone, so an operator's consent is never recorded as
// a verified client.
bool TframeQPASS::VerifyPassword(bool editForm)
{
    QString password;
    if (editForm) {
        password = hedPassword->GetAsPassword();
    } else {
        // The account is loaded because the form of the password depends on its node version. If
        // it cannot be loaded the password is refused, without offering the no-password right.
        TFund fund(form_.Session(), form_.ClientContext());
        if (!fund.QueryByInput('1', "1", "", question_.VerifyFundAccount, true))
            return false;
        password = GetPasswordText(fund.SysnodeVersion(), *hedPassword);
    }
    if (CheckClientPassword(form_.Session(), question_, password)) {
        found_.CheckState = TCheckState::Verified;
        // The check uses the whole password, but the record keeps only its first 11 characters.
        found_.VerifiedPassword =
            (editForm ? hedPassword->text() : password).left(TIdentityFound::kMaxPasswordLength);
        return true;
    }
    if (!OperRightCheck(form_.Session()))
        return false;
    const bool use =
        ConfirmationDialog("您有无密码操作权限，要使用吗?", box::kIconQuestion | box::kDefaultSecond);
    found_.NoPasswordChoice = use ? TNoPasswordChoice::Used : TNoPasswordChoice::NotUsed;
    // Across branches, declining the right leaves the client unproven.
    return use || !CrossBranch();
}

// Two questions are kept apart so that the message can name the cause: whether the client has this
// type of document on file, and whether the typed number equals it. A client of kind '2' with an
// organisation code on file may prove by that code: the type holds through OrganCode, and so does
// the number.
bool TframeQPASS::CheckDocument(bool fromOk)
{
    const QString way = hcmbjudgetype->currentText();
    const QString typed = hedidno->text();
    const QString name = hcmbjudgetype->Name();
    bool typeOk = false;
    bool numberOk = false;
    if (way == kInstitutionWays[1]) {
        typeOk = Client().id_kind == 'P' || !IsBlank(question_.OrganCode);
        numberOk = (Client().id_kind == 'P' && SameNumber(typed, Client().id_no)) ||
                   SameNumber(typed, question_.OrganCode);
    } else if (way == kInstitutionWays[2]) {
        typeOk = Client().id_kind == '2' || !IsBlank(question_.BusinessLicence);
        numberOk = (Client().id_kind == '2' && SameNumber(typed, Client().id_no)) ||
                   SameNumber(typed, question_.BusinessLicence);
    } else if (way == kInstitutionWays[3]) {
        typeOk = Client().id_kind == 'T';
        numberOk = SameNumber(typed, Client().id_no);
    } else {
        // On OK the refusal stays silent here and the caller decides what follows.
        if (!fromOk)
            MsgBox("个人暂不支持非二代身份证校验！", "警告", box::kIconWarning);
        return false;
    }
    if (typeOk && numberOk) {
        found_.CheckState = TCheckState::Verified;
        return true;
    }
    MsgBox(name + (typeOk ? "校验失败：输入的证件代码与系统内客户的证件号不一致"
                          : "校验失败：选择的证件类型与系统内客户的证件类型不一致"),
           "警告", box::kIconWarning);
    // A failed attempt also withdraws a proof given earlier in this dialog.
    found_.CheckState = TCheckState::NotVerified;
    hedidno->Clear();
    hedidno->setFocus();
    return false;
}

bool TframeQPASS::hedidnoValidate()
{
    if (question_.IsInstitution)
        CheckDocument(false);
    // For a client who is not an institution nothing is checked here; the entry stands only if
    // something else has already verified the client.
    if (found_.CheckState != TCheckState::Verified)
        return false;
    FillClientLabels();
    return true;
}

// Decides anew from the card in the reader. A matching resident card passes at once, with a mere
// warning if the end date differs. Otherwise the card must have been confirmed, and it then passes
// only when cards are not compared.
bool TframeQPASS::CheckCardOnOk()
{
    const TIdCard& card = reader_->card;
    if (IsBlank(card.IdNo)) {
        MsgBox(kSwipeCard, "警告", box::kOk);
        return false;
    }
    if (Client().id_kind == '0' && CardMatches(card)) {
        found_.CheckState = TCheckState::Verified;
        if (card.GetEndDate() != Client().id_enddate)
            MsgBox(kEndDateDiffers, "警告", box::kOk);
        return true;
    }
    if (!found_.CardConfirmed) {
        MsgBox(lblCheck_Message->text(), "警告", box::kOk);
        found_.CheckState = TCheckState::NotVerified;
        return false;
    }
    if (question_.CompareCard) {
        QString reasons;
        if (card.Name != Client().full_name)
            reasons += "读卡姓名与客户全称不一致;";
        if (!SameIdNumber(card.IdNo, Client().id_no))
            reasons += "读卡身份证号与客户开户身份证号不一致;";
        MsgBox("二代身份证校验失败:" + reasons, "警告", box::kOk);
        found_.CheckState = TCheckState::NotVerified;
        return false;
    }
    found_.CheckState = TCheckState::Verified;
    return true;
}

void TframeQPASS::btnOkClick()
{
    // The button stays disabled while boxes are open, so a second click cannot start the handler
    // again; the guard enables it on every return.
    btnOk->setEnabled(false);
    const auto enableAgain = qScopeGuard([this] { btnOk->setEnabled(true); });

    if (question_.IsInstitution) {
        // In the single prompt a failed document closes the dialog unverified. Across branches
        // control goes on, and the CheckState test further down keeps the dialog open.
        if (hcmbjudgetype->currentText() != kWayPassword && !CheckDocument(true) && !CrossBranch())
            return accept();
    } else if ((question_.ForcePassword && CrossBranch()) || hcmbjudgetype->currentText() == kWayCard) {
        if (!CheckCardOnOk())
            return;
        // Where the card and the password are both required, the card alone does not do.
        if (question_.ForcePassword && CrossBranch() && !question_.PasswordMenu &&
            found_.VerifiedKind != question_.PasswordKind) {
            hedPassword->setFocus();
            return;
        }
    } else if (!CrossBranch()) {
        return accept();
    }

    if (!CrossBranch())
        return accept();
    if (!found_.PhotoOk) {
        MsgBox("客户头像校验失败，请双击拍照采集！", "警告", box::kOk);
        // Enabled before the guard does it, because a disabled button cannot take the focus.
        btnOk->setEnabled(true);
        btnOk->setFocus();
        return;
    }
    if (found_.CheckState != TCheckState::Verified)
        return;
    // A new photo is registered only now, after every other check. If saving fails the dialog
    // stays open with PhotoCaptured still set, so the next OK tries again.
    if (found_.PhotoCaptured) {
        TOpenScan* photo = images_ ? images_->FindByImageNo(question_.PhotoImageNo) : nullptr;
        if (!photo || !photo->SaveScanRecord())
            return;
        photo->SetScanned(true);
        found_.PhotoCaptured = false;
    }
    accept();
}

void TframeQPASS::btnCancelClick()
{
    // What was verified earlier stays in found_, so Cancelled has to be looked at along with
    // CheckState.
    found_.Cancelled = true;
    reject();
}

void TframeQPASS::tmrIDCardTimer()
{
    // A read may open boxes; the timer must not fire again inside them.
    if (polling_ || !reader_->Active)
        return;
    polling_ = true;
    tmrIDCard->stop();
    // Polling resumes after a failed read or a card that is not the client's, and ends once the
    // client's own card is confirmed. An unmatched card keeps it going even when cards are not
    // compared.
    const auto resume = qScopeGuard([this] {
        polling_ = false;
        if (!found_.CardConfirmed || !CardMatches(reader_->card))
            tmrIDCard->start();
    });
    if (!reader_->Authenticate() || !reader_->ReadCard(Client().client_id))
        return;

    const TIdCard& card = reader_->card;
    ShowCard(card);
    ShowMessage("读卡器信息获取成功！", true);
    // The card is sufficient proof only when no password is offered; otherwise the client stays
    // unverified until the password or OK handler decides.
    if (CardMatches(card) && !PasswordOffered())
        CardProves();
    // Comes after the general success text so that its verdict replaces it.
    JudgeCard(card, "身份信息校验通过！");
    if (found_.CardConfirmed)
        LoadPhoto();
    if (question_.PasswordKind == '0')
        btnOk->setFocus();
}

void TframeQPASS::imgClientTmpReadDblClick()
{
    // While cards are compared, a photo may be taken only of a client who is already verified.
    if (found_.CheckState != TCheckState::Verified && question_.CompareCard) {
        MsgBox("客户身份验证未通过，不允许采集头像！", "警告", box::kOk);
        return;
    }
    // A failed capture keeps the photo that an earlier one took.
    if (!images_ || !images_->ScanImage(question_.PhotoImageNo, TOpenScanList::kVerificationScan) ||
        !images_->IsScanned(question_.PhotoImageNo))
        return;
    images_->ShowImage(question_.PhotoImageNo, imgClientTmpRead, imgdt1.get());
    found_.PhotoCaptured = true;
    found_.PhotoOk = true;
    found_.CheckState = TCheckState::Verified;
}

bool TframeQPASS::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgClientTmpRead) {
        const bool keyed =
            event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
        if (event->type() == QEvent::MouseButtonDblClick || keyed) {
            RunGuarded([this] { imgClientTmpReadDblClick(); });
            // Reports the event as handled, so that Space and the double click go no further; all
            // other events take the dialog's normal route.
            return true;
        }
    }
    return TDialog::eventFilter(watched, event);
}
