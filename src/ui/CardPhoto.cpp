#include "ui/CardPhoto.h"

#include "store/Station.h"
#include "store/TextUtils.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QSaveFile>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// libjpeg's own handler ends the process; this one jumps back to the decoder
// with the library's message.
struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr info)
{
    auto *error = reinterpret_cast<JpegError *>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

void jpegNoOutput(j_common_ptr) { }

// Kept free of objects with destructors between setjmp and longjmp: the
// jump skips them.
bool decode(const unsigned char *bytes, unsigned long size, QImage *image, char *message)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.output_message = jpegNoOutput;
    error.message[0] = '\0';
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", error.message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char *>(bytes), size);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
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
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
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
    image = decoded;
    return true;
}

bool LoadPictureFile(const QString &path, QImage &image, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    const QByteArray data = file.readAll();
    if (data.startsWith("\xFF\xD8"))
        return DecodeJpeg(data, image, error);
    QImage read;
    if (!read.loadFromData(data)) {
        error = QStringLiteral("Unable to load image!");
        return false;
    }
    image = read;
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
