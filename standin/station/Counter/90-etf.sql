-- ETF codes and the clients' ETF agreements. Shanghai ('1') gives its ETF codes with their names; Shenzhen
-- ('2') gives them without, and their names come from its stocks. 159949 has no stock, 510990 is no longer
-- an ETF code.

-- stock_type: '0' a share, 'T' an ETF.
CREATE TABLE stocks (exchange_type TEXT, stock_type TEXT, stock_code TEXT, stock_name TEXT);
CREATE INDEX stocks_of_exchange ON stocks (exchange_type);
INSERT INTO stocks VALUES
    ('1', '0', '600010', '滨江钢铁'),
    ('1', 'T', '510050', '青禾上证50ETF'),
    ('1', 'T', '510300', '远岚沪深300ETF'),
    ('1', 'T', '512880', '青禾证券ETF'),
    ('2', '0', '000021', '北原电子'),
    ('2', 'T', '159901', '远岚深证100ETF'),
    ('2', 'T', '159915', '青禾创业板ETF'),
    ('2', 'T', '159919', '远岚深300ETF'),
    ('2', '0', '300050', '云岭机械');

CREATE TABLE etf_codes (exchange_type TEXT, stock_code TEXT, stock_name TEXT DEFAULT '');
CREATE INDEX etf_codes_of_exchange ON etf_codes (exchange_type);
INSERT INTO etf_codes (exchange_type, stock_code, stock_name) VALUES
    ('1', '510050', '青禾上证50ETF'),
    ('1', '510300', '远岚沪深300ETF'),
    ('1', '512880', '青禾证券ETF');
INSERT INTO etf_codes (exchange_type, stock_code) VALUES
    ('2', '159901'), ('2', '159915'), ('2', '159919'), ('2', '159949');

-- stock_code '!' stands for all ETF codes of the exchange.
CREATE TABLE etf_agreements (
    fund_account TEXT, client_id TEXT, exchange_type TEXT, stock_code TEXT, sign_date INTEGER DEFAULT 20261229,
    serial_no INTEGER DEFAULT 0
);
INSERT INTO etf_agreements (fund_account, client_id, exchange_type, stock_code) VALUES
    ('100001', '80001', '1', '510300'),
    ('100001', '80001', '1', '510990'),
    ('100001', '80001', '2', '!');
