-- The clients and their fund accounts. tests/support/Demo.h says what each one is there for.

CREATE TABLE clients (
    client_id TEXT PRIMARY KEY, branch_no INTEGER, client_name TEXT, full_name TEXT, organ_flag TEXT,
    client_gender TEXT, id_kind TEXT, id_no TEXT, client_status TEXT,
    id_begindate INTEGER DEFAULT 20200101, id_enddate INTEGER DEFAULT 20400101,
    dev_branch_no INTEGER DEFAULT 0, client_card TEXT DEFAULT '', corp_client_group INTEGER DEFAULT 0,
    corp_risk_level INTEGER DEFAULT 3, corp_begin_date INTEGER DEFAULT 20250101,
    corp_end_date INTEGER DEFAULT 20991231, aml_risk_level INTEGER DEFAULT 1, asset_level TEXT DEFAULT '0',
    nationality TEXT DEFAULT 'CHN', open_date INTEGER DEFAULT 20150601, cancel_date INTEGER DEFAULT 0,
    confirm_date INTEGER DEFAULT 20250101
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

-- client_rights: 'e' is the right to sign electronically.
CREATE TABLE fund_accounts (
    fund_account TEXT PRIMARY KEY, client_id TEXT, branch_no INTEGER, client_rights TEXT,
    fundacct_status TEXT DEFAULT '0'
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
