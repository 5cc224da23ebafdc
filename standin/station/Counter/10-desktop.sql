-- The scripts of this folder make a new counter.db, in the order of their names. All people are invented.
-- This one: what the desktop's list services answer from.

CREATE TABLE serial_numbers (last INTEGER);
INSERT INTO serial_numbers VALUES (1000);

-- listed: the operator works for the branch.
CREATE TABLE branches (branch_no INTEGER PRIMARY KEY, branch_name TEXT, branch_zone INTEGER, listed INTEGER);
INSERT INTO branches VALUES
    (1, '总部', 1, 0),
    (8, '滨江路营业部', 1, 1),
    (9, '城西营业部', 1, 0),
    (12, '北原营业部', 2, 0);

-- password_kind: the client password asked for, '0' none, '1' fund, '2' trade, '3' query.
-- flags: a first '1' has the client rate the service, a second '1' allows clients of other branches.
-- reviewed: the function goes through the counter review, where review_rules decides.
CREATE TABLE functions (function_no INTEGER UNIQUE, function_name TEXT, password_kind TEXT, flags TEXT, reviewed INTEGER);
INSERT INTO functions VALUES
    (148200, '电子协议模板维护', '0', '00', 0),
    (148201, '电子协议模板查询', '0', '00', 0),
    (148202, '电子协议签署', '2', '11', 1),
    (148203, '电子协议查询', '0', '01', 0),
    (148204, '电子协议补签', '2', '01', 1),
    (148205, '电子协议取消', '2', '01', 1),
    (150875, 'ETF协议签署', '2', '01', 1),
    (150876, 'ETF协议注销', '2', '01', 1);

CREATE TABLE dictionary (key TEXT, code TEXT, caption TEXT, UNIQUE (key, code));
INSERT INTO dictionary SELECT 'branch_no', branch_no, branch_name FROM branches;
INSERT INTO dictionary SELECT 'op_branch_no', branch_no, branch_name FROM branches;
INSERT INTO dictionary VALUES
    ('field', 'client_name', '客户姓名'), ('field', 'fund_account', '资产账号'),
    ('field', 'id_kind', '证件类别'), ('field', 'id_no', '证件号码'), ('field', 'client_status', '客户状态'),
    ('field', 'organ_flag', '机构标志'), ('field', 'risk_level', '风险等级'),
    ('field', 'risk_enddate', '风险到期日'),
    ('acct_exch_type', 'A01', '上海A股'), ('acct_exch_type', 'A02', '深圳A股'),
    ('acct_exch_type', 'B01', '青禾基金'), ('acct_exch_type', 'B22', '远岚基金'),
    ('acct_exch_type', 'C01', '证券理财'), ('acct_exch_type', 'D01', '信托理财'),
    ('acct_exch_type', 'F01', '期货'), ('acct_exch_type', 'G01', '场外账户'),
    ('acct_exch_type', 'H01', '港股'), ('acct_exch_type', 'S01', '银行理财'),
    ('acct_exch_type', 'Z01', '资产账户'),
    ('agree_type', '1', '产品购买协议'), ('agree_type', '2', '风险揭示协议'),
    ('agree_type', '3', '电子签名约定书'), ('agree_type', 'G', '服务协议'), ('agree_type', 'S', '补充协议'),
    ('agree_type', 'o', '理财开户协议'), ('agree_type', 't', '通办业务约定书'),
    ('agree_type', '@', '分类协议'),
    ('agree_sub_type', '01', '现金管理'), ('agree_sub_type', '02', '定期定额'),
    ('agree_sub_type', '03', '投资顾问'),
    ('sub_risk_flag', '0', '未签署'), ('sub_risk_flag', '1', '已签署'),
    ('sub_risk_flag', 'a', '已签署电子版'), ('sub_risk_flag', 'b', '已签署纸质版'),
    ('sign_status', '0', '已签署'), ('sign_status', '1', '已取消'),
    ('exchange_type', '1', '上海'), ('exchange_type', '2', '深圳'),
    ('id_kind', '0', '身份证'), ('id_kind', '1', '护照'), ('id_kind', '2', '营业执照'),
    ('id_kind', 'P', '组织机构代码'), ('id_kind', 'T', '事业法人登记证书'),
    ('organ_flag', '0', '个人'), ('organ_flag', '1', '机构'), ('organ_flag', '3', '产品'),
    ('client_gender', '0', '男'), ('client_gender', '1', '女'),
    ('client_status', '0', '正常'), ('client_status', '1', '冻结'), ('client_status', '3', '销户'),
    ('client_status', 'F', '待规范'),
    ('fundacct_status', '0', '正常'), ('fundacct_status', '1', '冻结'), ('fundacct_status', '3', '销户'),
    ('fundacct_status', 'F', '待规范'),
    ('holder_status', '0', '正常'), ('holder_status', '1', '冻结'), ('holder_status', '3', '销户'),
    ('holder_status', 'F', '待规范'),
    ('ofund_account_status', '0', '正常'), ('ofund_account_status', '1', '冻结'),
    ('ofund_account_status', '3', '销户'), ('ofund_account_status', 'b', '开户待确认'),
    ('ofund_account_status', 'c', '修改待确认'),
    ('corp_risk_level', '1', '保守型'), ('corp_risk_level', '2', '谨慎型'),
    ('corp_risk_level', '3', '稳健型'), ('corp_risk_level', '4', '积极型'),
    ('corp_risk_level', '5', '激进型'),
    ('of_risk_level', '1', '保守型'), ('of_risk_level', '2', '谨慎型'), ('of_risk_level', '3', '稳健型'),
    ('of_risk_level', '4', '积极型'), ('of_risk_level', '5', '激进型'),
    ('deputy_rights', '1', '委托'), ('deputy_rights', '2', '查询'), ('deputy_rights', '3', '存取款'),
    ('deputy_rights', '4', '签署协议'),
    ('entrust_way', '1', '电话委托'), ('entrust_way', '4', '柜台委托'), ('entrust_way', '7', '网上委托'),
    ('business_flag', '1507', '电子协议签署'), ('business_flag', '1508', '电子协议补签'),
    ('business_flag', '1509', '电子协议取消'), ('business_flag', '48023', 'ETF协议签署'),
    ('business_flag', '48024', 'ETF协议注销');
