#pragma once

#include "controls/Edit.h"

#include <QImage>
#include <QToolButton>

#include <optional>

/// What was read from a resident identity card. Dates are YYYYMMDD.
struct IdCardData {
    QString name;
    QString gender; ///< "男" or "女"
    QString nation;
    int birthday = 0;
    QString address;
    QString idNo;
    QString issuingAuthority;
    int beginDate = 0;
    int endDate = 0;
    QImage photo;
};

/// The edit in which the operator names a client, in one of several input ways; Up and Down switch the way.
///
/// It validates in two steps: OnValidate finds the client and may hand over the client's fund accounts, of
/// which the operator then chooses one; OnSubAccountValidate takes the client with that account.
class TZq08IDEdit : public TZq08Edit {
    Q_OBJECT

public:
    enum Way { FundAccount, HolderAccount, FundCard, BankCard, Reserved, ClientNumber, IdNumber };

    /// A way that the operator can switch to.
    struct Mode {
        Way way;
        const char* caption;
        const char* exchange = "1";
        const char* exchangeName = "";
    };
    static const QList<Mode>& Modes();

    /// The name of the window message that makes an ID edit show its hint for lParam milliseconds.
    static constexpr const char* kShowHintMessage = "VelkorinABC";

    explicit TZq08IDEdit(QWidget* parent);

    const Mode& CurrentMode() const { return Modes()[mode_]; }
    /// Switching empties the edit.
    void SetMode(int index);
    Way InputWay() const { return CurrentMode().way; }
    /// The input way as the counter codes it.
    char GetWay() const;
    QString GetExchange() const { return CurrentMode().exchange; }

    void OnSubAccountValidate(std::function<bool()> handler) { subAccountHandler_ = std::move(handler); }
    void SetSubAccounts(const QStringList& accounts) { subAccounts_ = accounts; }
    /// The chosen one of the fund accounts; the text when none were handed over.
    const QString& ResolvedAccount() const { return resolvedAccount_; }

    /// Enter on the empty edit in the ID-number way asks `reader` for the card and enters its number.
    void SetCardReader(std::function<std::optional<IdCardData>()> reader) { cardReader_ = std::move(reader); }
    /// Only for as long as the text is the number that was read.
    const std::optional<IdCardData>& CardData() const { return card_; }

    void SetHint(const QString& hint);

    /// Empties the edit and forgets all that came of its text. The input way stays.
    void Reset();

signals:
    /// The input is no longer the one that was validated: it changed, or is being validated again.
    void InputDropped();
    void ModeChanged();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool RunValidation() override;

private:
    void ForgetValidation();
    void ReadCard();
    bool ResolveAccount();

    int mode_ = 0;
    QStringList subAccounts_;
    QString resolvedAccount_;
    std::optional<IdCardData> card_;
    std::function<bool()> subAccountHandler_;
    std::function<std::optional<IdCardData>()> cardReader_;
};

/// The ID edit of margin-trading forms.
class TZq08IDRZEdit : public TZq08IDEdit {
    Q_OBJECT

public:
    using TZq08IDEdit::TZq08IDEdit;
};

/// The label of an ID edit: it names the input way and offers the others in a menu.
class TZq08SwitchLabel : public QToolButton {
    Q_OBJECT

public:
    explicit TZq08SwitchLabel(QWidget* parent);

    void Attach(TZq08IDEdit* edit);
};
