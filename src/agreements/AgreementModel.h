/*
 * Declares the window that keeps the template list, its filters and the buttons acting on it, with
 * the helper lists that it owns. The control pointers are bound by name while the object is built,
 * so the handlers can use them from the start. The owned lists begin as null pointers instead, and
 * a method that reads one depends on it having been created first.
 */
#pragma once

#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/ListView.h"
#include "forms/BusiForm.h"

#include <memory>

class TAgreeModel;
class TAgreeModelList;
class TExchArgOf;
class TFund;
class TProdArgList;
class TProdCodeList;

/// Where operators search, add, modify and delete the agreement templates, and import them in a batch from
/// a workbook.
class TFrmAgreeModel : public TBusiForm {
public:
    explicit TFrmAgreeModel(QWidget* owner);
    // Declared here so that its body can stand where the forward-declared types are complete; a
    // unique_ptr cannot delete an incomplete type.
    ~TFrmAgreeModel() override;

protected:
    void InitForm() override;

private:
    void FillFilters();
    void BtnSearchClick();
    void BtnNewClick();
    void BtnModClick();
    void btnDelClick();
    void hbb_batchClick();
    void hbb_ExampleClick();
    void HcmbExchTypeChange();
    void AddModelRow(TAgreeModel& model);
    void FillModelRow(QTreeWidgetItem& row, const TAgreeModel& model);
    QString TaCaption(const TAgreeModel& model) const;
    void ShowContextMenu();

    // The names are plain strings, so a misspelt one still compiles.
    TZq08ComboBox* const HcmbExchType = Component("HcmbExchType");
    TZq08ComboBox* const HcmbAgreeType = Component("HcmbAgreeType");
    TZq08ComboBox* const hcmbActive = Component("hcmbActive");
    TZq08ComboBox* const hcmbTaNo = Component("hcmbTaNo");
    TZq08ComboBox* const hcmbProdCode = Component("hcmbProdCode");
    TZq08Button* const BtnSearch = Component("BtnSearch");
    TZq08ListView* const lvModel = Component("lvModel");
    TZq08Button* const BtnNew = Component("BtnNew");
    TZq08Button* const BtnMod = Component("BtnMod");
    TZq08Button* const btnDel = Component("btnDel");
    TZq08Button* const hbb_batch = Component("hbb_batch");
    TZq08Button* const hbb_Example = Component("hbb_Example");
    TZq08Button* const BtnClose = Component("BtnClose");

    std::unique_ptr<TAgreeModelList> models_;
    std::unique_ptr<TProdArgList> prodTas_; ///< only with the product subsystem
    std::unique_ptr<TExchArgOf> fundCompanies_;
    // False leaves prodTas_ without a list, so test for it before using that pointer.
    bool productSubsystem_ = false;
    std::unique_ptr<TProdArgList> allTas_;
    std::unique_ptr<TProdCodeList> products_;
    QString sysnodeVersion_;
    std::unique_ptr<TFund> fund_;
};
