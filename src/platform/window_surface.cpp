#include "platform/window_surface.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "platform/painter_target.h"
#include "platform/qt_platform_internal.h"
#include "base/image.h"

namespace velmaroon {

namespace {

// The one painter of a client's backing image. It stays open between drawing
// calls (a view is thousands of them) and is ended whenever the image is about to
// be shown, resized or dropped. Each begin starts a new turn: a surface keeps its
// painter target for as long as the turn lasts.
class ClientPainter : public QObject {
public:
    ClientPainter(WindowHandle client, QWidget* widget) : client_(client), widget_(widget) {
        widget->installEventFilter(this);
    }
    ~ClientPainter() override { end(); }
    QWidget* widget() const { return widget_.data(); }

    // The painter on the current backing image, begun; nullptr when the client has none.
    QPainter* painter(int& height) {
        QtPlatform* platform = QtPlatform::instance();
        QImage* image = platform && widget_ ? platform->backingImage(client_) : nullptr;
        if (!image || image->isNull()) {
            end();
            return nullptr;
        }
        if (painter_.isActive() && image_ != image) end();
        if (!painter_.isActive()) {
            if (!painter_.begin(image)) return nullptr;
            image_ = image;
            ++turn_;
            penOwner_ = nullptr;
            // Put away once the program is back in the event loop, whatever comes next.
            QTimer::singleShot(0, this, [this] { end(); });
        }
        height = image->height();
        return &painter_;
    }
    void end() {
        if (painter_.isActive()) painter_.end();
        image_ = nullptr;
    }
    // The turn the begun painter is in; 0 while it is put away.
    std::uint64_t turn() const { return painter_.isActive() ? turn_ : 0; }
    // The surface whose pen the painter has (none yet in this turn); a surface that
    // finds another here sets its own pen again. A new surface sets its pen at its
    // first drawing, so one made where an old one stood is no other.
    const void* penOwner_ = nullptr;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Paint:
        case QEvent::Resize:
        case QEvent::Hide:
        case QEvent::Destroy: end(); break;
        default: break;
        }
        return false;
    }

private:
    WindowHandle client_;
    QPointer<QWidget> widget_;
    QPainter painter_;
    QImage* image_ = nullptr;
    std::uint64_t turn_ = 0;
};

std::unordered_map<WindowHandle, std::unique_ptr<ClientPainter>>& painters() {
    static std::unordered_map<WindowHandle, std::unique_ptr<ClientPainter>> map;
    return map;
}

ClientPainter* clientPainter(WindowHandle client) {
    QtPlatform* platform = QtPlatform::instance();
    QWidget* widget = platform ? platform->widget(client) : nullptr;
    auto& map = painters();
    auto it = map.find(client);
    if (it != map.end() && it->second && widget && it->second->widget() == widget) return it->second.get();
    if (!widget || !platform->hasBackingImage(client)) {
        if (it != map.end()) map.erase(it);
        return nullptr;
    }
    auto made = std::make_unique<ClientPainter>(client, widget);
    ClientPainter* p = made.get();
    map[client] = std::move(made);
    // A client window handle may be used again after its window went; a painter
    // for a widget that no longer exists is dropped with the widget.
    QObject::connect(widget, &QObject::destroyed, [client, p] {
        auto& m = painters();
        auto found = m.find(client);
        if (found != m.end() && found->second.get() == p) {
            found->second->end();
            m.erase(found);
        }
    });
    return p;
}

// A surface finds its client's painter and makes its painter target once a turn
// (a repaint), and sets the pen only when its colour, line type or width changed
// or another surface of the same client drew in between, so that surfaces sharing
// the painter never see each other's colours.
class WindowSurface final : public DrawTarget {
public:
    explicit WindowSurface(WindowHandle client) : client_(client) {}

    void moveTo(int x, int y) override { position_ = {x, y}; }
    void line(int x1, int y1, int x2, int y2) override {
        if (PainterTarget* t = target()) t->line(x1, y1, x2, y2);
        position_ = {x2, y2};
    }
    void box(int x, int y, int rounding, bool filled) override {
        if (PainterTarget* t = target()) t->box(x, y, rounding, filled);
    }
    void circle(int radius, bool filled) override {
        if (PainterTarget* t = target()) t->circle(radius, filled);
    }
    void text(std::string_view bytes) override {
        if (PainterTarget* t = target()) {
            t->text(bytes);
            position_ = t->position();
        }
    }
    void drawImage(const Image& image, int flags) override {
        if (PainterTarget* t = target()) t->drawImage(image, flags);
    }
    bool glyph(const GlyphStrokes& strokes) override {
        PainterTarget* t = target();
        if (!t || !t->glyph(strokes)) return false;
        position_ = t->position();
        return true;
    }
    void setColour(std::uint32_t rgb) override {
        rgb &= 0xFFFFFF;
        if (rgb != colour_) penSet_ = false;
        colour_ = rgb;
    }
    std::uint32_t colour() const override { return colour_; }
    void setBackColour(std::uint32_t rgb) override { backColour_ = rgb & 0xFFFFFF; }
    void setLineType(int type) override {
        type = (type >= 0 && type < lineTypeCount) ? type : LineDefault;
        if (type != lineType_) penSet_ = false;
        lineType_ = type;
    }
    void setLineWidth(LineWidth width) override {
        if (width != width_) penSet_ = false;
        width_ = width;
    }

private:
    // The painter target of this turn with the surface's pen, back colour and
    // position; nullptr when the client has no backing image.
    PainterTarget* target() {
        if (!painter_ || !target_ || painter_->turn() != turn_) {
            target_.reset();
            painter_ = clientPainter(client_);
            int height = 0;
            QPainter* painter = painter_ ? painter_->painter(height) : nullptr;
            if (!painter) return nullptr;
            target_.emplace(*painter, height);
            turn_ = painter_->turn();
            penSet_ = false;
        }
        if (!penSet_ || painter_->penOwner_ != this) {
            target_->setPen(colour_, lineType_, width_);
            painter_->penOwner_ = this;
            penSet_ = true;
        }
        target_->setBackColour(backColour_);
        target_->moveTo(position_.x, position_.y);
        return &*target_;
    }

    WindowHandle client_;
    QPointer<ClientPainter> painter_;
    std::uint64_t turn_ = 0;
    std::optional<PainterTarget> target_;
    bool penSet_ = false;
    DevicePoint position_;
    std::uint32_t colour_ = 0x000000;
    std::uint32_t backColour_ = 0xFFFFFF;
    int lineType_ = LineDefault;
    LineWidth width_ = LineWidth::Normal;
};

}  // namespace

std::unique_ptr<DrawTarget> createWindowSurface(WindowHandle client) {
    if (!clientPainter(client)) return nullptr;
    return std::make_unique<WindowSurface>(client);
}

void finishWindowDrawing(WindowHandle client) {
    auto& map = painters();
    if (auto it = map.find(client); it != map.end() && it->second) it->second->end();
}

}  // namespace velmaroon
