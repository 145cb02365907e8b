/*
 * Puts a proxy around the application's widget style that answers requests for the two tool-bar
 * extension arrows with a deferred icon and passes other requests on. The deferred icon holds only
 * the style and the picture's number until a paint, pixmap or size call needs the real icon, which
 * it then fetches once and keeps. Installing the proxy needs an existing application object.
 */
#include "platform/qt_program_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>

namespace velmaroon {

namespace {

// An icon that asks a style for its picture the first time it is drawn or measured.
class DeferredIconEngine final : public QIconEngine {
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // Asked when buttons are measured: the styles have these arrows, so it is not
    // read for that.
    bool isNull() override { return read_ && icon_.isNull(); }
    QString key() const override { return QStringLiteral("velmaroon-deferred"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    // The drawing and size methods go through here. The flag is set before the fetch, so a style
    // that is gone or has no picture is asked once and leaves an empty icon.
    const QIcon& icon() {
        if (!read_) {
            read_ = true;
            if (style_) icon_ = style_->standardIcon(which_);
        }
        return icon_;
    }

    // Turns null when the style is destroyed, as an icon can outlive the style that made it.
    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    bool read_ = false;
    QIcon icon_;
};

}  // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
        return QIcon(new DeferredIconEngine(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
}

void useProgramStyle() {
    if (dynamic_cast<ProgramStyle*>(QApplication::style())) return;
    // A fresh base is created by name, since setStyle deletes the style it replaces and the proxy
    // owns its base. A name the factory doesn't know leaves the current style in place.
    if (QStyle* base = QStyleFactory::create(QApplication::style()->name()))
        QApplication::setStyle(new ProgramStyle(base));
}

}  // namespace velmaroon
