#include "platform/file_operations.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace platform {
namespace {

std::filesystem::path fsPath(const QString &path) {
    return std::filesystem::path(path.toStdU16String());
}

FileOperations *current = nullptr;

} // namespace

bool FileOperations::rename(const QString &from, const QString &to) {
    std::error_code error;
    std::filesystem::rename(fsPath(from), fsPath(to), error);
    return !error;
}

bool FileOperations::link(const QString &existing, const QString &added) {
    std::error_code error;
    std::filesystem::create_hard_link(fsPath(existing), fsPath(added), error);
    return !error;
}

bool FileOperations::copy(const QString &from, const QString &to) {
    return QFile::copy(from, to);
}

FileOperations &fileOperations() {
    static FileOperations real;
    return current ? *current : real;
}

void setFileOperations(FileOperations *operations) {
    current = operations;
}

} // namespace platform
