#include "standin/devices/Pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace standin {

QImage DrawPortrait(const QString& name, QColor background)
{
    QImage image(102, 126, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x60, 0x70, 0x88));
    painter.drawEllipse(QPointF(51, 42), 20, 24);
    QPainterPath shoulders;
    shoulders.moveTo(12, 110);
    shoulders.cubicTo(14, 76, 88, 76, 90, 110);
    shoulders.closeSubpath();
    painter.drawPath(shoulders);
    painter.setPen(Qt::black);
    QFont font("WenQuanYi Zen Hei");
    font.setPixelSize(12);
    painter.setFont(font);
    painter.drawText(QRect(0, 108, 102, 18), Qt::AlignCenter, name);
    return image;
}

QImage DrawCardSide(const QString& first, const QString& second, bool front)
{
    QImage image(428, 270, QImage::Format_RGB32);
    image.fill(front ? QColor(0xF4, 0xF1, 0xE6) : QColor(0xE6, 0xEE, 0xF4));
    QPainter painter(&image);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawRect(image.rect().adjusted(4, 4, -5, -5));
    QFont font("WenQuanYi Zen Hei");
    font.setPixelSize(20);
    painter.setFont(font);
    painter.drawText(QRect(24, 40, 380, 40), Qt::AlignLeft | Qt::AlignVCenter, first);
    painter.drawText(QRect(24, 180, 380, 40), Qt::AlignLeft | Qt::AlignVCenter, second);
    if (front)
        painter.drawImage(QPoint(300, 70), DrawPortrait(QString()));
    return image;
}

} // namespace standin

#include <QFile>

#include <tiffio.h>

namespace standin {

bool SaveTiff(const QImage& image, const QString& file)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(file).constData(), "w");
    if (!tiff)
        return false;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, rgb.width());
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, rgb.height());
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
    bool written = true;
    for (int row = 0; written && row < rgb.height(); ++row)
        written = TIFFWriteScanline(tiff, const_cast<uchar*>(rgb.constScanLine(row)), row, 0) == 1;
    TIFFClose(tiff);
    return written;
}

} // namespace standin
