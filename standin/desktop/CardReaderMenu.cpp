#include "standin/desktop/CardReaderMenu.h"

#include "platform/Errors.h"
#include "platform/IniFile.h"

#include <QActionGroup>
#include <QDir>

namespace standin {
namespace {

QString CardOnReader(const QString& station)
{
    return station + "Reader/card.ini";
}

} // namespace

void LayCard(const QString& station, const QString& card)
{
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
    for (const QString& file : folder.entryList({"*.ini"}, QDir::Files, QDir::Name)) {
        const QString name = IniFile(folder.filePath(file)).ReadString("Card", "Name");
        QAction* lay = menu->addAction("放上 " + name, menu, [station, file] { LayCard(station, file); });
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
