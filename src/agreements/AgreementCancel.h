#pragma once

#include "agreements/AgreementUpdate.h"

/// The counter operator cancels an agreement that a client signed, with a remark.
class TFrmAgreementCancel : public TSignedAgreementForm {
public:
    static constexpr int kMenuId = 621804;

    explicit TFrmAgreementCancel(QWidget* owner);
    ~TFrmAgreementCancel() override;

protected:
    QString ProductCell(const TAgreement& agreement, const QStringList& funds) const override;

private:
    void hbtnSaveClick();
};
