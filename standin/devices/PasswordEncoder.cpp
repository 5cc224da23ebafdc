#include "contract/PasswordEncoder.h"

#include "standin/devices/PasswordEncoding.h"

void lib_zq_EncodeBkPwd(const char* plain, char* encoded)
{
    qstrncpy(encoded, standin::EncodedPassword(plain).constData(), kEncodedPasswordSize);
}
