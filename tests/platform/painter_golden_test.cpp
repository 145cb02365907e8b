// The tolerance of the golden-picture comparison: rounding noise passes, a
// missing stroke does not.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>

#include "painter_golden.h"

namespace velmaroon {
namespace {

// Each case alters a copy of the reference and passes both to the comparison. The cases probe its
// limits: levels per channel, pixels per square and pixels in all.
TEST(GoldenComparison, ANoisyPicturePassesAMissingStrokeDoesNot) {
    // A reference with a few symbol-sized strokes on white, 640 x 480.
    QImage reference(640, 480, QImage::Format_RGB32);
    reference.fill(Qt::white);
    {
        QPainter p(&reference);
        p.setPen(QPen(Qt::black, 1));
        // Each shape lies inside a single 32 x 32 square, so erasing it breaks the limit per
        // square: the short stroke loses 15 pixels in the square starting at (288, 192), where 8
        // are allowed.
        p.drawLine(100, 100, 120, 118);   // a pointer of some 20 pixels
        p.drawLine(300, 200, 314, 200);   // a short stroke of a symbol
        p.drawEllipse(400, 300, 12, 12);  // a small round symbol
    }
    struct Case {
        const char* name;
        std::function<void(QImage&)> change;
        bool matches;
    };
    const Case cases[] = {
        {"unchanged", [](QImage&) {}, true},
        {"every pixel 40 levels off",
         [](QImage& a) {
             for (int y = 0; y < a.height(); ++y)
                 for (int x = 0; x < a.width(); ++x) {
                     const QRgb c = a.pixel(x, y);
                     // Levels move towards the middle so that none leaves 0 to 255: 255 becomes
                     // 215 and 0 becomes 40. A change of 40 stays under the tolerance of 48, so no
                     // pixel counts.
                     const auto off = [](int level) { return level > 127 ? level - 40 : level + 40; };
                     a.setPixel(x, y, qRgb(off(qRed(c)), off(qGreen(c)), off(qBlue(c))));
                 }
         },
         true},
        {"forty single pixels in squares of their own",
         [](QImage& a) {
             // The page is 20 squares wide, so each i lands in the middle of another square: one
             // pixel per square, 40 in all.
             for (int i = 0; i < 40; ++i) a.setPixel(16 + 32 * (i % 20), 16 + 32 * (i / 20), qRgb(0, 0, 0));
         },
         true},
        {"the pointer gone", [](QImage& a) { QPainter(&a).fillRect(98, 98, 25, 23, Qt::white); }, false},
        {"the short stroke gone", [](QImage& a) { QPainter(&a).fillRect(299, 199, 17, 3, Qt::white); }, false},
        {"the round symbol gone", [](QImage& a) { QPainter(&a).fillRect(399, 299, 15, 15, Qt::white); }, false},
        {"sixty single pixels spread out",
         [](QImage& a) {
             // Still one pixel per square, but 60 exceeds the 48 allowed in all, so the total
             // alone rejects this picture.
             for (int i = 0; i < 60; ++i) a.setPixel(16 + 32 * (i % 20), 16 + 32 * (i / 20), qRgb(0, 0, 0));
         },
         false},
    };
    for (const Case& c : cases) {
        QImage picture = reference.copy();
        c.change(picture);
        EXPECT_EQ(withinGoldenTolerance(goldenDifference(picture, reference)), c.matches) << c.name;
    }
}

}  // namespace
}  // namespace velmaroon
