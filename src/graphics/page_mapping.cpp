#include "graphics/page_mapping.h"

#include <algorithm>

namespace velmaroon {

void setPageMapping(PageMapping& page, int width, int height) {
    page.clientWidth = width;
    page.clientHeight = height;
    page.toolbarWidth = 0;
    page.scaleTenths = std::min(width * 10 / 750, height * 10 / 620);
    page.originY = std::max(1, (height - page.scaleTenths * pageHeight / 10) / 2);
    page.originX = std::max(1, (width - page.scaleTenths * pageWidth / 10) / 2);
}

void setScreenMapping(PageMapping& page, const ScreenGeometry& screen) {
    page.clientWidth = screen.width;
    page.clientHeight = screen.height;
    page.toolbarWidth = screen.toolbarWidth;
    page.scaleTenths = std::min(screen.width * 10 / pageWidth, screen.height * 10 / pageHeight);
    page.originY = std::max(0, (screen.height - page.scaleTenths * pageHeight / 10) / 2);
    page.originX = std::max(0, (screen.width - page.scaleTenths * pageWidth / 10) / 2);
}

}  // namespace velmaroon
