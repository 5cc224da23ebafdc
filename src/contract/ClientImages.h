#pragma once

#include "contract/Linkage.h"

class QString;
class QWidget;

// The entries of c_maplund.dll that the client information dialog uses, from "Biz\" under the host folder.

/// Shows the client's archived images inside the panel. `form` is the business form, an IBusinessForm.
LIBRARY_EXPORT void ShowClientImage(QWidget* form, QWidget* panel, const QString& clientId);

/// Removes them again, while the panel still exists.
LIBRARY_EXPORT void FreeClientImage();

// The entries that the image archive uses, from "Trade\Biz\" under the host executable's folder. `form` is
// the business form that asks. A character that means nothing to this module is passed as the archive
// gives it.

/// The client's two image caches.
LIBRARY_EXPORT bool GetImageCacheId_new(QWidget* form, const QString& clientId, QString& cacheId1,
                                        QString& cacheId2);

/// How the archive files an image number: its set, and its format, '2' for JPEG, any other for TIFF.
LIBRARY_EXPORT bool GetImageConfig(QWidget* form, const QString& imageNo, char& imageSet, char& imageFormat,
                                   int& reserved1, int& reserved2);

/// Scans the image into `localFile`, in the given format, and files it with the archive under the two ids.
LIBRARY_EXPORT bool Scan_new(QWidget* form, const QString& imageNo, int branchNo, const QString& clientId,
                             const QString& localFile, char imageSet, char imageFormat, QString& scanImageId,
                             double& archStorageId, int mode);

/// Fetches an archived image to this computer and names the local file.
LIBRARY_EXPORT bool DownLoadImage(QWidget* form, char upFlag, int branchNo, char always1, char imageSet,
                                  char passwordFlag, const QString& remotePath, const QString& fileMd5,
                                  QString& localFile);
