// The identity-card reader: the card that lies on it is the file Reader\card.ini of the station, which the
// desktop's reader menu lays on and takes off. Built twice: as the vendor's library, which leaves its
// pictures in the current folder, and with MAKER_READER as the maker's, which leaves them in its own.

#include "contract/CardReaders.h"
#include "formats/Gbk.h"
#include "formats/IniFile.h"
#include "formats/Paths.h"
#include "standin/devices/Pictures.h"

#include <QDir>

namespace {

struct Reader {
    bool open = false;
};
Reader reader;

QString CardFile()
{
    return ExeDir() + "Reader/card.ini";
}

bool CardLies()
{
    return reader.open && QFile::exists(RealPath(CardFile()));
}

QString PictureFolder()
{
#ifdef MAKER_READER
    return RealPath(ExeDir() + "VeDeViro/");
#else
    return QDir::currentPath() + '/';
#endif
}

/// Fills the buffer as far as it goes; a text that fills it wholly has no zero at its end.
void Put(char* buffer, int size, const QString& text)
{
    const QByteArray bytes = ToGbk(text).left(size);
    std::copy(bytes.begin(), bytes.end(), buffer);
}

int Read(std::initializer_list<std::pair<char*, int>> buffers, char* cardKind)
{
    if (!CardLies())
        return card::kReadFailed;
    const IniFile file(CardFile());
    const auto value = [&](const char* key) { return file.ReadString("Card", key); };
    if (const int result = file.ReadInteger("Card", "Result", card::kRead); result != card::kRead)
        return result;

    static const char* const kKeys[] = {"Name",    "Gender",    "Nation", "Birthday", "IdNo",
                                        "Address", "Authority", "Begin",  "End"};
    const char* const* key = kKeys;
    for (const auto& [buffer, size] : buffers) {
        // A damaged card leaves noise in every buffer, to their last byte.
        if (file.ReadBool("Card", "Damaged", false))
            std::fill(buffer, buffer + size, '\xFE');
        else
            Put(buffer, size, value(*key));
        ++key;
    }
    if (cardKind)
        Put(cardKind, card::kCardKindSize, value("Kind").isEmpty() ? "0" : value("Kind"));

    const QString folder = PictureFolder();
    standin::DrawPortrait(value("Name")).save(folder + "photo.bmp", "BMP");
    standin::DrawCardSide(value("Name"), value("IdNo"), true).save(folder + "1.jpg", "JPG");
    standin::DrawCardSide(value("Authority"), value("End"), false).save(folder + "2.jpg", "JPG");
    return card::kRead;
}

} // namespace

extern "C" {

#ifdef MAKER_READER
LIBRARY_EXPORT int InitComm(char kind, const char* port)
{
    const QByteArray name(port);
    reader.open = kind != '0' && (name == "USB" || name == "COM1");
    return reader.open ? 1 : 0;
}
#else
LIBRARY_EXPORT int InitComm(int port)
{
    reader.open = port == 1001 || port == 1;
    return reader.open ? 1 : 0;
}
#endif

LIBRARY_EXPORT int Authenticate()
{
    return CardLies() ? 1 : 0;
}

LIBRARY_EXPORT int CloseComm()
{
    reader.open = false;
    return 1;
}

#ifdef MAKER_READER
LIBRARY_EXPORT int ReadBaseInfos(char* name, char* gender, char* nation, char* birthday, char* idNo,
                                 char* address, char* authority, char* begin, char* end, char*, char*, char*,
                                 char*, char*, char*, char* cardKind)
#else
LIBRARY_EXPORT int ReadBaseInfos(char* name, char* gender, char* nation, char* birthday, char* idNo,
                                 char* address, char* authority, char* begin, char* end)
#endif
{
#ifndef MAKER_READER
    char* const cardKind = nullptr;
#endif
    return Read({{name, card::kNameSize},
                 {gender, card::kGenderSize},
                 {nation, card::kNationSize},
                 {birthday, card::kBirthdaySize},
                 {idNo, card::kIdNoSize},
                 {address, card::kAddressSize},
                 {authority, card::kAuthoritySize},
                 {begin, card::kBeginSize},
                 {end, card::kEndSize}},
                cardKind);
}

} // extern "C"
