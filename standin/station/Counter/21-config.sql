-- The counter's system configuration and system arguments.

-- A row of branch 0 holds for the whole company; a row of a branch holds over it there.
CREATE TABLE sys_config (
    config_no INTEGER, branch_no INTEGER, company_type TEXT DEFAULT '0', char_config TEXT DEFAULT '',
    int_config INTEGER DEFAULT 0, str_config TEXT DEFAULT '', remark TEXT
);
INSERT INTO sys_config (config_no, branch_no, char_config, int_config, str_config, remark) VALUES
    (1100, 0, '1', 0, '', 'risk rating expiry is checked after a client is loaded'),
    (1113, 0, '0', 0, '', 'status F counts as normal'),
    (1113, 9, '1', 0, '', 'status F counts as normal'),
    (1189, 0, '', 0, 'a', 'pending formalities that refuse the business'),
    (1210, 0, '', 0, 'c', 'pending formalities that are only shown'),
    (5185, 0, '1', 0, '', 'mode of the long-term information check'),
    (5186, 0, '', 0, ' ', 'pending formalities that must also be there, in modes other than 1');

CREATE TABLE sys_args (
    branch_no INTEGER, company_no INTEGER, company_name TEXT, user_id TEXT, branch_name TEXT,
    init_date INTEGER, sys_status TEXT, system_name TEXT, counter_type TEXT
);
INSERT INTO sys_args VALUES (8, 1, '澜汇证券股份有限公司', 'lanhui', '滨江路营业部', 20261229, '0', '集中交易系统', '1');
