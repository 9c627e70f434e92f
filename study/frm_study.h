#pragma once
// FrmStudy: the study overview (学習状況). How well each genre is known, the questions found by genre,
// level, flag, examination and search, each shown with its answer, and runs drawn from the list.
#include "study/list_print.h"
#include "study/study_logic.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace study {

// The rows of the question list: the matching questions, their text made only for the rows on screen.
class StudyListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { IdColumn, ExamColumn, GenreColumn, LevelColumn, FlagColumn, RecentColumn, TextColumn, ColumnCount };

    StudyListModel(const core::AppState &state, const std::vector<StudyEntry> &entries, QObject *parent);

    void setRows(std::vector<int> rows);
    const std::vector<int> &rows() const { return rows_; }
    // Position in the entries of a row.
    int entryAt(int row) const { return rows_[static_cast<size_t>(row)]; }
    void entryChanged(int entry);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const core::AppState &state_;
    const std::vector<StudyEntry> &entries_;
    std::vector<int> rows_;
};

// Ten bars, one per genre, each in five parts: the questions at each level, with their numbers.
class LevelBars : public QWidget {
    Q_OBJECT
public:
    explicit LevelBars(QWidget *parent);
    void setCounts(const LevelCounts &counts);
    // The genre (1..10) whose row holds a point, or 0.
    int genreAt(QPoint point) const;
    // The genre's counts in words, for tooltips and screen readers.
    QString rowText(int genre) const;

signals:
    void genreClicked(int genre);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    QRect rowRect(int genre) const;
    LevelCounts counts_{};
};

class FrmStudy : public QWidget {
    Q_OBJECT
public:
    // genre 1..10 opens the list filtered to that genre; weakOnly to the × and △ questions (弱点を復習);
    // menu is the window to return to.
    FrmStudy(core::AppState &state, QWidget *menu, int genre = 0, bool weakOnly = false);

    // Back from a run started here: the levels, the list and the detail pane show the new results, with
    // the filter, search, selection and scroll position as they were.
    void refreshAfterRun();

    // Leaves for a run from the list: closes without bringing the menu back, the question window takes
    // its place.
    void leaveForRun();

    QLineEdit *txtSearch = nullptr;
    QComboBox *cboGenre = nullptr;
    QComboBox *cboExam = nullptr;
    std::array<QCheckBox *, kMasteryCount> chkLevel{};
    QCheckBox *chkFlagged = nullptr;
    QCheckBox *chkNoted = nullptr;
    QLabel *lblCount = nullptr;
    QTableView *lstQuestions = nullptr;
    QPlainTextEdit *txtDetail = nullptr;
    QPushButton *cmdDrill = nullptr;
    QPushButton *cmdFigure = nullptr;
    QPushButton *cmdKgazo = nullptr;
    QPushButton *cmdMemo = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdPdf = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdBack = nullptr;
    LevelBars *picLevels = nullptr;

    const StudyListModel &model() const { return *model_; }
    // The bank index of the question in the detail view, 0 when none is shown.
    std::int64_t shownQuestion() const { return shownIndex_; }

signals:
    // A run of the listed questions: open the question window on its plan.
    void runRequested(const drill::RunPlan &plan);
    // PictureFileName and PictureCaption name a figure: show it in the viewer.
    void figureRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpControls();
    StudyFilter currentFilter() const;
    void applyFilter();
    void showDetail(const QModelIndex &index);
    void toggleFlagOfCurrent();
    void cmdDrill_Click();
    void openFigure(bool explanation);
    void applyTextSize();
    void changeTextSize(int percent);
    void showDetailOf(int entry);
    void cmdMemo_Click();
    void cmdPrint_Click();
    void cmdPdf_Click();
    // The list's name for the printed header: the filter in words and the count.
    QString listName() const;
    std::vector<PrintedQuestion> listedForPrinting();
    std::optional<PrintOptions> askPrintOptions(const QString &okCaption);
    FigureLoader figureLoader() const;

    core::AppState &state_;
    QPointer<QWidget> menu_;
    StudyIndex index_;
    StudyListModel *model_ = nullptr;
    StudyFilter lastFilter_;
    bool leavingForRun_ = false;
    std::int64_t shownIndex_ = 0;
    bool shownBefore_ = false;
    std::vector<std::pair<QPointer<QWidget>, QRect>> designGeometry_;
    int shownEntry_ = 0; // position in the entries of the question shown
};

// Shows the overview in place of the menu (not modal) and hides the menu.
FrmStudy *openStudyWindow(core::AppState &state, QWidget &menu, int genre = 0, bool weakOnly = false);

} // namespace study
