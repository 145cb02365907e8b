#include "platform/qt_widgets.h"
#include "runtime/templates.h"

#include <png.h>

namespace velmaroon {

KeyMessage translateKey(const QKeyEvent& e) {
    KeyMessage k;
    switch (e.key()) {
    case Qt::Key_Tab: k.virtualKey = (e.modifiers() & Qt::ShiftModifier) ? VK_BACKTAB : VK_TAB; break;
    case Qt::Key_Backtab: k.virtualKey = VK_BACKTAB; break;
    case Qt::Key_Return: k.virtualKey = VK_NEWLINE; break;
    case Qt::Key_Enter: k.virtualKey = VK_ENTER; break;
    case Qt::Key_Escape: k.virtualKey = VK_ESC; break;
    case Qt::Key_Left: k.virtualKey = VK_LEFT; break;
    case Qt::Key_Right: k.virtualKey = VK_RIGHT; break;
    case Qt::Key_Up: k.virtualKey = VK_UP; break;
    case Qt::Key_Down: k.virtualKey = VK_DOWN; break;
    case Qt::Key_Space: k.virtualKey = VK_SPACE; break;
    case Qt::Key_Backspace: k.virtualKey = VK_BACKSPACE; break;
    case Qt::Key_Delete: k.virtualKey = VK_DELETE; break;
    case Qt::Key_Home: k.virtualKey = VK_HOME; break;
    case Qt::Key_End: k.virtualKey = VK_END; break;
    case Qt::Key_PageUp: k.virtualKey = VK_PAGEUP; break;
    case Qt::Key_PageDown: k.virtualKey = VK_PAGEDOWN; break;
    case Qt::Key_F1: k.virtualKey = VK_F1; break;
    default: break;
    }
    if (k.virtualKey) k.flags |= KC_VIRTUALKEY;
    const QString text = e.text();
    if (!text.isEmpty() && text[0].unicode() >= ' ' && text[0].unicode() != 0x7F) {
        k.flags |= KC_CHAR;
        k.character = static_cast<unsigned char>(fromQString(text.left(1)).first());
    }
    if (e.modifiers() & Qt::ShiftModifier) k.flags |= KC_SHIFT;
    if (e.modifiers() & Qt::ControlModifier) k.flags |= KC_CTRL;
    if (e.modifiers() & Qt::AltModifier) k.flags |= KC_ALT;
    if (e.type() == QEvent::KeyRelease) k.flags |= KC_KEYUP;
    return k;
}

QImage pictureImage(const PictureResource& p) {
    if (p.pixels && p.width > 0 && p.height > 0) {
        QImage image(reinterpret_cast<const uchar*>(p.pixels), p.width, p.height, p.width * 4, QImage::Format_ARGB32);
        return image.copy();
    }
    if (!p.fileBytes || p.fileSize == 0) return QImage();
    // A PNG is read here directly: the toolkit's image reader first loads and asks
    // every image-format plugin on the system, which the program's first window,
    // with a picture on each tool-strip button, would wait for. A damaged one gives
    // no picture.
    if (p.fileSize >= 8 && png_sig_cmp(p.fileBytes, 0, 8) == 0) {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&png, p.fileBytes, p.fileSize)) return QImage();
        // The words of QImage::Format_ARGB32, 0xAARRGGBB, in the machine's byte order.
        png.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
        QImage image(static_cast<int>(png.width), static_cast<int>(png.height), QImage::Format_ARGB32);
        if (image.isNull()) {
            png_image_free(&png);
            return QImage();
        }
        if (!png_image_finish_read(&png, nullptr, image.bits(), static_cast<png_int_32>(image.bytesPerLine()), nullptr))
            return QImage();
        return image;
    }
    return QImage::fromData(p.fileBytes, static_cast<int>(p.fileSize));
}

}  // namespace velmaroon
