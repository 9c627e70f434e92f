#include "drill/figure_search.h"

#include "core/figure_name.h"
#include "core/option_values.h"
#include "platform/drive_map.h"

#include <QFileInfo>
#include <QImageReader>

namespace drill {

QImage readPicture(const QString &localPath) {
    // Only a regular file, like every file velk opens: reading a named pipe would wait for a writer for ever.
    if (localPath.isEmpty() || !QFileInfo(localPath).isFile()) return {};
    QImageReader reader(localPath);
    reader.setAutoTransform(true);
    return reader.read();
}

QImage loadPicture(const core::AppState &, const QString &windowsPath) {
    return readPicture(platform::localPath(windowsPath));
}

bool isFigureFile(const core::AppState &state, const QString &windowsPath) {
    return !loadPicture(state, windowsPath).isNull();
}

QString figureFolder(const core::AppState &state, const QString &fileName) {
    if (fileName.isEmpty() || !core::isPlainFigureName(fileName)) return {};
    for (char16_t letter = u'C'; letter <= u'Z'; ++letter) {
        const QString folder = QString(QChar(letter)) + state.PictureFolderTail;
        if (isFigureFile(state, folder + fileName)) return folder;
    }
    return {};
}

bool ensurePictureFolder(core::AppState &state, const QString &fileName) {
    if (state.PictureFolder.isEmpty()) state.PictureFolder = figureFolder(state, fileName);
    return !state.PictureFolder.isEmpty();
}

bool figuresWanted(const core::AppState &state) {
    return !core::noFigures(state);
}

bool pointPictureAt(core::AppState &state, const core::QuestionRecord &question, bool explanation) {
    const QString &name = explanation ? question.K_GAZO_FILE_NAME : question.M_GAZO_FILE_NAME;
    if (name.isEmpty() || !core::isPlainFigureName(name)) return false;
    ensurePictureFolder(state, name);
    state.PictureFileName = name;
    state.PictureCaption = explanation ? QStringLiteral("画像解説") : QStringLiteral("図");
    return true;
}

} // namespace drill
