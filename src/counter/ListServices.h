#pragma once

#include "contract/Services.h"

#include <QStringList>

// The module's view of the host's four lists. Each is a cheap handle, and answers as an empty list would when
// the host lacks the service.

template <class Service>
class ServiceHandle {
public:
    explicit ServiceHandle(Service* service = nullptr) : service_(service) {}

    Service* Host() const { return service_; }
    bool operator==(const ServiceHandle&) const = default;

private:
    Service* service_;
};

/// A code without a caption is shown as the code itself.
class TDictionaryService : public ServiceHandle<IDictionary> {
public:
    using ServiceHandle::ServiceHandle;

    QString GetCaption(const QString& key, char code) const;
    QString GetCaptionOfInt(const QString& key, int code) const;
    /// Under a key whose values hold several one-character codes, their captions joined by commas.
    QString GetCaptions(const QString& key, const QString& codes) const;
    /// The "code|caption" items of a key; only those in `allowed`, such as "0,a,b", when that is not blank.
    QStringList FillList(const QString& key, const QString& allowed = {}, int flag = 0) const;
    QString GetFieldCaption(const QString& name) const;

private:
    QString HostCaption(const QString& key, const QString& code) const;
};

/// Appends a comma and a piece of `codes` for every piece that it has.
void ExpandCodes(const QString& codes, QString& text);

class TBranchListService : public ServiceHandle<IBranchList> {
public:
    using ServiceHandle::ServiceHandle;

    QString GetBranchName(int branchNo) const;
    QString GetBranchNoList() const;
};

class TBusinessListService : public ServiceHandle<IBusinessList> {
public:
    using ServiceHandle::ServiceHandle;

    QString GetBusinessName(int kind) const;
};

class TFunctionsService : public ServiceHandle<IFunctions> {
public:
    using ServiceHandle::ServiceHandle;

    /// Raises without the service: no answer must ever pass for "no password needed".
    char GetFunctionRight(int functionNo, const QString& operCode, int branchNo) const;
    /// The function's flag text; empty when it is not listed.
    QString GetFunctionFlags(int functionNo) const;
};
