#pragma once
// Comparison of a rendered picture with a committed PNG in tests/platform/data.
// Antialiasing may differ by a few levels between Qt builds, so two pictures
// match when no channel of any pixel differs by more than 48 levels except in at
// most 0.2 % of the pixels. VELMAROON_UPDATE_GOLDEN=1 writes the reference anew.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

namespace velmaroon {

inline void expectMatchesGolden(const QImage& picture, const std::string& name) {
    const std::string path = std::string(VELMAROON_TEST_DATA) + "/" + name;
    if (const char* update = std::getenv("VELMAROON_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        ASSERT_TRUE(picture.save(QString::fromStdString(path)));
        return;
    }
    QImage reference(QString::fromStdString(path));
    ASSERT_FALSE(reference.isNull()) << "no reference picture " << path;
    const QImage a = picture.convertToFormat(QImage::Format_RGB32);
    const QImage b = reference.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(a.size(), b.size());
    long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::max({std::abs(qRed(ra[x]) - qRed(rb[x])), std::abs(qGreen(ra[x]) - qGreen(rb[x])),
                                    std::abs(qBlue(ra[x]) - qBlue(rb[x]))});
            if (d > 48) ++differing;
        }
    }
    const long allowed = long(a.width()) * a.height() / 500;
    EXPECT_LE(differing, allowed) << name << ": " << differing << " pixels differ";
    if (differing > allowed) a.save(QString::fromStdString(name + ".actual.png"));
}

}  // namespace velmaroon
