#pragma once

#include "support/Clerk.h"
#include "support/CounterProbe.h"
#include "support/Demo.h"
#include "support/ProbeForm.h"
#include "support/Testing.h"

#include <QTemporaryDir>

/// A new station with the real stand-in desktop and counter, the module, and a clerk to work it. When it
/// ends, every expected window must have come and every borrowed object must be back in the pool.
// What an agreement form shows while it takes a client.
constexpr const char* kPasswordPrompt = "的交易密码";
constexpr const char* kNoClient = "未取到客户资产账号，不允许操作！";

class Desk {
public:
    /// A station file and the file to copy there before the desktop starts.
    struct StationCopy {
        QString name; ///< such as "Biz\\c_tolvane.rcc"
        QString source;
    };

    explicit Desk(const QList<StationCopy>& files = {});
    ~Desk();
    Q_DISABLE_COPY_MOVE(Desk)

    /// Takes a client by fund account in the current form's ID edit, answering the client's password prompt.
    void TakeClient(const demo::Client& client);
    /// With the client's two agreements listed and the list focused, as the correction and cancellation forms
    /// leave them: the first ↓ chooses the framed first agreement (account type Z01), the next ↓ the second
    /// (C01), and ↑ takes the first again.
    void ChooseTheFirstOfTwoAgreementsByArrows();

    /// Opens an entry as its menu item does.
    TBusiForm& Open(const QString& entry);

    /// Docks a form of the test's own.
    template <class Form = ProbeForm>
    Form& Dock(int menuId = ProbeForm::kMenuId)
    {
        return dynamic_cast<Form&>(
            Opened(desktop.OpenPage(menuId, [](QWidget* owner) { return new Form(owner); })));
    }

    /// The real path of a file in the station, such as "Trade\\uservouc.ini".
    QString StationFile(const QString& name) const;
    void SetIni(const QString& file, const QString& section, const QString& key, const QString& value) const;

private:
    static TBusiForm& Opened(QWidget* form);
    static QString Prepared(const QString& station, const QList<StationCopy>& files);

    const QString startFolder_;
    const QTemporaryDir station_;

public:
    standin::Desktop desktop;
    CounterProbe& counter;
    Clerk clerk;
};

class DeskTest : public testing::Test, public Desk {};

/// A desk with a ProbeForm open.
class FormTest : public DeskTest {
public:
    ProbeForm& form = Dock();
};
