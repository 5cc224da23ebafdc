/*
 * Converts text between UTF-16 and GBK bytes and measures it in those bytes. Both directions look
 * characters up in one pair of tables, filled on first use and only read afterwards. Encoding,
 * measuring and cutting take a character's size from the same lookup, so the lengths they report
 * match the bytes that ToGbk writes.
 */
#include "formats/Gbk.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr unsigned kFirstLeadByte = 0x81;
constexpr unsigned kFirstTrailByte = 0x40;
constexpr unsigned kLastByte = 0xFE;

/// Both directions of the double-byte range, 0 where there is no character. Qt's converter is asked once,
/// since widths are counted for every field of every request.
struct CodePage {
    std::array<char16_t, 0x10000> characterOfCode{};
    std::array<std::uint16_t, 0x10000> codeOfCharacter{};

    CodePage()
    {
        QStringDecoder decode("GBK");
        if (!decode.isValid())
            qFatal("Qt was built without the GBK code page");
        for (unsigned lead = kFirstLeadByte; lead <= kLastByte; ++lead) {
            for (unsigned trail = kFirstTrailByte; trail <= kLastByte; ++trail) {
                const std::array pair{static_cast<char>(lead), static_cast<char>(trail)};
                Add(lead << 8 | trail, decode(QByteArrayView(pair.data(), pair.size())));
            }
        }
    }

    void Add(unsigned code, const QString& decoded)
    {
        // A pair that decodes to nothing, to two UTF-16 units or to ASCII keeps its 0, so 0 can
        // stand for "no character" in both tables.
        if (decoded.size() != 1 || decoded[0] == QChar::ReplacementCharacter || decoded[0].unicode() < 0x80)
            return;
        characterOfCode[code] = decoded[0].unicode();
        // When two codes decode to the same character, the higher code wins here, while
        // characterOfCode keeps both.
        codeOfCharacter[decoded[0].unicode()] = static_cast<std::uint16_t>(code);
    }
};

const CodePage& Table()
{
    static const CodePage table;
    return table;
}

// The station's code page has one character of a single byte above ASCII.
constexpr unsigned char kEuroByte = 0x80;
constexpr char16_t kEuro = u'\u20AC';

bool IsAscii(QChar character)
{
    return character.unicode() < 0x80;
}

std::uint16_t DoubleByteCode(QChar character)
{
    // The euro is turned away before the lookup, so it keeps its single byte even if the converter
    // has a pair for it.
    return IsAscii(character) || character == kEuro ? 0 : Table().codeOfCharacter[character.unicode()];
}

int Width(QChar character)
{
    return DoubleByteCode(character) != 0 ? 2 : 1;
}

} // namespace

QByteArray ToGbk(QStringView text)
{
    // Two bytes for each UTF-16 unit is the most the loop writes. A surrogate pair has no code and
    // becomes two '?'.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar character : text) {
        if (const std::uint16_t code = DoubleByteCode(character)) {
            *out++ = static_cast<char>(code >> 8);
            *out++ = static_cast<char>(code & 0xFF);
        } else if (character == kEuro) {
            *out++ = static_cast<char>(kEuroByte);
        } else {
            *out++ = IsAscii(character) ? character.toLatin1() : '?';
        }
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

QString FromGbk(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    // A lead byte without a valid partner uses up one byte only, and the byte after it is read
    // afresh: D6 D0 gives 中, but D6 at the very end gives U+FFFD.
    for (const auto* const end = in + bytes.size(); in != end; ++in) {
        if (*in < 0x80) {
            *out++ = QChar(char16_t{*in});
        } else if (*in == kEuroByte) {
            *out++ = kEuro;
        } else if (const char16_t character = in + 1 != end ? Table().characterOfCode[*in << 8 | in[1]] : 0) {
            *out++ = character;
            ++in;
        } else {
            *out++ = QChar::ReplacementCharacter;
        }
    }
    text.truncate(out - text.constData());
    return text;
}

QString FromGbkBuffer(QByteArrayView buffer)
{
    return FromGbk(QByteArrayView(buffer.begin(), std::find(buffer.begin(), buffer.end(), '\0')));
}

bool FitsGbk(QStringView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return IsAscii(c) || c == kEuro || DoubleByteCode(c) != 0; });
}

int GbkLength(QStringView text)
{
    int length = 0;
    for (const QChar character : text)
        length += Width(character);
    return length;
}

QString GbkLeft(QStringView text, int bytes)
{
    // For "a中b" and 2 bytes, 'a' leaves 1, the next character needs 2, and the result is "a".
    qsizetype count = 0;
    for (; count < text.size() && Width(text[count]) <= bytes; ++count)
        bytes -= Width(text[count]);
    return text.left(count).toString();
}
