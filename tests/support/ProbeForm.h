/*
 * Gives tests a plain form with a switch label, edits, a combo box, a date and two buttons.
 */
#pragma once

#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/DateEdit.h"
#include "controls/IDEdit.h"
#include "forms/BusiForm.h"

/// A business form without business, for testing what needs a form to stand on.
class ProbeForm : public TBusiForm {
public:
    static constexpr int kMenuId = 621899;

    // The members below are set before this body runs, so both controls exist when the label is
    // attached to the edit.
    explicit ProbeForm(QWidget* owner) : TBusiForm("ProbeForm", owner) { hlbInput->Attach(hedInputContent); }

    TZq08SwitchLabel* const hlbInput = Component("hlbInput");
    TZq08IDEdit* const hedInputContent = Component("hedInputContent");
    TZq08ComboBox* const hcmbKind = Component("hcmbKind");
    TDateEdit* const dtpDate = Component("dtpDate");
    TZq08Edit* const hedRemark = Component("hedRemark");
    TZq08Button* const hbtnSave = Component("hbtnSave");
    TZq08Button* const hbtnClose = Component("hbtnClose");
};
