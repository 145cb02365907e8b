#include "platform/client_drawing.h"

#include <QApplication>
#include <QPalette>

#include "platform/painter_target.h"
#include "platform/qt_platform_internal.h"

namespace velmaroon {

void drawInClient(WindowHandle client, const std::function<void(DrawTarget&, int, int)>& draw, bool repaint) {
    QtPlatform* platform = QtPlatform::instance();
    if (!platform) return;
    QImage* backing = platform->backingImage(client);
    QWidget* widget = platform->widget(client);
    if (!backing || !widget || backing->isNull()) return;
    {
        QPainter painter(backing);
        PainterTarget target(painter, backing->height());
        draw(target, backing->width(), backing->height());
    }
    if (repaint) widget->update();
}

std::uint32_t dialogBackgroundColour() {
    return QApplication::palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
}

}  // namespace velmaroon
