/*
 * Describes the customer functions of the counter in one constant table and sends them by number.
 * An entry holds the function number, the header, the time-out and the fields of the body, with
 * their names, kinds and sizes but no values. Headers and bodies that recur are named once above
 * the table, and the other bodies are written inside their entries. CallCustFunc passes the table
 * and the session to CallCatalogued, while CustomerCatalogue gives out the same table, so both
 * work from one description.
 */
#include "counter/CustFunc.h"

namespace {

using namespace header;
using Body = std::vector<FieldDef>;

// The headers, named for how they differ from the standard one.
constexpr FieldDef kLatePassword[] = {kOpBranchNo, kOperatorNo, kUserType, kOpStation255, kOpEntrustWay,
                                      kMenuId,     kFunctionId, kBranchNo, kOpPassword15, kAuditAction};
// The first nine of kLatePassword's ten fields, which drops only the closing kAuditAction and
// leaves kOpPassword15 at the end. The 9 depends on that order: with a field added ahead of the
// audit action, either the password or the new field would fall out of the cut until the count
// became 10. Functions 143303 and 143304 use this header, with time-outs of 15000 and 5000.
constexpr FieldList kLatePasswordNoAudit = FieldList(kLatePassword).first(9);
// The same ten fields as kLatePassword with the last two exchanged: the audit action is ninth and
// the password tenth. Nothing but the order tells the two arrays apart, so order is part of what a
// header states, and the two must not be merged or sorted. Cutting this one with first(9) would
// drop the password and keep the audit action, the reverse of kLatePasswordNoAudit. Function
// 143002 alone uses it, ahead of client_id and remark.
constexpr FieldDef kLastPassword[] = {kOpBranchNo, kOperatorNo, kUserType, kOpStation255, kOpEntrustWay,
                                      kMenuId,     kFunctionId, kBranchNo, kAuditAction,  kOpPassword15};
// One field shorter than kNoAudit below, so the ninth field of kStandard is the whole difference
// between the two. Both counts rely on the order inside kStandard: a field inserted or moved among
// its first nine changes these headers without any edit here. Seven functions use this one, with
// time-outs from 5000 for 143011 and 143012 up to 60000 for 143060, 143305 and 143306.
constexpr FieldList kNoBranchNoAudit = FieldList(kStandard).first(8);
// Cut from the same array as kNoBranchNoAudit but one field longer; whatever kStandard holds from
// the tenth place on is left off. Functions 143013, 143042 and 143043 use it. The header does not
// settle the time-out: 143042 is the one entry with 10000, while 143043 has the same header and
// 5000.
constexpr FieldList kNoAudit = FieldList(kStandard).first(9);
// Nine fields without kBranchNo. It is written out because first() can only drop fields from the
// end, and here the audit action stays while the branch goes. Its two users, 143015 and 143016,
// carry branch_no as the last field of their bodies instead, so adding kBranchNo here would put
// the branch into those requests twice. The en_branch_no that opens the body of 143015 is a
// separate field of size 2000.
constexpr FieldDef kNoBranch[] = {kOpBranchNo,   kOperatorNo, kUserType,   kOpPassword15, kOpStation255,
                                  kOpEntrustWay, kMenuId,     kFunctionId, kAuditAction};
// Holds the ten fields of kLatePassword in another order: the station is third instead of fourth,
// the branch fourth instead of eighth, the user type fifth and the password sixth. The audit
// action closes both. Function 143018 alone uses it, with a body that likewise has its own order:
// init_date, serial_no and then client_id.
constexpr FieldDef kEarlyStation[] = {kOpBranchNo,   kOperatorNo,   kOpStation255, kBranchNo,   kUserType,
                                      kOpPassword15, kOpEntrustWay, kMenuId,       kFunctionId, kAuditAction};
// Three fields only: no branch, user type, password, station or audit action. The function id
// stands ahead of the menu id here, while the other headers written out above have the menu id
// directly ahead of the function id. Function 143033 alone uses it; its neighbours 143030 to
// 143032 also deal with messages but take kStandard, so a new message function cannot simply copy
// the header of the entry next to it.
constexpr FieldDef kMinimal[] = {kOperatorNo, kFunctionId, kMenuId};

// clang-format off

// The bodies that several functions share.
const Body kClient{Str("client_id", 18)};
// Carries branch_no in the body, so it belongs with a header that leaves the branch out; behind
// kLatePassword, for example, the name would stand in the request twice. Both users, 143012 and
// 143302, take kNoBranchNoAudit. The fund account comes ahead of the client, the reverse of
// kClientAccount. The time-out belongs to the entry and not to the body: it is 5000 for 143012 and
// 15000 for 143302.
const Body kAccountAtBranch{Str("fund_account", 18), Str("client_id", 18), Int("branch_no")};
// The client comes first here, while kAccountAtBranch and the body of 143011 begin with the fund
// account, so equal names do not make these lists interchangeable. Functions 143022, 143035 and
// 143040 use it. Like the other shared bodies it must be defined above kFunctions: the vectors of
// one source file are built from top to bottom, and a table placed higher would read a vector that
// does not exist yet.
const Body kClientAccount{Str("client_id", 18), Str("fund_account", 18)};
// Functions 143037, 143038 and 143039 have this body, the same header and the same time-out, so
// the function number alone tells their requests apart. A field added here reaches all three; if
// only one of them needs it, give that entry a list of its own. The two dates are integers, while
// codes such as nationality, partner_duty_kind and partner_status are strings of size 3 or 1.
const Body kPartner{
    Str("client_id", 18), Str("id_kind", 1), Str("id_no", 32), Str("partner_name", 64), Int("id_begindate"),
    Int("id_enddate"), Str("nationality", 3), Str("partner_duty_kind", 1), Str("partner_duty_flag", 1),
    Str("partner_status", 1)};
// Shared by 143046 and 143047. The order of position_str and request_num is not the same
// throughout the table: the position comes first here, in 143025 and in 143033, but request_num
// comes first in kStatistics, 143211 and 143222. Take the order from the function's own entry and
// not from a similar one. The position is a string of size 32, while serial_no and request_num are
// integers.
const Body kPageBySerial{Int("serial_no"), Str("position_str", 32), Int("request_num")};
// Four of the nine fields have size 2000, so the strings add up to 4 * 2000 + 1 + 18 + 32 = 8051
// by their declared sizes, far more than in the other shared bodies. Functions 143060 and 143306
// use it, both with kNoBranchNoAudit and a time-out of 60000, so the two entries differ in their
// number alone. A value for en_branch_no must be set under that name: it is not the branch_no of a
// header.
const Body kStatistics{
    Str("en_branch_no", 2000), Str("account_data_char", 1), Str("client_id", 18), Int("request_num"),
    Int("total_action"), Str("group_columns", 2000), Str("compute_columns", 2000),
    Str("groupby_string", 2000), Str("position_str", 32)};
// Shared by seven functions: 143201 to 143204, 143206, 143220 and 143224. They also agree in
// header and time-out, so only the number states which of them is meant. Function 143205 lies in
// the middle of that range but cannot use this body, because its push_date and push_time stand
// between acct_oper_id and remark.
const Body kOperationRemark{Str("acct_oper_id", 32), Str("remark", 2000)};
// The operator in the body is op_operator_no, a different name from the operator_no that
// InitBusiFields sets. Parameters are matched by their whole name, so setting one leaves the other
// unfilled. Functions 143207 and 143209 use this body; 143208 between them takes kOperation, which
// names no operator.
const Body kOperationOperator{Str("acct_oper_id", 32), Str("op_operator_no", 18)};
// One field in braces still makes a list, so the entries of 143208 and 143221 look like the
// others. The size of acct_oper_id is 32 here, in kOperationRemark, in kOperationOperator and in
// the bodies of 143205 and 143217; change them together. Function 143214 takes en_acct_oper_id
// with size 255 and 143210 takes acct_task_id, so neither can share this body.
const Body kOperation{Str("acct_oper_id", 32)};
// Names neither a client nor an operation: besides the header, the operator is all that 143218 and
// 143223 send. This is again op_operator_no and has to be set even when it equals the operator of
// the header. Function 143222 has the field too, but as the sixth of eleven, so it keeps its own
// list.
const Body kOperatorOnly{Str("op_operator_no", 18)};
// The two fields of kClientAccount followed by a remark of size 2000. All six functions from
// 143250 to 143255 use it with the same header and time-out, so a wrong number still makes a
// well-formed request, only for another function. Function 143200 looks similar but has
// acct_task_kind ahead of the remark and therefore a body of its own.
const Body kAccountRemark{Str("client_id", 18), Str("fund_account", 18), Str("remark", 2000)};
// One body under two different headers: 143304 takes kLatePasswordNoAudit and a time-out of 5000,
// while 143305 takes kNoBranchNoAudit and 60000. The entries must therefore not be made alike
// because their bodies match. The field account_data_char, of size 1, is not the account_data of
// size 64 that 143001 and others carry, and a value set under one name does not fill the other.
const Body kAccountData{
    Str("client_id", 18), Str("account_data_char", 1), Int("action_in"), Str("remark", 2000)};
// Shared by 143314 and 143315. The client's name and the receiver's name are separate fields of
// sizes 60 and 64, so the receiver need not be the client. The address, zipcode, mobile_tel and
// e_mail fields have the same names and sizes as in 143001. The remark is not the last field here,
// since e_mail follows it; a field appended at the end comes after both.
const Body kDelivery{
    Str("client_id", 18), Str("fund_account", 18), Str("client_name", 60), Str("receive_name", 64),
    Str("mobile_tel", 24), Str("address", 120), Str("zipcode", 6), Str("remark", 2000), Str("e_mail", 64)};
// The serial number goes ahead of the date, while 143018 and 143108 have init_date first. Both
// fields are integers, so exchanging them would not show in their kinds, only in what the counter
// reads. Functions 143332 and 143333 use this body and otherwise differ in their number alone.
const Body kSerialAndDate{Int("serial_no"), Int("init_date")};
// Names only the branch that the account goes to; 143006, 143007 and 143026 also carry
// branch_no_src. As branch_no_dest is a name of its own, it can stand beside a branch_no in the
// header. Functions 143337, 143339 and 143344 share this body. Functions 143342 and 143343 have
// further fields between the account and the target branch, and 143336 has no account, so those
// three keep their own lists.
const Body kAccountMove{Str("client_id", 18), Str("fund_account", 18), Int("branch_no_dest")};
// The day is called date here and comes after the remark, while kSerialAndDate calls it init_date
// and puts it right behind the serial number. A value set under init_date would leave this field
// unfilled. Functions 143393 and 143394 share the body; 143391, in the same group, has date_clear
// instead and no serial number.
const Body kRecordRemark{Int("serial_no"), Str("remark", 2000), Int("date")};

// Number, header, time-out in milliseconds, body.
const CatalogueEntry kFunctions[] = {
    // Opening and maintaining a client
    {143001, kLatePassword, 5000, {
        Int("dev_branch_no"), Str("client_card", 32), Str("client_name", 60), Str("full_name", 64),
        Int("corp_client_group"), Int("corp_risk_level"), Str("asset_level", 1), Str("client_gender", 1),
        Str("nationality", 3), Str("organ_flag", 1), Str("id_kind", 1), Str("id_no", 32), Int("id_begindate"),
        Int("id_enddate"), Int("birthday"), Str("id_address", 120), Str("address", 120), Str("zipcode", 6),
        Str("city_no", 4), Str("home_tel", 32), Str("mobile_tel", 24), Str("office_tel", 32),
        Str("officeaddress", 120), Str("officezip", 6), Str("e_mail", 64), Str("fax", 32),
        Str("degree_code", 1), Str("profession_code", 2), Float("income", 2), Str("child_flag", 1),
        Str("child_id", 32), Str("statement_flag", 1), Str("account_data", 64), Str("risk_info", 64),
        Str("msn_id", 64), Str("skype_id", 64), Str("developer", 60), Str("develop_source", 64),
        Str("cost_place", 1), Str("remark", 2000), Str("organ_code", 32), Int("organ_audit_date"),
        Str("tax_register", 32), Str("business_licence", 32), Str("instrepr_name", 64),
        Str("instrepr_id_kind", 1), Str("instrepr_id_no", 32), Int("instrepr_id_begindate"),
        Int("instrepr_id_enddate"), Str("instrepr_tel", 32), Str("contact_name", 64),
        Str("contact_id_kind", 1), Str("contact_id_no", 32), Int("contact_id_begindate"),
        Int("contact_id_enddate"), Str("contact_tel", 32), Str("relation_name", 120),
        Str("relation_id_kind", 1), Str("relation_id_no", 32), Int("relation_id_begindate"),
        Int("relation_id_enddate"), Str("relation_tel", 32), Str("prove_id_kind", 1), Str("prove_id_no", 32),
        Int("prove_id_begindate"), Int("prove_id_enddate"), Str("company_kind", 16), Str("work_range", 2000),
        Str("control_holder", 64), Float("register_fund", 2), Str("register_money_type", 3),
        Str("home_page", 64), Str("password", 15), Str("querypwd", 15), Int("organ_code_begindate"),
        Int("organ_code_enddate"), Str("control_id_kind", 1), Str("control_id_no", 32),
        Int("control_id_begindate"), Int("control_id_enddate"), Str("duty_name", 64), Str("duty_id_kind", 1),
        Str("duty_id_no", 32), Int("duty_id_begindate"), Int("duty_id_enddate"), Str("duty_tel", 32),
        Int("tax_registe_begindate"), Int("tax_registe_enddate"), Str("work_status_name", 60),
        Str("company_name", 64), Int("business_licence_begindate"), Int("business_licence_enddate"),
        Str("control_person", 60), Str("industry_type", 2), Str("scanimagecache_id", 16),
        Str("en_contact_type", 16), Str("contact_freq", 1), Str("market_code", 6),
        Int("regtax_registe_begindate"), Int("regtax_registe_enddate"), Str("regtax_register", 32),
        Str("state_owned_prop", 1), Str("issued_depart", 64), Int("business_audit_date"),
        Int("aml_risk_level"), Int("corp_begin_date"), Int("corp_end_date"), Str("market_prop", 1),
        Str("register_fund_prop", 1), Str("market_place", 64), Str("job_title", 1),
        Str("certificate_type", 1), Str("certificate_id", 32), Int("work_date"), Str("en_agree_type", 255),
        Str("sec_relation_name", 60), Str("sec_relation_phone", 32), Str("socialral_type", 1),
        Str("client_id", 18)}},
    {143002, kLastPassword, 5000, {Str("client_id", 18), Str("remark", 2000)}},
    {143003, kLatePassword, 5000, kClient},
    {143004, kLatePassword, 5000, {
        Str("client_id", 18), Str("client_card", 32), Int("corp_client_group"), Str("asset_level", 1),
        Str("client_gender", 1), Str("nationality", 3), Str("organ_flag", 1), Str("remark", 2000)}},
    {143005, kLatePassword, 5000, {
        Str("client_id", 18), Int("birthday"), Str("zipcode", 6), Str("city_no", 4), Str("home_tel", 32),
        Str("office_tel", 32), Str("address", 120), Str("id_address", 120), Str("e_mail", 64), Str("fax", 32),
        Str("mobile_tel", 24), Str("degree_code", 1), Str("profession_code", 2), Float("income", 2),
        Str("child_flag", 1), Str("child_id", 32), Str("statement_flag", 1), Str("account_data", 64),
        Str("risk_info", 64), Str("officeaddress", 120), Str("officezip", 6), Str("msn_id", 64),
        Str("skype_id", 64), Str("developer", 60), Str("develop_source", 64), Str("cost_place", 1),
        Str("remark", 2000), Str("company_name", 64), Str("control_person", 60), Str("industry_type", 2),
        Str("issued_depart", 64), Str("en_contact_type", 16), Str("contact_freq", 1), Str("job_title", 1),
        Str("certificate_type", 1), Str("certificate_id", 32), Int("work_date"), Str("benefit_person", 120),
        Str("sec_relation_name", 60), Str("sec_relation_phone", 32), Str("socialral_type", 1)}},
    {143006, kStandard, 5000, {
        Str("client_id", 18), Int("branch_no_src"), Int("branch_no_dest"), Str("remark", 2000)}},
    {143007, kStandard, 5000, {
        Str("client_id", 18), Str("treat_status", 1), Int("branch_no_src"), Int("branch_no_dest"),
        Str("position_str", 32), Int("model_no"), Int("room_code"), Str("fare_kind_str", 255),
        Int("client_group"), Str("remark", 2000), Str("en_model_no", 2000), Str("en_client_group", 2000),
        Str("en_room_code", 2000), Str("en_fare_kind", 2000)}},
    {143008, kStandard, 5000, {
        Str("client_id", 18), Str("id_kind", 1), Int("id_begindate"), Int("id_enddate"),
        Str("remark", 2000)}},
    {143011, kNoBranchNoAudit, 5000, {Str("fund_account", 18), Str("client_id", 18)}},
    {143012, kNoBranchNoAudit, 5000, kAccountAtBranch},
    {143013, kNoAudit, 5000, {Str("client_id", 18), Str("error_pathinfo", 500)}},
    {143014, kStandard, 5000, {Str("client_id", 18), Int("action_in"), Str("asset_prop", 1)}},
    {143015, kNoBranch, 5000, {
        Str("en_branch_no", 2000), Str("input_content", 1), Str("id_kind", 1), Str("exchange_type", 4),
        Str("bank_no", 4), Str("account_content", 255), Int("branch_no")}},
    {143016, kNoBranch, 5000, {Str("client_id", 18), Str("check_kind", 1), Int("branch_no")}},
    {143017, kStandard, 5000, {
        Str("client_id", 18), Str("id_no", 32), Int("id_begindate"), Int("id_enddate"), Str("remark", 2000)}},
    {143018, kEarlyStation, 5000, {Int("init_date"), Int("serial_no"), Str("client_id", 18)}},
    {143019, kStandard, 5000, {
        Str("client_id", 18), Str("id_kind", 1), Str("id_no", 32), Int("id_begindate"), Int("id_enddate"),
        Str("remark", 2000)}},
    {143020, kStandard, 5000, {
        Str("client_id", 18), Str("client_name", 60), Str("full_name", 64), Str("remark", 2000)}},
    {143021, kStandard, 5000, {
        Str("input_content", 1), Str("bank_no", 4), Str("exchange_type", 4), Str("account_content", 255),
        Str("check_type", 1), Str("id_kind", 1)}},
    {143022, kStandard, 5000, kClientAccount},
    {143023, kStandard, 5000, {
        Str("client_id", 18), Str("instrepr_name", 64), Str("instrepr_id_kind", 1), Str("instrepr_id_no", 32),
        Int("instrepr_id_begindate"), Int("instrepr_id_enddate"), Str("instrepr_tel", 32),
        Str("contact_name", 64), Str("contact_id_kind", 1), Str("contact_id_no", 32),
        Int("contact_id_begindate"), Int("contact_id_enddate"), Str("contact_tel", 32),
        Str("relation_name", 120), Str("relation_id_kind", 1), Str("relation_id_no", 32),
        Int("relation_id_begindate"), Int("relation_id_enddate"), Str("relation_tel", 32),
        Str("statement_flag", 1), Str("account_data", 64), Str("risk_info", 64), Str("msn_id", 64),
        Str("skype_id", 64), Str("developer", 60), Str("develop_source", 64), Str("cost_place", 1),
        Str("prove_id_kind", 1), Str("prove_id_no", 32), Int("prove_id_begindate"), Int("prove_id_enddate"),
        Str("company_kind", 16), Str("work_range", 2000), Str("control_holder", 64),
        Float("register_fund", 2), Str("register_money_type", 3), Str("home_page", 64), Str("e_mail", 64),
        Str("fax", 32), Str("id_address", 120), Str("address", 120), Str("zipcode", 6),
        Int("organ_code_begindate"), Int("organ_code_enddate"), Str("tax_register", 32),
        Str("control_id_kind", 1), Str("control_id_no", 32), Int("control_id_begindate"),
        Int("control_id_enddate"), Str("duty_name", 64), Str("duty_id_kind", 1), Str("duty_id_no", 32),
        Int("duty_id_begindate"), Int("duty_id_enddate"), Int("tax_registe_begindate"),
        Int("tax_registe_enddate"), Str("work_status_name", 60), Str("business_licence", 32),
        Str("organ_code", 32), Int("organ_audit_date"), Int("business_licence_begindate"),
        Int("business_licence_enddate"), Str("duty_tel", 32), Str("remark", 2000), Str("city_no", 4),
        Str("industry_type", 2), Int("business_audit_date"), Str("issued_depart", 64),
        Str("en_contact_type", 16), Str("contact_freq", 1), Str("market_code", 6),
        Int("regtax_registe_begindate"), Int("regtax_registe_enddate"), Str("regtax_register", 32),
        Str("state_owned_prop", 1), Str("market_prop", 1), Str("register_fund_prop", 1),
        Str("market_place", 64), Str("mobile_tel", 24), Str("office_tel", 32), Str("benefit_person", 120)}},
    {143024, kStandard, 5000, {Str("id_kind", 1), Str("id_no", 32)}},
    {143025, kStandard, 5000, {
        Str("input_content", 1), Str("client_name", 60), Str("id_no", 32), Str("deputy_id_no", 32),
        Str("deputy_name", 60), Str("fund_card", 32), Str("position_str", 32), Int("request_num")}},
    {143026, kStandard, 5000, {Str("client_id", 18), Int("branch_no_src"), Int("branch_no_dest")}},
    {143027, kStandard, 5000, {Str("client_id", 18), Str("client_card", 32), Str("remark", 2000)}},
    {143028, kStandard, 5000, {Str("client_id", 18), Str("field_name", 255), Str("field_value", 255)}},

    // Messages to a client
    {143030, kStandard, 5000, {
        Str("client_id", 18), Int("valid_date"), Str("message_notes", 255), Int("send_times"),
        Int("init_date_t"), Int("valid_times"), Str("criterion_prop", 1)}},
    {143031, kStandard, 5000, {
        Str("client_id", 18), Int("valid_date"), Str("message_notes", 255), Int("send_times"),
        Int("init_date_t"), Int("serial_no_t"), Int("valid_times"), Str("criterion_prop", 1)}},
    {143032, kStandard, 5000, {
        Str("client_id", 18), Int("valid_date"), Str("message_notes", 255), Int("send_times"),
        Int("serial_no_t"), Int("init_date_t")}},
    {143033, kMinimal, 5000, {
        Str("client_id", 18), Int("action_in"), Int("init_date"), Int("serial_no"), Str("criterion_prop", 1),
        Str("position_str", 32), Int("request_num")}},

    // Linked accounts, partners, rights and full client details
    {143034, kStandard, 5000, {
        Str("client_id", 18), Str("fund_account", 18), Str("client_id_src", 18), Str("fund_account_src", 18),
        Str("remark", 2000)}},
    {143035, kStandard, 5000, kClientAccount},
    {143036, kStandard, 5000, {
        Int("action_in"), Str("client_id", 18), Str("fund_account", 18), Str("stock_account", 15),
        Str("id_no", 32)}},
    {143037, kStandard, 5000, kPartner},
    {143038, kStandard, 5000, kPartner},
    {143039, kStandard, 5000, kPartner},
    {143040, kStandard, 5000, kClientAccount},
    {143042, kNoAudit, 10000, {
        Str("client_id", 18), Str("fund_account", 18), Str("client_rights_old", 64), Str("client_rights", 64),
        Int("begin_date"), Int("end_date"), Str("remark", 2000), Str("asset_prop", 1)}},
    {143043, kNoAudit, 5000, {Str("client_id", 18), Str("asset_prop", 1)}},
    {143045, kStandard, 5000, {Str("input_content", 1), Str("id_no", 32)}},
    {143046, kStandard, 5000, kPageBySerial},
    {143047, kStandard, 5000, kPageBySerial},
    {143048, kStandard, 5000, {
        Str("client_id", 18), Int("birthday"), Str("zipcode", 6), Str("city_no", 4), Str("home_tel", 32),
        Str("office_tel", 32), Str("address", 120), Str("id_address", 120), Str("e_mail", 64), Str("fax", 32),
        Str("mobile_tel", 24), Str("degree_code", 1), Str("profession_code", 2), Float("income", 2),
        Str("child_flag", 1), Str("child_id", 32), Str("statement_flag", 1), Str("account_data", 64),
        Str("risk_info", 64), Str("officeaddress", 120), Str("officezip", 6), Str("msn_id", 64),
        Str("skype_id", 64), Str("developer", 60), Str("develop_source", 64), Str("cost_place", 1),
        Str("remark", 2000), Str("company_name", 64), Str("control_person", 60), Str("industry_type", 2),
        Int("action_in"), Str("issued_depart", 64), Str("en_contact_type", 16), Str("contact_freq", 1),
        Str("job_title", 1), Str("certificate_type", 1), Str("certificate_id", 32), Int("work_date"),
        Str("benefit_person", 120), Str("sec_relation_name", 60), Str("sec_relation_phone", 32),
        Str("socialral_type", 1)}},
    {143049, kStandard, 5000, {
        Str("client_id", 18), Str("client_card", 32), Str("client_name", 60), Str("full_name", 64),
        Int("corp_client_group"), Str("asset_level", 1), Str("client_gender", 1), Str("nationality", 3),
        Str("organ_flag", 1), Str("id_kind", 1), Str("id_no", 32), Int("id_begindate"), Int("id_enddate"),
        Int("aml_risk_level")}},
    {143050, kStandard, 5000, {
        Str("client_id", 18), Str("instrepr_name", 64), Str("instrepr_id_kind", 1), Str("instrepr_id_no", 32),
        Int("instrepr_id_begindate"), Int("instrepr_id_enddate"), Str("instrepr_tel", 32),
        Str("contact_name", 64), Str("contact_id_kind", 1), Str("contact_id_no", 32),
        Int("contact_id_begindate"), Int("contact_id_enddate"), Str("contact_tel", 32),
        Str("relation_name", 120), Str("relation_id_kind", 1), Str("relation_id_no", 32),
        Int("relation_id_begindate"), Int("relation_id_enddate"), Str("relation_tel", 32),
        Str("statement_flag", 1), Str("account_data", 64), Str("risk_info", 64), Str("msn_id", 64),
        Str("skype_id", 64), Str("developer", 60), Str("develop_source", 64), Str("cost_place", 1),
        Str("prove_id_kind", 1), Str("prove_id_no", 32), Int("prove_id_begindate"), Int("prove_id_enddate"),
        Str("company_kind", 16), Str("work_range", 2000), Str("control_holder", 64),
        Float("register_fund", 2), Str("register_money_type", 3), Str("home_page", 64), Str("e_mail", 64),
        Str("fax", 32), Str("id_address", 120), Str("address", 120), Str("zipcode", 6),
        Int("organ_code_begindate"), Int("organ_code_enddate"), Str("tax_register", 32),
        Str("control_id_kind", 1), Str("control_id_no", 32), Int("control_id_begindate"),
        Int("control_id_enddate"), Str("duty_name", 64), Str("duty_id_kind", 1), Str("duty_id_no", 32),
        Int("duty_id_begindate"), Int("duty_id_enddate"), Int("tax_registe_begindate"),
        Int("tax_registe_enddate"), Str("work_status_name", 60), Str("business_licence", 32),
        Str("organ_code", 32), Int("organ_audit_date"), Int("business_licence_begindate"),
        Int("business_licence_enddate"), Str("duty_tel", 32), Str("remark", 2000), Str("city_no", 4),
        Str("industry_type", 2), Int("business_audit_date"), Int("action_in"), Str("issued_depart", 64),
        Str("en_contact_type", 16), Str("contact_freq", 1), Str("market_code", 6),
        Int("regtax_registe_begindate"), Int("regtax_registe_enddate"), Str("regtax_register", 32),
        Str("state_owned_prop", 1), Str("market_prop", 1), Str("register_fund_prop", 1),
        Str("market_place", 64), Str("mobile_tel", 24), Str("office_tel", 32), Str("benefit_person", 120)}},
    {143051, kStandard, 5000, {
        Str("client_id", 18), Str("client_card", 32), Str("client_name", 60), Str("full_name", 64),
        Int("corp_client_group"), Int("corp_risk_level"), Str("asset_level", 1), Str("client_gender", 1),
        Str("nationality", 3), Str("organ_flag", 1), Str("id_kind", 1), Str("id_no", 32), Int("id_begindate"),
        Int("id_enddate"), Str("organ_code", 32), Int("organ_audit_date"), Int("organ_code_begindate"),
        Int("organ_code_enddate"), Str("tax_register", 32), Int("tax_registe_begindate"),
        Int("tax_registe_enddate"), Str("work_status_name", 60), Str("business_licence", 32),
        Int("business_licence_begindate"), Int("business_licence_enddate"), Str("company_kind", 16),
        Str("industry_type", 2), Str("industry_range", 255), Str("work_range", 2000),
        Float("register_fund", 2), Str("register_money_type", 3), Str("city_no", 4), Str("home_page", 64),
        Str("id_address", 120), Str("address", 120), Str("zipcode", 6), Str("fax", 32), Str("e_mail", 64),
        Str("statement_flag", 1), Str("msn_id", 64), Str("skype_id", 64), Str("developer", 60),
        Str("develop_source", 64), Str("cost_place", 1), Str("instrepr_name", 64), Str("instrepr_id_kind", 1),
        Str("instrepr_id_no", 32), Int("instrepr_id_begindate"), Int("instrepr_id_enddate"),
        Str("instrepr_tel", 32), Str("contact_name", 64), Str("contact_id_kind", 1), Str("contact_id_no", 32),
        Int("contact_id_begindate"), Int("contact_id_enddate"), Str("contact_tel", 32),
        Str("relation_name", 120), Str("relation_id_kind", 1), Str("relation_id_no", 32),
        Int("relation_id_begindate"), Int("relation_id_enddate"), Str("relation_tel", 32),
        Str("control_holder", 64), Str("control_id_kind", 1), Str("control_id_no", 32),
        Int("control_id_begindate"), Int("control_id_enddate"), Str("duty_name", 64), Str("duty_id_kind", 1),
        Str("duty_id_no", 32), Int("duty_id_begindate"), Int("duty_id_enddate"), Str("duty_tel", 32),
        Str("prove_id_kind", 1), Str("prove_id_no", 32), Int("prove_id_begindate"), Int("prove_id_enddate"),
        Str("state_owned_prop", 1), Str("register_fund_prop", 1), Str("market_prop", 1),
        Str("regtax_register", 32), Int("regtax_registe_begindate"), Int("regtax_registe_enddate"),
        Str("market_code", 6), Int("business_audit_date"), Str("issued_depart", 64),
        Str("en_contact_type", 16), Str("contact_freq", 1), Str("mobile_tel", 24), Str("office_tel", 32),
        Str("benefit_person", 120), Str("market_place", 64), Str("remark", 2000), Int("aml_risk_level")}},
    {143052, kStandard, 5000, {
        Str("client_id", 18), Str("client_card", 32), Str("client_name", 60), Str("full_name", 64),
        Int("corp_client_group"), Int("corp_risk_level"), Str("asset_level", 1), Str("client_gender", 1),
        Str("nationality", 3), Str("organ_flag", 1), Str("id_kind", 1), Str("id_no", 32), Int("id_begindate"),
        Int("id_enddate"), Int("birthday"), Str("id_address", 120), Str("address", 120), Str("zipcode", 6),
        Str("city_no", 4), Str("home_tel", 32), Str("mobile_tel", 24), Str("office_tel", 32),
        Str("officeaddress", 120), Str("officezip", 6), Str("e_mail", 64), Str("fax", 32),
        Str("degree_code", 1), Str("profession_code", 2), Float("income", 2), Str("child_flag", 1),
        Str("child_id", 32), Str("statement_flag", 1), Str("account_data", 64), Str("risk_info", 64),
        Str("msn_id", 64), Str("skype_id", 64), Str("developer", 60), Str("develop_source", 64),
        Str("cost_place", 1), Str("company_name", 64), Str("control_person", 60), Str("industry_type", 2),
        Str("industry_range", 255), Str("remark", 2000), Str("issued_depart", 64), Str("en_contact_type", 16),
        Str("contact_freq", 1), Str("job_title", 1), Str("certificate_type", 1), Str("certificate_id", 32),
        Int("work_date"), Str("benefit_person", 120), Int("aml_risk_level"), Str("sec_relation_name", 60),
        Str("sec_relation_phone", 32), Str("socialral_type", 1)}},
    {143053, kStandard, 5000, {
        Str("id_auth_type", 1), Str("client_id", 18), Str("client_name", 60), Str("client_gender", 1),
        Str("id_nation", 18), Str("id_kind", 1), Str("id_no", 32), Int("id_begindate"), Int("id_enddate"),
        Int("birthday"), Str("id_address", 120), Str("remark", 2000), Str("issued_depart", 64),
        Str("up_flag", 1)}},
    {143054, kStandard, 5000, {Str("client_id", 18), Int("dev_branch_no"), Str("remark", 2000)}},
    {143055, kStandard, 5000, {
        Str("client_id", 18), Int("corp_risk_level"), Int("corp_begin_date"), Int("corp_end_date"),
        Str("answer_content", 255), Float("paper_score", 2), Str("fund_account", 18)}},
    {143056, kLatePassword, 5000, {
        Str("client_id", 18), Int("aml_risk_level"), Str("remark", 2000), Int("action_in")}},
    {143057, kStandard, 60000, {
        Str("client_id", 18), Str("fund_account", 18), Str("account_data", 64), Str("organ_flag", 1),
        Str("remark", 2000)}},
    {143058, kStandard, 5000, {Str("id_kind", 1), Str("id_no", 32), Str("client_name", 60)}},
    {143059, kStandard, 5000, {
        Int("ordinal"), Str("id_kind", 1), Str("id_no", 32), Str("client_name", 60), Str("up_flag", 1)}},
    {143060, kNoBranchNoAudit, 60000, kStatistics},
    {143108, kStandard, 5000, {
        Str("input_content", 1), Str("id_kind", 1), Str("book_type", 1), Str("account_content", 255),
        Int("init_date"), Int("serial_no")}},

    // Account tasks and operations
    {143200, kStandard, 5000, {
        Str("client_id", 18), Str("fund_account", 18), Str("acct_task_kind", 1), Str("remark", 2000)}},
    {143201, kStandard, 5000, kOperationRemark},
    {143202, kStandard, 5000, kOperationRemark},
    {143203, kStandard, 5000, kOperationRemark},
    {143204, kStandard, 5000, kOperationRemark},
    {143205, kStandard, 5000, {
        Str("acct_oper_id", 32), Int("push_date"), Int("push_time"), Str("remark", 2000)}},
    {143206, kStandard, 5000, kOperationRemark},
    {143207, kStandard, 5000, kOperationOperator},
    {143208, kStandard, 5000, kOperation},
    {143209, kStandard, 5000, kOperationOperator},
    {143210, kStandard, 5000, {Str("acct_task_id", 32)}},
    {143211, kStandard, 5000, {Int("request_num"), Str("position_str", 32)}},
    {143212, kStandard, 5000, {Str("operator_rights", 128)}},
    {143213, kStandard, 5000, {}},
    {143214, kStandard, 5000, {Str("en_acct_oper_id", 255)}},
    {143215, kStandard, 5000, {}},
    {143216, kStandard, 5000, {}},
    {143217, kStandard, 5000, {Str("acct_oper_id", 32), Str("en_business_flag", 2000)}},
    {143218, kStandard, 5000, kOperatorOnly},
    {143219, kStandard, 5000, {Str("client_id", 18), Str("remark", 2000), Str("asset_prop", 1)}},
    {143220, kStandard, 5000, kOperationRemark},
    {143221, kStandard, 5000, kOperation},
    {143222, kStandard, 5000, {
        Int("begin_date"), Int("end_date"), Str("client_id", 18), Str("asset_prop", 1), Int("op_branch_no_b"),
        Str("op_operator_no", 18), Str("en_acct_task_flow", 32), Str("en_acct_oper_flag", 32),
        Str("en_acct_oper_status", 32), Int("request_num"), Str("position_str", 32)}},
    {143223, kStandard, 5000, kOperatorOnly},
    {143224, kStandard, 5000, kOperationRemark},
    {143250, kStandard, 5000, kAccountRemark},
    {143251, kStandard, 5000, kAccountRemark},
    {143252, kStandard, 5000, kAccountRemark},
    {143253, kStandard, 5000, kAccountRemark},
    {143254, kStandard, 5000, kAccountRemark},
    {143255, kStandard, 5000, kAccountRemark},

    // Long-term information, statistics and delivery
    {143301, kNoBranchNoAudit, 15000, {
        Int("begin_time"), Int("end_time"), Int("business_flag"), Str("client_id", 18)}},
    {143302, kNoBranchNoAudit, 15000, kAccountAtBranch},
    {143303, kLatePasswordNoAudit, 15000, kClient},
    {143304, kLatePasswordNoAudit, 5000, kAccountData},
    {143305, kNoBranchNoAudit, 60000, kAccountData},
    {143306, kNoBranchNoAudit, 60000, kStatistics},
    {143310, kStandard, 5000, {
        Str("client_id", 18), Str("client_card", 32), Str("client_name", 60), Str("full_name", 64),
        Int("corp_client_group"), Int("corp_risk_level"), Str("asset_level", 1), Str("client_gender", 1),
        Str("nationality", 3), Str("organ_flag", 1), Str("id_kind", 1), Str("id_no", 32), Int("id_begindate"),
        Int("id_enddate"), Int("action_in"), Int("aml_risk_level")}},
    {143311, kStandard, 5000, {
        Str("account_data_char", 1), Str("begin_account", 32), Str("end_account", 32)}},
    {143312, kStandard, 5000, {Str("account_data_char", 1)}},
    {143313, kStandard, 5000, {
        Str("en_branch_no", 2000), Str("client_id", 18), Str("fund_account", 18), Int("request_num"),
        Str("position_str", 32)}},
    {143314, kStandard, 5000, kDelivery},
    {143315, kStandard, 5000, kDelivery},
    {143316, kStandard, 5000, {Str("fund_account", 18)}},
    {143321, kStandard, 5000, {Str("client_id", 18), Str("en_agree_type", 255), Str("remark", 2000)}},
    {143322, kStandard, 5000, kClient},
    {143328, kStandard, 5000, {}},

    // One-stop services and moves between branches
    {143330, kStandard, 5000, {
        Str("client_id", 18), Str("onestop_type", 1), Str("en_onestop_status", 32), Int("request_num"),
        Str("position_str", 32)}},
    {143331, kStandard, 5000, {Str("client_id", 18), Str("onestop_type", 1), Str("onestop_info", 2000)}},
    {143332, kStandard, 5000, kSerialAndDate},
    {143333, kStandard, 5000, kSerialAndDate},
    {143335, kStandard, 5000, {
        Str("client_id", 18), Str("fund_account", 18), Str("stock_account", 15), Str("exchange_type", 4),
        Int("entrust_no"), Str("onestop_type", 1), Str("seat_no_dest", 8), Int("action_in")}},
    {143336, kStandard, 5000, {Str("client_id", 18), Int("branch_no_dest")}},
    {143337, kStandard, 5000, kAccountMove},
    {143338, kStandard, 5000, kClient},
    {143339, kStandard, 5000, kAccountMove},
    {143340, kStandard, 5000, {Str("fund_account", 18), Str("bank_no", 4)}},
    {143341, kStandard, 5000, {Str("fund_account", 18), Str("money_type", 3), Str("bank_no", 4)}},
    {143342, kStandard, 5000, {
        Str("client_id", 18), Str("fund_account", 18), Str("exchange_type", 4), Str("stock_account", 15),
        Int("branch_no_dest")}},
    {143343, kStandard, 5000, {
        Str("client_id", 18), Str("fund_account", 18), Str("fund_company", 4), Int("branch_no_dest")}},
    {143344, kStandard, 5000, kAccountMove},
    {143345, kStandard, 5000, {
        Str("fund_account", 18), Str("stock_account", 15), Str("exchange_type", 4), Str("client_id", 18),
        Int("branch_no_dest")}},

    // Reminders
    {143390, kStandard, 5000, {
        Int("request_num"), Str("client_id", 18), Str("fund_account", 18), Str("stock_account", 15),
        Str("position_str", 32), Str("en_branch_no", 2000), Str("remind_type", 1)}},
    {143391, kStandard, 5000, {
        Str("remind_type", 1), Str("client_id", 18), Str("fund_account", 18), Str("stock_account", 15),
        Str("deal_flag", 1), Int("date_clear"), Str("remark", 2000), Str("position_str", 32),
        Str("remind_notes", 500)}},
    {143393, kStandard, 5000, kRecordRemark},
    {143394, kStandard, 5000, kRecordRemark},

    // Functions without a body
    {143900, kStandard, 5000, {}},
    {143901, kStandard, 5000, {}},
    {143902, kStandard, 5000, {}},
    {143903, kStandard, 5000, {}},
    {143904, kStandard, 5000, {}},
    {143905, kStandard, 5000, {}},
    {143906, kStandard, 5000, {}},
    {143907, kStandard, 5000, {}},
    {143908, kStandard, 5000, {}},
    {143910, kStandard, 5000, {}},
    {143911, kStandard, 5000, {}},
    {143912, kStandard, 5000, {}},
    {143913, kStandard, 5000, {}},
    {143921, kStandard, 5000, {}},
    {143923, kStandard, 5000, {}},
    {143924, kStandard, 5000, {}},
    {143925, kStandard, 5000, {}},
    {143928, kStandard, 5000, {}},
    {143929, kStandard, 5000, {}},

    // The earlier agreement functions, whose template number is an integer
    {143930, kStandard, 5000, {
        Int("action_in"), Int("agree_model_no"), Str("bull_title", 100), Str("acct_exch_type", 4),
        Str("prodta_no", 24), Str("active_flag", 1), Str("version", 4), Int("update_date"),
        Str("file_path", 255), Str("as_name", 255), Str("agree_type", 1), Str("file_md5", 32),
        Str("need_risk_flag", 1)}},
    {143931, kStandard, 5000, {
        Int("agree_model_no"), Str("acct_exch_type", 4), Str("active_flag", 1), Str("agree_type", 1)}},
    {143932, kStandard, 5000, {
        Int("init_date"), Int("curr_date"), Int("curr_time"), Str("client_id", 18), Str("fund_account", 18),
        Str("sdc_account", 32), Int("agree_model_no"), Str("acct_exch_type", 4), Str("prodta_no", 24),
        Str("prod_code", 32), Str("agree_type", 1), Str("trans_account", 32), Str("agency_no", 10),
        Str("remark", 2000), Str("sub_risk_flag", 1), Int("risk_level"), Str("position_str", 32),
        Int("csfc_begin_date"), Int("csfc_end_date")}},
    {143933, kStandard, 5000, {
        Str("agreement_id", 16), Str("client_id", 18), Str("fund_account", 18), Str("sdc_account", 32),
        Int("agree_model_no"), Str("acct_exch_type", 4), Str("agree_type", 1), Int("begin_date"),
        Int("end_date"), Str("sign_status", 1), Str("position_str", 32), Int("request_num"),
        Str("en_branch_no", 2000)}},
    {143934, kStandard, 5000, {
        Int("init_date"), Int("curr_date"), Int("curr_time"), Str("agreement_id", 16), Str("agency_no", 10),
        Str("remark", 2000), Str("sub_risk_flag", 1), Int("risk_level"), Str("position_str", 32),
        Int("csfc_begin_date"), Int("csfc_end_date")}},
    {143935, kStandard, 5000, {Str("agreement_id", 16), Str("remark", 2000)}},
};

// clang-format on

} // namespace

// Gives out the table itself, which stays in place until the program ends. Its entries contain
// lists that are built at program start, so a static object of another source file must not call
// this from its own constructor: the order in which source files are set up is not fixed, and the
// table could still be unbuilt.
Catalogue CustomerCatalogue()
{
    // The entries stand in rising order of their numbers and no number occurs twice. Keep it so
    // when adding one, since a number has to lead to a single header, time-out and body. The
    // numbers have gaps, for example between 143008 and 143011, so an entry's place cannot be
    // worked out from its number.
    return kFunctions;
}

// The caller gives only the number, the node and whether the counter's error is shown. Header,
// time-out and body are not parameters, so a longer wait or another field for one function means
// changing its entry in the table. The session allows one request at a time, so a call made while
// another waits for its answer is aborted silently when the request is begun or sent.
int CallCustFunc(TCounterSession& session, int functionNo, int sysNode, bool showError)
{
    // Uses the same table that CustomerCatalogue gives out, so what is described there is what is
    // sent here. For 143057, for instance, the entry states kStandard, a time-out of 60000 and
    // five fields from client_id to remark. The result goes back unchanged, so the caller has to
    // check it for a value other than 0.
    return CallCatalogued(session, kFunctions, functionNo, sysNode, showError);
}
