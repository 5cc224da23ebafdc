/*
 * Models an identity card reader with files: the card on the reader is one INI file, and laying a
 * card copies a demo card to that place. The menu reads the demo cards once, when it is built, and
 * its actions call the two functions below with the station folder they captured. That folder is
 * joined to the paths as it stands, so it must end with a separator.
 */
#include "standin/desktop/CardReaderMenu.h"

#include "formats/Errors.h"
#include "formats/IniFile.h"

#include <QActionGroup>
#include <QDate>
#include <QDir>

namespace standin {
namespace {

QString CardOnReader(const QString& station)
{
    return station + "Reader/card.ini";
}

/// The end of a card's validity as the card prints it, such as 2040.01.01 or 长期.
QString ValidUntil(const IniFile& card)
{
    const QString end = card.ReadString("Card", "End");
    // 20400101 becomes 2040.01.01, while 长期 is no date and is returned as it was read.
    const QDate date = QDate::fromString(end, "yyyyMMdd");
    return date.isValid() ? date.toString("yyyy.MM.dd") : end;
}

} // namespace

void LayCard(const QString& station, const QString& card)
{
    // QFile::copy does not overwrite, so the old card has to go first. An unknown name therefore
    // raises with the reader already empty.
    TakeCardOff(station);
    if (!QFile::copy(station + "Reader/Cards/" + card, CardOnReader(station)))
        throw Error("no such card: " + card);
}

void TakeCardOff(const QString& station)
{
    QFile::remove(CardOnReader(station));
}

QMenu* CardReaderMenu(const QString& station, QWidget* parent)
{
    auto* menu = new QMenu("读卡器(&R)", parent);
    auto* cards = new QActionGroup(menu);
    const QDir folder(station + "Reader/Cards");
    const QStringList files = folder.entryList({"*.ini"}, QDir::Files, QDir::Name);
    // All names are gathered before the first caption is made, because a duplicate shows only
    // against the full list.
    QStringList names;
    for (const QString& file : files)
        names.append(IniFile(folder.filePath(file)).ReadString("Card", "Name"));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        QString caption = "放上 " + names[i];
        // Two cards of one holder differ in their validity.
        if (names.count(names[i]) > 1)
            caption += "（有效期至" + ValidUntil(IniFile(folder.filePath(file))) + "）";
        QAction* lay = menu->addAction(caption, menu, [station, file] { LayCard(station, file); });
        lay->setCheckable(true);
        cards->addAction(lay);
    }
    menu->addSeparator();
    menu->addAction("取下身份证(&T)", menu, [station, cards] {
        TakeCardOff(station);
        if (QAction* laid = cards->checkedAction())
            laid->setChecked(false);
    });
    return menu;
}

} // namespace standin
