#pragma once

#include "counter/CommonInfo.h"

class QWidget;
class TZq08IDEdit;
class TZq08IDRZEdit;

/// The client that a form works for: kept in the operator context, with the level of the client's property
/// information, and told to the client ID edits that the operator looks at.
class TClientContext {
public:
    /// The services and the context must outlive this object. `window` is the form whose ID edits learn the
    /// client's branch and to which the host's screens for the client are attached; null for none.
    TClientContext(IServiceRegistry& services, TRCommonInfo& context, QWidget* window = nullptr)
        : services_(services), context_(context), window_(window)
    {}

    const TRCommonInfo& Info() const { return context_; }
    QWidget* Window() const { return window_; }

    /// Also tells the ID edits.
    void SetClientBranch(int branchNo);
    void SetClientId(const QString& clientId) { context_.ClientId = clientId; }
    void SetClientSysNode(int sysNode) { context_.ClientSysNode = sysNode; }
    void SetFundAccount(const QString& fundAccount) { context_.FundAccount = fundAccount; }
    void SetClientAssetProp(char assetProp) { context_.ClientAssetProp = assetProp; }
    void SetClientPropertyLevel(int level) { propertyLevel_ = level; }
    int PropertyLevel() const { return propertyLevel_; }

    /// A fund account or a client number, blanks aside.
    bool HasClient() const;

private:
    IServiceRegistry& services_;
    TRCommonInfo& context_;
    QWidget* const window_;
    int propertyLevel_ = 0;
};

// The first of each kind below `owner`, or null.
TZq08IDEdit* FindIDEdit(const QWidget* owner);
TZq08IDRZEdit* FindIDRZEdit(const QWidget* owner);
QWidget* FindChildFormOf(const QWidget* form);
