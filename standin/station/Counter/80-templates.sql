-- The agreement templates, the counter's subsystems, and the fund products that a fund company's clients
-- can sign for. A template's file lies in the file store under file_path.

CREATE TABLE agree_models (
    agree_model_no TEXT PRIMARY KEY, bull_title TEXT DEFAULT '', acct_exch_type TEXT DEFAULT '',
    prodta_no TEXT DEFAULT '', active_flag TEXT DEFAULT '0', version TEXT DEFAULT '',
    file_path TEXT DEFAULT '', as_name TEXT DEFAULT '', agree_type TEXT DEFAULT '', file_md5 TEXT DEFAULT '',
    need_risk_flag TEXT DEFAULT '0', prod_code TEXT DEFAULT '', home_page TEXT DEFAULT '',
    agree_sub_type TEXT DEFAULT '', update_date INTEGER DEFAULT 20261229
);
INSERT INTO agree_models (agree_model_no, bull_title, acct_exch_type, prodta_no, active_flag, version,
                          file_path, as_name, agree_type, file_md5, need_risk_flag, prod_code, home_page,
                          agree_sub_type, update_date)
VALUES
    ('2026120100000001', '上海A股ETF风险揭示书', 'A01', '', '1', '1',
     '/home/morvask/AgreeModel/20261201093015120.txt', 'filesvr', '2', 'f8a86a5a191f62c30d44222d5bf60c52',
     '1', '510300', 'http://agree.lanhui.example/etf', '', 20261201),
    ('2026120200000002', '青禾基金开户协议', 'B01', '01', '1', '1', '', 'filesvr', 'o', '', '0', '', '', '',
     20261202),
    ('2026120200000003', '远岚基金产品购买协议', 'B22', '22', '1', '2', '', 'filesvr', '1', '', '1', '220001',
     '', '', 20261202),
    ('2026120300000004', '澜石稳盈1号产品购买协议', 'C01', 'CS1', '1', '1',
     '/home/morvask/AgreeModel/20261203141208007.txt', 'filesvr', '1', '303a8eaaa051b8a4a45d3d5437df0de1',
     '1', 'CS1001', '', '', 20261203),
    ('2026120300000005', '嘉禾安泰信托风险揭示书', 'D01', 'XT1', '1', '1', '', 'filesvr', '2', '', '1',
     'XT0001', '', '', 20261203),
    ('2026120400000006', '场外账户服务协议', 'G01', '', '1', '1', '', 'filesvr', 'G', '', '0', '', '', '',
     20261204),
    ('2026120400000007', '青川天天利购买协议', 'S01', 'YH1', '1', '1', '', 'filesvr', '1', '', '1', 'YH0001',
     '', '', 20261204),
    ('2026120500000008', '电子签名约定书', 'Z01', '', '1', '3',
     '/home/morvask/AgreeModel/20261205102230456.txt', 'filesvr', '3', '98f8d3a22fadc52bcfb422c2b06032f8',
     '0', '', '', '', 20261205),
    ('2026120500000009', '现金管理分类协议', 'Z01', '', '1', '1', '', 'filesvr', '@', '', '0', '', '', '01',
     20261205),
    ('2026120600000010', '旧版通办业务约定书', 'Z01', '', '0', '1', '', 'filesvr', 't', '', '0', '', '', '',
     20261206);

-- Subsystem 15 is the product subsystem, which serves the C account types.
CREATE TABLE subsystems (subsys_id INTEGER PRIMARY KEY, subsys_name TEXT);
INSERT INTO subsystems VALUES (1, '集中交易'), (15, '产品理财');

-- en_other_flag as 113007 gives it: character 8, or else 46, is '1' for a fund that may be signed for.
-- en_busin_flag as 160600 gives it in en_other_flag: a '7' anywhere marks the same.
CREATE TABLE company_funds (
    fund_company TEXT, fund_code TEXT, codesimple_name TEXT, en_other_flag TEXT, en_busin_flag TEXT
);
INSERT INTO company_funds VALUES
    ('01', '010001', '青禾成长混合', '00000001' || printf('%.42d', 0), '1,7'),
    ('01', '010002', '青禾货币A', printf('%.45d', 0) || '1' || '0000', '7'),
    ('01', '010003', '青禾短债', '0000000000', '1,2'),
    ('22', '220001', '远岚价值精选', '00000001' || printf('%.42d', 0), '7'),
    ('22', '220002', '远岚稳健债券', printf('%.50d', 0), '1,3');
