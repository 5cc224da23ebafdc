#include "support/Desk.h"

#include "verification/ClasOpenScan.h"
#include "verification/ImgEdit.h"

#include <QDir>
#include <QLabel>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

const QString kClient = demo::kArchivedPhotoClient;

class Archive : public FormTest {
protected:
    Archive() { images.SetClient("IC1", "IC2", 9, kClient); }

    void AddImage(const QString& imageNo, const QString& file, int query = 1)
    {
        // The query column says which of the two archive queries will return the row, so a test
        // can place an image behind the second one.
        counter.Sql("INSERT INTO client_images (query, client_id, image_no, branch_no, file_path) "
                    "VALUES (:query, :client, :no, 9, :file)",
                    {{"query", query}, {"client", kClient}, {"no", imageNo}, {"file", file}});
    }
    QString StoredImage(const QString& file) const { return StationFile("Archive") + '/' + file; }

    TOpenScanList images{form.Session(), &form};
    QLabel picture;
};

TEST_F(Archive, ImageNumbersAreFoundAsPartsAndASecondQueryAddsToTheFirst)
{
    AddImage("8", "90001_8.jpg");
    AddImage("01", "90001_01.jpg", 2);
    counter.Sql("UPDATE sys_config SET str_config = '10' WHERE config_no = 9200");
    counter.ForgetRequests();
    // A list of its own is needed here: it asks for the setting itself (110006), while the
    // fixture's list was set up before the UPDATE and goes on with one query, as the end of this
    // test shows.
    TOpenScanList list(form.Session(), &form);
    list.SetClient("IC1", "IC2", 9, kClient);

    // Loading matches a stored number as a part of the text asked for, so "80,01" brings 80 and 8
    // from the first query and 01 from the second: three images.
    EXPECT_TRUE(list.LoadClientImages("80,01"));
    EXPECT_THAT(counter.Functions(), ElementsAre(110006, 703034, 493012));
    EXPECT_EQ(list.Count(), 3);
    ASSERT_NE(list.FindByImageNo("80"), nullptr);
    // Finding, unlike loading, compares the whole number; a match by parts could return 80 here.
    EXPECT_EQ(list.FindByImageNo("8")->image_no, "8");
    for (const char* imageNo : {"80", "8", "01"}) {
        const TOpenScan* image = list.FindByImageNo(imageNo);
        EXPECT_TRUE(image->Downloaded) << imageNo;
        EXPECT_TRUE(QFile::exists(image->LocalFile)) << imageNo;
    }
    EXPECT_EQ(counter.Last(703034).Text("client_id"), kClient);
    EXPECT_EQ(counter.Last(703034).Text("branch_no"), "9");

    // Without the second query in the configuration, only the first is asked.
    counter.ForgetRequests();
    EXPECT_TRUE(images.LoadClientImages("80"));
    EXPECT_THAT(counter.Functions(), ElementsAre(703034));
    EXPECT_EQ(images.Count(), 2);
}

TEST_F(Archive, ATiffImageIsShownThroughTheControlAndACorruptOneShowsNothing)
{
    AddImage("02", "90001_02.tif");
    AddImage("01", "90001_01.jpg");
    // The opening bytes of a JPEG with no picture behind them: the file is found, but cannot be
    // decoded.
    WriteFile(StoredImage("90001_01.jpg"), "\xFF\xD8\xFF\xE0 not a picture");
    images.LoadClientImages("01,02");
    TImgEdit control;

    picture.resize(102, 126);
    EXPECT_TRUE(images.ShowImage("02", &picture, &control));
    EXPECT_FALSE(picture.pixmap().isNull());
    const QString converted = StationFile("Template/ScanFile") + "/02_90001_02.tif";
    // A bitmap file begins with "BM". The TIFF has been rewritten as a bitmap for display, under a
    // name made of the image number and the old file name, with .tif kept.
    EXPECT_TRUE(ReadFile(converted).startsWith("BM"));

    picture.clear();
    // True means that the image is in the list, not that something could be drawn. Image 81 was
    // not loaded and gives false.
    EXPECT_TRUE(images.ShowImage("01", &picture, &control));
    EXPECT_TRUE(picture.pixmap().isNull());
    EXPECT_FALSE(images.ShowImage("81", &picture, &control));
}

