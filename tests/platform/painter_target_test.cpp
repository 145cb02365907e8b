// The painter target on images, a PDF page and a printer page.
#include <gtest/gtest.h>
#include "support/scratch_path.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <set>

#include "fixture.h"
#include "platform/painter_target.h"
#include "platform/qt_text.h"
#include "base/draw_target.h"
#include "base/image.h"

namespace velmaroon {
namespace {

// The one application of the test program (painting needs it for fonts and printers).
void application() { testing::testPlatform(); }

// The pixel at device point (x, y), origin at the lower left.
QRgb at(const QImage& image, int x, int y) { return image.pixel(x, image.height() - 1 - y); }
bool dark(QRgb p) { return qGray(p) < 128; }

struct PainterFixture : ::testing::Test {
    void SetUp() override { application(); }
};

TEST_F(PainterFixture, OriginAtTheLowerLeft) {
    PainterImageTarget target(20, 10);
    target.line(0, 0, 19, 0);
    EXPECT_EQ(target.position(), (DevicePoint{19, 0}));
    const QImage& image = target.image();
    for (int x = 1; x < 19; ++x) {
        EXPECT_TRUE(dark(at(image, x, 0))) << x;
        EXPECT_FALSE(dark(at(image, x, 9))) << x;
    }
}

TEST_F(PainterFixture, BoxesWithSquareAndRoundedCorners) {
    PainterImageTarget target(40, 20);
    target.setColour(0xFF0000);
    target.moveTo(2, 2);
    target.box(15, 15, 0, true);
    target.moveTo(22, 2);
    target.box(35, 15, 5, true);
    const QImage& image = target.image();
    EXPECT_EQ(at(image, 2, 2), qRgb(255, 0, 0)) << "square corner filled";
    EXPECT_EQ(at(image, 15, 15), qRgb(255, 0, 0));
    EXPECT_EQ(at(image, 8, 8), qRgb(255, 0, 0));
    EXPECT_EQ(at(image, 16, 16), qRgb(255, 255, 255)) << "nothing past the corner";
    EXPECT_EQ(at(image, 22, 2), qRgb(255, 255, 255)) << "rounded corner left out";
    EXPECT_EQ(at(image, 28, 8), qRgb(255, 0, 0));
}

TEST_F(PainterFixture, TextPaintsItsCellInTheBackgroundColour) {
    PainterImageTarget target(200, 60);
    target.setColour(0xFF0000);
    target.moveTo(0, 0);
    target.box(199, 59, 0, true);
    target.setColour(0x000000);
    target.setBackColour(0x0000FF);
    target.moveTo(10, 20);
    target.text("Zon \x81");  // code page 437: ü
    EXPECT_GT(target.position().x, 20) << "the position moves past the text";
    const QImage& image = target.image();
    int blue = 0, black = 0;
    for (int y = 15; y < 35; ++y)
        for (int x = 10; x < target.position().x; ++x) {
            const QRgb p = at(image, x, y);
            blue += p == qRgb(0, 0, 255);
            black += qGray(p) < 40 && qBlue(p) < 60;
        }
    EXPECT_GT(blue, 50);
    EXPECT_GT(black, 10);
    EXPECT_EQ(at(image, 5, 25), qRgb(255, 0, 0)) << "outside the cell the area keeps its colour";
    EXPECT_EQ(toQString(std::string_view("\x81\xE1\x9B")), QString::fromUtf8("üß¢"));
}

// The on/off runs of a horizontal line of the given type, as a text like "3.3.3.".
std::string dashRuns(int type) {
    PainterImageTarget target(200, 5);
    target.setLineType(type);
    target.line(0, 2, 199, 2);
    const QImage& image = target.image();
    std::string runs;
    bool on = dark(at(image, 0, 2));
    int length = 0;
    for (int x = 0; x < 200; ++x) {
        const bool now = qGray(at(image, x, 2)) < 200;
        if (now == on) {
            ++length;
            continue;
        }
        runs += std::to_string(length) + (on ? "+" : "-");
        on = now;
        length = 1;
        if (runs.size() > 40) break;
    }
    return runs;
}

TEST_F(PainterFixture, LineTypesHaveDistinctDashPatterns) {
    EXPECT_EQ(dashRuns(LineSolid), "") << "solid: one run";
    EXPECT_EQ(dashRuns(LineDefault), "");
    std::set<std::string> patterns;
    for (int type = 1; type <= 6; ++type) {
        const std::string runs = dashRuns(type);
        EXPECT_FALSE(runs.empty()) << "type " << type << " is dashed";
        patterns.insert(runs);
    }
    EXPECT_EQ(patterns.size(), 6u) << "six different patterns";
    EXPECT_EQ(dashRuns(42), "") << "an unknown type draws solid";
}

TEST_F(PainterFixture, ThickLinesAndCircles) {
    PainterImageTarget target(60, 60);
    target.setLineWidth(LineWidth::Thick);
    target.line(5, 10, 55, 10);
    target.setLineWidth(LineWidth::Normal);
    target.moveTo(30, 35);
    target.circle(15, false);
    const QImage& image = target.image();
    EXPECT_TRUE(dark(at(image, 30, 10)));
    EXPECT_LT(qGray(at(image, 30, 11)) + qGray(at(image, 30, 9)), 2 * 200) << "two units wide";
    EXPECT_LT(qGray(at(image, 45, 35)), 160) << "on the circle";
    EXPECT_EQ(at(image, 30, 35), qRgb(255, 255, 255)) << "an outline only";
}

TEST_F(PainterFixture, ImagesNormalHalftonedInvertedAtTheirLowerLeftCorner) {
    // 2 x 2: bottom row red, green; top row blue, white.
    const Image picture = Image::make(BitmapImage, {2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}});
    PainterImageTarget target(20, 10);
    target.clear(0x000000);
    target.moveTo(1, 1);
    target.drawImage(picture, ImageNormal);
    target.moveTo(5, 1);
    target.drawImage(picture, ImageInverted);
    target.moveTo(9, 1);
    target.drawImage(picture, ImageHalftone);
    target.moveTo(13, 1);
    target.drawImage(Image::make(SystemIcon, {2, 2, std::vector<std::uint32_t>(4, 0xFFFFFFFF)}), ImageNormal);
    target.drawImage(Image(), ImageNormal);
    const QImage& image = target.image();
    EXPECT_EQ(at(image, 1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(at(image, 2, 1), qRgb(0, 255, 0));
    EXPECT_EQ(at(image, 1, 2), qRgb(0, 0, 255));
    EXPECT_EQ(at(image, 2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(at(image, 5, 1), qRgb(0, 255, 255));
    EXPECT_EQ(at(image, 6, 2), qRgb(0, 0, 0));
    EXPECT_EQ(at(image, 9, 1), qRgb(255, 0, 0));
    EXPECT_EQ(at(image, 10, 1), qRgb(0, 0, 0)) << "every other pixel left out";
    EXPECT_EQ(at(image, 9, 2), qRgb(0, 0, 0));
    EXPECT_EQ(at(image, 10, 2), qRgb(255, 255, 255));
    EXPECT_EQ(at(image, 13, 1), qRgb(0, 0, 0)) << "system icons draw nothing";
}

TEST_F(PainterFixture, HighDensityBackingImage) {
    PainterImageTarget target(30, 20, 2.0);
    target.line(0, 0, 29, 0);
    const QImage& image = target.image();
    EXPECT_EQ(image.size(), QSize(60, 40));
    EXPECT_LT(qGray(image.pixel(30, 39)), 128);
    EXPECT_LT(qGray(image.pixel(30, 38)), 200) << "one unit is two pixels";
    EXPECT_EQ(qGray(image.pixel(30, 35)), 255);
}

TEST_F(PainterFixture, PdfAndPrinterPages) {
    const QString pdf = QString::fromStdString(scratchPath("velmaroon_painter.pdf"));
    const QString printed = QString::fromStdString(scratchPath("velmaroon_printer.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        QPainter painter(&writer);
        PainterTarget target(painter, painter.device()->height());
        target.setColour(0x808000);
        target.moveTo(1000, 1000);
        target.circle(500, false);
        target.text("Velmaroon");
    }
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        QPainter painter(&printer);
        PainterTarget target(painter, painter.device()->height());
        target.setLineWidth(LineWidth::Thick);
        target.line(100, 100, 2000, 2000);
    }
    EXPECT_GT(QFileInfo(pdf).size(), 500);
    EXPECT_GT(QFileInfo(printed).size(), 500);
}

}  // namespace
}  // namespace velmaroon
