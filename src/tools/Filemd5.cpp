#include "tools/Filemd5.h"

#include "formats/Errors.h"

#include <QFile>
#include <QtEndian>

#include <bit>
#include <cstring>
#include <memory>

#include <fcntl.h>

namespace {

using std::uint32_t;

// The four auxiliary functions of the RFC, in forms that put few operations after x, the word computed last.
constexpr uint32_t F(uint32_t x, uint32_t y, uint32_t z)
{
    return z ^ (x & (y ^ z));
}

// The two terms never share a bit, so their sum is their union, and the second is ready before x is.
constexpr uint32_t G(uint32_t x, uint32_t y, uint32_t z)
{
    return (x & z) + (y & ~z);
}

constexpr uint32_t H(uint32_t x, uint32_t y, uint32_t z)
{
    return x ^ y ^ z;
}

constexpr uint32_t I(uint32_t x, uint32_t y, uint32_t z)
{
    return y ^ (x | ~z);
}

template <uint32_t (*Function)(uint32_t, uint32_t, uint32_t)>
inline void Step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, int shift, uint32_t constant)
{
    a = b + std::rotl(a + Function(b, c, d) + word + constant, shift);
}

/// One 64-byte block, which needs no alignment.
void MD5Transform(std::array<uint32_t, 4>& state, const std::uint8_t* block)
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = qFromLittleEndian<uint32_t>(block + 4 * i);

    uint32_t a = state[0];
    uint32_t b = state[1];
    uint32_t c = state[2];
    uint32_t d = state[3];

    // clang-format off
    Step<F>(a, b, c, d, x[ 0],  7, 0xd76aa478); Step<F>(d, a, b, c, x[ 1], 12, 0xe8c7b756);
    Step<F>(c, d, a, b, x[ 2], 17, 0x242070db); Step<F>(b, c, d, a, x[ 3], 22, 0xc1bdceee);
    Step<F>(a, b, c, d, x[ 4],  7, 0xf57c0faf); Step<F>(d, a, b, c, x[ 5], 12, 0x4787c62a);
    Step<F>(c, d, a, b, x[ 6], 17, 0xa8304613); Step<F>(b, c, d, a, x[ 7], 22, 0xfd469501);
    Step<F>(a, b, c, d, x[ 8],  7, 0x698098d8); Step<F>(d, a, b, c, x[ 9], 12, 0x8b44f7af);
    Step<F>(c, d, a, b, x[10], 17, 0xffff5bb1); Step<F>(b, c, d, a, x[11], 22, 0x895cd7be);
    Step<F>(a, b, c, d, x[12],  7, 0x6b901122); Step<F>(d, a, b, c, x[13], 12, 0xfd987193);
    Step<F>(c, d, a, b, x[14], 17, 0xa679438e); Step<F>(b, c, d, a, x[15], 22, 0x49b40821);

    Step<G>(a, b, c, d, x[ 1],  5, 0xf61e2562); Step<G>(d, a, b, c, x[ 6],  9, 0xc040b340);
    Step<G>(c, d, a, b, x[11], 14, 0x265e5a51); Step<G>(b, c, d, a, x[ 0], 20, 0xe9b6c7aa);
    Step<G>(a, b, c, d, x[ 5],  5, 0xd62f105d); Step<G>(d, a, b, c, x[10],  9, 0x02441453);
    Step<G>(c, d, a, b, x[15], 14, 0xd8a1e681); Step<G>(b, c, d, a, x[ 4], 20, 0xe7d3fbc8);
    Step<G>(a, b, c, d, x[ 9],  5, 0x21e1cde6); Step<G>(d, a, b, c, x[14],  9, 0xc33707d6);
    Step<G>(c, d, a, b, x[ 3], 14, 0xf4d50d87); Step<G>(b, c, d, a, x[ 8], 20, 0x455a14ed);
    Step<G>(a, b, c, d, x[13],  5, 0xa9e3e905); Step<G>(d, a, b, c, x[ 2],  9, 0xfcefa3f8);
    Step<G>(c, d, a, b, x[ 7], 14, 0x676f02d9); Step<G>(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    Step<H>(a, b, c, d, x[ 5],  4, 0xfffa3942); Step<H>(d, a, b, c, x[ 8], 11, 0x8771f681);
    Step<H>(c, d, a, b, x[11], 16, 0x6d9d6122); Step<H>(b, c, d, a, x[14], 23, 0xfde5380c);
    Step<H>(a, b, c, d, x[ 1],  4, 0xa4beea44); Step<H>(d, a, b, c, x[ 4], 11, 0x4bdecfa9);
    Step<H>(c, d, a, b, x[ 7], 16, 0xf6bb4b60); Step<H>(b, c, d, a, x[10], 23, 0xbebfbc70);
    Step<H>(a, b, c, d, x[13],  4, 0x289b7ec6); Step<H>(d, a, b, c, x[ 0], 11, 0xeaa127fa);
    Step<H>(c, d, a, b, x[ 3], 16, 0xd4ef3085); Step<H>(b, c, d, a, x[ 6], 23, 0x04881d05);
    Step<H>(a, b, c, d, x[ 9],  4, 0xd9d4d039); Step<H>(d, a, b, c, x[12], 11, 0xe6db99e5);
    Step<H>(c, d, a, b, x[15], 16, 0x1fa27cf8); Step<H>(b, c, d, a, x[ 2], 23, 0xc4ac5665);

    Step<I>(a, b, c, d, x[ 0],  6, 0xf4292244); Step<I>(d, a, b, c, x[ 7], 10, 0x432aff97);
    Step<I>(c, d, a, b, x[14], 15, 0xab9423a7); Step<I>(b, c, d, a, x[ 5], 21, 0xfc93a039);
    Step<I>(a, b, c, d, x[12],  6, 0x655b59c3); Step<I>(d, a, b, c, x[ 3], 10, 0x8f0ccc92);
    Step<I>(c, d, a, b, x[10], 15, 0xffeff47d); Step<I>(b, c, d, a, x[ 1], 21, 0x85845dd1);
    Step<I>(a, b, c, d, x[ 8],  6, 0x6fa87e4f); Step<I>(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    Step<I>(c, d, a, b, x[ 6], 15, 0xa3014314); Step<I>(b, c, d, a, x[13], 21, 0x4e0811a1);
    Step<I>(a, b, c, d, x[ 4],  6, 0xf7537e82); Step<I>(d, a, b, c, x[11], 10, 0xbd3af235);
    Step<I>(c, d, a, b, x[ 2], 15, 0x2ad7d2bb); Step<I>(b, c, d, a, x[ 9], 21, 0xeb86d391);
    // clang-format on

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

/// Small enough to stay in the processor's nearest cache between the kernel's copy into it and the digest's
/// reading of it, large enough that the calls cost little beside the digest.
constexpr qint64 kReadBlock = 32 * 1024;

} // namespace

void MD5Init(MD5Context& context)
{
    context.state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    context.bitCount = 0;
}

void MD5Update(MD5Context& context, const void* data, std::size_t length)
{
    const auto* input = static_cast<const std::uint8_t*>(data);
    std::size_t filled = (context.bitCount / 8) % 64;
    context.bitCount += std::uint64_t{length} * 8;

    if (filled != 0) {
        const std::size_t taken = std::min(length, 64 - filled);
        std::memcpy(context.buffer.data() + filled, input, taken);
        input += taken;
        length -= taken;
        filled += taken;
        if (filled < 64)
            return;
        MD5Transform(context.state, context.buffer.data());
    }
    for (; length >= 64; input += 64, length -= 64)
        MD5Transform(context.state, input);
    if (length != 0)
        std::memcpy(context.buffer.data(), input, length);
}

void MD5Final(MD5Context& context, MD5Digest& digest)
{
    // One byte 0x80, zeros up to 56 bytes modulo 64, then the length in bits, low byte first.
    std::uint8_t length[8];
    qToLittleEndian(context.bitCount, length);
    static constexpr std::uint8_t kPadding[64] = {0x80};
    const std::size_t filled = (context.bitCount / 8) % 64;
    MD5Update(context, kPadding, filled < 56 ? 56 - filled : 120 - filled);
    MD5Update(context, length, sizeof length);

    for (int i = 0; i < 4; ++i)
        qToLittleEndian(context.state[i], digest.data() + 4 * i);
    context = {};
}

MD5Digest GetFileMD5(const QString& fileName)
{
    MD5Context context;
    MD5Init(context);

    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        posix_fadvise(file.handle(), 0, 0, POSIX_FADV_SEQUENTIAL);
        const auto block = std::make_unique_for_overwrite<char[]>(kReadBlock);
        for (;;) {
            const qint64 read = file.read(block.get(), kReadBlock);
            if (read < 0)
                throw Error(fileName + ": " + file.errorString());
            if (read == 0)
                break;
            MD5Update(context, block.get(), static_cast<std::size_t>(read));
        }
    }

    MD5Digest digest;
    MD5Final(context, digest);
    return digest;
}

QString MD5DigestToHex(const MD5Digest& digest)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    QString text(2 * digest.size(), Qt::Uninitialized);
    for (std::size_t i = 0; i < digest.size(); ++i) {
        text[2 * i] = QLatin1Char(kDigits[digest[i] >> 4]);
        text[2 * i + 1] = QLatin1Char(kDigits[digest[i] & 0xf]);
    }
    return text;
}
