#pragma once

#include <span>

/// One field of a request's layout.
struct FieldDef {
    enum Type { Integer, Float, String, Raw };

    const char* name;
    Type type;
    int size = 0; ///< the width of a string or raw field, the scale of a float
};

using FieldList = std::span<const FieldDef>;

namespace field {

constexpr FieldDef Int(const char* name)
{
    return {name, FieldDef::Integer};
}

constexpr FieldDef Float(const char* name, int scale)
{
    return {name, FieldDef::Float, scale};
}

constexpr FieldDef Str(const char* name, int width)
{
    return {name, FieldDef::String, width};
}

// The fields of which every header is made.
constexpr FieldDef kOpBranchNo = Int("op_branch_no");
constexpr FieldDef kOperatorNo = Str("operator_no", 18);
constexpr FieldDef kUserType = Str("user_type", 1);
constexpr FieldDef kOpPassword10 = Str("op_password", 10);
constexpr FieldDef kOpPassword15 = Str("op_password", 15);
constexpr FieldDef kOpStation64 = Str("op_station", 64);
constexpr FieldDef kOpStation255 = Str("op_station", 255);
constexpr FieldDef kOpEntrustWay = Str("op_entrust_way", 1);
constexpr FieldDef kMenuId = Int("menu_id");
constexpr FieldDef kFunctionId = Int("function_id");
constexpr FieldDef kBranchNo = Int("branch_no");
constexpr FieldDef kAuditAction = Str("audit_action", 1);

} // namespace field

// The headers that requests of several units share. The counter's functions differ in order and widths, and
// each expects its own; a variant with a single user stands beside that user.
namespace header {
using namespace field;

constexpr FieldDef kStandard[] = {kOpBranchNo,   kOperatorNo, kUserType,   kOpPassword15, kOpStation255,
                                  kOpEntrustWay, kMenuId,     kFunctionId, kBranchNo,     kAuditAction};

/// Without branch_no and audit_action, and with the narrow station.
constexpr FieldDef kShort[] = {kOpBranchNo,  kOperatorNo,   kUserType, kOpPassword15,
                               kOpStation64, kOpEntrustWay, kMenuId,   kFunctionId};

/// As kShort, but with the narrow password, and function_id before menu_id.
constexpr FieldDef kClientQuery[] = {kOpBranchNo,  kOperatorNo,   kUserType,   kOpPassword10,
                                     kOpStation64, kOpEntrustWay, kFunctionId, kMenuId};

/// The open-fund functions: no user_type, the narrow password and station, menu_id before function_id.
constexpr FieldDef kOpenFund[] = {kOpBranchNo,   kOperatorNo, kOpPassword10, kOpStation64,
                                  kOpEntrustWay, kMenuId,     kFunctionId};

} // namespace header
