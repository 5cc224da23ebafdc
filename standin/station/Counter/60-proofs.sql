-- What a graphical proof shows of a client, and the clients' ratings of a service.

-- The client fields that a graphical proof may show, for each kind of client.
CREATE TABLE organ_fields (organ_flag TEXT, field_name TEXT);
INSERT INTO organ_fields VALUES
    ('0', 'client_name'), ('0', 'client_gender'), ('0', 'id_kind'), ('0', 'id_no'), ('0', 'mobile_tel'),
    ('0', 'address'), ('0', 'risk_level'),
    ('1', 'full_name'), ('1', 'id_kind'), ('1', 'id_no'), ('1', 'home_tel'), ('1', 'address'),
    ('1', 'instrepr_name');

CREATE TABLE service_ratings (
    rating_serial_no INTEGER, function_id INTEGER, branch_no INTEGER, fund_account TEXT, client_id TEXT,
    evl_level INTEGER, join_serial_no INTEGER
);
