#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

#include <optional>

/// A silent AVI clip of uncompressed frames with 8, 24 or 32 bits to the pixel.
struct AviClip {
    /// Nothing for any other content. The frames never take more memory than a few times the file's size.
    static std::optional<AviClip> Parse(QByteArrayView file);

    int millisecondsPerFrame = 0;
    QList<QImage> frames;
};
