/*
 * Checks which form of a password goes to a system node, depending on its version.
 */
#include "support/Desk.h"

#include "controls/Edit.h"
#include "counter/Passwords.h"

namespace {

class Passwords : public DeskTest {};

TEST_F(Passwords, OlderSystemNodesTakeTheEditsOwnValueOthersTheEncodedOne)
{
    TZq08PasswordEdit edit(nullptr);
    edit.SetText("123456");
    const QString encoded = EncodeBkPwd("123456");
    EXPECT_NE(encoded, "123456");
    EXPECT_FALSE(encoded.isEmpty());
    EXPECT_EQ(EncodeBkPwd("123456"), encoded);
    // Blanks around the version are ignored.
    for (const char* version : {"0", "10", " 12 ", "16"})
        EXPECT_EQ(GetPasswordText(version, edit), "123456") << version;
    // The encoded form is the default: an empty version and low numbers such as "1" and "9" get it
    // too.
    for (const char* version : {"", "17", "1", "9"})
        EXPECT_EQ(GetPasswordText(version, edit), encoded) << version;
}

} // namespace
