#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

// The MD5 digest of RFC 1321, by which a template file or a card image is known to the counter.

using MD5Digest = std::array<std::uint8_t, 16>;

/// The state of one digest computation, as the RFC lays it out.
struct MD5Context {
    std::array<std::uint32_t, 4> state;
    std::uint64_t bitCount;
    std::array<std::uint8_t, 64> buffer;
};

void MD5Init(MD5Context& context);
void MD5Update(MD5Context& context, const void* data, std::size_t length);
/// Clears the context.
void MD5Final(MD5Context& context, MD5Digest& digest);

/// The digest of the whole file. A file that cannot be opened gives the digest of empty input, as an empty
/// file does; an error in the middle of reading raises.
MD5Digest GetFileMD5(const QString& fileName);

/// 32 lower-case hexadecimal digits.
QString MD5DigestToHex(const MD5Digest& digest);
