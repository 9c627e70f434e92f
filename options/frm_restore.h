#pragma once
// バックアップから復元's list: the backups, newest first, with when and why each was made and how many
// answers it holds. The newest is chosen; 復元する (or a double click) returns the chosen one.
#include "core/backup.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTreeWidget;

namespace options {

class FrmRestore : public QDialog {
    Q_OBJECT
public:
    FrmRestore(const std::vector<backup::BackupInfo> &backups, const core::AppState &state, QWidget *parent);

    // The chosen backup's path; empty when none is chosen.
    QString chosenPath() const;

    QTreeWidget *lstBackups = nullptr;
    QPushButton *cmdRestore = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    std::vector<backup::BackupInfo> backups_;
};

// The text of a backup's answers: "1,234 件" and the answer log's lines when it has one.
QString answersText(int historyRecords, int logLines);

} // namespace options
