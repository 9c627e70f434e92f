/*
 * Builds a modal dialog that asks for the paper size and the printed content, with each pair of
 * choices preset from the stored preferences. The caller runs exec() and then reads the choice
 * through paper() and layout(). Only an accepted close writes the two choices back to the
 * preferences, in done(), so a cancel leaves the stored settings as they were.
 */
#include "study/frm_print_options.h"

#include "core/study_settings.h"
#include "core/window_navigation.h"
#include "platform/focus_frame.h"
#include "platform/japanese_ui.h"
#include "platform/window_keys.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace study {

FrmPrintOptions::FrmPrintOptions(core::AppState &state, const QString &okCaption, QWidget *parent)
    : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("FrmPrintOptions"));
    setWindowTitle(QStringLiteral("印刷の設定"));
    setFont(platform::formFont(platform::kPGothicFont, 10));

    // The two radio buttons of each pair share their group box as parent, which makes them
    // exclusive of each other. The preferences then check one button of each pair, so paper() and
    // layout() always read a choice that was made.
    auto *paperBox = new QGroupBox(QStringLiteral("用紙"), this);
    optA4 = new QRadioButton(QStringLiteral("A4 縦(&A)"), paperBox);
    optA4->setObjectName(QStringLiteral("optA4"));
    optB5 = new QRadioButton(QStringLiteral("B5 縦（JIS）(&B)"), paperBox);
    optB5->setObjectName(QStringLiteral("optB5"));
    auto *paperLayout = new QVBoxLayout(paperBox);
    paperLayout->addWidget(optA4);
    paperLayout->addWidget(optB5);

    auto *layoutBox = new QGroupBox(QStringLiteral("内容"), this);
    optWithExplanations = new QRadioButton(QStringLiteral("問題と解説（解答・解説・メモ・記録つき）(&E)"), layoutBox);
    optWithExplanations->setObjectName(QStringLiteral("optWithExplanations"));
    optQuestionsOnly = new QRadioButton(QStringLiteral("問題だけ（解答一覧を最後のページに）(&Q)"), layoutBox);
    optQuestionsOnly->setObjectName(QStringLiteral("optQuestionsOnly"));
    auto *contentLayout = new QVBoxLayout(layoutBox);
    contentLayout->addWidget(optWithExplanations);
    contentLayout->addWidget(optQuestionsOnly);

    (core::printOnB5(state_.Preferences) ? optB5 : optA4)->setChecked(true);
    (core::printQuestionsOnly(state_.Preferences) ? optQuestionsOnly : optWithExplanations)->setChecked(true);

    cmdOk = new QPushButton(okCaption, this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // OK is the default button, so Enter accepts. Cancel is not auto-default, so giving it focus
    // does not take the default role away from OK.
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paperBox);
    layout->addWidget(layoutBox);
    layout->addLayout(buttons);

    // adjustSize sizes the dialog from its layout before centring, so the centring works on the
    // final size.
    platform::useClosingWindowKeys(*this);
    platform::showFocusFrame(*this);
    adjustSize();
    core::centreSmallWindow(*this, state_);
    cmdOk->setFocus();
}

PrintPaper FrmPrintOptions::paper() const {
    // B5 only when its own button is checked; any other state reads as A4.
    return optB5->isChecked() ? PrintPaper::B5 : PrintPaper::A4;
}

PrintLayout FrmPrintOptions::layout() const {
    return optQuestionsOnly->isChecked() ? PrintLayout::QuestionsOnly : PrintLayout::WithExplanations;
}

// accept() and reject() both end here. Saving only on Accepted keeps a cancelled dialog from
// changing the preferences. Saving also comes before the base class ends the dialog.
void FrmPrintOptions::done(int result) {
    if (result == QDialog::Accepted) {
        core::setPrintOnB5(state_.Preferences, paper() == PrintPaper::B5);
        core::setPrintQuestionsOnly(state_.Preferences, layout() == PrintLayout::QuestionsOnly);
    }
    QDialog::done(result);
}

} // namespace study
