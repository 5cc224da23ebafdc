#include "verification/ClasOpenScan.h"

#include "contract/ClientImages.h"
#include "counter/CounterSession.h"
#include "data/ClsSysConfig.h"
#include "formats/Paths.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "platform/Library.h"
#include "verification/ImgEdit.h"

#include <QDir>
#include <QFile>
#include <QLabel>

namespace {

constexpr int kFirstQuery = 703034;
constexpr int kSecondQuery = 493012;
constexpr int kRegisterScan = 703067;
constexpr int kArchiveConfig = 9200;

constexpr const char* kNoConfig = "获取图片设置参数失败，请确认是否设置该图片参数！";

template <class Function>
Function* Entry(const Library* module, const char* name)
{
    return module ? module->Find<Function>(name) : nullptr;
}

} // namespace

TOpenScan::TOpenScan(TOpenScanList& list) : list_(list) {}

bool TOpenScan::GetImageConfig()
{
    const auto getConfig = Entry<decltype(::GetImageConfig)>(list_.Module(), "GetImageConfig");
    int reserved1 = 0;
    int reserved2 = 0;
    return getConfig && getConfig(list_.Form(), image_no, image_set, ImageFormat, reserved1, reserved2);
}

bool TOpenScan::Scan(int mode)
{
    const auto scan = Entry<decltype(Scan_new)>(list_.Module(), "Scan_new");
    if (!scan)
        return false;
    if (!Downloaded && !Scanned && QFile::exists(LocalFile))
        QFile::remove(LocalFile);
    QString scanId;
    double storageId = 0;
    if (!scan(list_.Form(), image_no, branch_no, client_id, LocalFile, image_set, ImageFormat, scanId,
              storageId, mode))
        return false;
    scanimage_id = scanId;
    arch_storage_id = storageId;
    Scanned = true;
    return true;
}

bool TOpenScan::DownloadImage()
{
    const auto download = Entry<decltype(DownLoadImage)>(list_.Module(), "DownLoadImage");
    QString local;
    Downloaded = download && download(list_.Form(), up_flag, branch_no, '1', image_set, password_flag,
                                      RemotePath, file_md5, local);
    if (Downloaded)
        LocalFile = local;
    return Downloaded;
}

bool TOpenScan::SaveScanRecord()
{
    using namespace field;
    static constexpr FieldDef kHeader[] = {kOpBranchNo, kOperatorNo, kOpStation64, kMenuId};
    Request request(list_.Session(), kRegisterScan, kHeader);
    request.Str("client_id", 18, client_id)
        .Str("image_no", 2, image_no)
        .Int("branch_no", branch_no)
        .Str("scanimage_id", 32, scanimage_id)
        .Str("remark", 2000, " ")
        .Float("arch_storage_id", 0, arch_storage_id);
    return request.Send({.showError = true}) == 0;
}

TOpenScanList::TOpenScanList(TCounterSession& session, QWidget* form) : session_(session), form_(form)
{
    module_ = std::make_unique<Library>(ExeDir() + "Trade\\Biz\\c_maplund.dll");
    if (!module_->IsLoaded()) {
        module_.reset();
        WarningDialog("找不到档案公用模块，请和管理员联系！");
    }

    TSysConfigList config(session);
    archiveConfig_ = "00";
    config.GetStrConfig(kArchiveConfig, archiveConfig_);
    if (IsBlank(archiveConfig_)) {
        char first = '0';
        config.GetCharConfig(kArchiveConfig, first);
        archiveConfig_ = CharText(first) + "0";
    }
}

TOpenScanList::~TOpenScanList() = default;

bool TOpenScanList::GetImageCacheId(const QString& clientNumber, QString& cacheId1, QString& cacheId2)
{
    const auto getIds = Entry<decltype(GetImageCacheId_new)>(Module(), "GetImageCacheId_new");
    if (!getIds || !getIds(form_, clientNumber, cacheId1_, cacheId2_))
        return false;
    cacheId1 = cacheId1_;
    cacheId2 = cacheId2_;
    return true;
}

void TOpenScanList::SetClient(const QString& cacheId1, const QString& cacheId2, int branchNo,
                              const QString& clientNumber)
{
    cacheId1_ = cacheId1;
    cacheId2_ = cacheId2;
    branch_no_ = branchNo;
    client_id_ = clientNumber;
    for (const auto& image : images_) {
        image->branch_no = branchNo;
        image->client_id = clientNumber;
    }
}

