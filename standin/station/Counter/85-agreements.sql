-- The clients' signed agreements and the journal of the operations on them. sign_status: '0' signed, '1'
-- cancelled. An agreement is numbered by its business date and a serial number, as a template is.

CREATE TABLE agreements (
    agreement_id TEXT PRIMARY KEY, client_id TEXT, fund_account TEXT, sdc_account TEXT DEFAULT '',
    acct_exch_type TEXT, prodta_no TEXT DEFAULT '', prod_code TEXT DEFAULT '', agree_model_no TEXT,
    agree_type TEXT, agree_sub_type TEXT DEFAULT '', trans_account TEXT DEFAULT '', agency_no TEXT DEFAULT '',
    remark TEXT DEFAULT '', sub_risk_flag TEXT DEFAULT '', risk_level INTEGER DEFAULT 0,
    csfc_begin_date INTEGER, csfc_end_date INTEGER, sign_status TEXT DEFAULT '0', sign_date INTEGER,
    init_date INTEGER, branch_no INTEGER
);
INSERT INTO agreements (agreement_id, client_id, fund_account, sdc_account, acct_exch_type, agree_model_no,
                        agree_type, sub_risk_flag, risk_level, csfc_begin_date, csfc_end_date, sign_status,
                        sign_date, init_date, branch_no, remark)
VALUES
    ('2026121000000101', '80001', '100001', '100001', 'Z01', '2026120500000008', '3', 'a', 3, 20261210,
     20271210, '0', 20261210, 20261210, 8, '柜台签署'),
    ('2026121100000102', '80001', '100001', 'A990000001', 'A01', '2026120100000001', '2', 'a', 3, 20261211,
     20271211, '1', 20261211, 20261211, 8, '已取消');
UPDATE agreements SET prod_code = '510300', trans_account = 'A990000001' WHERE agreement_id = '2026121100000102';

-- business_flag: 1507 signed, 1508 corrected, 1509 cancelled.
CREATE TABLE agreement_journal (
    serial_no INTEGER PRIMARY KEY, init_date INTEGER, curr_date INTEGER, curr_time INTEGER,
    op_branch_no INTEGER, operator_no TEXT, op_station TEXT, op_entrust_way TEXT, business_flag INTEGER,
    agreement_id TEXT, op_remark TEXT
);

-- The open-fund risk rating of a fund account, as the open-fund system keeps it.
CREATE TABLE fund_risk_ratings (fund_account TEXT PRIMARY KEY, risk_level TEXT, risk_enddate INTEGER);
INSERT INTO fund_risk_ratings SELECT fund_account, risk_level, risk_enddate FROM fund_accounts;
