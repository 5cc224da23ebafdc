/*
 * Reads demo cards through the card reader and checks what becomes of them: the fields of the
 * card, the upload to the counter (143053), and the folder with the table and picture copies kept
 * for the identity number. A card is a text file laid in the reader's folder, so a test lays it
 * first, then authenticates, then reads. Settings choose the library and the port, and several
 * tests change them before they build a new reader. The last test takes the other way in, which
 * hands the card to an edit and files nothing.
 */
#include "support/Desk.h"

#include "formats/IniFile.h"
#include "standin/desktop/CardReaderMenu.h"
#include "verification/ClsIDCardReader.h"

#include <QDir>
#include <QMenuBar>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr const char* kLocalSettings = "Trade\\Data\\zqlocalconfig.ini";

class CardReader : public FormTest {
protected:
    void LayCard(const QString& card) { standin::LayCard(desktop.ExecutableFolder(), card); }
    /// A card of the test's own, in the form of the demo cards.
    void LayCard(const QStringList& lines)
    {
        WriteFile(StationFile("Reader") + "/card.ini", ("[Card]\n" + lines.join('\n')).toUtf8());
    }
    void SetReaderKind(const QString& kind) const
    {
        SetIni(kLocalSettings, "SUBSYS_ASSET", "CardReaderType", kind);
    }
    QString ReaderKind() const
    {
        return IniFile(StationFile(kLocalSettings)).ReadString("SUBSYS_ASSET", "CardReaderType");
    }
    // Both the folder and the files in it are named by the identity number, so two cards with one
    // number share a folder.
    QString CardFolder(const QString& idNo) const { return StationFile("Cards") + '/' + idNo + '/'; }

    /// Authenticate, then ReadCard, as the identity dialog polls.
    bool Read(TTermBDevice& reader, const QString& client = demo::kIndividual.id)
    {
        // The && matters: when no card answers, ReadCard is not called and the client gets no
        // upload.
        return reader.Authenticate() && reader.ReadCard(client);
    }
};

TEST_F(CardReader, TheVendorsReaderReadsTheCardFilesItAndSendsItForTheClient)
{
    LayCard(demo::kIndividualCard);
    TTermBDevice reader(form.Session());
    ASSERT_TRUE(Read(reader));

    const TIdCard& card = reader.card;
    EXPECT_EQ(card.Name, demo::kIndividual.name);
    // The card holds the gender as a code, here '0' for 男; ReadIdCard in the last test gives the
    // word itself.
    EXPECT_EQ(card.Gender, '0');
    EXPECT_EQ(card.Birthday, 19800315);
    EXPECT_EQ(card.BeginDate, 20200101);
    // "长期" begins with no digit: the card has no end.
    EXPECT_TRUE(card.LongTerm);
    // The same end goes to the counter as 30001231, the id_enddate in the request below.
    EXPECT_EQ(card.GetEndDate(), TIdCard::kNoEnd);
    EXPECT_FALSE(card.PhotoIsEmpty());
    // The vendor's library leaves its pictures in Trade, where later tests look for photo.bmp and
    // 1.jpg, so the working directory has to be that folder.
    EXPECT_EQ(QDir::currentPath() + '/', StationFile("Trade/"));

    // Comparing the dump as a whole fixes the order, type and width of the fields as well as their
    // values; a field moved or widened breaks the test.
    EXPECT_EQ(
        counter.Last(143053).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_station S64=02-00-5E-10-00-08, "
        "op_entrust_way S1=4, menu_id I=621899, function_id I, branch_no I=8, op_password S15=demo8001, "
        "audit_action S1=0, id_auth_type S1=0, client_id S18=80001, client_name S60=张明远, "
        "client_gender S1=0, id_nation S18=汉, id_kind S1=0, id_no S40=990101198003150010, "
        "id_begindate I=20200101, id_enddate I=30001231, birthday I=19800315, id_address S255=滨江路101号, "
        "remark S2000=证件信息由二代证读卡器获取, up_flag S1=0, issued_depart S64=滨江公安分局, action_in "
        "I=1");
    const QString folder = CardFolder("990101198003150010");
    EXPECT_THAT(QDir(folder).entryList(QDir::Files, QDir::Name),
                ElementsAre("990101198003150010.dbf", "990101198003150010_1.jpg", "990101198003150010_2.jpg",
                            "990101198003150010_photo.bmp"));
    EXPECT_EQ(ReaderKind(), "0");
}

