#pragma once

#include "contract/Forms.h"

#include <QTableWidget>

namespace standin {

class Database;

/// The desktop's own form behind layout 4200: the accounts of the client that a client block names.
class ClientOverview : public QTableWidget, public IBusinessForm {
public:
    static constexpr int kLayoutId = 4200;

    ClientOverview(Database& database, QWidget* owner);

    // Of a business form it needs only to be found and to get messages.
    QWidget* GetForm() override { return this; }
    IFormContainer* GetContainer() override { return nullptr; }
    ILayoutForm* GetLayoutForm() override { return nullptr; }
    IServiceRegistry* GetServices() override { return nullptr; }
    QVariant GetLayoutValue1() override { return {}; }
    QVariant GetLayoutValue2() override { return {}; }
    int IsActivePage() override { return isVisible() ? -1 : 0; }
    void SetHostText(const QString& text) override { setWindowTitle(text); }
    QString GetHostText() override { return windowTitle(); }
    qintptr SendFormMessage(int msg, qintptr wParam, qintptr lParam) override;
    int PostFormMessage(int msg, qintptr wParam, qintptr lParam) override;
    int RegisterHotKey(int /*id*/, std::uint16_t /*virtualKey*/, std::uint8_t /*flag*/) override { return 0; }
    int UnregisterHotKey(int /*id*/) override { return 0; }
    void NotifyContainer() override {}

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowClient(char kind, const QString& number);

    Database& database_;
};

} // namespace standin
