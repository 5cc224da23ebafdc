#pragma once

#include <QByteArray>
#include <QCryptographicHash>

namespace standin {

/// What the stand-in encoder makes of a password: one-way, and short enough for every password field.
inline QByteArray EncodedPassword(const QByteArray& plain)
{
    constexpr int kLength = 11;
    return QCryptographicHash::hash("vornsec:" + plain, QCryptographicHash::Sha256).toHex().left(kLength);
}

} // namespace standin
