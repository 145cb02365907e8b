#pragma once
// Comparison of a rendered picture with a committed PNG in the test's data folder.
// Antialiasing may differ by a few levels between Qt builds, so a pixel counts as
// differing only when a channel differs by more than 48 levels. A missing symbol,
// pointer or short line changes a few dozen to a hundred pixels within a small
// area, while rounding differences are single pixels spread over the picture. So
// the picture is looked at in squares of 32 x 32 pixels: it matches when no square
// holds more than 8 differing pixels and no more than 48 pixels differ in all.
// VELMAROON_UPDATE_GOLDEN=1 writes the reference anew.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace velmaroon {

inline constexpr int goldenLevelTolerance = 48;
inline constexpr int goldenSquare = 32;
inline constexpr long goldenSquareAllowance = 8;
inline constexpr long goldenTotalAllowance = 48;

// Where two pictures of the same size differ: the differing pixels in all and
// the square with the most of them.
struct GoldenDifference {
    long pixels = 0;
    long worstSquare = 0;
    int worstX = 0, worstY = 0;  // top left pixel of that square
    QImage marked;               // the reference, differing pixels in red
};

inline GoldenDifference goldenDifference(const QImage& picture, const QImage& reference) {
    const QImage a = picture.convertToFormat(QImage::Format_RGB32);
    const QImage b = reference.convertToFormat(QImage::Format_RGB32);
    GoldenDifference result;
    result.marked = b.copy();
    const int columns = (a.width() + goldenSquare - 1) / goldenSquare;
    const int rows = (a.height() + goldenSquare - 1) / goldenSquare;
    std::vector<long> squares(std::size_t(columns) * rows, 0);
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        auto* marked = reinterpret_cast<QRgb*>(result.marked.scanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::max({std::abs(qRed(ra[x]) - qRed(rb[x])), std::abs(qGreen(ra[x]) - qGreen(rb[x])),
                                    std::abs(qBlue(ra[x]) - qBlue(rb[x]))});
            if (d <= goldenLevelTolerance) continue;
            ++result.pixels;
            ++squares[std::size_t(y / goldenSquare) * columns + x / goldenSquare];
            marked[x] = qRgb(255, 0, 0);
        }
    }
    const auto worst = std::max_element(squares.begin(), squares.end());
    result.worstSquare = *worst;
    const long index = long(worst - squares.begin());
    result.worstX = int(index % columns) * goldenSquare;
    result.worstY = int(index / columns) * goldenSquare;
    return result;
}

inline bool withinGoldenTolerance(const GoldenDifference& d) {
    return d.worstSquare <= goldenSquareAllowance && d.pixels <= goldenTotalAllowance;
}

// On a mismatch the picture is written as <name>.actual.png and the reference with
// the differing pixels in red as <name>.difference.png, next to the test program.
inline void expectMatchesGolden(const QImage& picture, const std::string& name) {
    const std::string path = std::string(VELMAROON_TEST_DATA) + "/" + name;
    if (const char* update = std::getenv("VELMAROON_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        ASSERT_TRUE(picture.save(QString::fromStdString(path)));
        return;
    }
    QImage reference(QString::fromStdString(path));
    ASSERT_FALSE(reference.isNull()) << "no reference picture " << path;
    ASSERT_EQ(picture.size(), reference.size());
    const GoldenDifference d = goldenDifference(picture, reference);
    EXPECT_LE(d.worstSquare, goldenSquareAllowance)
        << name << ": " << d.worstSquare << " pixels differ in the square at (" << d.worstX << ", " << d.worstY << ")";
    EXPECT_LE(d.pixels, goldenTotalAllowance) << name << ": " << d.pixels << " pixels differ";
    if (!withinGoldenTolerance(d)) {
        picture.save(QString::fromStdString(name + ".actual.png"));
        d.marked.save(QString::fromStdString(name + ".difference.png"));
    }
}

}  // namespace velmaroon
