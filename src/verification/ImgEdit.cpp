#include "verification/ImgEdit.h"

#include "formats/Errors.h"
#include "formats/Paths.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <tiffio.h>

namespace {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg reports a damaged file by calling this; it must not return.
[[noreturn]] void LeaveDecoder(j_common_ptr decoder)
{
    std::longjmp(reinterpret_cast<JpegError*>(decoder->err)->jump, 1);
}

void QuietWarning(j_common_ptr, int) {}

/// Decodes into `image`, which belongs to the caller: a damaged file jumps back here, and no object with a
/// destructor may live in between.
bool DecodeJpeg(std::FILE* input, QImage& image)
{
    jpeg_decompress_struct decoder{};
    JpegError error{};
    decoder.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = LeaveDecoder;
    error.manager.emit_message = QuietWarning;
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_decompress(&decoder);
        return false;
    }
    jpeg_create_decompress(&decoder);
    jpeg_stdio_src(&decoder, input);
    jpeg_read_header(&decoder, TRUE);
    decoder.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decoder);
    image = QImage(static_cast<int>(decoder.output_width), static_cast<int>(decoder.output_height),
                   QImage::Format_RGB888);
    while (!image.isNull() && decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(decoder.output_scanline));
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    return !image.isNull();
}

QImage LoadJpeg(const QString& file)
{
    std::FILE* input = std::fopen(QFile::encodeName(file).constData(), "rb");
    if (!input)
        return {};
    QImage image;
    const bool decoded = DecodeJpeg(input, image);
    std::fclose(input);
    return decoded ? image : QImage();
}

void QuietTiff(const char*, const char*, va_list) {}

} // namespace

QImage LoadPicture(const QString& file)
{
    const QString path = RealPath(file);
    const QString extension = ExtractFileExt(path).toLower();
    if (extension == ".jpg" || extension == ".jpeg")
        return LoadJpeg(path);
    if (extension == ".tif" || extension == ".tiff") {
        // What the image-edit control made of a TIFF image keeps the name, but not the format.
        QFile content(path);
        if (!content.open(QIODevice::ReadOnly) || !content.peek(2).startsWith("BM"))
            return {};
    }
    return QImage(path, extension == ".bmp" || extension.startsWith(".tif") ? "BMP" : nullptr);
}

TImgEdit::TImgEdit()
{
    if (!TIFFGetVersion())
        throw Error("image-edit control not installed");
    TIFFSetWarningHandler(QuietTiff);
    TIFFSetErrorHandler(QuietTiff);
}

TImgEdit::~TImgEdit() = default;

bool TImgEdit::Display()
{
    shown_ = {};
    TIFF* tiff = TIFFOpen(QFile::encodeName(RealPath(image_)).constData(), "r");
    if (!tiff)
        return false;
    bool read = TIFFSetDirectory(tiff, static_cast<tdir_t>(page_ - 1)) == 1;
    uint32_t width = 0;
    uint32_t height = 0;
    read = read && TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) == 1 &&
           TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) == 1 && width > 0 && height > 0 &&
           width <= 20000 && height <= 20000;
    if (read) {
        QImage page(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
        // libtiff fills ABGR words from the bottom row up unless told the orientation.
        read = TIFFReadRGBAImageOriented(tiff, width, height, reinterpret_cast<uint32_t*>(page.bits()),
                                         ORIENTATION_TOPLEFT, 0) == 1;
        if (read)
            shown_ = page.rgbSwapped().convertToFormat(QImage::Format_RGB32);
    }
    TIFFClose(tiff);
    return read;
}

bool TImgEdit::SavePage(const QString& target) const
{
    return !shown_.isNull() && shown_.save(RealPath(target), "BMP");
}
