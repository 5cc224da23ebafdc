#pragma once

#include "contract/Forms.h"
#include "contract/WindowMessage.h"
#include "controls/Layout.h"

#include <QWidget>

/// The root of every form that the module hands to the host: it turns the host's messages into virtual
/// operations. Closing it frees it, but never while a handler is still running.
class TBizFormBase : public QWidget, public IBusinessForm {
public:
    ~TBizFormBase() override;

    QWidget* GetForm() override { return this; }
    IFormContainer* GetContainer() override;
    ILayoutForm* GetLayoutForm() override;
    IServiceRegistry* GetServices() override;
    QVariant GetLayoutValue1() override;
    QVariant GetLayoutValue2() override;
    int IsActivePage() override;
    void SetHostText(const QString& text) override { hostText_ = text; }
    QString GetHostText() override { return hostText_; }
    qintptr SendFormMessage(int msg, qintptr wParam, qintptr lParam) override;
    int PostFormMessage(int msg, qintptr wParam, qintptr lParam) override;
    int RegisterHotKey(int id, std::uint16_t virtualKey, std::uint8_t flag) override;
    int UnregisterHotKey(int id) override;
    void NotifyContainer() override;

protected:
    /// Builds the form from <unit>.ui.
    TBizFormBase(const QString& unit, QWidget* owner);

    NamedComponent Component(const char* name) const { return {this, name}; }

    /// UnregisterHotKey for a destructor: it never raises.
    void ReleaseHotKey(int id);

    virtual int DoLinkage(int value1, qintptr wParam, int value2, const QString& text, QObject* obj,
                          const QVariant& data);
    virtual int DoDataMessage(qintptr wParam, int value1, char* buffer, int value2);
    virtual void HostInit() {}
    virtual void HostHotKey(int /*id*/) {}
    virtual void HostSetFlag(bool /*flag*/) {}
    virtual void HostApplyUI() {}
    virtual void HostEvent10() {}
    virtual void HostEvent11() {}

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* Ancestor(int levels) const;
    ILayoutForm* LayoutFormIfDocked() const;
    int HandleLinkage(const WindowMessage& message);
    int HandleData(const WindowMessage& message);
    void HandleNotification(const WindowMessage& message);

    QString hostText_;
};
