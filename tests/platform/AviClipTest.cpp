/*
 * Checks AviClip::Parse on small clips written by an embedded Python script and on the station's
 * own clip. In a written clip the colour of a pixel tells its frame, column and row, so a mix-up
 * of channels, rows or frames shows as a wrong value. The other tests cut such a clip short,
 * overwrite its bytes or change single fields of its format header.
 */
#include "platform/AviClip.h"
#include "support/Testing.h"

#include <QTemporaryDir>

namespace {

/// Writes clips as a video tool lays them out, with an audio-less stream list and an index.
/// Arguments: the file, the bits to the pixel, and the height (negative: the top row first).
constexpr const char* kWriteClip = R"(
import struct, sys
path, bits, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
width, frames = 3, 4

def chunk(tag, body):
    return tag + struct.pack('<I', len(body)) + body + (b'\0' if len(body) % 2 else b'')

def lst(kind, body):
    return chunk(b'LIST', kind + body)

def pixel(frame, x, y):
    # Frame f: red f*10+x, green the row counted from the top, blue 200.
    return (frame * 10 + x, y, 200)

palette = [(r, g, b) for r in range(4 * 10) for g in range(2) for b in (200,)][:256]
stride = (width * bits + 31) // 32 * 4
def frame_bytes(frame):
    rows = []
    for y in range(abs(height)):
        top = y if height < 0 else abs(height) - 1 - y
        row = b''
        for x in range(width):
            r, g, b = pixel(frame, x, top)
            row += bytes([palette.index((r, g, b))]) if bits == 8 else bytes([b, g, r] + ([0] if bits == 32 else []))
        rows.append(row.ljust(stride, b'\0'))
    return b''.join(rows)

colours = b''.join(bytes([b, g, r, 0]) for r, g, b in palette) if bits == 8 else b''
avih = struct.pack('<10I', 125000, 0, 0, 0x10, frames, 0, 1, 0, width, abs(height)) + b'\0' * 16
strh = b'vids' + b'DIB ' + struct.pack('<IHHIIIIIIIIhhhh', 0, 0, 0, 0, 1, 8, 0, frames, 0, 0xFFFFFFFF, 0, 0, 0, width, abs(height))
strf = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, 0, 0, 0, len(palette) if bits == 8 else 0, 0) + colours
movi = b''.join(chunk(b'00db', frame_bytes(f)) for f in range(frames))
idx1 = b''.join(b'00db' + struct.pack('<III', 0x10, 4, 0) for f in range(frames))
body = b'AVI ' + lst(b'hdrl', chunk(b'avih', avih) + lst(b'strl', chunk(b'strh', strh) + chunk(b'strf', strf))) \
       + lst(b'movi', movi) + chunk(b'idx1', idx1)
open(path, 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
)";

// The file is read before the temporary folder goes out of scope and is deleted with its content.
QByteArray WrittenClip(int bits, int height)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("clip.avi");
    RunPython(kWriteClip, {path, QString::number(bits), QString::number(height)});
    return ReadFile(path);
}

TEST(AviClip, ReadsUncompressedFramesOfEveryDepthAndRowOrder)
{
    // A row is padded to a multiple of four bytes: three pixels take 3 bytes of 4 at 8 bits, 9 of
    // 12 at 24 bits, and exactly 12 at 32 bits. The first two depths thus catch a reader that
    // ignores the padding.
    for (const int bits : {8, 24, 32}) {
        // The sign changes only the order of the rows in the file, so both heights must give the
        // same picture.
        for (const int height : {2, -2}) {
            const std::optional<AviClip> clip = AviClip::Parse(WrittenClip(bits, height));
            ASSERT_TRUE(clip) << bits << " bits, height " << height;
            // The script writes 125000 microseconds for each frame.
            EXPECT_EQ(clip->millisecondsPerFrame, 125);
            ASSERT_EQ(clip->frames.size(), 4);
            for (int frame = 0; frame < 4; ++frame) {
                const QImage& image = clip->frames[frame];
                ASSERT_EQ(image.size(), QSize(3, 2));
                for (int y = 0; y < 2; ++y) {
                    for (int x = 0; x < 3; ++x)
                        EXPECT_EQ(image.pixel(x, y), qRgb(frame * 10 + x, y, 200))
                            << bits << " bits, height " << height << ", frame " << frame << " at " << x << ","
                            << y;
                }
            }
        }
    }
}

TEST(AviClip, ReadsTheStationsClip)
{
    const std::optional<AviClip> clip =
        AviClip::Parse(ReadFile(QT_TESTCASE_SOURCEDIR "/../standin/station/Wait.avi"));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames.size(), 60);
    EXPECT_EQ(clip->millisecondsPerFrame, 33);
}

TEST(AviClip, RefusesEveryTruncationAndSurvivesGarbage)
{
    const QByteArray clip = WrittenClip(24, 2);
    // The loop stops one byte short of the whole clip, so even the loss of the last byte must lead
    // to a refusal.
    for (qsizetype size = 0; size < clip.size(); ++size)
        EXPECT_FALSE(AviClip::Parse(clip.first(size))) << size;

    // Each byte spoilt in turn: a clip, or none, but never a crash or a frame larger than the file allows.
    for (qsizetype at = 0; at < clip.size(); ++at) {
        for (const char spoilt : {'\xFF', '\x7F', '\0'}) {
            QByteArray garbage = clip;
            garbage[at] = spoilt;
            // A refusal is not demanded, since a spoilt pixel or an unchanged byte still leaves a
            // clip that can be shown.
            if (const std::optional<AviClip> read = AviClip::Parse(garbage)) {
                for (const QImage& frame : read->frames)
                    EXPECT_LE(frame.sizeInBytes(), garbage.size()) << at;
            }
        }
    }
    EXPECT_FALSE(AviClip::Parse(QByteArray(4096, '\xA5')));
    // The length is passed because the literal contains zero bytes, at which a plain C string
    // would end. The result is a RIFF header of the right form with no lists behind it.
    EXPECT_FALSE(AviClip::Parse(QByteArray("RIFF\x04\0\0\0AVI ", 12)));
}

TEST(AviClip, RefusesWhatItCannotShow)
{
    const QByteArray clip = WrittenClip(24, 2);
    // The 8 bytes skipped are the chunk's tag and its length, so the offsets below count from the
    // start of the format header: width at 4, height at 8, bits at 14, compression at 16.
    const qsizetype format = clip.indexOf("strf") + 8;
    // Works on a fresh copy and replaces as many bytes as it inserts, so each case has a single
    // change and the chunk lengths stay right.
    const auto spoilt = [&](qsizetype offset, QByteArrayView bytes) {
        QByteArray changed = clip;
        changed.replace(format + offset, bytes.size(), bytes.toByteArray());
        return changed;
    };
    EXPECT_FALSE(AviClip::Parse(spoilt(16, "MJPG"))) << "compressed";
    EXPECT_FALSE(AviClip::Parse(spoilt(14, QByteArray("\x10\0", 2)))) << "16 bits";
    // Read with the low byte first, this is a width of 0x40000000, or 1073741824 pixels.
    EXPECT_FALSE(AviClip::Parse(spoilt(4, QByteArray("\0\0\0\x40", 4)))) << "too wide";
    EXPECT_FALSE(AviClip::Parse(spoilt(8, QByteArray("\0\0\0\0", 4)))) << "no rows";
}

} // namespace
