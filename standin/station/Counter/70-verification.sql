-- What the verification of a client asks the counter.

-- password: the salt, '$', and the SHA-256 of salt and password, in the form that the password encoder
-- makes of it; a password that comes as typed is encoded first. Every password of the demo clients is 123456.
CREATE TABLE client_passwords (fund_account TEXT, password_type TEXT, password TEXT,
                               PRIMARY KEY (fund_account, password_type));
INSERT INTO client_passwords VALUES
    ('100001', '1', '434bccae$7754e0ee433c214116538b911051e2d4dcbeb8cb8f4ceeee673df6624a6b9f05'),
    ('100001', '2', '9f98a719$2b720480f1eebf34a03db02e6bef4b88fe6c58d2c239e4c9d5db96037ca4a081'),
    ('100001', '3', 'e73e8380$ff93deaa6c63741749530b509da9134e621b91ab770cb04da438b21fdfcb8da2'),
    ('100002', '1', '56f9c66c$f7cd5e57c2d3fbe98cabb7890295ac514141c8851bc4a40c1bfd4c1526971080'),
    ('100002', '2', '541f6fac$c1054affcd918b456bfa32d4430175aa48f33bc50d86d2c55a90a02c73272517'),
    ('100002', '3', '036db2b6$7e8a4f1a4b498f37ad50bcc7ae8d606688aaac032deef80d859f04a637cf4833'),
    ('100003', '1', '0281660d$08518b23cbab6501f34a4996fb6da2b010a98df9c993751c836b25848aeb02d8'),
    ('100003', '2', 'e2fab451$e81c4af78f1960019c7c57ab1a3e23a2383a048b680fa59ec545af59e09565d2'),
    ('100003', '3', '1b13f2dd$2416d31dc9f063932bc41c869ffcce1fe4b3d0a2d8a100ae2aad67836dceea74'),
    ('100004', '1', 'b4556236$30ed8144cd2e6cd31a87b3004c689741deaf8f89d0aa3dff817290196c8455a7'),
    ('100004', '2', 'f32b66d2$ade28b94f88842ef89a2dd2d7779823775349b73ade3fe5343421c4d743ab9ae'),
    ('100004', '3', '59b2a71f$d03bd1c8a2f744c87aecea7c074a28aba4af62399148d3c8314a1737b5a64872'),
    ('100005', '1', 'c74f82fe$73546123b633308d7ded59d30e61dae8f3163a3722ec34e2837a0ce2a62b564c'),
    ('100005', '2', '79b5461f$dcc7434bb31a55dfa2da18d59c3d7c2078ea82436ce64a834ae7d10246c314c1'),
    ('100005', '3', 'ced59c10$cba90bfad66beaadeadfb752c32c1e1425f55db0f505656fef254ca15f9a4297'),
    ('100006', '1', 'e3a8eb64$ca5d3ae444488e68dd3ee70027e023d1265dbfe79c477d79bd40866411106650'),
    ('100006', '2', '1e2d3fb1$da518df28a04a34f548c50bf28241d2d91de1a26478555be351f11bdccc87c52'),
    ('100006', '3', 'e9a8471c$ad970ef37eac562ad439695c0be87a3d1b3dcd0ba32a0ffbe745a72fe293cb99'),
    ('100007', '1', '17261832$51f370d34d33eebae0da29aa5f80594fa001b4a36fe62d4fc47f3ce00d8e55da'),
    ('100007', '2', 'd3f704c8$de8a21c8b6a24ea3e9e67742f08ebe734d2a9dfb64f87486978f1e6388188b8f'),
    ('100007', '3', '0aef1af8$e1f08a59df835abb6bb81f98df6f9d95b2c09b4c02d1a5a1c2f5127e72bb8bc0'),
    ('100008', '1', '99c2e9bf$596f79c32b20553b0ba78f1254316205ad370f057721bc7244e1a65b0b972172'),
    ('100008', '2', '86f5eb40$e9d613ec2eedcc2c1e11e022d32b7730da634fc9d35a95e558f65b2ca474496a'),
    ('100008', '3', '2e77e192$391ebd629c249bc4a730bb821f7fd35ecbbeb60a6cd8a7a6b71de2b1e468c3fa'),
    ('100009', '1', '53c95667$654382800085a5d2891f141c6b7f06bff97a7506d949346c7c7356313be3f526'),
    ('100009', '2', 'cdb8d8d4$8ce78eae119ac49d730aa4a429188fcde87c00201e9070c91a9b9f17d5d85c16'),
    ('100009', '3', 'ca4048a9$b0a608d999c2ff4e5df648fc7e6fd404b443fb8b2779f6625ddd7900013a5e98'),
    ('100010', '1', '0578a141$25c4980eb485dd3c1f0ce14bb22a7e41287cdd249da35a11f96b92a6a14f7938'),
    ('100010', '2', '3eb86de3$37699a9e08d2e30fe9e26e7847801d8dc5458fbddfd776fe1543819bbcb4f2e3'),
    ('100010', '3', 'f187899f$97961c8938e6b97a2bbdf62117a38d479c1d0a02cff330276e936648a1d75f66'),
    ('100011', '1', 'd98c4a36$21131b8b52c073c6b76b0de34f5343d8d22152a9dd06c268893d04f15b8d4d86'),
    ('100011', '2', 'db75bf28$704e9e94bb3254ed72cc4dc230f3bd97dbff2f41edaa431654ec6b34dd339df7'),
    ('100011', '3', '8f0eba72$77914e7ca5d61aefd9926480df3223d00fa56971075b459aad771f8c2e4eedd7'),
    ('200001', '1', 'cc5d8f5a$b32c1b8441feed7bddbf633ee943ad6e7f783e951d9a3c7530a180d5615866f4'),
    ('200001', '2', '57c0a3b7$23b245961d4ad70c00aaad20f5f86628c1c4195da9227a08add3d966dd60b509'),
    ('200001', '3', '14ede06c$70229c405e47243d50276c6f03fa4e25137b92e6a28265d4b46512af58b0d84b'),
    ('200002', '1', '5f317c45$a7a1acca8ec7ab3822e9e0e7bd8fa9128e1a0c4ff7a6ca3018e02e17428ffa9a'),
    ('200002', '2', 'a26772e6$d1d0cfaa68a9d080ecf7c1b968e4eddbeabe873abc91c69b98d18d5299acd651'),
    ('200002', '3', '9362fb0b$8edd4be380ed9a65a344a3d2bd93717f62905889fa5716362bfa0ed2e4c2e974'),
    ('300001', '1', 'f293b90c$c0523affb03582601c54da17c78eff2aefca16f7a6726cca5aeb6267e0f83815'),
    ('300001', '2', 'd307a565$28b892f60caec224c762e56b7ce44ba0112dd6776179891bad07363c7468c09b'),
    ('300001', '3', '377f777f$663fb1983fdc067da2555a01cbb9196e4ba47cb1a491bf8dd12a5a74beb471ba');

