/*
 * Shows the backups it is given in a dialog, one row each in the given order, and gives the path
 * of the row that is current when the dialog is accepted. Rows and backups_ share their indices,
 * so chosenPath maps the current row back to its BackupInfo. answersText formats the answer counts
 * for these rows and for the options window's restore question.
 */
#include "options/frm_restore.h"

#include "core/messages.h"
#include "core/window_navigation.h"
#include "platform/focus_frame.h"
#include "platform/window_keys.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace options {

QString answersText(int historyRecords, int logLines) {
    const QLocale locale(QLocale::Japanese);
    // Counts use Japanese grouping: 12345 records and 678 log lines give "12,345 件（記録 678 件）". A
    // negative logLines leaves out the bracketed count.
    QString text = QStringLiteral("%1 件").arg(locale.toString(historyRecords));
    if (logLines >= 0) text += QStringLiteral("（記録 %1 件）").arg(locale.toString(logLines));
    return text;
}

FrmRestore::FrmRestore(const std::vector<backup::BackupInfo> &backups, const core::AppState &state, QWidget *parent)
    : QDialog(parent), backups_(backups) {
    setObjectName(QStringLiteral("FrmRestore"));
    setWindowTitle(QStringLiteral("バックアップから復元"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("戻したいバックアップを選んでください。"), this);
    layout->addWidget(label);
    lstBackups = new QTreeWidget(this);
    lstBackups->setObjectName(QStringLiteral("lstBackups"));
    lstBackups->setRootIsDecorated(false);
    lstBackups->setHeaderLabels(
        {QStringLiteral("日時"), QStringLiteral("理由"), QStringLiteral("解答数"), QStringLiteral("場所")});
    for (const backup::BackupInfo &info : backups_) {
        auto *row = new QTreeWidgetItem(lstBackups, {info.time.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")),
                                                     backup::reasonText(info.reason),
                                                     answersText(info.historyRecords, info.logLines),
                                                     QDir::toNativeSeparators(QFileInfo(info.path).absolutePath())});
        // Column 2 holds the answer counts and is right-aligned so the numbers line up.
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    lstBackups->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The first row is preselected, so 復元する works without a click. With no rows the button is
    // disabled.
    if (lstBackups->topLevelItemCount() > 0) lstBackups->setCurrentItem(lstBackups->topLevelItem(0));
    layout->addWidget(lstBackups);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdRestore = new QPushButton(QStringLiteral("復元する"), this);
    cmdRestore->setObjectName(QStringLiteral("cmdRestore"));
    cmdRestore->setEnabled(!backups_.empty());
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdRestore);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdRestore, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click accepts at once, and chosenPath then reads whichever row is current.
    connect(lstBackups, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    setTabOrder(lstBackups, cmdRestore);
    setTabOrder(cmdRestore, cmdCancel);
    platform::showFocusFrame(*this);
    platform::useClosingWindowKeys(*this);
    resize(640, 360);
    core::centreSmallWindow(*this, state);
    lstBackups->setFocus();
}

QString FrmRestore::chosenPath() const {
    const int row = lstBackups->indexOfTopLevelItem(lstBackups->currentItem());
    // With no current item the index is -1, and an index outside backups_ also gives an empty
    // path, which the caller treats as no choice.
    if (row < 0 || row >= static_cast<int>(backups_.size())) return {};
    return backups_[static_cast<size_t>(row)].path;
}

} // namespace options
