#pragma once
// The per-user installation folder made ready from a folder of shipped files, by the same rules as
// scripts/install: the bank and the figures are added only where missing, the user's "rireki", "set1"
// and "set2" are never written, and a bank and history of the earlier layout are moved in once.
// tests/test_install.sh holds both to one scenario.
#include <QString>
#include <QStringList>

namespace core {

// The folder of the files a package ships (the sample bank "data", the figures in zuhan/, help.html):
// set by a package build, empty in every other build, which works in the folder it is started in.
QString packagedDataFolder();

struct PreparedFolder {
    QString folder;    // the installation folder
    QString earlier;   // the earlier layout's folder
    QStringList moved; // names moved in from the earlier folder
    QStringList kept;  // names found in both places, left in both
    QString problem;   // what could not be done, for the user; empty when all went well
};

// Makes platform::installationFolder() ready from seedFolder, which holds "data" and zuhan/.
PreparedFolder prepareInstallationFolder(const QString &seedFolder);

// What scripts/install says on the terminal of a preparation: the moves on standard output, the files
// kept in both places on standard error.
void printNotices(const PreparedFolder &prepared);

} // namespace core
