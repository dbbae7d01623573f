#include "platform/ProgramFile.h"

#include <QCoreApplication>
#include <QFile>
#include <filesystem>

namespace {
std::optional<std::string> fileNameOverride;
}

std::string programFileName() {
    if (fileNameOverride) return *fileNameOverride;
    // The kernel's link to the running image still opens it after an upgrade replaced the file.
    std::error_code error;
    if (std::filesystem::exists("/proc/self/exe", error)) return "/proc/self/exe";
    return QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
}

void setProgramFileNameOverride(std::optional<std::string> fileName) {
    fileNameOverride = std::move(fileName);
}
