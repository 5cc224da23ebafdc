#pragma once

#include <QString>

class TZq08PasswordEdit;

/// A password in the form that newer system nodes expect. Raises when the encoding library is missing.
QString EncodeBkPwd(const QString& plain);

/// The password in the edit, in the form that a system node of this version expects.
QString GetPasswordText(const QString& version, const TZq08PasswordEdit& edit);
