-- The fund companies with their TA codes, the open-fund configuration, and the clients' open-fund accounts.
-- A counter knows hundreds of companies: the numbered ones stand for the many that no demo client uses.

CREATE TABLE fund_companies (
    fund_company TEXT PRIMARY KEY, company_name TEXT, companysimple_name TEXT, ta_code TEXT,
    agency_no TEXT DEFAULT '', account_len INTEGER DEFAULT 12, init_date INTEGER DEFAULT 20261229,
    dividend_flag TEXT DEFAULT '1', exchange_status TEXT DEFAULT '0', subscribe_type TEXT DEFAULT '0',
    ofexcharg_flag TEXT DEFAULT '', address TEXT DEFAULT '', phone TEXT DEFAULT '',
    en_settle_flag TEXT DEFAULT ''
);
INSERT INTO fund_companies (fund_company, company_name, companysimple_name, ta_code, agency_no, address, phone)
VALUES
    ('01', '青禾基金管理有限公司', '青禾基金', '01', '001', '滨江市望湖路6号', '000-5550110'),
    ('22', '远岚基金管理有限公司', '远岚基金', '22', '022', '滨江市江岸路18号', '000-5552201'),
    ('98', '鸿億基金管理有限公司', '鸿億基金', '98', '098', '滨江市東城大道9号', '000-5559801');
WITH RECURSIVE numbered(n) AS (SELECT 101 UNION ALL SELECT n + 1 FROM numbered WHERE n < 420)
INSERT INTO fund_companies (fund_company, company_name, companysimple_name, ta_code, agency_no)
    SELECT n, printf('滨江第%d基金管理有限公司', n), printf('滨江%d', n), n, printf('%03d', n % 1000)
    FROM numbered;

CREATE TABLE open_fund_config (fund_company TEXT, fund_code TEXT, fund_status TEXT, en_allow_busin TEXT);
INSERT INTO open_fund_config VALUES
    ('22', '220001', '0', '020,022,024,036'),
    ('22', '220002', '0', '020,022,024'),
    ('01', '010001', '0', '020,022,024,036,039'),
    ('98', '980001', '4', '024');

-- holder_status: '0' normal, '1' frozen. Company 22 numbers some accounts from 99; the counter desk passes
-- them over while the client has another account there.
CREATE TABLE open_fund_accounts (
    fund_company TEXT, stock_account TEXT, trans_account TEXT, fund_account TEXT, client_id TEXT,
    holder_status TEXT DEFAULT '0', id_kind TEXT DEFAULT '0', id_no TEXT DEFAULT '',
    branch_no INTEGER DEFAULT 8, main_flag TEXT DEFAULT '1', money_type TEXT DEFAULT '0',
    of_bfare_kind INTEGER DEFAULT 0, of_ffare_kind INTEGER DEFAULT 0, benefit_type TEXT DEFAULT '0',
    holder_rights TEXT DEFAULT '', register_flag TEXT DEFAULT '1', auto_buy TEXT DEFAULT '0',
    multiacco_flag TEXT DEFAULT '0', secret_no TEXT DEFAULT '', ta_no TEXT DEFAULT '',
    flend_date INTEGER DEFAULT 0, open_date INTEGER DEFAULT 20230915, shstock_account TEXT DEFAULT '',
    szstock_account TEXT DEFAULT '', client_type TEXT DEFAULT '0', agency_no TEXT DEFAULT '',
    city_no TEXT DEFAULT '', net_no TEXT DEFAULT '', verify_flag TEXT DEFAULT '', corporate_name TEXT DEFAULT '',
    corporate_idkind TEXT DEFAULT '', corporate_idno TEXT DEFAULT '', contact TEXT DEFAULT '',
    contract_id_kind TEXT DEFAULT '', contract_idno TEXT DEFAULT '', zipcode TEXT DEFAULT '',
    phonecode TEXT DEFAULT '', fax TEXT DEFAULT '', address TEXT DEFAULT '', statement_flag TEXT DEFAULT '0',
    warrant_id TEXT DEFAULT '', clearagen_code TEXT DEFAULT '', deli_flag TEXT DEFAULT '0',
    mail_way TEXT DEFAULT '0', remark TEXT DEFAULT '', en_allow_flag TEXT DEFAULT '',
    position_str TEXT DEFAULT '', of_risk_level TEXT DEFAULT '3'
);
INSERT INTO open_fund_accounts (fund_company, stock_account, trans_account, fund_account, client_id, holder_status, id_no)
VALUES
    ('22', '992200000001', '22T000000001', '100001', '80001', '0', '990101198003150010'),
    ('22', '220000000101', '22T000000101', '100001', '80001', '0', '990101198003150010'),
    ('01', '010000000101', '01T000000101', '100001', '80001', '0', '990101198003150010'),
    ('01', '010000000103', '01T000000103', '100003', '80002', '0', '91990101MA0000001X'),
    ('22', '992200000004', '22T000000004', '100004', '80003', '1', '990101197511020031');
UPDATE open_fund_accounts SET id_kind = '2', client_type = '1', corporate_name = '云岭机械制造有限公司'
WHERE client_id = '80002';
