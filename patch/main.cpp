// patch: updates the installed velk and its question bank from the two files shipped beside it.
#include "patch/main_form.h"
#include "patch/patch_update.h"
#include "platform/drive_map.h"
#include "platform/japanese_ui.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("patch"));
    platform::setUpJapaneseApplication(application);
    patch::MainForm window(QCoreApplication::applicationDirPath(), platform::installationFolder());
    window.show();
    return application.exec();
}