TEST_F(CardReader, TheMakersReaderIsUsedForItsKindAndAMissingOneTurnsTheSettingBack)
{
    LayCard(demo::kVisitorCard);
    // The kind picks the maker's own library, which works in its own folder: the photo then lies
    // in VeDeViro and not in Trade.
    SetReaderKind("5");
    {
        TTermBDevice reader(form.Session());
        ASSERT_TRUE(Read(reader, demo::kVisitor.id));
        EXPECT_EQ(reader.card.EndDate, 20400101);
        EXPECT_TRUE(QFile::exists(StationFile("VeDeViro/photo.bmp")));
        EXPECT_FALSE(QFile::exists(StationFile("Trade/photo.bmp")));
        EXPECT_EQ(counter.Last(143053).Text("id_kind"), "0");
    }
    EXPECT_EQ(ReaderKind(), "5");

    // The first reader has gone with its scope, so the second has to look for the library again.
    // It falls back to the vendor's reader and writes kind "0" to the settings, which later
    // readers will then follow.
    ASSERT_TRUE(QFile::remove(StationFile("VeDeViro/VeDeViro.dll")));
    TTermBDevice reader(form.Session());
    ASSERT_TRUE(Read(reader, demo::kVisitor.id));
    EXPECT_EQ(ReaderKind(), "0");
    EXPECT_TRUE(QFile::exists(StationFile("Trade/photo.bmp")));
}

TEST_F(CardReader, OnlyUsbAndTheFirstSerialPortAreTried)
{
    LayCard(demo::kIndividualCard);
    // The card lies on the reader throughout, so the port alone decides: COM1 is tried and finds
    // it, COM3 is not.
    SetIni("Trade\\Data\\zudodoz20.ini", "SUBSYS_ASSET", "IDCARD_READER_COM", "COM1");
    EXPECT_TRUE(TTermBDevice(form.Session()).Authenticate());
    SetIni("Trade\\Data\\zudodoz20.ini", "SUBSYS_ASSET", "IDCARD_READER_COM", "COM3");
    EXPECT_FALSE(TTermBDevice(form.Session()).Authenticate());
}

TEST_F(CardReader, TheLastHoldersPicturesNeverGoWithTheNextRead)
{
    LayCard(demo::kVisitorCard);
    TTermBDevice reader(form.Session());
    ASSERT_TRUE(Read(reader, demo::kVisitor.id));
    // Proves that the first read left a picture behind; without it, the absence checked further
    // down would say nothing.
    ASSERT_TRUE(QFile::exists(StationFile("Trade/1.jpg")));

    clerk.Expect("设备连接错误").Dismiss();
    LayCard(demo::kDisconnectingCard);
    EXPECT_FALSE(Read(reader, demo::kVisitor.id));
    // Pictures of the earlier holder must be gone even though this read failed, or they could be
    // filed under the next card.
    for (const char* picture : {"Trade/photo.bmp", "Trade/1.jpg", "Trade/2.jpg"})
        EXPECT_FALSE(QFile::exists(StationFile(picture))) << picture;
    EXPECT_EQ(counter.Requests(143053).size(), 1);

    // A code that has no text: nothing is shown, and nothing filed.
    LayCard({"Name=无", "Result=-7"});
    EXPECT_FALSE(Read(reader, demo::kVisitor.id));
    EXPECT_EQ(counter.Requests(143053).size(), 1);
}

TEST_F(CardReader, ANumberThatIsNoPlainNameNamesNoFile)
{
    // The number would name a folder and its files, so one with a separator or made of dots is
    // refused. The read itself still succeeds; just the filing is turned down.
    for (const QString idNo : {"../../Trade/Data", "..", "a\\b"}) {
        LayCard({"Name=李四", "Gender=男", "IdNo=" + idNo, "Begin=20200101", "End=20400101"});
        TTermBDevice reader(form.Session());
        EXPECT_TRUE(Read(reader));
        EXPECT_FALSE(reader.SaveCardFile());
    }
    // AllEntries takes in folders too, so not even an empty one may be left.
    EXPECT_THAT(QDir(StationFile("Cards")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), IsEmpty());
    EXPECT_FALSE(QFile::exists(StationFile("Trade/Data/Data.dbf")));
}

