/*
 * Shows the agreement templates that match the filters, and lets the operator add, modify, delete
 * and batch-import them or export an example workbook. InitForm loads the reference lists, fills
 * the filters and runs the first search; BtnSearchClick then refills models_ and the rows
 * together. Each row carries a raw pointer to a template that models_ owns, so a row has to go
 * before its template does, which search, deletion and the destructor all observe. Choosing
 * another account type reshapes the TA and product filters but does not search.
 */
#include "agreements/AgreementModel.h"

#include "agreements/AgreeModelUpdate.h"
#include "agreements/AgreementModelBatch.h"
#include "agreements/ClsAgree.h"
#include "data/ClsExchOf.h"
#include "data/ClsFund.h"
#include "data/ClsProdArg.h"
#include "dialogs/waitquery.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "platform/Guard.h"
#include "tools/Tools.h"

#include <QCursor>
#include <QMenu>

namespace {

// Wider than their captions: a number has sixteen digits, and a TA is named in full.
const QList<TZq08ListView::Column> kColumns = {
    {"模板编号", 150}, {"模板标题", 200},    {"账户交易类别", 100}, {"TA编号", 160},  {"产品代码", 100},
    {"协议类别", 100}, {"版本号", 70},       {"是否风险测评", 100}, {"是否启用", 60}, {"是否上传模板", 90},
    {"更新日期", 80},  {"模板下载地址", 90}, {"协议子类", 100},
};

const FileChoice kWorkbookChoice{.filter = "Excel(*.xls)|*.xls", .defaultExtension = "xls"};

} // namespace

TFrmAgreeModel::TFrmAgreeModel(QWidget* owner) : TBusiForm("AgreementModel", owner)
{
    lvModel->SetColumns(kColumns);
    lvModel->setContextMenuPolicy(Qt::CustomContextMenu);
    hcmbActive->SetItems({"0|不启用", "1|启用"});

    Connect(BtnSearch, &TZq08Button::Clicked, this, &TFrmAgreeModel::BtnSearchClick);
    Connect(BtnNew, &TZq08Button::Clicked, this, &TFrmAgreeModel::BtnNewClick);
    Connect(BtnMod, &TZq08Button::Clicked, this, &TFrmAgreeModel::BtnModClick);
    Connect(btnDel, &TZq08Button::Clicked, this, &TFrmAgreeModel::btnDelClick);
    Connect(hbb_batch, &TZq08Button::Clicked, this, &TFrmAgreeModel::hbb_batchClick);
    Connect(hbb_Example, &TZq08Button::Clicked, this, &TFrmAgreeModel::hbb_ExampleClick);
    Connect(BtnClose, &TZq08Button::Clicked, this, &TFrmAgreeModel::CloseForm);
    Connect(HcmbExchType, &TZq08ComboBox::Changed, this, &TFrmAgreeModel::HcmbExchTypeChange);
    Connect(lvModel, &QTreeWidget::itemDoubleClicked, this, &TFrmAgreeModel::BtnModClick);
    Connect(lvModel, &QWidget::customContextMenuRequested, this, &TFrmAgreeModel::ShowContextMenu);
}

// models_ is destroyed right after this body, while the child widgets live until the base class is
// destroyed; without the clearing, rows would outlast their templates.
TFrmAgreeModel::~TFrmAgreeModel()
{
    SilenceComponents(this);
    // The rows point at the templates.
    lvModel->clear();
}

// The order matters: FillFilters uses allTas_, fund_ and products_, and the search's rows use
// fundCompanies_, which TaCaption dereferences without a check.
void TFrmAgreeModel::InitForm()
{
    TBusiForm::InitForm();

    models_ = std::make_unique<TAgreeModelList>(Session());
    allTas_ = std::make_unique<TProdArgList>(Session());
    allTas_->Load(' ');
    fund_ = std::make_unique<TFund>(Session(), ClientContext());
    products_ = std::make_unique<TProdCodeList>(Session());
    fundCompanies_ = std::make_unique<TExchArgOf>(Session(), false);
    fundCompanies_->LoadFundCompanies();

    FillFilters();
    BtnSearchClick();
}

void TFrmAgreeModel::FillFilters()
{
    const TDictionaryService dictionary = GetDictionary();
    HcmbExchType->SetItems(dictionary.FillList("acct_exch_type"));
    HcmbAgreeType->SetItems(dictionary.FillList("agree_type"));
    productSubsystem_ = HasProductSubsystem(Session());
    // Works on the items already in the combo, so it has to follow SetItems.
    RemoveUnofferedAccountTypes(*HcmbExchType, productSubsystem_);
    // Without the product subsystem prodTas_ stays null, and TaCaption then shows the bare TA
    // number.
    if (productSubsystem_) {
        prodTas_ = std::make_unique<TProdArgList>(Session());
        prodTas_->Load(' ');
    }
    sysnodeVersion_ = fund_->SysnodeVersion();

    for (const TProdArg& ta : *allTas_) {
        // Lists the TAs with status '1'. A one-character number is padded on the left to two: "5"
        // becomes " 5", while "98" stays as it is.
        if (ta.ta_status == '1')
            allTas_->AddActiveTa(*hcmbTaNo, ta.prodta_no.size() < 2 ? ' ' + ta.prodta_no : ta.prodta_no);
    }
    products_->Load(' ', {});
    products_->FillStrings(*hcmbProdCode);
}

