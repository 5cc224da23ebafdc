/*
 * Turns the bytes of an AVI file into a list of images and a frame duration. Parse checks the
 * outer signature, then ReadChunks and ReadChunk call each other to walk the nested lists while
 * the reader collects what they find. The format has to come before the first frame, since
 * ReadFrame needs its width, height and depth. A chunk that fails its checks rejects the whole
 * file.
 */
#include "platform/AviClip.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr qsizetype kTagSize = 4;
constexpr qsizetype kChunkHeaderSize = 8;
constexpr qsizetype kBitmapHeaderSize = 40;
constexpr int kDeepestList = 4;
constexpr int kLongestSide = 4096;

// The caller must already have checked that the number lies wholly within the bytes.
template <class Number>
Number At(QByteArrayView bytes, qsizetype offset)
{
    return qFromLittleEndian<Number>(bytes.data() + offset);
}

class ClipReader {
public:
    /// Reads a run of chunks. False at the first thing that does not belong in a clip.
    bool ReadChunks(QByteArrayView bytes, int depth)
    {
        while (bytes.size() >= kChunkHeaderSize) {
            const qsizetype size = At<quint32>(bytes, kTagSize);
            // The size is read from the file, so it is held against what remains before anything
            // is sliced. The loop condition keeps that remainder from going below zero.
            if (size > bytes.size() - kChunkHeaderSize ||
                !ReadChunk(bytes.first(kTagSize), bytes.sliced(kChunkHeaderSize, size), depth)) {
                return false;
            }
            // Chunks are padded to an even length: a body of 5 bytes takes 8 + 5 + 1 = 14. The
            // minimum allows for a last chunk without its padding byte.
            bytes = bytes.sliced(std::min(bytes.size(), kChunkHeaderSize + size + size % 2));
        }
        return true;
    }

    AviClip clip;

private:
    bool ReadChunk(QByteArrayView tag, QByteArrayView body, int depth)
    {
        // A list's body opens with a four-byte type, which is skipped. The depth limit bounds the
        // recursion.
        if (tag == "RIFF" || tag == "LIST")
            return depth < kDeepestList && body.size() >= kTagSize &&
                   ReadChunks(body.sliced(kTagSize), depth + 1);
        // The field is in microseconds: 66667 / 1000 gives 66 milliseconds.
        if (tag == "avih" && body.size() >= kTagSize)
            clip.millisecondsPerFrame =
                static_cast<int>(std::clamp(At<quint32>(body, 0) / 1000, 10U, 10000U));
        // Only the first format is read; those of later streams are passed over.
        if (tag == "strf" && width_ == 0)
            return ReadFormat(body);
        if (tag == "00db" || tag == "00dc")
            return ReadFrame(body);
        return true;
    }

    bool ReadFormat(QByteArrayView format)
    {
        if (format.size() < kBitmapHeaderSize)
            return false;
        width_ = At<qint32>(format, 4);
        height_ = At<qint32>(format, 8);
        bits_ = At<quint16>(format, 14);
        const bool compressed = At<quint32>(format, 16) != 0;

        // Filling all 256 places with opaque black gives every 8-bit index a colour. The file's
        // entries usually leave the alpha byte zero, and the OR keeps it set: 0x00302010 becomes
        // 0xFF302010.
        palette_.fill(qRgb(0, 0, 0), 256);
        const QByteArrayView colours = format.sliced(kBitmapHeaderSize);
        for (qsizetype i = 0; i < std::min(palette_.size(), colours.size() / 4); ++i)
            palette_[i] |= At<quint32>(colours, i * 4);

        return !compressed && (bits_ == 8 || bits_ == 24 || bits_ == 32) && width_ > 0 &&
               width_ <= kLongestSide && height_ != 0 && height_ >= -kLongestSide && height_ <= kLongestSide;
    }

    bool ReadFrame(QByteArrayView pixels)
    {
        // An empty frame repeats the one before.
        if (pixels.isEmpty() && !clip.frames.isEmpty()) {
            clip.frames.append(clip.frames.last());
            return true;
        }
        // Rows are padded to four bytes: 5 pixels of 24 bits give (120 + 31) / 32 * 4 = 16 bytes.
        // QImage aligns its rows alike, so a whole stride can be copied.
        const qsizetype stride = (qsizetype{width_} * bits_ + 31) / 32 * 4;
        const int rows = std::abs(height_);
        if (width_ == 0 || pixels.size() < stride * rows)
            return false;

        QImage frame(width_, rows,
                     bits_ == 8    ? QImage::Format_Indexed8
                     : bits_ == 24 ? QImage::Format_BGR888
                                   : QImage::Format_RGB32);
        if (bits_ == 8)
            frame.setColorTable(palette_);
        for (int row = 0; row < rows; ++row) {
            // A positive height means that the bottom row comes first.
            std::copy_n(pixels.data() + row * stride, stride,
                        frame.scanLine(height_ > 0 ? rows - 1 - row : row));
        }
        clip.frames.append(frame);
        return true;
    }

    int width_ = 0;
    int height_ = 0;
    int bits_ = 0;
    QList<QRgb> palette_;
};

} // namespace

std::optional<AviClip> AviClip::Parse(QByteArrayView file)
{
    const bool isAvi = file.size() >= kChunkHeaderSize + kTagSize && file.startsWith("RIFF") &&
                       file.sliced(kChunkHeaderSize).startsWith("AVI ");
    ClipReader reader;
    if (!isAvi || !reader.ReadChunks(file, 0) || reader.clip.frames.isEmpty() ||
        reader.clip.millisecondsPerFrame == 0) {
        return std::nullopt;
    }
    return reader.clip;
}
