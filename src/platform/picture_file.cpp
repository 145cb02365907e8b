#include "platform/picture_file.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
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
// on white, where the row above predicts most bytes exactly; this writes them
// some 2.5 times faster than the toolkit's writer, which tries every filter on
// every row and compresses harder, at about the same size (within 2 % on the
// views of the program). Memory stays at two rows and one chunk.
constexpr int pngCompressionLevel = 4;
constexpr std::size_t pngChunkSize = 64 * 1024;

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

bool writePng(QIODevice& file, const QImage& picture) {
    const QImage image =
        picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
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

    z_stream z{};
    if (deflateInit(&z, pngCompressionLevel) != Z_OK) return false;
    std::vector<unsigned char> chunk(pngChunkSize);
    z.next_out = chunk.data();
    z.avail_out = uInt(chunk.size());
    bool ok = true;
    // Deflates what is given (all of it, or to the end with finish) and writes
    // every full chunk; with finish also the last one.
    const auto deflateInto = [&](bool finish) {
        while (ok) {
            const int result = deflate(&z, finish ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR) ok = false;
            const bool done = finish ? result == Z_STREAM_END : z.avail_in == 0;
            if (z.avail_out == 0 || (done && finish)) {
                ok = ok && writeChunk(file, "IDAT", chunk.data(), chunk.size() - z.avail_out);
                z.next_out = chunk.data();
                z.avail_out = uInt(chunk.size());
            }
            if (done) break;
        }
    };

    const std::size_t rowBytes = 3 * std::size_t(width);
    std::vector<unsigned char> previous(rowBytes, 0), current(rowBytes), filtered(1 + rowBytes);
    filtered[0] = 2;  // filter Up
    for (int y = 0; y < height && ok; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            current[3 * x] = static_cast<unsigned char>(qRed(line[x]));
            current[3 * x + 1] = static_cast<unsigned char>(qGreen(line[x]));
            current[3 * x + 2] = static_cast<unsigned char>(qBlue(line[x]));
        }
        for (std::size_t i = 0; i < rowBytes; ++i)
            filtered[1 + i] = static_cast<unsigned char>(current[i] - previous[i]);
        previous.swap(current);
        z.next_in = filtered.data();
        z.avail_in = uInt(filtered.size());
        deflateInto(false);
    }
    deflateInto(true);
    deflateEnd(&z);
    return ok && writeChunk(file, "IEND", nullptr, 0);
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
