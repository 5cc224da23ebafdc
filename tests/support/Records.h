/*
 * Holds sample records, field lists and a counter answer, so that tests share one set of values.
 * The two functions that take a session make their record on it and return it by value, leaving
 * the fields they do not name as the record's constructor set them. The lists give field names
 * alone, and SignedAgreementAnswer gives a table to serve as a reply.
 */
#pragma once

#include "agreements/ClsAgree.h"
#include "standin/counter/Database.h"
#include "support/Demo.h"

// Records that several tests send as a form would fill them, and the fields of their requests that are no
// header's, in the order of the counter's layouts.

/// What a form would sign for kIndividual from the electronic-signature template.
inline TAgreement SignatureAgreement(TCounterSession& session)
{
    TAgreement agreement(session);
    agreement.client_id = demo::kIndividual.id;
    agreement.fund_account = demo::kIndividual.account;
    // The same number as the fund account, while SignedAgreementAnswer leaves this field empty.
    agreement.sdc_account = demo::kIndividual.account;
    agreement.acct_exch_type = "Z01";
    agreement.agree_model_no = demo::kSignatureTemplate;
    agreement.agree_type = '3';
    agreement.sub_risk_flag = 'a';
    agreement.risk_level = 3;
    // Dates are whole numbers of year, month and day; these two lie one year apart.
    agreement.csfc_begin_date = 20261229;
    agreement.csfc_end_date = 20271229;
    // Chinese on purpose of the record's use: whatever sends it must carry text beyond ASCII.
    agreement.remark = "珅字号备注";
    return agreement;
}

/// A new active purchase template of the product CS1002, which has none yet.
inline TAgreeModel ProductTemplate(TCounterSession& session, const QString& title)
{
    // Callers choose only the title. No agree_model_no is set, whereas SignatureAgreement names a
    // template that it signs from.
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

// Being inline, each of these lists is one object for the whole program, however many files
// include the header.
inline const QStringList kTemplateFields = {"action_in",   "bull_title", "acct_exch_type", "prodta_no",
                                            "active_flag", "version",    "file_path",      "as_name",
                                            "agree_type",  "file_md5",   "need_risk_flag", "agree_model_no",
                                            "prod_code",   "home_page",  "agree_sub_type"};

// Each name also stands in kTemplateFields, but in another order, so neither list can be derived
// from the other by leaving names out.
inline const QStringList kTemplateQueryFields = {"agree_model_no", "acct_exch_type", "active_flag",
                                                 "agree_type",     "prodta_no",      "prod_code",
                                                 "action_in",      "agree_sub_type"};

// SignatureAgreement sets eleven of these sixteen. The fields prod_code, agree_sub_type,
// trans_account, agency_no and prodta_no keep what a new TAgreement holds.
inline const QStringList kSignFields = {
    "client_id",       "fund_account",  "sdc_account",    "acct_exch_type", "prod_code",     "agree_type",
    "agree_sub_type",  "trans_account", "agency_no",      "remark",         "sub_risk_flag", "risk_level",
    "csfc_begin_date", "csfc_end_date", "agree_model_no", "prodta_no"};

/// With the asking form's menu.
inline const QStringList kAgreementQueryFields = {
    "menu_id",        "action_in",      "agreement_id", "client_id",  "fund_account", "sdc_account",
    "agree_model_no", "acct_exch_type", "agree_type",   "begin_date", "end_date",     "sign_status",
    "position_str",   "request_num",    "en_branch_no", "init_date",  "serial_no"};

// Named so that a test can look for the serial number of SignedAgreementAnswer without repeating
// it.
inline constexpr int kSignedSerialNo = 900;

/// The agreement as the counter reads it back after signing (148203), each field that a proof prints with
/// a value.
inline standin::Table SignedAgreementAnswer()
{
    // Client, fund account, template type and risk agree with SignatureAgreement, but the remark
    // and the term do not, so the two cannot be compared field by field.
    return standin::Table::Of({{"agreement_id", "A0001"},
                               {"init_date", 20261210},
                               {"serial_no", kSignedSerialNo},
                               {"curr_date", 20261210},
                               {"curr_time", 93005},
                               {"op_branch_no", 8},
                               {"operator_no", "8001"},
                               {"op_station", "02-00-5E-10-00-08"},
                               {"op_entrust_way", "4"},
                               {"business_flag", 1507},
                               {"branch_no", 8},
                               {"client_id", demo::kIndividual.id},
                               {"fund_account", demo::kIndividual.account},
                               {"sdc_account", ""},
                               {"acct_exch_type", "Z01"},
                               {"prod_code", "默认"},
                               {"agree_type", "3"},
                               {"trans_account", ""},
                               {"agency_no", ""},
                               {"remark", "柜台签署"},
                               {"sub_risk_flag", "a"},
                               {"risk_level", 3},
                               {"csfc_begin_date", 20261210},
                               {"csfc_end_date", 20271210},
                               {"agree_model_no", "2026120500000008"},
                               {"sign_status", "0"},
                               {"sign_date", 20261210},
                               {"prodta_no", ""},
                               {"position_str", "1"}});
}
