#pragma once
// FrmRecord: 学習記録, the records of the answer log drawn in the manner of the score graphs: answers per
// day and the streak, the correct rate of each genre week by week, coverage, the reviews of the next two
// weeks and 合格予測. It takes the menu's place; Esc and 戻る return to it.
#include "record/record_figures.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace record {

// The figures drawn with QPainter; the drawing scales with the window.
class RecordChart : public QWidget {
    Q_OBJECT
public:
    explicit RecordChart(QWidget *parent);
    void setFigures(const RecordFigures *figures);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const RecordFigures *figures_ = nullptr;
};

class FrmRecord : public QWidget {
    Q_OBJECT
public:
    FrmRecord(core::AppState &state, QWidget *menu);

    const RecordFigures &figures() const { return figures_; }
    RecordChart *picRecord = nullptr;
    QLabel *lblNotice = nullptr;
    QPushButton *cmdClearRecord = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdBack = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showFigures();
    void cmdClearRecord_Click();

    core::AppState &state_;
    QPointer<QWidget> menu_;
    RecordFigures figures_;
};

// Shows 学習記録 in place of the menu (not modal) and hides the menu.
FrmRecord *openRecordWindow(core::AppState &state, QWidget &menu);

} // namespace record
