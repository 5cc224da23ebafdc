#pragma once

#include "contract/Linkage.h"

// The two libraries of the identity-card reader: the vendor's sdtapi.dll in the host folder, and the
// maker's VeDeViro.dll in "VeDeViro\" under the host executable's folder. Both offer InitComm,
// Authenticate, ReadBaseInfos and CloseComm, with the signatures below. A read leaves the card's photo as
// photo.bmp and the two sides of the card as 1.jpg and 2.jpg: the vendor's in the current folder, the
// maker's in its own folder.

namespace card {

// The buffers of ReadBaseInfos, in argument order. The caller zero-fills them; the reader writes each text
// in GBK, ended by a zero byte when it is shorter than its buffer.
constexpr int kNameSize = 63;
constexpr int kGenderSize = 4;
constexpr int kNationSize = 11;
constexpr int kBirthdaySize = 10; ///< YYYYMMDD
constexpr int kIdNoSize = 20;
constexpr int kAddressSize = 72;
constexpr int kAuthoritySize = 32;
constexpr int kBeginSize = 10; ///< YYYYMMDD
constexpr int kEndSize = 10;   ///< YYYYMMDD; a text that begins with no digit, such as "长期": no end
// The maker's library only.
constexpr int kExtraTextSize = 63;
constexpr int kExtraShortSize = 32;
constexpr int kExtraNumberSize = 10;
constexpr int kExtraCodeSize = 20;
constexpr int kCardKindSize = 4;

// What ReadBaseInfos answers.
constexpr int kReadFailed = 0;
constexpr int kRead = 1;
constexpr int kTimedOut = 2;
constexpr int kPhotoDecodeError = -1;
constexpr int kDeviceError = -6;

} // namespace card

namespace sdtapi {
/// 1 when the port opened. Ports 1001 to 1016 are USB, 1 to 4 serial.
using InitComm = int(int port);
/// 1 when a card lies on the reader.
using Authenticate = int();
using ReadBaseInfos = int(char* name, char* gender, char* nation, char* birthday, char* idNo, char* address,
                          char* authority, char* begin, char* end);
using CloseComm = int();
} // namespace sdtapi

namespace vedeviro {
/// 1 when the reader of that kind opened on the port, "USB" or "COM1".
using InitComm = int(char kind, const char* port);
using Authenticate = int();
using ReadBaseInfos = int(char* name, char* gender, char* nation, char* birthday, char* idNo, char* address,
                          char* authority, char* begin, char* end, char* text1, char* text2, char* text3,
                          char* number, char* code1, char* code2, char* cardKind);
using CloseComm = int();
} // namespace vedeviro
