#include "standin/desktop/Services.h"

#include "contract/Rating.h"
#include "formats/IniFile.h"
#include "platform/Boxes.h"
#include "standin/counter/Database.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace standin {
namespace {

/// A service that answers from the counter's tables.
template <class Interface>
class TableService : public Interface {
public:
    explicit TableService(Database& database) : database_(database) {}

protected:
    Database& Data() { return database_; }

private:
    Database& database_;
};

class Dictionary : public TableService<IDictionary> {
public:
    using TableService::TableService;

    QString GetItems(const QString& key, int flag) override { return GetAllowedItems(key, {}, flag); }

    QString GetAllowedItems(const QString& key, const QString& allowedCodes, int /*flag*/) override
    {
        constexpr const char* kSql = R"(
            SELECT code || '|' || caption FROM dictionary
            WHERE key = :key AND (:allowed = '' OR instr(',' || :allowed || ',', ',' || code || ',') > 0)
            ORDER BY rowid)";
        return Data().Column(kSql, {{"key", key}, {"allowed", allowedCodes}}).join('\n');
    }

    QString GetCaption(const QString& key, const QString& code) override
    {
        constexpr const char* kSql = "SELECT caption FROM dictionary WHERE key = :key AND code = :code";
        return Data().Value(kSql, {{"key", key}, {"code", code}}).toString();
    }

    QString GetFieldCaption(const QString& name) override { return GetCaption("field", name); }
};

class BranchList : public TableService<IBranchList> {
public:
    using TableService::TableService;

    QString GetBranchName(int branchNo) override
    {
        return Data()
            .Value("SELECT branch_name FROM branches WHERE branch_no = :no", {{"no", branchNo}})
            .toString();
    }

    QString GetBranchNoList() override
    {
        return Data().Column("SELECT branch_no FROM branches WHERE listed").join(',');
    }
};

class BusinessList : public TableService<IBusinessList> {
public:
    using TableService::TableService;

    QString GetBusinessName(int kind) override
    {
        return Dictionary(Data()).GetCaption("business_flag", QString::number(kind));
    }
};

/// The index of a function is its row in the table.
class Functions : public TableService<IFunctions> {
public:
    using TableService::TableService;

    char GetFunctionRight(int functionNo, const QString& /*operCode*/, int /*branchNo*/) override
    {
        constexpr const char* kSql = "SELECT password_kind FROM functions WHERE function_no = :no";
        const QByteArray kind = Data().Value(kSql, {{"no", functionNo}}).toByteArray();
        return kind.isEmpty() ? '0' : kind[0];
    }

    int IndexOfFunction(int functionNo) override
    {
        const QVariant row =
            Data().Value("SELECT rowid FROM functions WHERE function_no = :no", {{"no", functionNo}});
        return row.isValid() ? row.toInt() : -1;
    }

    QString GetFunctionFlags(int index) override
    {
        return Data().Value("SELECT flags FROM functions WHERE rowid = :row", {{"row", index}}).toString();
    }
};

class AuditionList : public TableService<IAuditionList> {
public:
    using TableService::TableService;

    int Count() override { return Data().Value("SELECT count(*) FROM functions").toInt(); }

    bool NeedsReview(int functionNo) override
    {
        return Data()
            .Value("SELECT reviewed FROM functions WHERE function_no = :no", {{"no", functionNo}})
            .toBool();
    }
};

class PersonalData : public INamedValues {
public:
    explicit PersonalData(QString settingsFile) : settingsFile_(std::move(settingsFile)) {}

    QVariant GetValue(const QString& key) override
    {
        return IniFile(settingsFile_).ReadString(kPersonalData, key);
    }

private:
    QString settingsFile_;
};

class NamedVar : public INamedValues {
public:
    explicit NamedVar(QString stationFolder) : stationFolder_(std::move(stationFolder)) {}

    QVariant GetValue(const QString& key) override { return key == "AppDir" ? stationFolder_ : QVariant(); }

private:
    QString stationFolder_;
};

