#pragma once

#include "tools/ClsSafeList.h"

#include <QString>
#include <QStringList>

class TCounterSession;

/// The counter's record of one agreement form that clients can sign, with the file that holds its text on
/// the file store. Every request goes through the counter session, which the template does not own.
class TAgreeModel {
public:
    enum Action { kAdd = 1, kModify = 2, kDelete = 3 };

    explicit TAgreeModel(TCounterSession& session) : session_(&session) {}

    TCounterSession& Session() const { return *session_; }

    /// Sends the template with the action. The send path has shown why when it gives false.
    bool Save(int action);
    /// Sets the session's named parameters as Save sends them, for a caller that sends them itself.
    void SetSaveParams(int action) const;
    /// Keeps the number that the counter gave the new template.
    bool Add();
    bool Modify() { return Save(kModify); }
    bool Delete() { return Save(kDelete); }
    /// Reads the template again by its number. False, and nothing changes, when the counter has no such row
    /// or one that cannot be read.
    bool Reload();

    /// Stores the local file under a new name of the upload's time in `serverDir` of the store `asName`.
    /// On success file_path and file_md5 name the stored file; otherwise both stay as they were. An empty
    /// file is refused, since the store would keep nothing.
    bool UploadFile(const QString& localFile, const QString& asName, const QString& serverDir);
    /// Writes the stored file, which lies in `serverDir`, into the local one.
    bool DownloadFile(const QString& localFile, const QString& asName, const QString& serverDir) const;

    /// The extension of file_path with its dot; empty when it has none.
    QString GetFileExt() const;
    /// Only a template with a number may be signed: an agreement names its template by it.
    bool HasNumber() const;
    static QString GetLocalFileMd5(const QString& localFile);

    char agree_type = '\0'; ///< "@" is the type that has sub-types
    char active_flag = '\0';
    char need_risk_flag = '\0';
    int update_date = 0; ///< only ever read from the counter
    QString agree_model_no;
    QString file_path; ///< empty while no file is stored
    QString bull_title;
    QString file_md5;
    QString acct_exch_type; ///< its first letter says how TA and product are chosen
    QString as_name;        ///< the file store's service for this template's file
    QString version;
    QString prodta_no; ///< for account types beginning with B, the fund company
    QString prod_code; ///< empty for the default product
    QString home_page;
    QString agree_sub_type;

private:
    TCounterSession* session_;
};

/// What a template query asks for; a blank filter, or ' ' for the active flag, means any.
struct TAgreeModelQuery {
    QString agree_model_no = " ";
    QString acct_exch_type = " ";
    QString agree_type = " ";
    QString prodta_no = " ";
    char active_flag = ' ';
    QString prod_code;
    int action = 0; ///< 1 for the templates that a client may sign
    QString agree_sub_type;
};

/// The templates of one query, in the counter's order.
class TAgreeModelList : public TSafeList<TAgreeModel> {
public:
    explicit TAgreeModelList(TCounterSession& session) : session_(session) {}

    /// True when the counter answered, with rows or without, in values that it could read; a failed query
    /// leaves the list empty.
    bool Load(const TAgreeModelQuery& query);
    /// Of any template number.
    bool LoadByFilter(const TAgreeModelQuery& filter) { return Load(filter); }
    bool LoadByModelNo(const QString& modelNo) { return Load({.agree_model_no = modelNo}); }

    TAgreeModel& GetModel(int index) const { return At(index); }
    /// Compares exactly, letter case too; null when there is none.
    TAgreeModel* FindByModelNo(const QString& modelNo) const;
    /// Deletes the template on the counter, then from the list. Tells the operator when it cannot.
    bool DeleteModel(const QString& modelNo);
    /// Whether another active template of the same kind is listed. An inactive one never has one.
    bool HasActiveDuplicate(const TAgreeModel& model) const;

private:
    TCounterSession& session_;
};

/// How a template of an account exchange type names its TA and product, by the type's first letter.
enum class AccountKind {
    Etf,         ///< A, G: an ETF code typed in, no TA
    FundCompany, ///< B: the fund company whose code is the type's 2nd and 3rd characters, and its funds
    ProductTa,   ///< C, D, S: a product TA and its products
    Other,       ///< neither, as the client's own fund account Z01
};
AccountKind KindOfAccount(const QString& acctExchType);

/// Whether templates may be kept for the account type: never for F and H, for C only with the product
/// subsystem.
bool IsOfferedAccountType(const QString& acctExchType, bool productSubsystem);

