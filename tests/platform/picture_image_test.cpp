// The pictures of the program's buttons and windows, given as PNG files, read by
// the platform's own PNG path: the same pixels as the toolkit's image reader gives.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <string>

#include "platform/qt_widgets.h"
#include "runtime/templates.h"

namespace velmaroon {
namespace {

// 7 x 5 (odd rows) in every colour channel, with alpha from clear to opaque.
QImage sample() {
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(36 * x + 3, 60 * y + 1, 255 - 30 * x - 7 * y, (x * 5 + y) * 255 / 34));
    return image;
}

QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

TEST(PictureImage, PngFilesGiveTheToolkitsPixels) {
    QImage palette = sample().convertToFormat(QImage::Format_Indexed8);
    struct Case {
        const char* form;
        QImage image;
    };
    const Case cases[] = {
        {"colour and alpha", sample()},
        {"colour", sample().convertToFormat(QImage::Format_RGB32)},
        {"grey", sample().convertToFormat(QImage::Format_Grayscale8)},
        {"palette", palette},
        {"one pixel", sample().copy(2, 3, 1, 1)},
    };
    for (const Case& c : cases) {
        const QByteArray png = pngOf(c.image);
        const PictureResource resource(1, PictureType::Icon, 0, 0, nullptr,
                                       reinterpret_cast<const unsigned char*>(png.constData()),
                                       static_cast<std::size_t>(png.size()));
        const QImage read = pictureImage(resource).convertToFormat(QImage::Format_ARGB32);
        const QImage expected = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(read.size(), expected.size()) << c.form;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                ASSERT_EQ(read.pixel(x, y), expected.pixel(x, y)) << c.form << " at " << x << ", " << y;
    }
}

// Bytes that are no PNG go to the toolkit's reader (a BMP), and a damaged PNG
// gives no picture rather than a wrong one.
TEST(PictureImage, OtherFilesAndDamagedOnes) {
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(sample().convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP"));
    const PictureResource bitmap(1, PictureType::Bitmap, 0, 0, nullptr,
                                 reinterpret_cast<const unsigned char*>(bmp.constData()),
                                 static_cast<std::size_t>(bmp.size()));
    const QImage read = pictureImage(bitmap);
    ASSERT_EQ(read.size(), QSize(7, 5));
    EXPECT_EQ(QColor(read.pixel(6, 4)).rgb(), QColor(sample().pixel(6, 4)).rgb());

    QByteArray png = pngOf(sample());
    png.truncate(png.size() / 2);
    const PictureResource cut(1, PictureType::Icon, 0, 0, nullptr,
                              reinterpret_cast<const unsigned char*>(png.constData()),
                              static_cast<std::size_t>(png.size()));
    EXPECT_TRUE(pictureImage(cut).isNull());
}

}  // namespace
}  // namespace velmaroon
