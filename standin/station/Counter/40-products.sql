-- The product TAs, their products, and the clients' accounts at them. prod_type: '2' trust, '4' bank
-- wealth management, '5' securities wealth management. Character 43 of ta_ctrlstr is '0' for a TA that
-- the counter desk may offer.

CREATE TABLE product_tas (
    prodta_no TEXT PRIMARY KEY, prod_type TEXT, ta_name TEXT, ta_shortname TEXT, ta_status TEXT,
    agency_no TEXT DEFAULT '', ta_ctrlstr TEXT DEFAULT '', init_date INTEGER DEFAULT 20261229
);
INSERT INTO product_tas (prodta_no, prod_type, ta_name, ta_shortname, ta_status, agency_no, ta_ctrlstr) VALUES
    ('CS1', '5', '澜石证券资产管理有限公司', '澜石资管', '1', 'C01', hex(zeroblob(32))),
    ('CS2', '5', '北岸证券资产管理有限公司', '北岸资管', '0', 'C02', hex(zeroblob(32))),
    ('CS3', '5', '南湖证券资产管理有限公司', '南湖资管', '1', 'C03',
     substr(hex(zeroblob(32)), 1, 42) || '1' || substr(hex(zeroblob(32)), 44)),
    ('XT1', '2', '嘉禾国际信托有限公司', '嘉禾信托', '1', 'T01', hex(zeroblob(32))),
    ('YH1', '4', '青川银行股份有限公司', '青川理财', '1', 'B01', hex(zeroblob(32)));

CREATE TABLE products (prodta_no TEXT, prod_type TEXT, prod_code TEXT, prod_name TEXT);
INSERT INTO products VALUES
    ('CS1', '5', 'CS1001', '澜石稳盈1号集合资产管理计划'),
    ('CS1', '5', 'CS1002', '澜石季季红集合资产管理计划'),
    ('CS3', '5', 'CS3001', '南湖现金添利'),
    ('XT1', '2', 'XT0001', '嘉禾安泰集合资金信托计划'),
    ('YH1', '4', 'YH0001', '青川天天利'),
    ('YH1', '4', 'YH0002', '青川月月享');

CREATE TABLE secum_accounts (
    prodta_no TEXT, fund_account TEXT, client_id TEXT, secum_account TEXT, trans_account TEXT,
    branch_no INTEGER DEFAULT 8, prodholder_kind TEXT DEFAULT '0', id_kind TEXT DEFAULT '0',
    id_no TEXT DEFAULT '', prodholder_status TEXT DEFAULT '0', open_date INTEGER DEFAULT 20240301,
    dividend_way TEXT DEFAULT '1', remark TEXT DEFAULT '', seat_no TEXT DEFAULT '',
    export_date INTEGER DEFAULT 0, position_str TEXT DEFAULT '', regflag TEXT DEFAULT '1',
    secumclient_rights TEXT DEFAULT '', pay_kind TEXT DEFAULT '', pay_account TEXT DEFAULT '',
    bank_no TEXT DEFAULT '', prodholder_restriction TEXT DEFAULT '', statement_flag TEXT DEFAULT '0',
    mail_way TEXT DEFAULT '0', address TEXT DEFAULT '', contact_name TEXT DEFAULT '',
    contact_id_kind TEXT DEFAULT '', contact_id_no TEXT DEFAULT ''
);
INSERT INTO secum_accounts (prodta_no, fund_account, client_id, secum_account, trans_account, id_no, position_str)
VALUES
    ('CS1', '100001', '80001', 'CS1000000001', 'CS10000001', '990101198003150010', '0001'),
    ('CS1', '100003', '80002', 'CS1000000003', 'CS10000003', '91990101MA0000001X', '0002'),
    ('CS3', '100001', '80001', 'CS3000000001', 'CS30000001', '990101198003150010', '0003');
UPDATE secum_accounts SET id_kind = '2', prodholder_kind = '1' WHERE client_id = '80002';

-- trustholder_status and prodholder_status '3': closed.
CREATE TABLE trust_accounts (
    prodta_no TEXT, fund_account TEXT, trust_account TEXT, trustholder_status TEXT,
    position_str TEXT DEFAULT ''
);
INSERT INTO trust_accounts (prodta_no, fund_account, trust_account, trustholder_status) VALUES
    ('XT1', '100001', 'XT0000000001', '0'),
    ('XT1', '100001', 'XT0000000011', '3');

CREATE TABLE bank_wealth_accounts (
    prodta_no TEXT, fund_account TEXT, bankm_account TEXT, prodholder_status TEXT,
    position_str TEXT DEFAULT ''
);
INSERT INTO bank_wealth_accounts (prodta_no, fund_account, bankm_account, prodholder_status) VALUES
    ('YH1', '100001', 'YH0000000001', '0'),
    ('YH1', '100003', 'YH0000000003', '0');
