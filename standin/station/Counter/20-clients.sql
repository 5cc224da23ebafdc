-- The clients and their fund accounts. tests/support/Demo.h says what each one is there for.

CREATE TABLE clients (
    client_id TEXT PRIMARY KEY, branch_no INTEGER, client_name TEXT, full_name TEXT, organ_flag TEXT,
    client_gender TEXT, id_kind TEXT, id_no TEXT, client_status TEXT,
    id_begindate INTEGER DEFAULT 20200101, id_enddate INTEGER DEFAULT 20400101,
    dev_branch_no INTEGER DEFAULT 0, client_card TEXT DEFAULT '', corp_client_group INTEGER DEFAULT 0,
    corp_risk_level INTEGER DEFAULT 3, corp_begin_date INTEGER DEFAULT 20250101,
    corp_end_date INTEGER DEFAULT 20991231, aml_risk_level INTEGER DEFAULT 1, asset_level TEXT DEFAULT '0',
    nationality TEXT DEFAULT 'CHN', open_date INTEGER DEFAULT 20150601, cancel_date INTEGER DEFAULT 0,
    confirm_date INTEGER DEFAULT 20250101,
    -- info_str: the level of the client's file, then a digit above 0 when the client has notices.
    info_str TEXT DEFAULT '00',
    -- account_data: a code for each formality that the client has still to complete.
    account_data TEXT DEFAULT '', home_tel TEXT DEFAULT '', mobile_tel TEXT DEFAULT '', address TEXT DEFAULT ''
);
INSERT INTO clients
    (client_id, branch_no, client_name, full_name, organ_flag, client_gender, id_kind, id_no, client_status)
VALUES
    ('80001', 8, '张明远', '张明远', '0', '0', '0', '990101198003150010', '0'),
    ('80002', 8, '云岭机械', '云岭机械制造有限公司', '1', '', '2', '91990101MA0000001X', '0'),
    ('80003', 8, '周海宁', '周海宁', '0', '0', '0', '990101197511020031', '1'),
    ('80004', 8, '吴静姝', '吴静姝', '0', '1', '0', '990101198806200042', 'F'),
    ('80005', 8, '郑启航', '郑启航', '0', '0', '0', '990101199201080054', '0'),
    ('80006', 8, '孙若兰', '孙若兰', '0', '1', '0', '990101196909270060', '0'),
    ('80007', 8, '何松年', '何松年', '0', '0', '0', '990101195812140070', '0'),
    ('80008', 8, '王珅', '王珅', '0', '0', '0', '990101198505030094', '0'),
    ('80009', 8, '冯雅琴', '冯雅琴', '0', '1', '0', '990101197708190106', '0'),
    ('80010', 8, '许文博', '许文博', '0', '0', '0', '990101199002260116', '0'),
    ('90001', 9, '李思源', '李思源', '0', '1', '0', '990101198607110124', '0'),
    ('90002', 9, '西岭贸易', '西岭贸易有限公司', '1', '', '2', '91990101MA0000002Y', '0'),
    ('120001', 12, '高远山', '高远山', '0', '0', '0', '990101197204040139', '0');
UPDATE clients SET info_str = '10' WHERE client_id = '80001';
UPDATE clients SET info_str = '11' WHERE client_id = '80008';
UPDATE clients SET account_data = 'c' WHERE client_id = '80006';
UPDATE clients SET corp_end_date = CAST(strftime('%Y%m%d', 'now', '+10 days') AS INTEGER) WHERE client_id = '80007';
UPDATE clients SET address = '滨江路' || (100 + rowid) || '号', mobile_tel = '1390000' || substr(client_id, 1, 4),
    home_tel = '000-555' || substr(client_id, 2, 4);

-- client_rights: 'e' is the right to sign electronically. main_flag: '1' for the account by which the client
-- is found when named by client number or identity number. sysnode_id: see sys_nodes.
CREATE TABLE fund_accounts (
    fund_account TEXT PRIMARY KEY, client_id TEXT, branch_no INTEGER, client_rights TEXT,
    fundacct_status TEXT DEFAULT '0', fund_card TEXT DEFAULT '', main_flag TEXT DEFAULT '1',
    risk_level INTEGER DEFAULT 3, risk_enddate INTEGER DEFAULT 20991231, client_group INTEGER DEFAULT 0,
    room_code INTEGER DEFAULT 0, asset_prop TEXT DEFAULT '0', fare_kind_str TEXT DEFAULT '0',
    discount_model INTEGER DEFAULT 0, en_entrust_way TEXT DEFAULT '147', restriction TEXT DEFAULT '',
    profit_flag TEXT DEFAULT '0', open_date INTEGER DEFAULT 20150601, cancel_date INTEGER DEFAULT 0,
    organ_audit_date TEXT DEFAULT '20250101', product_flag TEXT DEFAULT '0', remark TEXT DEFAULT '',
    company_no INTEGER DEFAULT 1, en_ext_rights TEXT DEFAULT '', finstat_settle_id TEXT DEFAULT '0',
    cost_center TEXT DEFAULT '', sysnode_id INTEGER DEFAULT 1
);
INSERT INTO fund_accounts (fund_account, client_id, branch_no, client_rights) VALUES
    ('100001', '80001', 8, 'e'),
    ('100002', '80001', 8, 'e'),
    ('100003', '80002', 8, 'e'),
    ('100004', '80003', 8, 'e'),
    ('100005', '80004', 8, 'e'),
    ('100006', '80005', 8, ''),
    ('100007', '80006', 8, 'e'),
    ('100008', '80007', 8, 'e'),
    ('100009', '80008', 8, 'e'),
    ('100010', '80009', 8, 'e'),
    ('100011', '80010', 8, 'e'),
    ('200001', '90001', 9, 'e'),
    ('200002', '90002', 9, 'e'),
    ('300001', '120001', 12, 'e');