-- operator_rights: 'Z' handles clients of other branches, 'b' may go on without the client's password.
CREATE TABLE operator_rights (operator_no TEXT PRIMARY KEY, operator_rights TEXT);
INSERT INTO operator_rights VALUES ('8001', 'Zb');

-- Functions that the operator's menu rights grant for clients of a branch.
CREATE TABLE menu_rights (operator_no TEXT, branch_no INTEGER, function_id INTEGER);

-- Functions of a menu that are not enabled across branches.
CREATE TABLE menu_disabled_functions (menu_id INTEGER, function_id INTEGER, function_name TEXT);

-- The agreements a client has signed, by type; 't' is the cross-branch agreement.
CREATE TABLE signed_agreement_types (client_id TEXT, agree_type TEXT);
INSERT INTO signed_agreement_types VALUES ('90001', 't'), ('90002', 't');

-- The suspected-risk list. pass_flag: '0' refuses the business, '1' asks the operator.
CREATE TABLE suspected_risks (client_id TEXT, error_id INTEGER, pass_flag TEXT, error_msg TEXT);

-- Business a client is barred from, or that needs the operator's confirmation: pass_flag as above.
CREATE TABLE prohibited_business (client_id TEXT, function_no INTEGER, pass_flag TEXT, return_msg TEXT);

-- Identity cards that reached the counter from a reader.
CREATE TABLE uploaded_cards (
    client_id TEXT, client_name TEXT, client_gender TEXT, id_nation TEXT, id_kind TEXT, id_no TEXT,
    id_begindate INTEGER, id_enddate INTEGER, birthday INTEGER, id_address TEXT, issued_depart TEXT
);

-- The electronic archive. query: 1 for the first archive query, 2 for the second. The store of the
-- stand-in archive draws an image on first fetch when it has no file of that name.
CREATE TABLE client_images (
    query INTEGER DEFAULT 1, client_id TEXT, image_no TEXT, image_set TEXT DEFAULT '1', up_flag TEXT DEFAULT '1',
    branch_no INTEGER, efile_dir TEXT DEFAULT '/archive/', file_path TEXT, file_md5 TEXT DEFAULT '',
    password_flag TEXT DEFAULT '0'
);
INSERT INTO client_images (client_id, image_no, branch_no, file_path) VALUES
    ('90001', '80', 9, '90001_80.jpg');

-- Scans that the verification registered.
CREATE TABLE scan_records (
    client_id TEXT, image_no TEXT, branch_no INTEGER, scanimage_id TEXT, arch_storage_id REAL, operator_no TEXT
);

INSERT INTO sys_config (config_no, branch_no, char_config, int_config, str_config, remark) VALUES
    (1400, 0, '', 0, '通办', 'name of the cross-branch business'),
    (1402, 0, '0', 0, '', '1: the operator''s cross-branch right alone decides'),
    (1403, 0, '0', 0, '', '1: an individual of another branch proves by card and password'),
    (1405, 0, '0', 0, '', '1: without the cross-branch agreement the business is refused'),
    (14021, 0, '2', 0, '', '2: the suspected-risk list is asked'),
    (9200, 0, '', 0, '00', 'a first 1 asks the archive a second time');
