#pragma once

#include "contract/Channel.h"
#include "counter/CommonInfo.h"
#include "forms/BizForm.h"

/// A form with an operator context and the host's services.
class TAppForm : public TBizFormBase {
public:
    ~TAppForm() override;

    TRCommonInfo GetCommonInfo() const { return commonInfo_; }

    /// Null when the host has no such service.
    template <class Service>
    Service* FindService(const char* name = Service::kName)
    {
        IServiceRegistry* services = GetServices();
        return services ? dynamic_cast<Service*>(services->GetService(name)) : nullptr;
    }

    /// The services of the container that the form stands in at the time of each lookup.
    IServiceRegistry& HostServices() { return hostServices_; }

    // Looked up on every call.
    INamedValues* GetPersonalData() { return FindService<INamedValues>(INamedValues::kPersonalData); }
    TDictionaryService GetDictionary() { return TDictionaryService(FindService<IDictionary>()); }
    TBranchListService GetBranchList() { return TBranchListService(FindService<IBranchList>()); }
    TBusinessListService GetBusinessList() { return TBusinessListService(FindService<IBusinessList>()); }
    TFunctionsService GetFunctions() { return TFunctionsService(FindService<IFunctions>()); }

    /// Flags and answer as for MsgBox.
    static int ShowMessageBox(const QString& text, const QString& caption, int flags);
    void OpenBizLayoutFormByID(int id, void* parameter);

protected:
    using TBizFormBase::TBizFormBase;

    /// The set-up. An override calls the inherited one first, which ends the whole set-up when it fails.
    virtual void InitForm();

    void HostInit() override;
    void HostHotKey(int id) override;
    void HostApplyUI() override;

    TRCommonInfo& LiveCommonInfo() { return commonInfo_; }

private:
    class ContainerServices : public IServiceRegistry {
    public:
        explicit ContainerServices(TBizFormBase& form) : form_(form) {}
        IHostObject* GetService(const QString& name) override;

    private:
        TBizFormBase& form_;
    };

    INamedValues& RequireValues(const char* name);
    void LoadCommonInfo();

    TRCommonInfo commonInfo_;
    ContainerServices hostServices_{*this};
    int helpHotKeyId_ = 0;
};
