-- The clients' securities holder accounts. exchange_type: '1' Shanghai, '2' Shenzhen. holder_level '0' and
-- '1' are real accounts; '2' is a virtual one, which agreements are not signed for.

CREATE TABLE stock_holders (
    fund_account TEXT, exchange_type TEXT, stock_account TEXT, holder_level TEXT, holder_name TEXT,
    full_name TEXT, id_no TEXT, branch_no INTEGER DEFAULT 8, report_account TEXT DEFAULT '',
    internal_account TEXT DEFAULT '', main_flag TEXT DEFAULT '1', ordinal INTEGER DEFAULT 1,
    id_kind TEXT DEFAULT '0', asset_prop TEXT DEFAULT '0', holder_kind TEXT DEFAULT '0',
    report_level TEXT DEFAULT '0', holder_status TEXT DEFAULT '0', regflag TEXT DEFAULT '1',
    holder_rights TEXT DEFAULT '', bondreg TEXT DEFAULT '0', seat_no TEXT DEFAULT '', holder_restriction TEXT DEFAULT '',
    open_date INTEGER DEFAULT 20150601, position_str TEXT DEFAULT '', acode_account TEXT DEFAULT ''
);
INSERT INTO stock_holders (fund_account, exchange_type, stock_account, holder_level, holder_name, full_name, id_no)
VALUES
    ('100001', '1', 'A990000001', '0', '张明远', '张明远', '990101198003150010'),
    ('100001', '2', '0990000001', '0', '张明远', '张明远', '990101198003150010'),
    ('100001', '1', 'A990000091', '2', '张明远', '张明远', '990101198003150010'),
    ('100002', '1', 'A990000002', '2', '张明远', '张明远', '990101198003150010'),
    ('100003', '1', 'B990000003', '0', '云岭机械', '云岭机械制造有限公司', '91990101MA0000001X'),
    ('100009', '2', '0990000009', '0', '王珅', '王珅', '990101198505030094'),
    ('200001', '2', '0990000004', '1', '李思源', '李思源', '990101198607110124');
UPDATE stock_holders SET id_kind = '2', holder_kind = '1' WHERE fund_account = '100003';
UPDATE stock_holders SET main_flag = '0', ordinal = 2 WHERE stock_account = 'A990000091';
UPDATE stock_holders SET report_account = stock_account, seat_no = CASE exchange_type WHEN '1' THEN '12345' ELSE '123456' END,
    acode_account = '180000' || substr(fund_account, 1, 6);