bool TOpenScanList::LoadClientImages(const QString& imageNos)
{
    if (QueryImages(false, imageNos) && archiveConfig_.startsWith('1'))
        QueryImages(true, imageNos);
    return true;
}

bool TOpenScanList::QueryImages(bool second, const QString& imageNos)
{
    const int functionNo = second ? kSecondQuery : kFirstQuery;
    if (!second)
        images_.clear();
    Request request(session_, functionNo, header::kStandard);
    request.Set("branch_no", branch_no_ != 0 ? branch_no_ : session_.CommonInfo().BranchNo)
        .Str("client_id", 18, client_id_);
    if (request.Send({.showError = true}) != 0)
        return false;

    for (const Row& row : session_.Answer()) {
        // Numbers are found as parts of the list: "80" takes the rows of "8" as well.
        const QString imageNo = row.Text("image_no");
        if (!imageNos.contains(imageNo))
            continue;
        auto image = std::make_unique<TOpenScan>(*this);
        image->image_no = imageNo;
        image->image_set = row.Char("image_set");
        image->client_id = row.Text("client_id");
        image->up_flag = row.Char("up_flag");
        const int branchNo = row.Int("branch_no");
        image->branch_no = branchNo != 0 && branch_no_ != 0 ? branch_no_ : branchNo;
        image->RemotePath = row.Text("efile_dir") + row.Text("file_path");
        image->file_md5 = row.Text("file_md5");
        image->password_flag = row.Char("password_flag");
        images_.push_back(std::move(image));
    }
    for (const auto& image : images_)
        image->DownloadImage();
    return true;
}

TOpenScan* TOpenScanList::FindByImageNo(const QString& imageNo) const
{
    const auto found = std::find_if(images_.begin(), images_.end(),
                                    [&](const auto& image) { return image->image_no == imageNo; });
    return found == images_.end() ? nullptr : found->get();
}

bool TOpenScanList::PrepareScan(TOpenScan& image)
{
    // An image that the archive listed takes its client number from the counter's row.
    if (image.LocalFile.isEmpty() && !IsSafeFileName(image.client_id))
        return false;
    if (!image.GetImageConfig()) {
        InformationDialog(kNoConfig);
        return false;
    }
    if (image.LocalFile.isEmpty()) {
        image.branch_no = branch_no_;
        const QString folder = RealPath(session_.CommonInfo().AppDir + "template\\scanfile\\OpenFile\\");
        QDir().mkpath(folder);
        image.LocalFile =
            folder + image.client_id + image.image_no + (image.ImageFormat == '2' ? ".jpg" : ".tif");
    }
    return true;
}

bool TOpenScanList::ScanImage(const QString& imageNo, int mode)
{
    // The numbers become a file name: each must be one plain name.
    if (!IsSafeFileName(imageNo) || !IsSafeFileName(client_id_) || !Module())
        return false;
    if (TOpenScan* image = FindByImageNo(imageNo))
        return PrepareScan(*image) && image->Scan(mode);

    auto image = std::make_unique<TOpenScan>(*this);
    image->image_no = imageNo;
    image->branch_no = branch_no_;
    image->client_id = client_id_;
    if (!PrepareScan(*image) || !image->Scan(mode))
        return false;
    images_.push_back(std::move(image));
    return true;
}

bool TOpenScanList::IsScanned(const QString& imageNo) const
{
    const TOpenScan* image = FindByImageNo(imageNo);
    return image && image->Scanned;
}

bool TOpenScanList::ShowImage(const QString& imageNo, QLabel* picture, TImgEdit* imageEdit)
{
    const TOpenScan* image = FindByImageNo(imageNo);
    if (!image)
        return false;
    QImage shown = LoadPicture(image->LocalFile);
    if (shown.isNull() && imageEdit && ExtractFileExt(image->LocalFile).toUpper() == ".TIF" &&
        IsSafeFileName(image->image_no)) {
        const QString target = QString("%1%2_%3").arg(session_.CommonInfo().AppDir + "\\Template\\ScanFile\\",
                                                      image->image_no, ExtractFileName(image->LocalFile));
        imageEdit->SetImage(image->LocalFile);
        imageEdit->SetPage(1);
        if (imageEdit->Display() && imageEdit->SavePage(target))
            shown = LoadPicture(target);
    }
    if (!shown.isNull())
        picture->setPixmap(
            QPixmap::fromImage(shown).scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}
