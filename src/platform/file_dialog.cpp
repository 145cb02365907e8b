#include "platform/file_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>

#include "platform/qt_platform_internal.h"
#include "platform/qt_text.h"

namespace velmaroon {

namespace {
FileDialogAnswer& answerHook() {
    static FileDialogAnswer answer;
    return answer;
}
}  // namespace

void setFileDialogAnswer(FileDialogAnswer answer) { answerHook() = std::move(answer); }

String openFileDialog(WindowHandle owner, std::string_view title, const String& initialName) {
    if (answerHook()) return answerHook()(title, initialName);

    QtPlatform* platform = QtPlatform::instance();
    QWidget* parent = platform && owner ? platform->widget(owner) : nullptr;
    if (parent) parent = parent->window();

    QFileDialog dialog(parent, toQString(title));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowModality(Qt::ApplicationModal);
    const QString initial = toQString(initialName);
    if (initial.contains('*') || initial.contains('?')) {
        // A pattern such as "*.EXE" selects the files shown. Programs on this system
        // rarely carry an extension, so every file stays one choice away.
        dialog.setNameFilters({initial, QStringLiteral("*")});
        dialog.selectFile(initial);
    } else if (!initial.isEmpty()) {
        const QFileInfo info(initial);
        if (info.isAbsolute()) dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    dialog.adjustSize();
    const QRect around = parent ? parent->frameGeometry()
                                : (QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                                 : QRect());
    if (around.isValid()) {
        QPoint topLeft = around.center() - QPoint(dialog.width() / 2, dialog.height() / 2);
        dialog.move(std::max(0, topLeft.x()), std::max(0, topLeft.y()));
    }
    if (dialog.exec() != QDialog::Accepted) return String();
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return String();
    return fromQString(files.front());
}

}  // namespace velmaroon