namespace agreement_template {
/// The product that stands for a template without a product of its own.
constexpr const char* kDefaultProduct = "默认";
/// The agreement type whose templates are told apart by a sub-type.
constexpr char kTypeWithSubTypes = '@';
} // namespace agreement_template

/// The agreement types that may have several active templates of one kind.
QString ReadExemptTypes(TCounterSession& session);

/// Whether the counter has the product subsystem, which serves the C account types.
bool HasProductSubsystem(TCounterSession& session);

/// Appends "fund_code|codesimple_name" for each fund of the company that may be signed for. The system-node
/// version says which function knows them; version "20" has none.
void FillCompanyFunds(TCounterSession& session, const QString& sysnodeVersion, const QString& fundCompany,
                      QStringList& items);

// Signed agreements.

/// The counter's record of one agreement that a client signed from a template. Every request goes through
/// the counter session, which the agreement does not own.
class TAgreement {
public:
    explicit TAgreement(TCounterSession& session) : session_(&session) {}

    TCounterSession& Session() const { return *session_; }

    // Each sends the agreement with the operation text, which only the counter review reads, and tells the
    // operator of a success. A result is 0 or that of the send, which has shown why.

    /// Refuses, sending nothing, an agreement without a template number.
    int Sign(const QString& operationText);
    /// Sets the dates, the risk and the remark anew.
    int Correct(const QString& operationText);
    int Cancel(const QString& operationText);

    char agree_type = '\0';
    char sign_status = '\0'; ///< '0' signed
    QString acct_exch_type;
    char sub_risk_flag = '\0';
    int risk_level = 0;
    QString agree_model_no;
    int csfc_begin_date = 0; ///< the validity, YYYYMMDD
    int branch_no = 0;       ///< read from the counter
    int init_date = 0;       ///< read from the counter
    int csfc_end_date = 0;
    int sign_date = 0; ///< read from the counter
    QString agreement_id;
    QString agency_no; ///< of the product's TA
    QString remark;
    QString trans_account; ///< at the TA
    QString fund_account;
    QString prod_code;
    QString client_id;
    QString sdc_account; ///< the account, of the agreement's account type, that the agreement covers
    QString position_str;
    int serial_no = 0; ///< of the last operation that succeeded; 0 before
    QString op_remark; ///< the counter's, with that serial number
    QString prodta_no;
    QString agree_sub_type;

private:
    /// What the operator is told of an operation that the counter accepted.
    struct SuccessTexts {
        const char* numbered;
        const char* withoutSerialNo; ///< nothing can be printed of it
    };
    int Send(int functionNo, const QString& operationText, const SuccessTexts& success);

    TCounterSession* session_;
};

/// What a query of agreements asks for; a blank filter, a date 0 or a ' ' code means any. The counter does
/// not filter by sub-type.
struct TAgreementQuery {
    QString agreement_id;
    QString client_id;
    QString fund_account;
    QString sdc_account;
    QString agree_model_no;
    QString acct_exch_type;
    char agree_type = ' ';
    int begin_date = 0;
    int end_date = 0;
    char sign_status = ' ';
    QString position_str; ///< where a next page continues: Position() of the page before
    QString en_branch_no; ///< a list of branches
    bool next_page = false;
    QString agree_sub_type;
};

/// A client's agreements, one page of a query at a time, in the counter's order.
class TAgreementList : public TSafeList<TAgreement> {
public:
    static constexpr int kPageSize = 100;

    explicit TAgreementList(TCounterSession& session) : session_(session) {}

    /// One page. The first page forgets the paging; a next page is asked for only while the last page has
    /// not been read. True when at least one agreement was read; a failed query leaves the list empty and the
    /// paging as it was.
    bool Load(const TAgreementQuery& query);

    /// The first page of a fund account's signed agreements, as the forms that correct and cancel them list
    /// them: only the first page is shown.
    bool LoadSigned(const QString& clientId, const QString& fundAccount);

    TAgreement& GetAgreement(int index) const { return At(index); }
    /// Appends the agreement, then signs it. It stays in the list, signed or not.
    int AddAndSign(TAgreement agreement, const QString& operationText);

    bool IsLastPage() const { return lastPage_; }
    /// Of the last agreement read.
    const QString& Position() const { return position_; }

private:
    TCounterSession& session_;
    bool lastPage_ = false;
    QString position_;
};
