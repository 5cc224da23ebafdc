-- The counter review.

-- password: the salt, '$', and the SHA-256 of salt and password.
CREATE TABLE supervisors (code TEXT PRIMARY KEY, password TEXT);
INSERT INTO supervisors VALUES
    ('9001', 'c41f7a90$dbc98e68a7ec3eed6721d953df3fe9f3231b673a8244343ecf9adbdfaf92d453');

-- Whose operations need the named supervisor at the counter, the back office, or both.
CREATE TABLE review_rules (client_id TEXT PRIMARY KEY, supervisor TEXT, back_office INTEGER);
INSERT INTO review_rules VALUES
    ('80009', '9001', 0),
    ('80010', '', 1);

-- state: 'open', 'approved' or 'used'.
CREATE TABLE face_reviews (process_id INTEGER, function_no INTEGER, client_id TEXT, op_content TEXT, state TEXT);
CREATE TABLE pending_reviews (function_no INTEGER, client_id TEXT, op_content TEXT, business_data BLOB);
