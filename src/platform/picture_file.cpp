#include "platform/picture_file.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/painter_target.h"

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

std::string writePictureFile(const std::string& fileName, PictureFormat format, int width, int height,
                             const std::function<void(DrawTarget& target)>& draw) {
    if (width <= 0 || height <= 0) return "the picture has no size";
    ensureGuiApplication();
    QSaveFile file(QString::fromLocal8Bit(fileName.c_str()));
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return "cannot write " + fileName + ": " + file.errorString().toStdString();

    switch (format) {
    case PictureFormat::Png: {
        PainterImageTarget target(width, height);
        draw(target);
        if (!target.image().save(&file, "PNG")) {
            file.cancelWriting();
            return "cannot write " + fileName + ": the picture could not be encoded";
        }
        break;
    }
    case PictureFormat::Pdf: {
        QPdfWriter writer(&file);
        writer.setCreator("Velmaroon");
        writer.setResolution(72);  // one device unit is one point
        writer.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        if (!painter.isActive()) {
            file.cancelWriting();
            return "cannot write " + fileName + ": no PDF page";
        }
        PainterTarget target(painter, height);
        draw(target);
        painter.end();
        break;
    }
    case PictureFormat::Svg: {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setSize(QSize(width, height));
        generator.setViewBox(QRect(0, 0, width, height));
        generator.setTitle("Velmaroon");
        QPainter painter(&generator);
        if (!painter.isActive()) {
            file.cancelWriting();
            return "cannot write " + fileName + ": no SVG picture";
        }
        PainterTarget target(painter, height);
        draw(target);
        painter.end();
        break;
    }
    }
    if (!file.commit()) return "cannot write " + fileName + ": " + file.errorString().toStdString();
    return "";
}

}  // namespace velmaroon
