#include "controls/IDEdit.h"

#include "controls/Layout.h"
#include "controls/SubAccountChoice.h"
#include "formats/Text.h"
#include "platform/Guard.h"
#include "platform/Messages.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QToolTip>

const QList<TZq08IDEdit::Mode>& TZq08IDEdit::Modes()
{
    static const QList<Mode> modes{
        {FundAccount, "资产账号"},
        {HolderAccount, "股东账号", "1", "上海A"},
        {HolderAccount, "股东账号", "2", "深圳A"},
        {HolderAccount, "股东账号", "D", "上海B"},
        {HolderAccount, "股东账号", "H", "深圳B"},
        {FundCard, "资金卡号"},
        {BankCard, "银行卡号"},
        {ClientNumber, "客户编号"},
        {IdNumber, "身份证号"},
    };
    return modes;
}

TZq08IDEdit::TZq08IDEdit(QWidget* parent) : TZq08Edit(parent)
{
    constexpr int kLongestId = 18;
    SetMaxBytes(kLongestId);
    SetNullable(false);
    connect(this, &TZq08Edit::Changed, this, [this] {
        card_.reset();
        ForgetValidation();
    });
}

void TZq08IDEdit::SetMode(int index)
{
    if (std::exchange(mode_, index) == index)
        return;
    Reset();
    setPlaceholderText(InputWay() == IdNumber && cardReader_ ? "输入号码，或按回车读卡" : "");
    emit ModeChanged();
}

char TZq08IDEdit::GetWay() const
{
    constexpr std::string_view kCodeOfWay = "1534267";
    return kCodeOfWay[InputWay()];
}

void TZq08IDEdit::SetHint(const QString& hint)
{
    setToolTip(PlainHint(hint));
}

void TZq08IDEdit::Reset()
{
    Clear();
    card_.reset();
    ForgetValidation();
}

void TZq08IDEdit::ForgetValidation()
{
    subAccounts_.clear();
    resolvedAccount_.clear();
    setToolTip({});
    update();
    emit InputDropped();
}

bool TZq08IDEdit::RunValidation()
{
    if (IsEmptyEntry())
        return Nullable();
    ForgetValidation();
    return TZq08Edit::RunValidation() && ResolveAccount() && (!subAccountHandler_ || subAccountHandler_());
}

bool TZq08IDEdit::ResolveAccount()
{
    resolvedAccount_ =
        subAccounts_.size() > 1 ? ChooseSubAccount(this, subAccounts_) : subAccounts_.value(0, Trim(text()));
    update();
    return !resolvedAccount_.isEmpty();
}

void TZq08IDEdit::ReadCard()
{
    card_ = cardReader_();
    if (!card_)
        return;
    SetText(Trim(card_->idNo));
    SetState(State::Changed);
}

bool TZq08IDEdit::event(QEvent* event)
{
    if (const auto* message = WindowMessage::From(event)) {
        if (message->number == RegisterWindowMessage(kShowHintMessage) && isVisible() && isActiveWindow()) {
            QToolTip::showText(mapToGlobal(rect().topRight()), toolTip(), this, {},
                               static_cast<int>(message->lParam));
        }
        return true;
    }
    const bool enter = event->type() == QEvent::KeyPress && IsEnterKey(static_cast<QKeyEvent*>(event)->key());
    if (enter && InputWay() == IdNumber && cardReader_ && IsEmptyEntry() && !IsOperationWaiting())
        RunGuarded([this] { ReadCard(); });
    return TZq08Edit::event(event);
}

void TZq08IDEdit::keyPressEvent(QKeyEvent* event)
{
    const int count = static_cast<int>(Modes().size());
    if (event->key() == Qt::Key_Down)
        SetMode((mode_ + 1) % count);
    else if (event->key() == Qt::Key_Up)
        SetMode((mode_ + count - 1) % count);
    else
        TZq08Edit::keyPressEvent(event);
}

void TZq08IDEdit::paintEvent(QPaintEvent* event)
{
    TZq08Edit::paintEvent(event);

    // What the text alone does not tell: the exchange, or the account that was chosen.
    const QString note = subAccounts_.isEmpty() ? CurrentMode().exchangeName : resolvedAccount_;
    constexpr int kMargin = 6;
    if (fontMetrics().horizontalAdvance(text() + note) + 3 * kMargin > width())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(rect().adjusted(0, 0, -kMargin, 0), Qt::AlignRight | Qt::AlignVCenter, note);
}

TZq08SwitchLabel::TZq08SwitchLabel(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setPopupMode(InstantPopup);
    setToolTip("单击或在输入框中按↑↓键切换输入方式");
}

void TZq08SwitchLabel::Attach(TZq08IDEdit* edit)
{
    auto* ways = new QMenu(this);
    for (int i = 0; i < TZq08IDEdit::Modes().size(); ++i) {
        const TZq08IDEdit::Mode& mode = TZq08IDEdit::Modes()[i];
        QAction* action = ways->addAction(Trim(QString("%1 %2").arg(mode.caption, mode.exchangeName)));
        Connect(action, &QAction::triggered, edit, [edit, i] {
            edit->SetMode(i);
            edit->setFocus();
        });
    }
    setMenu(ways);

    const auto showWay = [this, edit] { setText(edit->CurrentMode().caption); };
    connect(edit, &TZq08IDEdit::ModeChanged, this, showWay);
    showWay();
}
