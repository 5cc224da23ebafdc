#pragma once

#include <QString>
#include <QVariant>

class QWidget;

/// The root of everything that the host hands out by name. The host owns it.
class IHostObject {
public:
    virtual ~IHostObject() = default;
};

class IServiceRegistry {
public:
    virtual ~IServiceRegistry() = default;

    /// Null when the host has no such service.
    virtual IHostObject* GetService(const QString& name) = 0;
};

/// Lends the request objects of Channel.h by class name.
class IObjectPool : public IHostObject {
public:
    static constexpr const char* kName = "ObjectPool";

    virtual IHostObject* GetObject(const QString& className) = 0;
    virtual void ReturnObject(IHostObject* object) = 0;
};

/// The operator's login values, or the host's named variables.
class INamedValues : public IHostObject {
public:
    static constexpr const char* kPersonalData = "PersonalData";
    static constexpr const char* kNamedVar = "NamedVar";

    virtual QVariant GetValue(const QString& key) = 0;
};

/// An item list is one text with a "code|caption" on each line. An unknown code has an empty caption.
class IDictionary : public IHostObject {
public:
    static constexpr const char* kName = "Dictionary";

    virtual QString GetItems(const QString& key, int flag) = 0;
    /// Only the items whose code stands in the comma list.
    virtual QString GetAllowedItems(const QString& key, const QString& allowedCodes, int flag) = 0;
    virtual QString GetCaption(const QString& key, const QString& code) = 0;
    virtual QString GetFieldCaption(const QString& name) = 0;
};

class IBranchList : public IHostObject {
public:
    static constexpr const char* kName = "BranchList";

    virtual QString GetBranchName(int branchNo) = 0;
    /// The branches that the operator works for, joined by commas.
    virtual QString GetBranchNoList() = 0;
};

class IBusinessList : public IHostObject {
public:
    static constexpr const char* kName = "BusinessList";

    virtual QString GetBusinessName(int kind) = 0;
};

class IFunctions : public IHostObject {
public:
    static constexpr const char* kName = "Functions";

    /// The client password that the function needs: '0' none, '1' fund, '2' trade, '3' query.
    virtual char GetFunctionRight(int functionNo, const QString& operCode, int branchNo) = 0;
    /// -1 when the function is not listed.
    virtual int IndexOfFunction(int functionNo) = 0;
    /// Up to 64 characters. A first '1': the client rates the service. A second '1': may cross branches.
    virtual QString GetFunctionFlags(int index) = 0;
};

class IOnLineHelp : public IHostObject {
public:
    static constexpr const char* kName = "OnLineHelp";

    virtual void ShowHelp(int menuId, void* context) = 0;
};

class IUIManage : public IHostObject {
public:
    static constexpr const char* kName = "UIManage";

    virtual void Apply(char clientInput, IDictionary* dictionary) = 0;
    /// Null stands for every form.
    virtual void ApplyToForm(QWidget* form) = 0;
};

class ILayoutOpener : public IHostObject {
public:
    static constexpr const char* kName = "OpenBizLayOutFormByID";

    /// `parameter` is the address of an ILayoutForm* that receives the opened layout, or null.
    virtual void OpenLayout(int id, void* parameter) = 0;
};

/// Says which functions must pass the counter review.
class IAuditionList : public IHostObject {
public:
    static constexpr const char* kName = "Auditionlist";

    virtual int Count() = 0;
    virtual bool NeedsReview(int functionNo) = 0;
};

class ICommandLine : public IHostObject {
public:
    static constexpr const char* kName = "G_CommandLine";

    virtual QString Text() = 0;
};

class IPopupMsg : public IHostObject {
public:
    static constexpr const char* kName = "PopupMsg";

    virtual void ShowNotice(const QString& caption, const QString& title, const QString& text) = 0;
};
