#pragma once
// Windows paths such as "D:\Program Files\x.jpg" name drives that do not exist elsewhere. Off Windows,
// drive X is the folder "x" under one per-user drive root, so a mounted disc is linked there
// (ln -s /media/cdrom ~/.local/share/velk/drives/d).
#include <QString>

namespace platform {

// $VELK_DRIVES when it is set, else $XDG_DATA_HOME/velk/drives (~/.local/share/velk/drives), absolute.
QString driveRoot();

// The local path for a Windows-style path under the given drive root; a path without a drive letter
// stays as it is, with "/".
QString localPath(const QString &windowsPath, const QString &driveRoot);

// The same under driveRoot().
QString localPath(const QString &windowsPath);

// The installation folder as on Windows: velk's program, bank and figures and the user's files; patch's
// target.
inline const QString kInstallationFolder = QStringLiteral("C:\\Program Files\\Harwick\\Tessel\\");

// kInstallationFolder under driveRoot().
QString installationFolder();

} // namespace platform