// When the search fails the list stays empty, since its rows are already gone.
void TFrmAgreeModel::BtnSearchClick()
{
    // The rows go first: the search frees the templates that they point at.
    lvModel->clear();
    if (!models_->LoadByFilter({.acct_exch_type = HcmbExchType->Code(),
                                .agree_type = HcmbAgreeType->Code(),
                                .prodta_no = hcmbTaNo->Code(),
                                .active_flag = FirstChar(hcmbActive->Code()),
                                .prod_code = hcmbProdCode->Code()}))
        return;
    // By reference, because the row keeps the address of the template inside models_; a copy's
    // address would dangle.
    for (TAgreeModel& model : *models_)
        AddModelRow(model);
}

void TFrmAgreeModel::AddModelRow(TAgreeModel& model)
{
    QTreeWidgetItem* row = lvModel->AddRow({}, QVariant::fromValue(&model));
    FillModelRow(*row, model);
}

void TFrmAgreeModel::FillModelRow(QTreeWidgetItem& row, const TAgreeModel& model)
{
    const TDictionaryService dictionary = GetDictionary();
    // The cells must keep the order and number of kColumns, thirteen of each, as they are matched
    // by position alone.
    const QStringList cells = {
        model.agree_model_no,
        model.bull_title,
        dictionary.GetCaptions("acct_exch_type", model.acct_exch_type),
        TaCaption(model),
        model.prod_code,
        dictionary.GetCaption("agree_type", model.agree_type),
        model.version,
        model.need_risk_flag == '1' ? "是" : "否",
        model.active_flag == '1' ? "启用" : "不启用",
        IsBlank(model.file_path) ? "未上传" : "已上传",
        QString::number(model.update_date),
        model.home_page,
        dictionary.GetCaptions("agree_sub_type", model.agree_sub_type),
    };
    for (int column = 0; column < cells.size(); ++column)
        row.setText(column, cells[column]);
}

// prodta_no means different things by account kind: a fund company's number, or a product TA's.
// Other kinds have no caption. A product TA that is not found is shown by its number, so the cell
// still tells the operator something.
QString TFrmAgreeModel::TaCaption(const TAgreeModel& model) const
{
    const AccountKind kind = KindOfAccount(model.acct_exch_type);
    if (kind == AccountKind::FundCompany)
        return fundCompanies_->FindCompanyName(model.prodta_no);
    if (kind != AccountKind::ProductTa)
        return {};
    const TProdArg* ta = prodTas_ ? prodTas_->FindByTaNo(model.prodta_no) : nullptr;
    return ta ? ta->ta_name : model.prodta_no;
}

// The template belongs to this method until it is saved, and is freed here if the dialog is
// cancelled. The row is made from the reference that Add returns, the one in models_. It appears
// even when the template does not match the current filters.
void TFrmAgreeModel::BtnNewClick()
{
    auto model = std::make_unique<TAgreeModel>(Session());
    if (!EditAgreeModel(TFrmModelUpdate::kAddMode, *model, *models_, productSubsystem_,
                        GetCommonInfo().BranchNo))
        return;
    AddModelRow(models_->Add(std::move(model)));
}

void TFrmAgreeModel::BtnModClick()
{
    QTreeWidgetItem* row = lvModel->SelectedRow();
    TAgreeModel* model = lvModel->SelectedObject<TAgreeModel>();
    if (!row || !model)
        return;
    // The dialog edits the listed template itself, so its values are copied beforehand as a
    // fallback for a failed Reload.
    const TAgreeModel before = *model;
    if (EditAgreeModel(TFrmModelUpdate::kModifyMode, *model, *models_, productSubsystem_,
                       GetCommonInfo().BranchNo)) {
        FillModelRow(*row, *model);
        return;
    }
    // What was typed but not saved is thrown away, also when the counter cannot be asked again.
    if (!model->Reload())
        *model = before;
}

// Takes the row out, asks for the deletion, and puts the row back if that fails. An enabled
// template is refused before anything is touched, and has to be disabled first.
void TFrmAgreeModel::btnDelClick()
{
    QTreeWidgetItem* row = lvModel->SelectedRow();
    const TAgreeModel* model = lvModel->SelectedObject<TAgreeModel>();
    if (!row || !model)
        return;
    if (!ConfirmationDialog("确定删除该电子协议模板？", box::kIconWarning | box::kDefaultSecond))
        return;
    if (model->active_flag == '1') {
        ShowMessageBox("已启用的模板不能进行删除!", "警告", box::kIconWarning);
        return;
    }
    // The row goes before its template.
    const QString number = model->agree_model_no;
    // Remembered so that a failed deletion can return the row to the same place.
    const int index = lvModel->indexOfTopLevelItem(row);
    // takeTopLevelItem hands the row to the caller. The unique_ptr frees it after a successful
    // deletion; release() below gives it up again before the list takes it back.
    std::unique_ptr<QTreeWidgetItem> taken(lvModel->takeTopLevelItem(index));
    // Receives a copy of the number, which does not depend on the template that is being deleted.
    if (models_->DeleteModel(number))
        return;
    // Taking the row out chose its neighbour: the operator's next delete would be of another template.
    QTreeWidgetItem* kept = taken.release();
    lvModel->insertTopLevelItem(index, kept);
    lvModel->setCurrentItem(kept);
}

