#pragma once

#include <QImage>
#include <QString>

namespace standin {

// Placeholder pictures of invented people, drawn on demand.

/// A head-and-shoulders outline with the name beneath, as a card's photo: 102 x 126.
QImage DrawPortrait(const QString& name, QColor background = QColor(0xE8, 0xF0, 0xF8));

/// One side of an identity card: the front with name and number, the back with authority and end date.
QImage DrawCardSide(const QString& first, const QString& second, bool front);

} // namespace standin

namespace standin {

/// As an uncompressed RGB TIFF of one page.
bool SaveTiff(const QImage& image, const QString& file);

} // namespace standin
