#pragma once
// The drawing target over a QPainter: it serves a window's backing image, any
// QImage, a printer page and a PDF page alike. Device units are the painter's
// logical units (a high-density screen's backing image carries its device-pixel
// ratio, so lines and the stroke font stay smooth); y is flipped so that the
// origin lies at the lower left. Lines are antialiased, one device unit wide
// (thick: two).
//
// Stroke-font characters drawn on a raster device (an image, a window) come from
// a cache of pre-rendered character images: each is rendered once with the same
// strokes, pen and sub-pixel placement as direct drawing and then laid over the
// device, which is many times faster than stroking every segment again (about
// 0.5 us a segment). Long horizontal lines, which Qt strokes pixel by pixel, are
// cached the same way. Printer and PDF pages always receive the strokes themselves.
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <memory>

#include "base/draw_target.h"
#include "base/image.h"

namespace velmaroon {

class PainterTarget : public DrawTarget {
public:
    // Draws with painter (already begun) on a device deviceHeight units high.
    PainterTarget(QPainter& painter, int deviceHeight);

    void moveTo(int x, int y) override;
    void line(int x1, int y1, int x2, int y2) override;
    void box(int x, int y, int rounding, bool filled) override;
    void circle(int radius, bool filled) override;
    void text(std::string_view bytes) override;
    void drawImage(const Image& image, int flags) override;
    void setColour(std::uint32_t rgb) override;
    std::uint32_t colour() const override { return colour_; }
    void setBackColour(std::uint32_t rgb) override { backColour_ = rgb; }
    void setLineType(int type) override;
    void setLineWidth(LineWidth width) override;
    // Colour, line type and width at once, as the three calls above would set them,
    // with the painter's pen made once.
    void setPen(std::uint32_t rgb, int lineType, LineWidth width);
    // Draws the character from the glyph cache when that looks like its strokes: a
    // raster device, antialiasing on, normal composition at full opacity, a transform
    // that maps device units onto whole pixels, the normal line width, and the image
    // wholly on the device. Otherwise returns false. Long horizontal lines (line) come
    // from the same cache on the same terms.
    bool glyph(const GlyphStrokes& strokes) override;
    // On a printer or PDF page: the text in an invisible font laid over the strokes,
    // stretched to their width, so that a PDF reader finds and copies the words.
    // Symbols become their Unicode signs. Elsewhere nothing.
    void textLayer(int x, int y, int height, int width, std::string_view bytes) override;
    // The text a text layer writes for stroke-font bytes: "`" becomes "°", the
    // retrograde mark "℞", the point, sign and aspect symbols their Unicode signs
    // (the Sun's 128 "☉", Gemini's 152 "♊", an outgoing square's 168 "□-"), the
    // Ascendant's "As" and the hypothetical bodies their names; other codes above
    // 126 a blank.
    static QString textLayerText(std::string_view bytes);

    // On by default; off, every character is drawn stroke by stroke.
    void setGlyphCacheEnabled(bool on) { glyphCache_ = on; }

    DevicePoint position() const { return position_; }
    std::uint32_t backColour() const { return backColour_; }
    int lineType() const { return lineType_; }
    QPainter& painter() { return painter_; }

private:
    QPointF map(int x, int y) const;  // the centre of device pixel (x, y)
    void applyPen();
    int wholePixelScale() const;  // pixels per device unit when the cache may serve, else 0

    QPainter& painter_;
    int height_;
    DevicePoint position_;
    std::uint32_t colour_ = 0x000000;
    std::uint32_t backColour_ = 0xFFFFFF;
    int lineType_ = LineDefault;
    LineWidth width_ = LineWidth::Normal;
    bool glyphCache_ = true;
};

// A target that owns its image: width x height device units, each devicePixelRatio
// pixels wide, cleared to white.
class PainterImageTarget : public PainterTarget {
public:
    PainterImageTarget(int width, int height, qreal devicePixelRatio = 1.0);
    ~PainterImageTarget() override;

    // Fills the whole image with one colour.
    void clear(std::uint32_t rgb);
    // The picture so far (drawing on an image is immediate).
    const QImage& image();

private:
    struct Holder {
        QImage image;
        QPainter painter;
        Holder(int width, int height, qreal ratio);
    };
    static Holder* makeHolder(int width, int height, qreal ratio);
    PainterImageTarget(Holder* holder, int height);
    std::unique_ptr<Holder> holder_;
};

// The glyph cache is shared by every painter target of a thread and holds at most
// painterGlyphCacheBudget bytes of character images; the least recently drawn go
// first. At scale 2 a capital takes about 3 kB.
inline constexpr std::size_t painterGlyphCacheBudget = std::size_t{16} << 20;
// Bytes of character images the calling thread's cache holds now.
std::size_t painterGlyphCacheBytes();
// Empties the calling thread's cache.
void clearPainterGlyphCache();

// The pattern of a line type for QPen::setDashPattern, in pen widths; empty for
// the solid types 0 and 7.
QList<qreal> painterDashPattern(int lineType);

// The pixels of an image handle as a QImage (top row first), drawn as drawImage
// draws them with the flags; a null QImage for an empty or failed image.
QImage painterImageOf(const Image& image, int flags);

}  // namespace velmaroon
