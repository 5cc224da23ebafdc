#include "host/BusiForm.h"

#include "formats/Errors.h"
#include "formats/Paths.h"
#include "platform/Boxes.h"
#include "platform/Guard.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

TBusiForm::~TBusiForm()
{
    ReleaseHotKeys();
}

void TBusiForm::InitForm()
{
    TAppForm::InitForm();
    popupMsg_ = FindService<IPopupMsg>();
    auditionList_ = FindService<IAuditionList>();
    if (!auditionList_ || auditionList_->Count() <= 0) {
        const QString reason = "FunctionList*.xml文件缺少或已经损坏,不允许执行业务模块";
        ShowMessageBox(reason, "警告!", box::kIconInformation);
        CloseForm();
        throw SilentAbort(reason);
    }

    InitBusiFields();
    moduleName_ = GetModuleName();
    RegisterHotKeys();
    setupInfo_ = GetCommonInfo();
    clientPropertyLevel_ = 0;
}

void TBusiForm::CloseForm()
{
    if (std::exchange(closing_, true))
        return;
    WhenHandlersReturn(this, [this] {
        SendFormMessage(message::kClose, 0, 0);
        if (ILayoutForm* layout = GetLayoutForm())
            layout->FormClosed();
    });
}

void TBusiForm::ProcessOneMessage(QWidget* window)
{
    if (window)
        QCoreApplication::sendPostedEvents(window);
    else
        ProcessMessages();
}

QString GetModuleName()
{
    Dl_info module{};
    dladdr(reinterpret_cast<void*>(&GetModuleName), &module);
    return ExtractFileName(QFile::decodeName(module.dli_fname));
}