UPDATE fund_accounts SET main_flag = '0' WHERE fund_account = '100002';
UPDATE fund_accounts SET fundacct_status = '1' WHERE fund_account = '100004';
UPDATE fund_accounts SET sysnode_id = 2 WHERE branch_no = 12;
UPDATE fund_accounts SET fund_card = '6' || fund_account;

-- Which version of the counter serves the accounts of an asset property at a branch; branch 0 stands for all
-- that have no row of their own. Version '40' knows clients by another function.
CREATE TABLE sys_nodes (sysnode_id INTEGER, branch_no INTEGER, asset_prop TEXT, sysnode_version TEXT);
INSERT INTO sys_nodes VALUES (1, 0, '0', '30'), (2, 12, '0', '40');

-- criterion_prop: what a notice is about; a notice without a text is shown by the caption of its kind.
CREATE TABLE client_notices (client_id TEXT, message_notes TEXT, criterion_prop TEXT);
INSERT INTO client_notices VALUES
    ('80008', '客户预留手机号码已停机，请核实后更新', '1'),
    ('80008', '', '2');

-- How many months before its end a risk rating counts as about to expire.
CREATE TABLE risk_rating_rules (paper_type TEXT, organ_flag TEXT, advance_month INTEGER);
INSERT INTO risk_rating_rules VALUES ('1', '0', 1), ('1', '1', 2), ('1', '3', 2);

INSERT INTO dictionary VALUES
    ('criterion_prop', '1', '联系方式'), ('criterion_prop', '2', '客户风险测评即将到期，请提醒客户重新测评'),
    ('account_data', '0', '证件影像缺失'), ('account_data', 'a', '身份证件已过期'),
    ('account_data', 'b', '风险测评已过期'), ('account_data', 'c', '联系方式待完善'),
    ('account_data', 'd', '职业信息待完善');

