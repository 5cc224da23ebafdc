/*
 * Declares the records and the dialog through which a client's fund accounts, deputies and image
 * file are looked at. The constructor takes the session by reference and fixes the mode, so one
 * dialog object serves one mode for its whole life. The widgets are bound by name while the object
 * is being constructed, before the constructor's body runs. The loading methods take no client as
 * an argument, except that QueryDeputies is told its fund account; the client id, the deputy list
 * and the load flags are members that they share.
 */
#pragma once

#include "contract/ClientImages.h"
#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/Dialog.h"
#include "platform/Library.h"

#include <QLabel>
#include <QTabWidget>

#include <array>
#include <optional>
#include <vector>

// Only references and a return type use these two here, so the forward declarations are enough.
// Code that calls ClientAccountsRequest needs the full definition of Request.
class Request;
class TCounterSession;

struct TPropFundAccountInfo {
    int branch_no = 0;
    QString client_id;
    QString fund_account;
    // A zero byte means that no status has been filled in; it differs from the character '0'.
    char fundacct_status = '\0';
};

struct TPropDeputyInfo {
    QString fund_account;
    int branch_no = 0;
    char id_kind = '\0';
    QString id_no;
    QString deputy_name;
    QString deputy_rights;
    char deputy_status = '\0';
    int end_date = 0;
    QString zipcode;
    QString address;
    QString phonecode;
    QString fax;
    QString beeppager;
    QString e_mail;
    QString remark;
};

/// Builds the request for all fund accounts of a client, 143014.
Request ClientAccountsRequest(TCounterSession& session, const QString& clientId);

/// What F5 and F6 show of a form's current client: the deputies, or the client file with its images.
class TfrmClientProperty : public TDialog {
public:
    enum class Mode { Deputies, ClientFile };

    TfrmClientProperty(TCounterSession& session, QWidget* owner, Mode mode);
    ~TfrmClientProperty() override;

protected:
    void FormShow() override;

private:
    void InitPages();
    void rzpgcPropertyChange();
    void LoadDeputyTab();
    std::vector<TPropFundAccountInfo> QueryFundAccounts();
    void QueryDeputies(const QString& fundAccount);
    void HcbbDeputyChange();
    void LoadFileTab();
    void LoadClientImage();
    void ConfirmClientImage();
    void hbtArchiveConfirmClick() { ConfirmClientImage(); }
    void hbtOKClick() { accept(); }

    // These initialisers run after the base class is constructed, which is why Component() can be
    // called here. The pointers are const, so each stays with the widget it was first given.
    QTabWidget* const rzpgcProperty = Component("rzpgcProperty");
    TZq08ComboBox* const HcbbDeputy = Component("HcbbDeputy");
    QLabel* const lblFund_acct = Component("lblFund_acct");
    QLabel* const lblDeputy_name = Component("lblDeputy_name");
    QLabel* const lblDeputy_id_kind = Component("lblDeputy_id_kind");
    QLabel* const lblDeputy_id_no = Component("lblDeputy_id_no");
    QLabel* const lblDeputy_rights = Component("lblDeputy_rights");
    QLabel* const lblend_date = Component("lblend_date");
    QLabel* const lblDeputy_phonecode = Component("lblDeputy_phonecode");
    QLabel* const lb2 = Component("lb2");
    QLabel* const lbFullName = Component("lbFullName");
    QLabel* const lbIdKind = Component("lbIdKind");
    QLabel* const lbIDNo = Component("lbIDNo");
    QLabel* const lbStatus = Component("lbStatus");
    QLabel* const lbClientID = Component("lbClientID");
    QLabel* const lbIDBeginDate = Component("lbIDBeginDate");
    QLabel* const lbOrganFlag = Component("lbOrganFlag");
    QLabel* const lbIDEndDate = Component("lbIDEndDate");
    QWidget* const rzpFile = Component("rzpFile");
    TZq08Button* const hbtArchiveConfirm = Component("hbtArchiveConfirm");
    TZq08Button* const hbtOK = Component("hbtOK");

    // Held by reference: the session must outlive the dialog.
    TCounterSession& session_;
    QWidget* const owner_;
    const Mode mode_;
    QString clientId_;
    QString fundAccount_;
    // The empty braces start both flags as false; without them their values would be
    // indeterminate.
    std::array<bool, 2> tabLoaded_{};
    std::vector<TPropDeputyInfo> deputies_;
    std::optional<Library> imageModule_;
    // Has the exact type of FreeClientImage, so a call through it is checked like a direct one. It
    // starts null and must be set before it is called.
    decltype(FreeClientImage)* freeClientImage_ = nullptr;
};
