/*
 * Hosts one business form on a tab and stands between it and the desktop. Dock() takes the form
 * in, shows it and sends it the set-up notifications; hot keys registered later reach it as
 * messages of the same kind. The form's end, whether told by call or by message, leads to a
 * deferred deletion of the page.
 */
#include "standin/desktop/LayoutPage.h"

#include "platform/Messages.h"

#include <QVBoxLayout>

namespace standin {
namespace {

void Fill(QWidget* parent, QWidget* child)
{
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins({});
    layout->addWidget(child);
}

int QtKeyOf(std::uint16_t virtualKey)
{
    constexpr int kFunctionKeys = 24;
    // F5 lies four above F1 in both numberings, so the offset carries over. Other keys but Esc
    // pass unchanged, which suits letters and digits, whose codes agree.
    if (virtualKey >= virtual_key::kF1 && virtualKey < virtual_key::kF1 + kFunctionKeys)
        return Qt::Key_F1 + (virtualKey - virtual_key::kF1);
    return virtualKey == virtual_key::kEscape ? int{Qt::Key_Escape} : int{virtualKey};
}

} // namespace

LayoutPage::LayoutPage(int menuId, IServiceRegistry& services) : services_(services)
{
    setObjectName(QString("M%1").arg(menuId));
    auto* pageControl = new QStackedWidget;
    pageControl->addWidget(sheet_);
    Fill(this, pageControl);
}

LayoutPage::~LayoutPage()
{
    // The form takes its leave through this object's interfaces, so it must go first.
    delete form_;
}

void LayoutPage::Dock(QWidget* form)
{
    // Set before the notifications, since the form may ask its container about itself while it
    // handles them.
    form_ = form;
    Fill(sheet_, form);
    form->show();
    SendMessage(form, message::kNotify, notification::kInit);
    SendMessage(form, message::kNotify, notification::kApplyUI);
    FocusForm();
}

void LayoutPage::FocusForm()
{
    if (!form_)
        return;
    // The form remembers its last focused control, so a return to the tab resumes there. Otherwise
    // the first usable control in tab order is taken; the chain is a ring through the whole
    // window, hence the ancestor test and the stop at the form.
    QWidget* control = form_->focusWidget();
    for (QWidget* next = form_->nextInFocusChain(); !control && next != form_;
         next = next->nextInFocusChain()) {
        if (form_->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled() &&
            next->isVisibleTo(form_)) {
            control = next;
        }
    }
    if (control)
        control->setFocus();
}

// This desktop gives the flag no meaning: every key works alone, while its page is the one shown.
int LayoutPage::RegisterHotKey(QWidget* form, int id, std::uint16_t virtualKey, std::uint8_t /*flag*/)
{
    auto shortcut = std::make_unique<QShortcut>(QKeySequence(QtKeyOf(virtualKey)), this);
    shortcut->setAutoRepeat(false);
    connect(shortcut.get(), &QShortcut::activated, form,
            [form, id] { SendMessage(form, message::kNotify, notification::kHotKey, id); });
    // Registering an id again replaces, and so deletes, its earlier shortcut.
    hotKeys_[id] = std::move(shortcut);
    return 1;
}

int LayoutPage::UnregisterHotKey(QWidget* /*form*/, int id)
{
    return static_cast<int>(
        std::erase_if(hotKeys_, [id](const auto& key) { return id == kAllHotKeys || key.first == id; }));
}

IBusinessForm* LayoutPage::GetBusinessForm(const QVariant& position)
{
    // A position that is not a number also converts to 0 and gives the form. The result is null
    // when the form does not implement the interface.
    return position.toInt() == 0 ? dynamic_cast<IBusinessForm*>(form_.data()) : nullptr;
}

bool LayoutPage::event(QEvent* event)
{
    const WindowMessage* received = WindowMessage::From(event);
    if (received && received->number == message::kFormDestroyed)
        deleteLater();
    return QWidget::event(event);
}

} // namespace standin