TEST_F(CardReader, ASecondReadRebuildsTheTableAndKeepsTheCopies)
{
    LayCard(demo::kVisitorCard);
    TTermBDevice(form.Session()).ReadCard(demo::kVisitor.id);
    const QString copy = CardFolder("990101198607110124") + "990101198607110124_photo.bmp";
    // A marked copy shows whether the second read writes over it, and the copy removed next gives
    // that read something to put back.
    WriteFile(copy, "kept");
    ASSERT_TRUE(QFile::remove(CardFolder("990101198607110124") + "990101198607110124_2.jpg"));

    // The renewed card bears the same identity number, so it meets the folder of the first. The
    // table takes the new end, 20460101, while the marked photo stays.
    LayCard(demo::kRenewedVisitorCard);
    TTermBDevice reader(form.Session());
    ASSERT_TRUE(Read(reader, demo::kVisitor.id));
    EXPECT_EQ(ReadFile(copy), "kept");
    // The table is read back by an independent library, so a mistake made alike in writing and
    // reading cannot hide.
    const QString read = RunPython(R"(
import sys, dbfread
for record in dbfread.DBF(sys.argv[1], encoding='gbk'):
    print(record['id_end'], record['photomd5'], record['back'].endswith('_2.jpg'))
)",
                                   {CardFolder("990101198607110124") + "990101198607110124.dbf"});
    // The photo's digest is of what the copy holds.
    EXPECT_EQ(read.trimmed(), "20460101 4d8b6084f3d167b76cac66a22a91be02 True");
}

TEST_F(CardReader, ADamagedCardIsReadWithinItsBuffers)
{
    LayCard(demo::kDamagedCard);
    TTermBDevice reader(form.Session());
    EXPECT_TRUE(Read(reader));
    // A date that cannot be read becomes 0 and does not fail the whole read.
    EXPECT_EQ(reader.card.Birthday, 0);
    EXPECT_EQ(reader.card.BeginDate, 0);
    EXPECT_FALSE(reader.card.Name.isEmpty());
}

TEST_F(CardReader, ALibraryThatDoesNotLoadIsReportedByItsPath)
{
    LayCard(demo::kIndividualCard);
    // The file exists but is no library, so it is the loading that fails, and the box must name
    // the path tried.
    WriteFile(StationFile("sdtapi.dll"), "no library");
    clerk.Expect(form.GetCommonInfo().AppDir + "sdtapi.dll").Dismiss();
    TTermBDevice reader(form.Session());
    EXPECT_FALSE(Read(reader));
    EXPECT_THAT(counter.Requests(143053), IsEmpty());
}

} // namespace

namespace {

TEST_F(CardReader, TheDesktopsReaderMenuLaysEachDemoCardOnAndTakesItOff)
{
    QMenu* menu = nullptr;
    for (QAction* item : desktop.menuBar()->actions()) {
        if (item->text() == "读卡器(&R)")
            menu = item->menu();
    }
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction* item : menu->actions())
        items.append(item->text());
    // A separator has an empty text, which accounts for the "" before the last entry.
    EXPECT_THAT(items, ElementsAre("放上 李思源（有效期至2040.01.01）", "放上 李思源（有效期至2046.01.01）",
                                   "放上 陈默", "放上 张明远", "放上 损坏的卡", "放上 读卡中断", "",
                                   "取下身份证(&T)"));

    // Index 3 is the fourth entry, 放上 张明远, hence the name expected below.
    menu->actions().at(3)->trigger();
    TTermBDevice reader(form.Session());
    ASSERT_TRUE(Read(reader));
    EXPECT_EQ(reader.card.Name, demo::kIndividual.name);
    menu->actions().last()->trigger();
    EXPECT_FALSE(reader.Authenticate());
}

} // namespace

namespace {

TEST_F(CardReader, TheIdEditGetsTheCardWithItsDatesAndNobodyIsFiledForIt)
{
    // With no card on the reader the answer is an empty optional.
    EXPECT_FALSE(ReadIdCard(form.Session()));
    LayCard(demo::kIndividualCard);
    const std::optional<IdCardData> card = ReadIdCard(form.Session());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name, demo::kIndividual.name);
    EXPECT_EQ(card->gender, "男");
    EXPECT_EQ(card->birthday, 19800315);
    EXPECT_EQ(card->beginDate, 20200101);
    EXPECT_EQ(card->endDate, TIdCard::kNoEnd);
    EXPECT_EQ(card->idNo, "990101198003150010");
    EXPECT_FALSE(card->photo.isNull());
    // The edit reads a card before a client is known, so there is nobody to file it for.
    EXPECT_THAT(counter.Requests(143053), IsEmpty());
}

} // namespace
