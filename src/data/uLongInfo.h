#pragma once

#include "controls/Button.h"
#include "controls/Dialog.h"
#include "controls/Edit.h"

#include <QLabel>
#include <QListWidget>

class TCounterSession;

/// The long-term information that the counter keeps of a client.
struct TLongInfo {
    QString client_id;
    QString client_name;
    QString full_name;
    char client_gender = '\0';
    char id_kind = '\0';
    QString id_no;
    int id_enddate = 0;
    int confirm_date = 0; ///< when the client last confirmed the data
    QString account_data; ///< a code for each formality that the client has still to complete
    QString home_tel;
    QString mobile_tel;
    QString address;
};

class TClientLongInfo {
public:
    explicit TClientLongInfo(TCounterSession& session) : session_(session) {}

    /// Loads the information of info.client_id. False when the counter could not be asked; nothing is shown.
    bool Load();

    TLongInfo info;

private:
    TCounterSession& session_;
};

/// Shows the client's pending formalities of the kinds that the branch configured, and refuses the business
/// for some of them. True when business for the client may go on, also when the counter could not be asked.
bool CheckClientLongInfo(TCounterSession& session, const QString& clientId);

/// The client's long-term information with the formalities still to complete.
class TfrmLongInfo : public TDialog {
public:
    /// Only the formalities in `listed` are shown in mode '1'; every one in the other modes.
    TfrmLongInfo(TCounterSession& session, const TLongInfo& info, char mode, const QString& listed);

protected:
    void FormShow() override;

private:
    void ClearInfo();
    void FillInfo();
    void AddAccountData(const QString& entry);

    TZq08Edit* const hedclient_id = Component("hedclient_id");
    QLabel* const lblCustName = Component("lblCustName");
    QLabel* const lblClientGender = Component("lblClientGender");
    QLabel* const lblIdKind = Component("lblIdKind");
    QLabel* const lblIDNo = Component("lblIDNo");
    QLabel* const lblIDEndDate = Component("lblIDEndDate");
    QLabel* const lblUpdateDate = Component("lblUpdateDate");
    QLabel* const lblNeedUpdate = Component("lblNeedUpdate");
    QLabel* const lblAddress = Component("lblAddress");
    QLabel* const lblMobile = Component("lblMobile");
    QLabel* const lblHomeTel = Component("lblHomeTel");
    QListWidget* const lstAccountData = Component("lstAccountData");
    TZq08Button* const hbtCancel = Component("hbtCancel");

    TCounterSession& session_;
    const TLongInfo& info_;
    const char mode_;
    const QString listed_;
};
