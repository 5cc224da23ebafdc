#pragma once

#include <QMenu>
#include <QString>

namespace standin {

// The card on the stand-in reader is the station's Reader\card.ini; the demo cards lie in Reader\Cards\.

/// Lays the demo card of that file name, such as "1-visitor.ini", on the reader.
void LayCard(const QString& station, const QString& card);
void TakeCardOff(const QString& station);

/// A menu that lays each demo card on the reader and takes it off again.
QMenu* CardReaderMenu(const QString& station, QWidget* parent);

} // namespace standin