TEST_F(Archive, AScanReplacesAStaleFileAndAnUnsafeNumberNamesNone)
{
    // The local name is the client number followed by the image number: 90001 and 80 give
    // 9000180.jpg. The text written here is no picture, so one that loads afterwards must come
    // from the scan.
    const QString local = StationFile("template/scanfile/OpenFile") + "/9000180.jpg";
    WriteFile(local, "stale");
    ASSERT_TRUE(images.ScanImage("80", TOpenScanList::kVerificationScan));
    EXPECT_TRUE(images.IsScanned("80"));
    EXPECT_FALSE(LoadPicture(local).isNull());
    EXPECT_THAT(images.FindByImageNo("80")->scanimage_id, HasText("SC90001-80"));

    // An institution's photo is a TIFF.
    ASSERT_TRUE(images.ScanImage("81", TOpenScanList::kVerificationScan));
    EXPECT_TRUE(images.FindByImageNo("81")->LocalFile.endsWith("9000181.tif"));

    // The image number becomes part of a file name, so an empty one, dots and either kind of
    // separator are refused before a file is written. The client number is the other half and is
    // held to the same rule below.
    for (const QString imageNo : {"", ".", "..", "../80", "8\\0"})
        EXPECT_FALSE(images.ScanImage(imageNo, TOpenScanList::kVerificationScan)) << imageNo;
    TOpenScanList stranger(form.Session(), &form);
    stranger.SetClient("", "", 9, "..");
    EXPECT_FALSE(stranger.ScanImage("80", TOpenScanList::kVerificationScan));
    EXPECT_THAT(QDir(StationFile("template/scanfile/OpenFile")).entryList(QDir::Files, QDir::Name),
                ElementsAre("9000180.jpg", "9000181.tif"));

    clerk.Expect("获取图片设置参数失败，请确认是否设置该图片参数！").Dismiss();
    EXPECT_FALSE(images.ScanImage("77", TOpenScanList::kVerificationScan));
}

TEST_F(Archive, AClientNumberThatAnArchiveRowGivesNamesNoFile)
{
    // Joined to the scan folder, the client number in the answer climbs three levels to the
    // station's root and, with image number 80 and .jpg added, would name exactly this file.
    const QString elsewhere = StationFile("Data") + "/elsewhere80.jpg";
    WriteFile(elsewhere, "kept");
    counter.Answer(703034, standin::Table::Of({{"image_no", "80"},
                                               {"image_set", "1"},
                                               {"client_id", "../../../Data/elsewhere"},
                                               {"up_flag", "0"},
                                               {"branch_no", 9},
                                               {"efile_dir", ""},
                                               {"file_path", ""},
                                               {"file_md5", ""},
                                               {"password_flag", "0"}}));
    images.LoadClientImages("80");
    ASSERT_NE(images.FindByImageNo("80"), nullptr);
    EXPECT_FALSE(images.ScanImage("80", TOpenScanList::kVerificationScan));
    EXPECT_EQ(ReadFile(elsewhere), "kept");
}

/// A station whose archive module nobody has loaded yet.
using NewArchive = FormTest;

TEST_F(NewArchive, WithoutTheModuleEveryOperationFailsAfterOneWarning)
{
    ASSERT_TRUE(QFile::remove(StationFile("Trade/Biz/c_maplund.dll")));
    clerk.Expect("找不到档案公用模块，请和管理员联系！").Dismiss();
    TOpenScanList list(form.Session(), &form);
    list.SetClient("", "", 9, kClient);
    QString id1;
    QString id2;
    EXPECT_FALSE(list.GetImageCacheId(kClient, id1, id2));
    // The rows come from the counter and need no module, so the load succeeds; it is the download
    // of each file that fails.
    EXPECT_TRUE(list.LoadClientImages("80"));
    EXPECT_FALSE(list.FindByImageNo("80")->Downloaded);
    EXPECT_FALSE(list.ScanImage("81", TOpenScanList::kVerificationScan));
}

} // namespace

namespace {

TEST_F(NewArchive, TheClientFileShowsTheArchivedImagesAndLetsThemGoWithTheDialog)
{
    QDir().mkpath(StationFile("Archive"));
    QImage photo(102, 126, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(StationFile("Archive") + "/90001_80.jpg"));
    QDir().mkpath(StationFile("Biz"));
    QFile::remove(StationFile("Biz/c_maplund.dll"));
    ASSERT_TRUE(QFile::copy(StationFile("Trade/Biz/c_maplund.dll"), StationFile("Biz") + "/c_maplund.so"));
    clerk.Type("hedInputContent", demo::kVisitor.account);
    form.SetClientId(demo::kVisitor.id);
    form.SetFundAccount(demo::kVisitor.account);
    form.SetClientPropertyLevel(1);
    form.SetClientBranch(9);

    // QPointer turns null when its label is destroyed, so a null here after F6 has been handled
    // proves that the picture went with the dialog.
    QPointer<QLabel> shown;
    // This only lays down what to do; the dialog itself comes with the F6 below.
    clerk.Expect("客户信息查看")
        .Then([&] {
            shown = clerk.Find<QLabel>("imgArchive90001_80");
            EXPECT_FALSE(shown->pixmap().isNull());
        })
        .Press("hbtOK");
    clerk.Key(Qt::Key_F6);
    Clerk::Settle();
    EXPECT_TRUE(shown.isNull());
}

} // namespace
