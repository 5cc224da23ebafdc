/*
 * Shows the accounts of one client in a read-only table that is filled by message. A sender passes
 * a client block to the form, event() unpacks it, and ShowClient() queries the database and
 * rebuilds the table from the result. The database is held by reference and must outlive the form.
 */
#include "standin/desktop/ClientOverview.h"

#include "formats/Gbk.h"
#include "platform/Messages.h"
#include "standin/counter/Database.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace standin {

ClientOverview::ClientOverview(Database& database, QWidget* owner) : QTableWidget(owner), database_(database)
{
    setObjectName("ClientOverview");
    // Closing the form, by Esc or from its tab, also deletes it, and that deletion is what ends
    // the page around it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("客户综合信息");
    setEditTriggers(NoEditTriggers);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

qintptr ClientOverview::SendFormMessage(int msg, qintptr wParam, qintptr lParam)
{
    return SendMessage(this, msg, wParam, lParam);
}

int ClientOverview::PostFormMessage(int msg, qintptr wParam, qintptr lParam)
{
    PostMessage(this, msg, wParam, lParam);
    return 1;
}

bool ClientOverview::event(QEvent* event)
{
    const WindowMessage* received = WindowMessage::From(event);
    if (!received || received->number != message::kClientBlock)
        return QTableWidget::event(event);

    // The message carries a bare pointer in wParam and the receiver takes ownership, so the sender
    // must allocate the block with new and not use it afterwards.
    const std::unique_ptr<TClientBlock> block(WindowMessage::Pointer<TClientBlock>(received->wParam));
    ShowClient(block->Kind, FromGbk({block->Text.data(), block->Length}));
    return true;
}

void ClientOverview::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QTableWidget::keyPressEvent(event);
}

void ClientOverview::ShowClient(char kind, const QString& number)
{
    constexpr const char* kSql = R"(
        SELECT client_id AS 客户编号, client_name AS 客户姓名, fund_account AS 资产账号, branch_name AS 营业部
        FROM clients JOIN branches USING (branch_no) JOIN fund_accounts USING (client_id)
        WHERE client_id = :client_id OR fund_account = :fund_account)";
    // Only the placeholder that fits the kind gets the number. A client number can give several
    // rows, one for each fund account.
    const Table accounts =
        database_.Run(kSql, {{kind == TClientBlock::kClientId ? "client_id" : "fund_account", number}});

    setColumnCount(static_cast<int>(accounts.columns.size()));
    setHorizontalHeaderLabels(accounts.columns);
    setRowCount(static_cast<int>(accounts.rows.size()));
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column)
            setItem(row, column, new QTableWidgetItem(accounts.rows[row][column].toString()));
    }
}

} // namespace standin
