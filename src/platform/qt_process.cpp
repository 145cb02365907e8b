#include "platform/qt_platform_internal.h"

#include <QFile>
#include <QProcess>

#include "platform/qt_text.h"
#include "base/strings.h"

namespace velmaroon {

long QtPlatform::startProgram(const String& program, const String& argument, bool asynchronous) {
    const QString name = toQString(program);
    QStringList arguments;
    // The argument is a file's path: bytes of the system's file names, not text.
    if (!argument.isAbsent())
        arguments << QFile::decodeName(QByteArray(argument.view().data(), qsizetype(argument.length())));
    if (asynchronous) {
        qint64 pid = -1;
        if (!QProcess::startDetached(name, arguments, QString(), &pid)) return -1;
        return static_cast<long>(pid);
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(name, arguments);
    if (!process.waitForStarted(-1)) return -1;
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit) return -1;
    return process.exitCode();
}

}  // namespace velmaroon