class CommandLine : public ICommandLine {
public:
    explicit CommandLine(QString settingsFile) : settingsFile_(std::move(settingsFile)) {}

    QString Text() override { return IniFile(settingsFile_).ReadString("Desktop", "CommandLine"); }

private:
    QString settingsFile_;
};

/// The client's notices, which the operator acknowledges before going on.
class PopupMsg : public IPopupMsg {
public:
    void ShowNotice(const QString& caption, const QString& title, const QString& text) override
    {
        MsgBox(title + "\n\n" + QString(text).replace('\r', '\n').trimmed(), caption, box::kIconInformation);
    }
};

/// The rating device at the counter, as a window in which the client presses one of five levels.
class RatingDevice : public IRatingDevice {
public:
    int Open() override { return ++ratings_; }

    bool WaitForRating(int /*handle*/, char*& block, int milliseconds) override
    {
        static constexpr const char* kLevels[] = {"非常满意", "满意", "一般", "不满意", "很不满意"};
        QDialog dialog(DialogParent());
        dialog.setWindowTitle("服务评价器");
        auto* column = new QVBoxLayout(&dialog);
        column->addWidget(new QLabel("请您对本次服务进行评价"));
        auto* row = new QHBoxLayout;
        column->addLayout(row);
        int level = 0;
        for (int i = 0; i < 5; ++i) {
            auto* button = new QPushButton(kLevels[i]);
            button->setObjectName(QString("btnLevel%1").arg(i + 1));
            QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &level, i] {
                level = i + 1;
                dialog.accept();
            });
            row->addWidget(button);
        }
        // The window's own timer, which goes with it: one made by singleShot would outlive it.
        auto* unanswered = new QTimer(&dialog);
        unanswered->setSingleShot(true);
        QObject::connect(unanswered, &QTimer::timeout, &dialog, &QDialog::reject);
        unanswered->start(milliseconds);
        if (RunModal(dialog) != QDialog::Accepted)
            return false;
        block[kLevelByte] = static_cast<char>(level);
        return true;
    }

private:
    int ratings_ = 0;
};

QStatusBar* StatusBarOf(QWidget* form)
{
    auto* window = form ? qobject_cast<QMainWindow*>(form->window()) : nullptr;
    return window ? window->statusBar() : nullptr;
}

} // namespace

ConfirmationScreen::~ConfirmationScreen()
{
    if (Published() == this)
        Publish(nullptr);
}

void ConfirmationScreen::Prepare()
{
    if (QStatusBar* bar = StatusBarOf(attached_))
        bar->clearMessage();
}

void ConfirmationScreen::Show(QWidget* form, const QString& clientId, int seconds)
{
    if (form != attached_)
        return;
    if (QStatusBar* bar = StatusBarOf(form))
        bar->showMessage(QString("请客户%1在确认屏上确认本次业务（%2秒）").arg(clientId).arg(seconds),
                         seconds * 1000);
}

void OfferLists(Services& services, Database& database)
{
    services.Offer<Dictionary>(IDictionary::kName, database);
    services.Offer<BranchList>(IBranchList::kName, database);
    services.Offer<BusinessList>(IBusinessList::kName, database);
    services.Offer<Functions>(IFunctions::kName, database);
    services.Offer<AuditionList>(IAuditionList::kName, database);
}

void OfferLogin(Services& services, const QString& stationFolder)
{
    const QString settingsFile = stationFolder + "Desktop.ini";
    services.Offer<PersonalData>(INamedValues::kPersonalData, settingsFile);
    services.Offer<NamedVar>(INamedValues::kNamedVar, stationFolder);
    services.Offer<CommandLine>(ICommandLine::kName, settingsFile);
    services.Offer<PopupMsg>(IPopupMsg::kName);
    services.Offer<RatingDevice>(IRatingDevice::kName);
    if (IniFile(settingsFile).ReadString("Desktop", "ConfirmationScreen") == "1")
        services.Keep<ConfirmationScreen>();
}

} // namespace standin
