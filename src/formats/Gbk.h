#pragma once

#include <QByteArray>
#include <QString>

// The one place where text meets the GBK code page. The second byte of a Chinese character can equal an
// ASCII character, so GBK bytes are never searched: decode them first.

/// A character that GBK lacks becomes '?'.
QByteArray ToGbk(QStringView text);

/// A byte that begins no character becomes U+FFFD.
QString FromGbk(QByteArrayView bytes);

/// The text of a fixed buffer: up to its first zero byte, and never past its end.
QString FromGbkBuffer(QByteArrayView buffer);

bool FitsGbk(QStringView text);

/// The length of the text in GBK bytes, which is also its width in columns.
int GbkLength(QStringView text);

/// The longest beginning of the text that fits into `bytes` GBK bytes. No character is split.
QString GbkLeft(QStringView text, int bytes);
