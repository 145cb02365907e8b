#pragma once
// The program's widget style: the system's own, except that the pictures the
// toolkit reads from image files for controls that are rarely seen (the arrow a
// menu bar shows when its titles do not fit) are read when first drawn. Reading
// the first image file makes the toolkit load and ask every image-format plugin on
// the system, which the main window would otherwise wait for before it appears.
#include <QProxyStyle>

namespace velmaroon {

class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Gives the application the program's style, around the style it has now.
void useProgramStyle();

}  // namespace velmaroon
