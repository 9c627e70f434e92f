// Makes the per-user installation folder ready from SEED_FOLDER exactly as a package build of velk does
// at each start, for tests/test_install.sh.
#include "core/installation_folder.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    const core::PreparedFolder prepared = core::prepareInstallationFolder(QString::fromLocal8Bit(argv[1]));
    core::printNotices(prepared);
    if (prepared.problem.isEmpty()) return 0;
    std::fprintf(stderr, "%s\n", qPrintable(prepared.problem));
    return 1;
}
