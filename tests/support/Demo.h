#pragma once

/// The demo data of a new station.
namespace demo {

struct Client {
    const char* id;
    const char* account;
    const char* name;
};

constexpr int kBranch = 8;
constexpr const char* kOperator = "8001";
constexpr const char* kOperatorPassword = "demo8001";
constexpr const char* kSupervisor = "9001";
constexpr const char* kSupervisorPassword = "888888";
/// The trade password of every client.
constexpr const char* kPassword = "123456";

// Of the operator's own branch.
constexpr Client kIndividual{"80001", "100001", "张明远"};
constexpr const char* kSecondAccount = "100002"; ///< of kIndividual
constexpr Client kInstitution{"80002", "100003", "云岭机械"};
constexpr Client kFrozen{"80003", "100004", "周海宁"};
constexpr Client kStatusF{"80004", "100005", "吴静姝"};
constexpr Client kWithoutSignatureRight{"80005", "100006", "郑启航"};
constexpr Client kWithFormalities{"80006", "100007", "孙若兰"}; ///< one that is shown, none that refuses
constexpr Client kRatingExpires{"80007", "100008", "何松年"};   ///< in ten days from today
constexpr Client kWithNotices{"80008", "100009", "王珅"};       ///< one with a text, one told by its kind
constexpr Client kFaceReviewed{"80009", "100010", "冯雅琴"};
constexpr Client kBackOfficeReviewed{"80010", "100011", "许文博"};

// Of branch 9, in the operator's zone.
constexpr Client kVisitor{"90001", "200001", "李思源"};
constexpr Client kVisitingInstitution{"90002", "200002", "西岭贸易"};

// Of branch 12, in another zone, whose counter is of system-node version "40".
constexpr Client kFromOtherZone{"120001", "300001", "高远山"};

} // namespace demo

namespace demo {

// Product TAs by product type: '5' securities wealth management, '2' trust, '4' bank wealth management.
constexpr const char* kSecumTa = "CS1";
constexpr const char* kTrustTa = "XT1";
constexpr const char* kBankWealthTa = "YH1";
/// Of product type '5' too, and not to be offered: closed, or barred by its control string.
constexpr const char* kClosedTa = "CS2";
constexpr const char* kBarredTa = "CS3";

/// kIndividual has two open-fund accounts here, the first numbered from "99"; kFrozen a frozen one only.
constexpr const char* kFundCompany = "22";
constexpr const char* kOtherFundCompany = "01";

} // namespace demo

namespace demo {

// Templates by account type; a template's number begins with the date on which it was added.
constexpr const char* kSignatureTemplate = "2026120500000008"; ///< Z01, agreement type '3', with a file
constexpr const char* kEtfTemplate = "2026120100000001";       ///< A01, needs the risk disclosure
constexpr const char* kInactiveTemplate = "2026120600000010";  ///< Z01

/// kIndividual's agreements on its first account: one signed from kSignatureTemplate, one cancelled.
constexpr const char* kSignedAgreement = "2026121000000101";
constexpr const char* kCancelledAgreement = "2026121100000102";

} // namespace demo

namespace demo {

// Identity cards for the stand-in reader, by file under Reader\Cards\; the desktop's reader menu lays them
// on.
constexpr const char* kVisitorCard = "1-visitor.ini";                ///< kVisitor's, as the counter knows it
constexpr const char* kRenewedVisitorCard = "2-visitor-renewed.ini"; ///< kVisitor's, with another end date
constexpr const char* kStrangersCard = "3-stranger.ini";             ///< of nobody the counter knows
constexpr const char* kIndividualCard = "4-individual.ini";          ///< kIndividual's, valid without end
constexpr const char* kDamagedCard = "5-damaged.ini";                ///< noise in every field
constexpr const char* kDisconnectingCard = "6-disconnected.ini"; ///< the reader answers "设备连接错误"

/// The only client of another branch with a photo in the archive; kVisitingInstitution has none.
constexpr const char* kArchivedPhotoClient = "90001";

} // namespace demo

namespace demo {

// More templates, for the template forms.
constexpr const char* kProductTemplate = "2026120300000004"; ///< C01 of kSecumTa, with a file
constexpr const char* kTrustTemplate = "2026120300000005";   ///< D01 of kTrustTa, without a file
/// The fund-company template of kFundCompany, for its fund 220001.
constexpr const char* kFundTemplate = "2026120200000003";
/// The store in which the templates' files lie, as the station's settings propose it for new ones.
constexpr const char* kTemplateStore = "filesvr";

} // namespace demo

namespace demo {

// ETF codes: Shanghai gives them with their names, Shenzhen without, whose names come from its stocks; there
// 159949 has no stock. kIndividual has signed 510300 and 510990, no longer an ETF code, in Shanghai, and all
// ETF codes of Shenzhen.
constexpr const char* kEtfWithNames = "1";
constexpr const char* kEtfWithoutNames = "2";

} // namespace demo
