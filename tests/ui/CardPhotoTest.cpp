// The photo loader over pictures the operator may choose: damaged headers
// that claim huge sizes, pictures cut short, CMYK, progressive, grayscale,
// camera sizes and a 1-pixel-wide strip. Each is shown (at most as large as
// the station keeps photos) or refused with its message, and the whole table
// runs within a bounded memory budget.

#include "ui/CardPhoto.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Memory the loader may take beyond what the process holds already.
constexpr rlim_t kBudgetBytes = 96u << 20;

bool convert(const QStringList &args)
{
    return QProcess::execute(QStringLiteral("/usr/bin/convert"), args) == 0;
}

// The picture at path with its frame header claiming width x height.
bool claimSize(const QString &from, const QString &to, int width, int height)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = in.readAll();
    const qsizetype frame = data.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0)
        return false;
    data[frame + 5] = char(height >> 8);
    data[frame + 6] = char(height);
    data[frame + 7] = char(width >> 8);
    data[frame + 8] = char(width);
    QFile out(to);
    return out.open(QIODevice::WriteOnly) && out.write(data) == data.size();
}

bool cutShort(const QString &from, const QString &to)
{
    QFile in(from);
    QFile out(to);
    return in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly) && out.write(in.read(in.size() / 2)) > 0;
}

qint64 dataBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmData:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Loads every case within the budget and ends the process: 0 when each was
// shown or refused as expected, 1 (the cases that were not on the standard
// error) when not, 2 when no budget could be set.
[[noreturn]] void loadEveryCaseWithinTheBudget(const QString &folder)
{
    const struct
    {
        const char *file;
        QSize shown; // invalid: refused
        QColor middle; // the colour in the middle, when shown and not a gradient
    } cases[] = {
        { "small.jpg", QSize(16, 16), QColor(0x33, 0x66, 0xcc) },
        { "claims-20000.jpg", QSize(), {} },
        { "claims-6000.jpg", QSize(), {} },
        { "camera.jpg", QSize(1024, 683), {} },
        { "cut.jpg", QSize(), {} },
        { "progressive.jpg", QSize(300, 200), {} },
        { "cmyk.jpg", QSize(40, 30), QColor(255, 0, 0) },
        { "gray.jpg", QSize(40, 30), {} },
        { "strip.jpg", QSize(1, 1024), {} },
        { "large.bmp", QSize(1024, 512), QColor(0, 128, 0) },
    };
    // Qt scales large pictures on the threads of its pool: they are started
    // (and kept) before the budget is set, as the station has them by then.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    QImage warm(4096, 4096, QImage::Format_RGB32);
    warm.fill(Qt::white);
    warm = warm.scaled(1024, 1024, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const qint64 held = dataBytes();
    const struct rlimit budget = { rlim_t(held) + kBudgetBytes, rlim_t(held) + kBudgetBytes };
    if (held < 0 || ::setrlimit(RLIMIT_DATA, &budget) != 0)
        _exit(2);
    int failures = 0;
    for (const auto &c : cases) {
        QImage image;
        QString error;
        const bool loaded = LoadPictureFile(QDir(folder).filePath(QLatin1String(c.file)), image, error);
        const QColor middle = loaded ? image.pixelColor(image.width() / 2, image.height() / 2) : QColor();
        const auto near = [](int a, int b) { return std::abs(a - b) <= 16; };
        const bool colourOk = !c.middle.isValid()
            || (loaded && near(middle.red(), c.middle.red()) && near(middle.green(), c.middle.green())
                && near(middle.blue(), c.middle.blue()));
        const bool ok = c.shown.isValid() ? loaded && image.size() == c.shown && colourOk
                                          : !loaded && !error.isEmpty() && image.isNull();
        if (!ok) {
            ++failures;
            std::fprintf(stderr, "%s: %s %dx%d colour %s error [%s]\n", c.file, loaded ? "shown" : "refused",
                image.width(), image.height(), qPrintable(middle.name()), qPrintable(error));
        }
    }
    std::fflush(stderr);
    _exit(failures == 0 ? 0 : 1);
}

TEST(CardPhotoLoader, OddPicturesAreShownOrRefusedWithinAMemoryBudget)
{
    QTemporaryDir dir;
    const auto at = [&](const char *name) { return dir.filePath(QLatin1String(name)); };
    ASSERT_TRUE(convert({ "-size", "16x16", "xc:#3366cc", at("small.jpg") }));
    ASSERT_TRUE(claimSize(at("small.jpg"), at("claims-20000.jpg"), 20000, 20000));
    ASSERT_TRUE(claimSize(at("small.jpg"), at("claims-6000.jpg"), 6000, 6000));
    ASSERT_TRUE(convert({ "-size", "3000x2000", "gradient:red-blue", at("camera.jpg") }));
    ASSERT_TRUE(cutShort(at("camera.jpg"), at("cut.jpg")));
    ASSERT_TRUE(convert({ "-size", "300x200", "gradient:red-blue", "-interlace", "JPEG", at("progressive.jpg") }));
    ASSERT_TRUE(convert({ "-size", "40x30", "xc:red", "-colorspace", "CMYK", at("cmyk.jpg") }));
    ASSERT_TRUE(convert({ "-size", "40x30", "gradient:", "-colorspace", "Gray", at("gray.jpg") }));
    ASSERT_TRUE(convert({ "-size", "1x3000", "gradient:", at("strip.jpg") }));
    ASSERT_TRUE(convert({ "-size", "2400x1200", "xc:green", at("large.bmp") }));

    // In a process of its own, so that the budget binds the loader alone;
    // started afresh, as a process forked from one with threads may find
    // their locks held for ever.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(loadEveryCaseWithinTheBudget(dir.path()), ::testing::ExitedWithCode(0), "");
}

} // namespace
