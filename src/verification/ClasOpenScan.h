#pragma once

#include <QString>

#include <memory>
#include <vector>

class Library;
class QLabel;
class QWidget;
class TCounterSession;
class TImgEdit;
class TOpenScanList;

/// One image of a client's electronic archive.
class TOpenScan {
public:
    /// Asks through the list's session and module.
    explicit TOpenScan(TOpenScanList& list);

    /// Asks the archive how it files this image number.
    bool GetImageConfig();
    /// Scans the image into LocalFile; a stale file of an image that was neither fetched nor scanned goes.
    bool Scan(int mode);
    bool DownloadImage();
    /// Files a scanned image with the counter.
    bool SaveScanRecord();
    void SetScanned(bool scanned) { Scanned = scanned; }

    char image_set = '\0';
    QString image_no;
    int branch_no = 0;
    QString client_id;
    bool Downloaded = false;
    QString LocalFile;
    char up_flag = '\0';
    char ImageFormat = '\0'; ///< '2' JPEG, any other TIFF
    bool Scanned = false;
    QString RemotePath;
    QString file_md5;
    QString scanimage_id;
    double arch_storage_id = 0;
    char password_flag = '\0';

private:
    TOpenScanList& list_;
};

/// The archived images of one client, through the archive module "Trade\Biz\c_maplund.dll".
class TOpenScanList {
public:
    static constexpr int kVerificationScan = 32; ///< the scan mode of the identity verification

    /// `form` is the business form that asks, which the archive module is given.
    TOpenScanList(TCounterSession& session, QWidget* form);
    ~TOpenScanList();
    Q_DISABLE_COPY_MOVE(TOpenScanList)

    bool GetImageCacheId(const QString& clientNumber, QString& cacheId1, QString& cacheId2);
    void SetClient(const QString& cacheId1, const QString& cacheId2, int branchNo,
                   const QString& clientNumber);
    /// Always true.
    bool LoadClientImages(const QString& imageNos);
    /// Adds each image whose number occurs in `imageNos`, then fetches every image of the list. The first
    /// query empties the list before.
    bool QueryImages(bool second, const QString& imageNos);

    TOpenScan* FindByImageNo(const QString& imageNo) const;
    bool ScanImage(const QString& imageNo, int mode);
    bool IsScanned(const QString& imageNo) const;
    /// Shows the image in the picture, converting a TIFF image through the control when it is given.
    bool ShowImage(const QString& imageNo, QLabel* picture, TImgEdit* imageEdit);

    int Count() const { return static_cast<int>(images_.size()); }
    bool IsEmpty() const { return images_.empty(); }

    /// Null without a module.
    const Library* Module() const { return module_.get(); }
    TCounterSession& Session() const { return session_; }
    QWidget* Form() const { return form_; }

private:
    bool PrepareScan(TOpenScan& image);

    TCounterSession& session_;
    QWidget* const form_;
    int branch_no_ = 0;
    QString client_id_;
    QString cacheId1_;
    QString cacheId2_;
    std::unique_ptr<Library> module_;
    QString archiveConfig_;
    std::vector<std::unique_ptr<TOpenScan>> images_;
};