-- The details of institution clients.
CREATE TABLE organs (
    client_id TEXT PRIMARY KEY, branch_no INTEGER DEFAULT 0, organ_code TEXT DEFAULT '',
    organ_audit_date INTEGER DEFAULT 0, business_audit_date INTEGER DEFAULT 0,
    organ_code_begindate INTEGER DEFAULT 0, organ_code_enddate INTEGER DEFAULT 0, tax_register TEXT DEFAULT '',
    business_licence TEXT DEFAULT '', company_kind TEXT DEFAULT '', work_range TEXT DEFAULT '',
    register_fund REAL DEFAULT 0, register_money_type TEXT DEFAULT '', home_page TEXT DEFAULT '',
    id_address TEXT DEFAULT '', address TEXT DEFAULT '', zipcode TEXT DEFAULT '', fax TEXT DEFAULT '',
    e_mail TEXT DEFAULT '', statement_flag TEXT DEFAULT '', account_data TEXT DEFAULT '',
    risk_info TEXT DEFAULT '', msn_id TEXT DEFAULT '', skype_id TEXT DEFAULT '', developer TEXT DEFAULT '',
    develop_source TEXT DEFAULT '', cost_place TEXT DEFAULT '', instrepr_name TEXT DEFAULT '',
    instrepr_id_kind TEXT DEFAULT '', instrepr_id_no TEXT DEFAULT '', instrepr_id_begindate INTEGER DEFAULT 0,
    instrepr_id_enddate INTEGER DEFAULT 0, instrepr_tel TEXT DEFAULT '', contact_name TEXT DEFAULT '',
    contact_id_kind TEXT DEFAULT '', contact_id_no TEXT DEFAULT '', contact_id_begindate INTEGER DEFAULT 0,
    contact_id_enddate INTEGER DEFAULT 0, contact_tel TEXT DEFAULT '', contact_mobile TEXT DEFAULT '',
    relation_name TEXT DEFAULT '', relation_id_kind TEXT DEFAULT '', relation_id_no TEXT DEFAULT '',
    relation_id_begindate INTEGER DEFAULT 0, relation_id_enddate INTEGER DEFAULT 0,
    relation_tel TEXT DEFAULT '', control_holder TEXT DEFAULT '', control_id_kind TEXT DEFAULT '',
    control_id_no TEXT DEFAULT '', control_id_begindate INTEGER DEFAULT 0,
    control_id_enddate INTEGER DEFAULT 0, duty_name TEXT DEFAULT '', duty_id_kind TEXT DEFAULT '',
    duty_id_no TEXT DEFAULT '', duty_id_begindate INTEGER DEFAULT 0, duty_id_enddate INTEGER DEFAULT 0,
    duty_tel TEXT DEFAULT '', work_status_name TEXT DEFAULT '', tax_registe_begindate INTEGER DEFAULT 0,
    tax_registe_enddate INTEGER DEFAULT 0, prove_id_kind TEXT DEFAULT '', prove_id_no TEXT DEFAULT '',
    prove_id_begindate INTEGER DEFAULT 0, prove_id_enddate INTEGER DEFAULT 0,
    business_licence_begindate INTEGER DEFAULT 0, business_licence_enddate INTEGER DEFAULT 0,
    industry_type TEXT DEFAULT '', industry_range TEXT DEFAULT '', issued_depart TEXT DEFAULT '',
    en_contact_type TEXT DEFAULT '', contact_freq TEXT DEFAULT '', market_code TEXT DEFAULT '',
    regtax_register TEXT DEFAULT '', regtax_registe_begindate INTEGER DEFAULT 0,
    regtax_registe_enddate INTEGER DEFAULT 0, remark TEXT DEFAULT '', city_no TEXT DEFAULT '',
    state_owned_prop TEXT DEFAULT '', market_prop TEXT DEFAULT '', register_fund_prop TEXT DEFAULT '',
    market_place TEXT DEFAULT '', mobile_tel TEXT DEFAULT '', office_tel TEXT DEFAULT '',
    benefit_person TEXT DEFAULT '', country_residency TEXT DEFAULT '', instrepr_address TEXT DEFAULT '',
    instrepr_e_mail TEXT DEFAULT '', instrepr_zipcode TEXT DEFAULT '', consigner_tel TEXT DEFAULT '',
    consigner_address TEXT DEFAULT '', consigner_e_mail TEXT DEFAULT '', consigner_zipcode TEXT DEFAULT '',
    establishment_date INTEGER DEFAULT 0, instrepr_organ_flag TEXT DEFAULT '',
    contact_organ_flag TEXT DEFAULT '', contact_e_mail TEXT DEFAULT '', paid_capital REAL DEFAULT 0,
    organ_name_english TEXT DEFAULT '', corporate_card_issuer TEXT DEFAULT ''
);
INSERT INTO organs (client_id, branch_no, organ_code, business_licence, company_kind, register_fund,
    register_money_type, id_address, address, zipcode, instrepr_name, instrepr_id_kind, instrepr_id_no,
    contact_name, contact_tel, contact_mobile, industry_type, market_place, mobile_tel, office_tel, benefit_person,
    establishment_date, paid_capital, country_residency) VALUES
    ('80002', 8, 'MA0000001', '91990101MA0000001X', '有限责任公司', 5000000, 'CNY', '滨江路88号', '滨江路88号',
     '990001', '赵振国', '0', '990101196501010012', '钱晓峰', '000-5550201', '13900000201', 'C', '1',
     '13900000202', '000-5550203', '赵振国', '20080808', '3000000', 'CHN'),
    ('90002', 9, 'MA0000002', '91990101MA0000002Y', '有限责任公司', 1000000, 'CNY', '城西路9号', '城西路9号',
     '990002', '孙立本', '0', '990101197003030016', '周明', '000-5550301', '13900000301', 'F', '1',
     '13900000302', '000-5550303', '孙立本', '20120312', '1000000', 'CHN');

CREATE TABLE deputies (
    fund_account TEXT, deputy_name TEXT, id_no TEXT, deputy_rights TEXT, end_date INTEGER, phonecode TEXT,
    branch_no INTEGER DEFAULT 8, id_kind TEXT DEFAULT '0', deputy_status TEXT DEFAULT '0', zipcode TEXT DEFAULT '',
    address TEXT DEFAULT '', fax TEXT DEFAULT '', beeppager TEXT DEFAULT '', e_mail TEXT DEFAULT '',
    remark TEXT DEFAULT ''
);
INSERT INTO deputies (fund_account, deputy_name, id_no, deputy_rights, end_date, phonecode) VALUES
    ('100001', '张慧敏', '990101198209090201', '12', 20301231, '000-5550101'),
    ('100002', '陆天成', '990101197901300215', '24', 20281231, '000-5550102');

CREATE TABLE operator_log (
    log_serial_no INTEGER, operator_no TEXT, client_id TEXT, business_flag INTEGER, op_remark TEXT
);
