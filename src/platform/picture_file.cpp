#include "platform/picture_file.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>
#include <zlib.h>

#include "platform/painter_target.h"
#include "base/profile_store.h"

namespace velmaroon {

namespace {

// Texts in the system font need a GUI application; a program without a window
// (velmaroon-cli) gets one on the offscreen platform, which needs no display.
void ensureGuiApplication() {
    if (QCoreApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes about the session (no runtime folder, no display) mean nothing
    // to a command-line user; only real failures are reported, by the caller.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    static int argc = 1;
    static char name[] = "velmaroon";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QGuiApplication> application = std::make_unique<QGuiApplication>(argc, argv);
}

// PNG files as the program writes them: 8-bit RGB with the resolution of the
// image, every row filtered by its difference to the row above ("Up") and
// deflated at zlib level 4, in IDAT chunks of 64 KiB. The pictures are drawings
// on white, where the row above predicts most bytes exactly. Bands of rows are
// deflated at the same time, each on a thread of its own, and joined into the
// one stream: each band but the last ends on a byte boundary, and the checksum
// of the whole is combined from the bands'. A 3840 x 2160 wheel is written some
// five times faster than by the toolkit's writer, which tries every filter on
// every row on one thread, at about the same size (within 3 %).
constexpr int pngCompressionLevel = 4;
constexpr std::size_t pngChunkSize = 64 * 1024;
constexpr int pngBandRows = 128;  // at least this many rows a band
constexpr int pngMostBands = 8;

void appendBigEndian(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

// Writes one chunk: length, type, data and the CRC of type and data.
bool writeChunk(QIODevice& file, const char* type, const unsigned char* data, std::size_t size) {
    std::vector<unsigned char> chunk;
    chunk.reserve(size + 12);
    appendBigEndian(chunk, static_cast<std::uint32_t>(size));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data, data + size);
    const std::string_view crcBytes(reinterpret_cast<const char*>(chunk.data() + 4), size + 4);
    appendBigEndian(chunk, crc32Of(crcBytes));
    return file.write(reinterpret_cast<const char*>(chunk.data()), qint64(chunk.size())) == qint64(chunk.size());
}

// One band of rows, filtered and deflated without the stream's header and
// checksum: what it adds to the stream and the Adler-32 of its filtered bytes.
struct DeflatedBand {
    std::unique_ptr<unsigned char[]> bytes;  // the first `size` are the band's
    std::size_t size = 0;
    uLong adler = 1;
    std::size_t length = 0;  // filtered bytes
    bool ok = false;
};

// Filters rows first..last-1 of an RGB32 image by "Up" (the row above the
// first comes from the image; above row 0 stands a row of zeros) and deflates
// them; the last band of the picture finishes the deflate stream, every other
// one ends on a byte boundary so that the next can follow it.
DeflatedBand deflateBand(const QImage& image, int first, int last, bool finish) {
    DeflatedBand band;
    z_stream z{};
    if (deflateInit2(&z, pngCompressionLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return band;
    const int width = image.width();
    const std::size_t rowBytes = 3 * std::size_t(width);
    std::vector<unsigned char> filtered(1 + rowBytes);
    std::vector<unsigned char> zeros;
    filtered[0] = 2;  // filter Up
    // Room for the worst case, left untouched (and so unmapped) where the
    // deflated band does not reach.
    const std::size_t room = deflateBound(&z, uLong(last - first) * uLong(filtered.size())) + 64;
    band.bytes.reset(new unsigned char[room]);
    z.next_out = band.bytes.get();
    z.avail_out = uInt(room);
    if (first == 0) zeros.assign(4 * std::size_t(width), 0);
    bool ok = true;
    for (int y = first; y < last && ok; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const QRgb* above = y == 0 ? reinterpret_cast<const QRgb*>(zeros.data())
                                   : reinterpret_cast<const QRgb*>(image.constScanLine(y - 1));
        unsigned char* out = filtered.data() + 1;
        for (int x = 0; x < width; ++x) {
            const QRgb here = line[x], up = above[x];
            out[3 * x] = static_cast<unsigned char>(qRed(here) - qRed(up));
            out[3 * x + 1] = static_cast<unsigned char>(qGreen(here) - qGreen(up));
            out[3 * x + 2] = static_cast<unsigned char>(qBlue(here) - qBlue(up));
        }
        band.adler = adler32(band.adler, filtered.data(), uInt(filtered.size()));
        band.length += filtered.size();
        z.next_in = filtered.data();
        z.avail_in = uInt(filtered.size());
        while (z.avail_in > 0 && ok) ok = deflate(&z, Z_NO_FLUSH) == Z_OK && z.avail_out > 0;
    }
    if (ok) ok = deflate(&z, finish ? Z_FINISH : Z_SYNC_FLUSH) == (finish ? Z_STREAM_END : Z_OK);
    band.size = room - z.avail_out;
    deflateEnd(&z);
    band.ok = ok;
    return band;
}

bool writePng(QIODevice& file, const QImage& picture) {
    // Read in place: a copy of an image that a painter still draws on would copy
    // every pixel.
    QImage converted;
    if (picture.format() != QImage::Format_RGB32) converted = picture.convertToFormat(QImage::Format_RGB32);
    const QImage& image = picture.format() == QImage::Format_RGB32 ? picture : converted;
    if (image.isNull()) return false;
    const int width = image.width(), height = image.height();

    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (file.write(signature, 8) != 8) return false;
    std::vector<unsigned char> header;
    appendBigEndian(header, std::uint32_t(width));
    appendBigEndian(header, std::uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
    if (!writeChunk(file, "IHDR", header.data(), header.size())) return false;
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        std::vector<unsigned char> resolution;
        appendBigEndian(resolution, std::uint32_t(image.dotsPerMeterX()));
        appendBigEndian(resolution, std::uint32_t(image.dotsPerMeterY()));
        resolution.push_back(1);  // per metre
        if (!writeChunk(file, "pHYs", resolution.data(), resolution.size())) return false;
    }

    // The bands: at most pngMostBands, each at least pngBandRows rows, so that
    // a picture gives the same file on every machine; the first is deflated on
    // this thread.
    const int bands = std::clamp(height / pngBandRows, 1, pngMostBands);
    std::vector<DeflatedBand> deflated(bands);
    std::vector<std::thread> workers;
    const auto rowOf = [&](int band) { return int(std::int64_t(height) * band / bands); };
    for (int b = 1; b < bands; ++b)
        workers.emplace_back([&, b] { deflated[b] = deflateBand(image, rowOf(b), rowOf(b + 1), b == bands - 1); });
    deflated[0] = deflateBand(image, 0, rowOf(1), bands == 1);
    for (std::thread& worker : workers) worker.join();

    // The zlib stream: its header (deflate, 32 KiB window, fastest), the bands,
    // the Adler-32 of every filtered byte; cut into chunks.
    std::vector<unsigned char> stream = {0x78, 0x01};
    uLong adler = adler32(0, nullptr, 0);
    for (const DeflatedBand& band : deflated) {
        if (!band.ok) return false;
        stream.insert(stream.end(), band.bytes.get(), band.bytes.get() + band.size);
        adler = adler32_combine(adler, band.adler, z_off_t(band.length));
    }
    appendBigEndian(stream, std::uint32_t(adler));
    for (std::size_t at = 0; at < stream.size(); at += pngChunkSize)
        if (!writeChunk(file, "IDAT", stream.data() + at, std::min(pngChunkSize, stream.size() - at))) return false;
    return writeChunk(file, "IEND", nullptr, 0);
}

bool endsWith(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = text[text.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

}  // namespace

bool pictureFormatOf(std::string_view fileName, PictureFormat& format) {
    if (endsWith(fileName, ".png")) format = PictureFormat::Png;
    else if (endsWith(fileName, ".pdf")) format = PictureFormat::Pdf;
    else if (endsWith(fileName, ".svg")) format = PictureFormat::Svg;
    else return false;
    return true;
}

namespace {

// Hands every byte on to the file: a short write (the disk filling up) is
// followed by another, which fails and makes the file say why.
class WholeWrites final : public QIODevice {
public:
    explicit WholeWrites(QFileDevice& file) : file_(file) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        for (qint64 done = 0; done < size;) {
            const qint64 written = file_.write(data + done, size - done);
            if (written <= 0) return -1;
            done += written;
        }
        return size;
    }

private:
    QFileDevice& file_;
};

// What went wrong in writing to file, as the system says it ("No space left on
// device"), or "" when nothing did.
std::string writeError(const QFileDevice& file) {
    if (file.error() == QFileDevice::NoError) return "";
    const std::string reason = file.errorString().toStdString();
    return reason.empty() || reason == "Unknown error" ? "the file could not be written" : reason;
}

// Draws the picture into an open file. "" or what went wrong, naming the file.
std::string drawInto(QFileDevice& file, const std::string& fileName, PictureFormat format, int width, int height,
                     const std::function<void(DrawTarget& target)>& draw) {
    WholeWrites out(file);
    const auto failed = [&](const std::string& otherwise) {
        const std::string reason = writeError(file);
        return "cannot write " + fileName + ": " + (reason.empty() ? otherwise : reason);
    };
    switch (format) {
    case PictureFormat::Png: {
        PainterImageTarget target(width, height);
        draw(target);
        if (!writePng(out, target.image())) return failed("the picture could not be encoded");
        break;
    }
    case PictureFormat::Pdf: {
        QPdfWriter writer(&out);
        writer.setCreator("Velmaroon");
        writer.setResolution(72);  // one device unit is one point
        writer.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        if (!painter.isActive()) return failed("no PDF page");
        PainterTarget target(painter, height);
        draw(target);
        painter.end();
        break;
    }
    case PictureFormat::Svg: {
        QSvgGenerator generator;
        generator.setOutputDevice(&out);
        generator.setSize(QSize(width, height));
        generator.setViewBox(QRect(0, 0, width, height));
        generator.setTitle("Velmaroon");
        QPainter painter(&generator);
        if (!painter.isActive()) return failed("no SVG picture");
        PainterTarget target(painter, height);
        draw(target);
        painter.end();
        break;
    }
    }
    // The PDF and SVG writers do not report a failed write: the file does.
    out.close();
    if (!file.flush() || file.error() != QFileDevice::NoError) return failed("the file could not be written");
    return "";
}

}  // namespace

std::string writePictureFile(const std::string& fileName, PictureFormat format, int width, int height,
                             const std::function<void(DrawTarget& target)>& draw) {
    if (width <= 0 || height <= 0) return "the picture has no size";
    ensureGuiApplication();
    QSaveFile file(QString::fromLocal8Bit(fileName.c_str()));
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return "cannot write " + fileName + ": " + file.errorString().toStdString();
    if (std::string error = drawInto(file, fileName, format, width, height, draw); !error.empty()) {
        file.cancelWriting();
        return error;
    }
    if (!file.commit()) {
        const std::string reason = writeError(file);
        return "cannot write " + fileName + ": " + (reason.empty() ? "the file could not be written" : reason);
    }
    return "";
}

std::string writePictureToDescriptor(int descriptor, const std::string& name, PictureFormat format, int width,
                                     int height, const std::function<void(DrawTarget& target)>& draw) {
    if (width <= 0 || height <= 0) return "the picture has no size";
    ensureGuiApplication();
    QFile file;
    if (!file.open(descriptor, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return "cannot write " + name + ": " + file.errorString().toStdString();
    return drawInto(file, name, format, width, height, draw);
}

}  // namespace velmaroon
