// PNG files written by the program's own encoder: any decoder reads back exactly
// the pixels that were drawn, with the image's resolution.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <functional>

#include "fixture.h"
#include "platform/painter_target.h"
#include "platform/picture_file.h"
#include "support/scratch_path.h"
#include "base/draw_target.h"

namespace velmaroon {
namespace {

// The one application of the test program (painting needs it for fonts and printers).
void application() { testing::testPlatform(); }

// Coloured lines, boxes and circles: neighbouring rows and channels differ.
void drawColours(DrawTarget& target) {
    const std::uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFEDCBA, 0x000000};
    int k = 0;
    for (std::uint32_t colour : colours) {
        target.setColour(colour);
        target.line(k * 7, 0, 200 - k * 11, 150);
        target.moveTo(30 + k * 25, 40 + k * 15);
        target.box(60 + k * 20, 55 + k * 15, 0, k % 2 == 0);
        target.moveTo(100, 75);
        target.circle(10 + 9 * k, k % 3 == 0);
        ++k;
    }
}

TEST(PictureFile, APngHoldsExactlyThePixelsDrawn) {
    application();
    // An odd width, so that rows are no multiple of four bytes; pictures deflated
    // in two bands and in eight (the rows of one band deflated apart from the
    // others and joined), one of 4K.
    for (auto [width, height] :
         {std::pair{73, 61}, std::pair{301, 257}, std::pair{1440, 1201}, std::pair{3840, 2160}}) {
        const std::string file = scratchPath("colours.png");
        ASSERT_EQ(writePictureFile(file, PictureFormat::Png, width, height, drawColours), "");
        PainterImageTarget expected(width, height);
        drawColours(expected);

        QImage read;
        ASSERT_TRUE(read.load(QString::fromStdString(file), "PNG")) << width;
        EXPECT_EQ(read.size(), expected.image().size());
        EXPECT_FALSE(read.hasAlphaChannel());
        EXPECT_EQ(read.dotsPerMeterX(), expected.image().dotsPerMeterX());
        EXPECT_EQ(read.dotsPerMeterY(), expected.image().dotsPerMeterY());
        EXPECT_TRUE(read.convertToFormat(QImage::Format_RGB32) == expected.image()) << width << " x " << height;
        std::remove(file.c_str());
    }
}

}  // namespace
}  // namespace velmaroon
