#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>

class IBusinessForm;
class IServiceRegistry;
class QWidget;

// A docked form lies three levels below its container: form, tab sheet, page control (a QStackedWidget),
// container. Either side finds the other's interface with dynamic_cast.

/// The host's window for one menu item.
class ILayoutForm {
public:
    static constexpr int kAllHotKeys = -1;

    virtual ~ILayoutForm() = default;

    /// The window itself. Its object name is "M" followed by the menu number.
    virtual QWidget* GetLayoutControl() = 0;
    virtual int IndexOfForm(QWidget* form) = 0;
    virtual QVariant GetIndexValue1(int index) = 0;
    virtual QVariant GetIndexValue2(int index) = 0;
    virtual void FormClosed() = 0;
    virtual int RegisterHotKey(QWidget* form, int id, std::uint16_t virtualKey, std::uint8_t flag) = 0;
    virtual int UnregisterHotKey(QWidget* form, int id) = 0;
    virtual IBusinessForm* GetBusinessForm(const QVariant& position) = 0;
};

class IFormContainer {
public:
    virtual ~IFormContainer() = default;

    virtual ILayoutForm* GetLayoutForm() = 0;
    virtual IServiceRegistry* GetServices() = 0;
    virtual void FormNotify(QWidget* form) = 0;
};

/// What every form offers the host. Without a container the operations that need one give null or 0.
class IBusinessForm {
public:
    virtual ~IBusinessForm() = default;

    virtual QWidget* GetForm() = 0;
    virtual IFormContainer* GetContainer() = 0;
    virtual ILayoutForm* GetLayoutForm() = 0;
    virtual IServiceRegistry* GetServices() = 0;
    virtual QVariant GetLayoutValue1() = 0;
    virtual QVariant GetLayoutValue2() = 0;
    /// -1 when the form's tab sheet is the active page, else 0.
    virtual int IsActivePage() = 0;
    virtual void SetHostText(const QString& text) = 0;
    virtual QString GetHostText() = 0;
    virtual qintptr SendFormMessage(int msg, qintptr wParam, qintptr lParam) = 0;
    virtual int PostFormMessage(int msg, qintptr wParam, qintptr lParam) = 0;
    virtual int RegisterHotKey(int id, std::uint16_t virtualKey, std::uint8_t flag) = 0;
    virtual int UnregisterHotKey(int id) = 0;
    virtual void NotifyContainer() = 0;
};

namespace virtual_key {
constexpr std::uint16_t kEscape = 27;
constexpr std::uint16_t kF1 = 112;
constexpr std::uint16_t kF5 = 116;
constexpr std::uint16_t kF6 = 117;
constexpr std::uint16_t kF7 = 118;
} // namespace virtual_key
