#pragma once
// Windows paths such as "D:\Program Files\x.jpg" name drives that do not exist elsewhere. Off Windows,
// drive X is the folder drives/x of a root (the working folder), so a mounted disc is linked there.
#include <QString>

namespace platform {

// The local path for a Windows-style path; paths without a drive letter stay relative, with "/".
QString localPath(const QString &windowsPath, const QString &root);

// The same with the current working folder as root.
QString localPath(const QString &windowsPath);

} // namespace platform
