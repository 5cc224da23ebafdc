#include "forms/BizForm.h"

#include "formats/Errors.h"
#include "platform/Guard.h"
#include "platform/Messages.h"

#include <QKeyEvent>
#include <QScopeGuard>
#include <QStackedWidget>

namespace {

constexpr int kTabSheetLevel = 1;
constexpr int kPageControlLevel = 2;
constexpr int kContainerLevel = 3;

} // namespace

TBizFormBase::TBizFormBase(const QString& unit, QWidget* owner) : QWidget(owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    LoadLayout(this, unit);
}

TBizFormBase::~TBizFormBase()
{
    SilenceComponents(this);
    ReleaseHotKey(ILayoutForm::kAllHotKeys);
    if (ILayoutForm* layout = LayoutFormIfDocked()) {
        SendMessage(layout->GetLayoutControl(), message::kFormDestroyed, 0,
                    reinterpret_cast<qintptr>(static_cast<QWidget*>(this)));
    }
}

QWidget* TBizFormBase::Ancestor(int levels) const
{
    QWidget* ancestor = parentWidget();
    while (ancestor && --levels > 0)
        ancestor = ancestor->parentWidget();
    return ancestor;
}

ILayoutForm* TBizFormBase::LayoutFormIfDocked() const
{
    auto* container = dynamic_cast<IFormContainer*>(Ancestor(kContainerLevel));
    return container ? container->GetLayoutForm() : nullptr;
}

IFormContainer* TBizFormBase::GetContainer()
{
    QWidget* control = Ancestor(kContainerLevel);
    auto* container = dynamic_cast<IFormContainer*>(control);
    if (control && !container)
        throw Error("业务窗口所在的控件不是窗口容器");
    return container;
}

ILayoutForm* TBizFormBase::GetLayoutForm()
{
    IFormContainer* container = GetContainer();
    return container ? container->GetLayoutForm() : nullptr;
}

IServiceRegistry* TBizFormBase::GetServices()
{
    IFormContainer* container = GetContainer();
    return container ? container->GetServices() : nullptr;
}

QVariant TBizFormBase::GetLayoutValue1()
{
    ILayoutForm* layout = GetLayoutForm();
    return layout ? layout->GetIndexValue1(layout->IndexOfForm(this)) : QVariant();
}

QVariant TBizFormBase::GetLayoutValue2()
{
    ILayoutForm* layout = GetLayoutForm();
    return layout ? layout->GetIndexValue2(layout->IndexOfForm(this)) : QVariant();
}

int TBizFormBase::IsActivePage()
{
    const auto* pages = qobject_cast<QStackedWidget*>(Ancestor(kPageControlLevel));
    return pages && pages->currentWidget() == Ancestor(kTabSheetLevel) ? -1 : 0;
}

qintptr TBizFormBase::SendFormMessage(int msg, qintptr wParam, qintptr lParam)
{
    return SendMessage(this, msg, wParam, lParam);
}

int TBizFormBase::PostFormMessage(int msg, qintptr wParam, qintptr lParam)
{
    PostMessage(this, msg, wParam, lParam);
    return 1;
}

int TBizFormBase::RegisterHotKey(int id, std::uint16_t virtualKey, std::uint8_t flag)
{
    ILayoutForm* layout = GetLayoutForm();
    return layout ? layout->RegisterHotKey(this, id, virtualKey, flag) : 0;
}

int TBizFormBase::UnregisterHotKey(int id)
{
    ILayoutForm* layout = GetLayoutForm();
    return layout ? layout->UnregisterHotKey(this, id) : 0;
}

void TBizFormBase::ReleaseHotKey(int id)
{
    if (ILayoutForm* layout = LayoutFormIfDocked())
        layout->UnregisterHotKey(this, id);
}

void TBizFormBase::NotifyContainer()
{
    if (IFormContainer* container = GetContainer())
        container->FormNotify(this);
}

int TBizFormBase::DoLinkage(int /*value1*/, qintptr /*wParam*/, int /*value2*/, const QString& /*text*/,
                            QObject* /*obj*/, const QVariant& /*data*/)
{
    return 0;
}

int TBizFormBase::DoDataMessage(qintptr /*wParam*/, int /*value1*/, char* /*buffer*/, int /*value2*/)
{
    return 0;
}

bool TBizFormBase::event(QEvent* event)
{
    WindowMessage* received = WindowMessage::From(event);
    if (!received)
        return QWidget::event(event);

    RunGuarded([this, received] {
        if (received->number == message::kLinkage)
            received->result = HandleLinkage(*received);
        else if (received->number == message::kData)
            received->result = HandleData(*received);
        else if (received->number == message::kNotify)
            HandleNotification(*received);
        else if (received->number == message::kClose)
            close();
    });
    return true;
}

int TBizFormBase::HandleLinkage(const WindowMessage& message)
{
    auto* param = WindowMessage::Pointer<TLinkageParam>(message.lParam);
    const auto release = qScopeGuard([param] {
        if (param->FreeAfterUse) {
            delete param->Obj;
            delete param;
        }
    });
    return DoLinkage(param->Value1, message.wParam, param->Value2, param->Text, param->Obj, param->Data);
}

int TBizFormBase::HandleData(const WindowMessage& message)
{
    const std::unique_ptr<TDataBlock> block(WindowMessage::Pointer<TDataBlock>(message.lParam));
    return DoDataMessage(message.wParam, block->Value1, block->Buffer.get(), block->Value2);
}

void TBizFormBase::HandleNotification(const WindowMessage& message)
{
    switch (message.wParam) {
    case notification::kInit:
        return HostInit();
    case notification::kApplyUI:
        return HostApplyUI();
    case notification::kHotKey:
        return HostHotKey(static_cast<int>(message.lParam));
    case notification::kSetFlag:
        return HostSetFlag(message.lParam != 0);
    case notification::kEvent10:
        return HostEvent10();
    case notification::kEvent11:
        return HostEvent11();
    default:
        return;
    }
}

void TBizFormBase::closeEvent(QCloseEvent* event)
{
    if (IsHandlerRunning()) {
        event->ignore();
        WhenHandlersReturn(this, [this] { close(); });
    }
}

void TBizFormBase::keyPressEvent(QKeyEvent* event)
{
    if (IsEnterKey(event->key()))
        focusNextChild();
    else
        QWidget::keyPressEvent(event);
}
