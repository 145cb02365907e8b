#include "platform/desktop_services.h"

#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>

namespace velmaroon {

std::string standardDataFolder() {
    // The generic location plus the program's own name, whatever the application
    // and organisation names of the toolkit say.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) return {};
    return QDir(base).filePath(QStringLiteral("Velmaroon")).toStdString();
}

bool openWithDefaultApplication(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

}  // namespace velmaroon

#include <QApplication>
#include <QPalette>

namespace velmaroon {

std::uint32_t dialogBackgroundColour() {
    const QColor c = QApplication::palette().color(QPalette::Window);
    return static_cast<std::uint32_t>(c.red()) << 16 | static_cast<std::uint32_t>(c.green()) << 8 |
           static_cast<std::uint32_t>(c.blue());
}

}  // namespace velmaroon
