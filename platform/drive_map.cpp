#include "platform/drive_map.h"

#include <QDir>

namespace platform {

QString driveRoot() {
    const QString chosen = qEnvironmentVariable("VELK_DRIVES");
    if (!chosen.isEmpty()) return QDir(chosen).absolutePath();
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty()) data = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(QDir(data).absoluteFilePath(QStringLiteral("velk/drives"))).absolutePath();
}

QString localPath(const QString &windowsPath, const QString &root) {
#ifdef Q_OS_WIN
    Q_UNUSED(root);
    return windowsPath;
#else
    QString path = windowsPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool hasDrive =
        path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter() && path.at(0).unicode() < 128;
    if (!hasDrive) return path;
    QString rest = path.mid(2);
    if (!rest.startsWith(QLatin1Char('/'))) rest.prepend(QLatin1Char('/'));
    return QDir(root).filePath(path.at(0).toLower() + rest);
#endif
}

QString localPath(const QString &windowsPath) {
    return localPath(windowsPath, driveRoot());
}

QString installationFolder() {
    return localPath(kInstallationFolder);
}

} // namespace platform
