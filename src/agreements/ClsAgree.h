#pragma once

#include "host/ClsSafeList.h"

#include <QString>
#include <QStringList>

class TBusiForm;

/// The counter's record of one agreement form that clients can sign, with the file that holds its text on
/// the file store. Every request goes through the owner form, which the template does not own.
class TAgreeModel {
public:
    enum Action { kAdd = 1, kModify = 2, kDelete = 3 };

    explicit TAgreeModel(TBusiForm& form) : form_(&form) {}

    TBusiForm& Form() const { return *form_; }

    /// Sends the template with the action. The send path has shown why when it gives false.
    bool Save(int action);
    /// Keeps the number that the counter gave the new template.
    bool Add();
    bool Modify() { return Save(kModify); }
    bool Delete() { return Save(kDelete); }
    /// Reads the template again by its number. False, and nothing changes, when the counter has no such row.
    bool Reload();

    /// Stores the local file under a new name of the upload's time in `serverDir` of the store `asName`.
    /// On success file_path and file_md5 name the stored file; otherwise both stay as they were. An empty
    /// file is refused, since the store would keep nothing.
    bool UploadFile(const QString& localFile, const QString& asName, const QString& serverDir);
    /// Writes the stored file, which lies in `serverDir`, into the local one.
    bool DownloadFile(const QString& localFile, const QString& asName, const QString& serverDir) const;

    /// The extension of file_path with its dot; empty when it has none.
    QString GetFileExt() const;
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
    TBusiForm* form_;
};

/// The templates of one query, in the counter's order.
class TAgreeModelList : public TSafeList<TAgreeModel> {
public:
    explicit TAgreeModelList(TBusiForm& form) : form_(form) {}

    /// A blank filter, or ' ' for the active flag, means any. True when the counter answered, with rows or
    /// without; a failed query leaves the list empty.
    bool Load(const QString& modelNo, const QString& acctExchType, const QString& agreeType,
              const QString& prodtaNo, char activeFlag, const QString& prodCode, int action,
              const QString& subType);
    bool LoadByFilter(const QString& acctExchType, const QString& agreeType, const QString& prodtaNo,
                      char activeFlag, const QString& prodCode, int action, const QString& subType);
    bool LoadByModelNo(const QString& modelNo);

    TAgreeModel& GetModel(int index) const { return At(index); }
    /// Compares exactly, letter case too; null when there is none.
    TAgreeModel* FindByModelNo(const QString& modelNo) const;
    /// Deletes the template on the counter, then from the list. Tells the operator when it cannot.
    bool DeleteModel(const QString& modelNo);
    /// Whether another active template of the same kind is listed. An inactive one never has one.
    bool HasActiveDuplicate(const TAgreeModel& model) const;

private:
    TBusiForm& form_;
};

/// Whether the counter has the product subsystem, which serves the C account types.
bool HasProductSubsystem(TBusiForm& form);

/// Appends "fund_code|codesimple_name" for each fund of the company that may be signed for. The system-node
/// version says which function knows them; version "20" has none.
void FillCompanyFunds(TBusiForm& form, const QString& sysnodeVersion, const QString& fundCompany,
                      QStringList& items);
