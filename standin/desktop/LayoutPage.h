#pragma once

#include "contract/Forms.h"

#include <QPointer>
#include <QShortcut>
#include <QStackedWidget>

#include <map>

namespace standin {

/// One tab of the desktop: the container and layout form of one business form. It ends when that form does.
class LayoutPage : public QWidget, public IFormContainer, public ILayoutForm {
public:
    LayoutPage(int menuId, IServiceRegistry& services);
    ~LayoutPage() override;

    /// The widget that a new form takes as its owner.
    QWidget* Sheet() const { return sheet_; }
    /// Shows a form of the sheet and sends it the set-up notification.
    void Dock(QWidget* form);
    QWidget* Form() const { return form_; }
    void FocusForm();

    ILayoutForm* GetLayoutForm() override { return this; }
    IServiceRegistry* GetServices() override { return &services_; }
    void FormNotify(QWidget* /*form*/) override { FocusForm(); }

    QWidget* GetLayoutControl() override { return this; }
    int IndexOfForm(QWidget* form) override { return form == form_ ? 0 : -1; }
    QVariant GetIndexValue1(int index) override { return index == 0 ? objectName() : QVariant(); }
    QVariant GetIndexValue2(int index) override { return index == 0 ? form_->windowTitle() : QVariant(); }
    void FormClosed() override { deleteLater(); }
    int RegisterHotKey(QWidget* form, int id, std::uint16_t virtualKey, std::uint8_t flag) override;
    int UnregisterHotKey(QWidget* form, int id) override;
    IBusinessForm* GetBusinessForm(const QVariant& position) override;

protected:
    bool event(QEvent* event) override;

private:
    IServiceRegistry& services_;
    QWidget* const sheet_ = new QWidget;
    QPointer<QWidget> form_;
    std::map<int, std::unique_ptr<QShortcut>> hotKeys_;
};

} // namespace standin
