#pragma once

#include "agreements/ClsAgree.h"
#include "support/Demo.h"

// Records that several tests send as a form would fill them.

/// What a form would sign for kIndividual from the electronic-signature template.
inline TAgreement SignatureAgreement(TCounterSession& session)
{
    TAgreement agreement(session);
    agreement.client_id = demo::kIndividual.id;
    agreement.fund_account = demo::kIndividual.account;
    agreement.sdc_account = demo::kIndividual.account;
    agreement.acct_exch_type = "Z01";
    agreement.agree_model_no = demo::kSignatureTemplate;
    agreement.agree_type = '3';
    agreement.sub_risk_flag = 'a';
    agreement.risk_level = 3;
    agreement.csfc_begin_date = 20261229;
    agreement.csfc_end_date = 20271229;
    agreement.remark = "珅字号备注";
    return agreement;
}

/// A new active purchase template of the product CS1002, which has none yet.
inline TAgreeModel ProductTemplate(TCounterSession& session, const QString& title)
{
    TAgreeModel model(session);
    model.bull_title = title;
    model.acct_exch_type = "C01";
    model.prodta_no = "CS1";
    model.prod_code = "CS1002";
    model.agree_type = '1';
    model.active_flag = '1';
    model.need_risk_flag = '0';
    model.as_name = demo::kTemplateStore;
    return model;
}
