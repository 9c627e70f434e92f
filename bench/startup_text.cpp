// The yardstick with text: a bare Qt window showing the menu's Japanese text in the menu's fonts and
// places, as labels and buttons, without pictures, data or anything else of velk.
#include "exit_on_first_paint.h"
#include "platform/japanese_ui.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    // Font substitutions go in before any widget is made, so the labels and buttons get the
    // substituted fonts.
    platform::installFontSubstitutions();
    QWidget window;
    window.setWindowTitle(QStringLiteral("臨床検査技師国家試験 過去問ドリル 2004"));
    // The same fixed size as the bare yardstick, so the two programs differ only by the text.
    window.setFixedSize(765, 546);

    // Each child is owned by the window; the process exits at the first paint before any of them
    // is torn down.
    auto *edition = new QLabel(QStringLiteral("2004年版"), &window);
    edition->setGeometry(584, 16, 161, 25);
    edition->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 16, QFont::Bold));
    edition->setAlignment(Qt::AlignCenter);
    auto *remaining = new QLabel(QStringLiteral("1問"), &window);
    remaining->setGeometry(600, 288, 105, 25);
    remaining->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 18));
    remaining->setAlignment(Qt::AlignCenter);
    // Four buttons from y = 48 every 48 pixels (48, 96, 144, 192), then three from y = 400 (400,
    // 448, 496).
    int top = 48;
    for (const QString &caption : {QStringLiteral("問題スタート"), QStringLiteral("時系列成績グラフ"),
                                   QStringLiteral("ジャンル別成績グラフ"), QStringLiteral("オプション")}) {
        auto *button = new QPushButton(caption, &window);
        button->setGeometry(584, top, 161, 33);
        button->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
        top += 48;
    }
    top = 400;
    for (const QString &caption :
         {QStringLiteral("バージョン情報"), QStringLiteral("ヘルプ"), QStringLiteral("終了")}) {
        auto *button = new QPushButton(caption, &window);
        button->setGeometry(584, top, 161, 33);
        button->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
        top += 48;
    }

    // The filter is on the window alone, so the window's own first paint ends the process.
    benchstartup::ExitOnFirstPaint exitOnPaint;
    window.installEventFilter(&exitOnPaint);
    window.show();
    return app.exec();
}
