#include "platform/file_dialog.h"

#include <QDir>
#include <QFileDialog>

#include "platform/qt_platform_internal.h"
#include "platform/qt_text.h"

namespace velmaroon {
namespace {
FileDialogStandIn& standInSlot() {
    static FileDialogStandIn standIn;
    return standIn;
}
}  // namespace

void setFileDialogStandIn(FileDialogStandIn standIn) { standInSlot() = std::move(standIn); }

String chooseFileToOpen(const String& title, const String& initialName, WindowHandle owner) {
    if (standInSlot()) return standInSlot()(title, initialName);
    QWidget* parent = nullptr;
    if (QtPlatform* platform = QtPlatform::instance()) parent = platform->widget(owner);
    QFileDialog dialog(parent, toQString(title), QDir::currentPath());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QString pattern = toQString(initialName);
    if (pattern.contains('*')) {
        // "*.BMP" as the filter, matching either letter case.
        dialog.setNameFilters({pattern + " " + pattern.toLower(), QStringLiteral("*")});
    } else if (!pattern.isEmpty()) {
        dialog.selectFile(pattern);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return String();
    return fromQString(dialog.selectedFiles().first());
}

}  // namespace velmaroon
