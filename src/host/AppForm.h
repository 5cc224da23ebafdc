#pragma once

#include "contract/Channel.h"
#include "host/BizForm.h"
#include "host/CommonInfo.h"

#include <memory>

/// An object lent by the host's pool. It goes back when the pointer ends.
struct ReturnToPool {
    IObjectPool* pool = nullptr;
    void operator()(IHostObject* object) const { pool->ReturnObject(object); }
};
template <class T>
using Borrowed = std::unique_ptr<T, ReturnToPool>;

/// A form with an operator context, the host's services and its own set of request objects.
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

    // Looked up or borrowed on first use, then kept. No request can go without them, so a missing one raises.
    IK7Comm& GetComm();
    IObjectPool& GetObjectPool();
    TK7CommDataPacker& GetPacker() { return Kept(packer_); }
    TK7CommDataUnpacker& GetUnpacker() { return Kept(unpacker_); }
    TBiz2Packer& GetBiz2Packer() { return Kept(biz2Packer_); }
    TBiz2Unpacker& GetBiz2Unpacker() { return Kept(biz2Unpacker_); }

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

    template <class T>
    Borrowed<T> Borrow()
    {
        IObjectPool& pool = GetObjectPool();
        Borrowed<IHostObject> object(pool.GetObject(T::kName), {&pool});
        if (!dynamic_cast<T*>(object.get()))
            RaiseMissing(T::kName);
        return {static_cast<T*>(object.release()), {&pool}};
    }

private:
    [[noreturn]] static void RaiseMissing(const char* name);

    template <class Service>
    Service& RequireService(const char* name = Service::kName);

    template <class T>
    T& Kept(Borrowed<T>& object)
    {
        if (!object)
            object = Borrow<T>();
        return *object;
    }

    void LoadCommonInfo();

    TRCommonInfo commonInfo_;
    int helpHotKeyId_ = 0;
    IK7Comm* comm_ = nullptr;
    IObjectPool* pool_ = nullptr;
    Borrowed<TK7CommDataPacker> packer_;
    Borrowed<TK7CommDataUnpacker> unpacker_;
    Borrowed<TBiz2Packer> biz2Packer_;
    Borrowed<TBiz2Unpacker> biz2Unpacker_;
};
