// Renders the program's pictures from their SVG sources in tools/icons: the ten
// tool-strip buttons (icon resources 1000..1010) and the program's icon (3000).
// Built and run by tools/make_icons.sh; its output is committed:
//   src/app/resources/icons/<id>_<name>.png   the picture with its alpha channel
//   src/app/resources/icons/<id>_<name>.ico   the same as an OS/2 colour icon ("CI")
//   src/app/resources/hicolor/...             the program's icon for the desktop
// An OS/2 icon has a one-bit mask: pixels that are at least 30 % opaque are kept,
// their soft edges blended onto the grey of a button face.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <vector>

namespace {

struct Picture {
    int id;
    const char* name;
    int size;  // pixels
};

constexpr Picture pictures[] = {
    {1000, "wheel", 22},   {1001, "person", 22},       {1002, "exit", 22},   {1003, "options", 22},
    {1004, "legend", 22},  {1005, "relationship", 22}, {1006, "report", 22}, {1007, "print", 22},
    {1008, "aspects", 22}, {1009, "timing", 22},       {1010, "now", 22},    {3000, "velmaroon", 32},
};
constexpr int hicolorSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr QRgb buttonFace = 0xFFEFEFEF;

QImage render(const QString& svg, int size) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(svg));
        std::exit(1);
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

void put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<unsigned char>& out, unsigned v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The OS/2 colour icon: the header of the mask (twice the height, one bit, black
// and white), the header of the 24-bit colour bitmap, the mask bits (the XOR half
// in the lower rows, the AND half above it), the colour bits; rows bottom up.
std::vector<unsigned char> os2Icon(const QImage& image) {
    const int w = image.width(), h = image.height();
    const unsigned maskStride = (w + 31) / 32 * 4, colourStride = (w * 24 + 31) / 32 * 4;
    const unsigned maskBits = 26 + 6 + 26, colourBits = maskBits + maskStride * 2 * h;
    std::vector<unsigned char> out;
    auto header = [&](unsigned bits, int height, int bitCount) {
        put16(out, 'C' | 'I' << 8);
        put32(out, 26);
        put16(out, w / 2);
        put16(out, h / 2);
        put32(out, bits);
        put32(out, 12);
        put16(out, w);
        put16(out, height);
        put16(out, 1);
        put16(out, bitCount);
    };
    header(maskBits, 2 * h, 1);
    for (int i = 0; i < 3; ++i) out.push_back(0);
    for (int i = 0; i < 3; ++i) out.push_back(0xFF);
    header(colourBits, h, 24);

    auto opaque = [&](int x, int yUp) { return qAlpha(image.pixel(x, h - 1 - yUp)) >= 77; };
    for (int half = 0; half < 2; ++half) {  // 0: XOR (all clear), 1: AND (set where transparent)
        for (int y = 0; y < h; ++y) {
            std::vector<unsigned char> row(maskStride, 0);
            if (half == 1)
                for (int x = 0; x < w; ++x)
                    if (!opaque(x, y)) row[x / 8] |= 0x80 >> (x % 8);
            out.insert(out.end(), row.begin(), row.end());
        }
    }
    for (int y = 0; y < h; ++y) {
        std::vector<unsigned char> row(colourStride, 0);
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, h - 1 - y);
            const int a = qAlpha(p);
            auto blend = [&](int c, int bg) { return (c * a + bg * (255 - a) + 127) / 255; };
            row[3 * x + 0] = opaque(x, y) ? blend(qBlue(p), qBlue(buttonFace)) : 0;
            row[3 * x + 1] = opaque(x, y) ? blend(qGreen(p), qGreen(buttonFace)) : 0;
            row[3 * x + 2] = opaque(x, y) ? blend(qRed(p), qRed(buttonFace)) : 0;
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icons <tools/icons> <src/app>\n");
        return 2;
    }
    const QDir sources(argv[1]), appDir(argv[2]);
    for (const Picture& p : pictures) {
        const QImage image = render(sources.filePath(QString(p.name) + ".svg"), p.size);
        const QString stem = appDir.filePath(QString("resources/icons/%1_%2").arg(p.id).arg(p.name));
        const std::vector<unsigned char> icon = os2Icon(image);
        const QByteArray picture = png(image);
        write(stem + ".png", picture);
        write(stem + ".ico", QByteArray(reinterpret_cast<const char*>(icon.data()), qsizetype(icon.size())));
    }

    const QString programSvg = sources.filePath("velmaroon.svg");
    for (int size : hicolorSizes)
        write(appDir.filePath(QString("resources/hicolor/%1x%1/apps/velmaroon.png").arg(size)),
              png(render(programSvg, size)));
    QFile svg(programSvg);
    svg.open(QIODevice::ReadOnly);
    write(appDir.filePath("resources/hicolor/scalable/apps/velmaroon.svg"), svg.readAll());
    return 0;
}
