#pragma once

#include <QImage>
#include <QString>

#include <memory>

/// Loads a picture file: JPEG through libjpeg, BMP and PNG as Qt reads them. TIFF is not among them: the
/// image-edit control converts it. A null image when the file cannot be read.
QImage LoadPicture(const QString& file);

/// The image-edit control, which converts the pages of TIFF images into pictures that LoadPicture reads.
class TImgEdit {
public:
    /// Raises when the control is not installed.
    TImgEdit();
    ~TImgEdit();
    Q_DISABLE_COPY_MOVE(TImgEdit)

    void SetImage(const QString& file) { image_ = file; }
    void SetPage(int page) { page_ = page; }
    /// Reads the page of the image; false when it cannot.
    bool Display();
    /// Writes the page that Display read as a BMP picture.
    bool SavePage(const QString& target) const;

private:
    QString image_;
    int page_ = 1;
    QImage shown_;
};
