#pragma once
// FrmPrintOptions: the small dialog before 印刷 and PDFに保存: the paper (A4 or B5) and the layout (問題と解説
// or 問題だけ), remembered in velk.ini.
#include "study/list_print.h"

#include <QDialog>

class QRadioButton;
class QPushButton;

namespace study {

class FrmPrintOptions : public QDialog {
    Q_OBJECT
public:
    // okCaption: what the button that goes on says (印刷, 保存).
    FrmPrintOptions(core::AppState &state, const QString &okCaption, QWidget *parent);

    PrintPaper paper() const;
    PrintLayout layout() const;

    QRadioButton *optA4 = nullptr;
    QRadioButton *optB5 = nullptr;
    QRadioButton *optWithExplanations = nullptr;
    QRadioButton *optQuestionsOnly = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void done(int result) override;

private:
    core::AppState &state_;
};

} // namespace study