void TFrmAgreeModel::hbb_batchClick()
{
    const QString workbook = AskOpenFileName("dlgOpen", kWorkbookChoice);
    if (workbook.isEmpty())
        return;
    {
        // A scope of its own ends the batch form before the search below runs. LoadSettings comes
        // before the import here, and before the export in hbb_ExampleClick.
        TFrmAgreementModelBatch batch(Session(), productSubsystem_);
        batch.LoadSettings();
        batch.ImportWorkbook(workbook);
        batch.ShowModal();
    }
    // Not from a scope guard: a search that raises there would end the program instead of being reported.
    BtnSearchClick();
}

void TFrmAgreeModel::hbb_ExampleClick()
{
    const QString workbook = AskSaveFileName("dlgSave", kWorkbookChoice);
    if (workbook.isEmpty())
        return;
    {
        // Ends with this block, after the batch form, so the wait is over before the message box
        // opens.
        const WaitScope wait("业务范例生成中，请稍后");
        TFrmAgreementModelBatch batch(Session(), productSubsystem_);
        batch.LoadSettings();
        batch.ExportExample(workbook);
    }
    ShowMessageBox("批量导入模板生成完成！", "提示...", box::kIconInformation);
}

// The first letter of the account type decides what the TA and product filters offer. Clearing the
// lists also drops the choice made for the type before, which would otherwise go into the next
// search.
void TFrmAgreeModel::HcmbExchTypeChange()
{
    // The filters follow letters of their own: G and S leave what the operator may change as it is.
    const TExchArgOf companies(Session(), false);
    const QString type = HcmbExchType->Code();
    const QChar kind = QChar(FirstChar(type));
    if (kind == 'A' || type == "Z01") {
        hcmbTaNo->ClearItems();
        hcmbProdCode->ClearItems();
        hcmbTaNo->setEnabled(false);
        hcmbProdCode->setEnabled(false);
    } else if (kind == 'B') {
        hcmbTaNo->ClearItems();
        hcmbProdCode->ClearItems();
        hcmbProdCode->setEnabled(true);
        // The two characters after the letter are the company: "B03" gives "03".
        const QString company = type.mid(1, 2);
        hcmbTaNo->SetItems({company + "|" + companies.GetCompanyName(company)});
        // The company is fixed by the account type, so it is chosen here and the combo locked. The
        // search still reads its code as prodta_no.
        hcmbTaNo->ChooseIndex(0);
        hcmbTaNo->setEnabled(false);
        QStringList funds;
        FillCompanyFunds(Session(), sysnodeVersion_, company, funds);
        hcmbProdCode->addItems(funds);
    } else if (kind == 'C' || kind == 'D') {
        hcmbTaNo->ClearItems();
        hcmbProdCode->ClearItems();
        hcmbTaNo->setEnabled(true);
        hcmbProdCode->setEnabled(true);
        // The items carry pointers into allTas_, which is loaded once in InitForm and kept as long
        // as the form.
        for (TProdArg& ta : *allTas_)
            hcmbTaNo->AddItem(ta.prodta_no + "|" + ta.ta_name, &ta);
        products_->Load(' ', hcmbTaNo->Code());
        products_->FillStrings(*hcmbProdCode);
    } else {
        // A filter that the operator cannot change belongs to the kind before: kept, it would filter the
        // search unseen, as a fund company's TA number for a product account.
        for (TZq08ComboBox* filter : {hcmbTaNo, hcmbProdCode}) {
            // After a B type only the TA combo is locked, so it alone is emptied and the chosen
            // product stays. After an A type both are locked and already empty.
            if (!filter->isEnabled())
                filter->ClearItems();
        }
    }
}

void TFrmAgreeModel::ShowContextMenu()
{
    QMenu pmExport(lvModel);
    pmExport.setObjectName("pmExport");
    const QAction* MenuNew = pmExport.addAction("新建模板");
    const QAction* MenuMod = pmExport.addAction("修改模板");
    const QAction* MenuDel = pmExport.addAction("删除模板");
    // exec returns null when the menu is dismissed; none of the comparisons then match and nothing
    // happens.
    const QAction* chosen = pmExport.exec(QCursor::pos());
    if (chosen == MenuNew)
        BtnNewClick();
    else if (chosen == MenuMod)
        BtnModClick();
    else if (chosen == MenuDel)
        btnDelClick();
}
