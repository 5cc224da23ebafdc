#include "counter/Passwords.h"

#include "contract/PasswordEncoder.h"
#include "controls/Edit.h"
#include "formats/Errors.h"
#include "formats/Gbk.h"
#include "formats/Paths.h"
#include "formats/Text.h"
#include "platform/Library.h"

QString EncodeBkPwd(const QString& plain)
{
    const Library library(ExeDir() + "vornsec.dll");
    const auto encode = library.Find<decltype(lib_zq_EncodeBkPwd)>("lib_zq_EncodeBkPwd");
    if (!encode)
        throw Error("无法载入密码加密组件vornsec.dll");

    QByteArray encoded(kEncodedPasswordSize, '\0');
    encode(ToGbk(plain).constData(), encoded.data());
    return FromGbkBuffer(encoded);
}

QString GetPasswordText(const QString& version, const TZq08PasswordEdit& edit)
{
    const QStringList olderVersions{"0", "10", "11", "12", "13", "14", "15", "16"};
    return olderVersions.contains(Trim(version)) ? edit.GetAsPassword() : EncodeBkPwd(edit.text());
}
