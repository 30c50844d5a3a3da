#include "ui/CardPhoto.h"

#include "store/Station.h"
#include "store/TextUtils.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace {

// The largest side of a photo the station keeps: more than any of its photo
// windows shows. A larger picture is scaled down as it is loaded, so that
// what is stored can always be loaded and shown again.
constexpr int kMaxPhotoSide = 1024;
// A JPEG is decoded at an eighth of its size at the least; beyond this claim
// even that would take more memory than a photo is worth.
constexpr qint64 kMaxJpegPixels = 256'000'000;
// Huffman coding spends at least one bit on every 8x8 block of a picture's
// component, so a whole JPEG holds at most 512 pixels per byte: a file that
// claims more is damaged, whatever its header says.
constexpr qint64 kMaxJpegPixelsPerByte = 1024;
// Bitmaps and GIF pictures are decoded whole before they are scaled.
constexpr qint64 kMaxDecodedPixels = 50'000'000;

// libjpeg's own handler ends the process; this one jumps back to the decoder
// with the library's message. Warnings are counted: data that ends before
// the picture does is one.
struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool cutShort;
};

void jpegErrorExit(j_common_ptr info)
{
    auto *error = reinterpret_cast<JpegError *>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

void jpegMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    auto *error = reinterpret_cast<JpegError *>(info->err);
    ++info->err->num_warnings;
    if (info->err->msg_code == JWRN_JPEG_EOF) {
        error->cutShort = true;
        (*info->err->format_message)(info, error->message);
    }
}

// libjpeg decodes at M/8 of the size: the smallest M that keeps the longer
// side at the largest photo's at the least, so that the last step is a
// scale down (an eighth for the largest pictures).
unsigned int scaleEighths(unsigned int width, unsigned int height)
{
    const qint64 side = std::max(width, height);
    const qint64 eighths = (8 * qint64(kMaxPhotoSide) + side - 1) / side;
    return unsigned(std::clamp<qint64>(eighths, 1, 8));
}

// Kept free of objects with destructors between setjmp and longjmp: the
// jump skips them.
bool decode(const unsigned char *bytes, unsigned long size, QImage *image, char *message)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.emit_message = jpegMessage;
    error.message[0] = '\0';
    error.cutShort = false;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", error.message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char *>(bytes), size);
    jpeg_read_header(&info, TRUE);
    // The claim is judged before anything is made of it.
    const qint64 claimed = qint64(info.image_width) * qint64(info.image_height);
    if (claimed > kMaxJpegPixels || claimed > kMaxJpegPixelsPerByte * qint64(size)) {
        jpeg_destroy_decompress(&info);
        std::snprintf(
            message, JMSG_LENGTH_MAX, "JPEG picture claims %ux%u pixels", info.image_width, info.image_height);
        return false;
    }
    // CMYK pictures (Adobe's, mostly) are read as they are and converted
    // below; libjpeg converts every other colour space to RGB itself.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    const bool inverted = info.saw_Adobe_marker;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    info.scale_num = scaleEighths(info.image_width, info.image_height);
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    if (info.output_components != (cmyk ? 4 : 3)) {
        jpeg_destroy_decompress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "Unsupported JPEG colour space");
        return false;
    }
    *image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    if (image->isNull()) {
        jpeg_destroy_decompress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "JPEG picture too large");
        return false;
    }
    // Freed with the decompressor, however it ends.
    JSAMPARRAY inks = cmyk
        ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, info.output_width * 4, 1)
        : nullptr;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(int(info.output_scanline));
        if (!cmyk) {
            jpeg_read_scanlines(&info, &row, 1);
            continue;
        }
        jpeg_read_scanlines(&info, inks, 1);
        const JSAMPLE *ink = inks[0];
        for (JDIMENSION x = 0; x < info.output_width; ++x, ink += 4, row += 3) {
            // Adobe's files keep every ink inverted (255: none).
            const int k = inverted ? ink[3] : 255 - ink[3];
            for (int c = 0; c < 3; ++c)
                row[c] = JSAMPLE((inverted ? ink[c] : 255 - ink[c]) * k / 255);
        }
    }
    if (error.cutShort) {
        jpeg_destroy_decompress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", error.message);
        return false;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The picture within the largest photo the station keeps, its shape kept.
QImage withinPhotoSize(const QImage &picture)
{
    if (picture.width() <= kMaxPhotoSide && picture.height() <= kMaxPhotoSide)
        return picture;
    const double factor = double(kMaxPhotoSide) / std::max(picture.width(), picture.height());
    const QSize size(
        std::max(1, int(picture.width() * factor + 0.5)), std::max(1, int(picture.height() * factor + 0.5)));
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QString CardPhotoPath(Station &station, const QString &card)
{
    if (!IsAllDigits(card))
        return QString();
    return station.filePath(QStringLiteral("PHOTO/_C") + card + QStringLiteral(".CDC"));
}

bool LoadCardPhoto(Station &station, const QString &card, QImage &image)
{
    image = QImage();
    const QString path = CardPhotoPath(station, card);
    if (path.isEmpty() || !QFile::exists(path))
        return false;
    return image.load(path, "BMP");
}

bool LoadCardPhotoCopy(Station &station, const QString &card, const QString &copyName, QImage &image)
{
    image = QImage();
    const QString copy = station.filePath(copyName);
    QFile::remove(copy);
    const QString source = CardPhotoPath(station, card);
    if (!source.isEmpty() && QFile::exists(source))
        QFile::copy(source, copy);
    if (!QFile::exists(copy))
        return false;
    return image.load(copy, "BMP");
}

bool DecodeJpeg(const QByteArray &data, QImage &image, QString &error)
{
    QImage decoded;
    char message[JMSG_LENGTH_MAX] = {};
    if (data.isEmpty()) {
        error = QStringLiteral("Empty JPEG file");
        return false;
    }
    if (!decode(reinterpret_cast<const unsigned char *>(data.constData()), static_cast<unsigned long>(data.size()),
            &decoded, message)) {
        error = QString::fromLocal8Bit(message);
        return false;
    }
    image = withinPhotoSize(decoded);
    return true;
}

bool LoadPictureFile(const QString &path, QImage &image, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    QByteArray data = file.readAll();
    if (data.startsWith("\xFF\xD8"))
        return DecodeJpeg(data, image, error);
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    const QSize claimed = reader.size();
    if (claimed.isValid() && qint64(claimed.width()) * claimed.height() > kMaxDecodedPixels) {
        error = QStringLiteral("Picture claims %1x%2 pixels").arg(claimed.width()).arg(claimed.height());
        return false;
    }
    QImage read;
    if (!reader.read(&read)) {
        error = QStringLiteral("Unable to load image!");
        return false;
    }
    image = withinPhotoSize(read);
    return true;
}

bool SaveBitmapFile(const QImage &image, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!image.save(&file, "BMP")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString ChoosePictureFile(QWidget *owner)
{
    QFileDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({ QStringLiteral("Bitmaps (*.bmp *.BMP)"), QStringLiteral("JPeg (*.jpg *.JPG)"),
        QStringLiteral("GIF (*.gif *.GIF)") });
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}
