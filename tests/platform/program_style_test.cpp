// The program's style: the system's own, with the menu bar's overflow arrows read
// when first drawn, and then the same pictures as the system style's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QStyleFactory>

#include "fixture.h"
#include "platform/qt_program_style.h"

namespace velmaroon {
namespace {

TEST(ProgramStyle, TheOverflowArrowsAreTheSystemStylesOwn) {
    testing::testPlatform();
    ProgramStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    QStyle* plain = QStyleFactory::create(QStringLiteral("Fusion"));
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon icon = style.standardIcon(which);
        EXPECT_FALSE(icon.isNull()) << which;
        const QImage expected = plain->standardIcon(which).pixmap(16, 16).toImage();
        ASSERT_FALSE(expected.isNull()) << which;
        const QImage drawn = icon.pixmap(16, 16).toImage();
        EXPECT_EQ(drawn.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32))
            << which;
        EXPECT_EQ(icon.availableSizes(), plain->standardIcon(which).availableSizes()) << which;
    }
    // Every other picture comes from the system style as it is.
    const QImage info = style.standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32).toImage();
    EXPECT_EQ(info, plain->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32).toImage());
    delete plain;
}

// The platform gives the application the program's style around the system's,
// once.
TEST(ProgramStyle, TheApplicationHasIt) {
    testing::testPlatform();
    QStyle* taken = QApplication::style();
    auto* program = dynamic_cast<ProgramStyle*>(taken);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(dynamic_cast<const ProgramStyle*>(program->baseStyle()), nullptr) << "around the system's style";
    useProgramStyle();
    EXPECT_EQ(QApplication::style(), taken);
    QMenuBar bar;  // built with the deferred arrow
    bar.addMenu(QStringLiteral("Velmaroon"));
    EXPECT_GT(bar.sizeHint().height(), 0);
}

}  // namespace
}  // namespace velmaroon
