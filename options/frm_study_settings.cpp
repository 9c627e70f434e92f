#include "options/frm_study_settings.h"

#include "core/app_state.h"
#include "core/candidate_files.h"
#include "core/messages.h"
#include "core/study_settings.h"
#include "core/window_navigation.h"
#include "help/help_window.h"
#include "platform/clock.h"
#include "platform/focus_frame.h"
#include "platform/japanese_ui.h"
#include "platform/message_box.h"
#include "platform/window_keys.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>

#include <cmath>

namespace options {
namespace {

const QString kSizeKey = QStringLiteral("studysettings.size");
const QSize kDefaultSize(560, 460);

SettingRow retentionRow(const core::Preferences &preferences, QWidget *parent) {
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QStringLiteral("spnRetention"));
    spin->setRange(static_cast<int>(std::lround(core::kMinimumDesiredRetention * 100)),
                   static_cast<int>(std::lround(core::kMaximumDesiredRetention * 100)));
    spin->setSuffix(QStringLiteral(" %"));
    spin->setValue(static_cast<int>(std::lround(core::desiredRetention(preferences) * 100)));
    spin->setAccessibleName(QStringLiteral("目標正答率"));
    spin->setMinimumWidth(90);
    spin->setToolTip(QStringLiteral("%1～%2 %。ふつうは %3 %")
                         .arg(spin->minimum())
                         .arg(spin->maximum())
                         .arg(std::lround(core::kDefaultDesiredRetention * 100)));
    return {QStringLiteral("目標正答率(&R)"),
            QStringLiteral("復習したときに思い出せる割合の目標です。高くするほど復習の間隔が短くなり、"
                           "毎日の復習が増えます。"),
            spin, [] { return QString(); },
            [spin](core::Preferences &stored) { core::setDesiredRetention(stored, spin->value() / 100.0); }};
}

SettingRow examinationDateRow(const core::Preferences &preferences, QWidget *parent) {
    auto *editor = new QWidget(parent);
    editor->setObjectName(QStringLiteral("examDateEditor"));
    auto *set = new QCheckBox(QStringLiteral("設定する"), editor);
    set->setObjectName(QStringLiteral("chkExamDate"));
    auto *date = new QDateEdit(editor);
    date->setObjectName(QStringLiteral("dtpExamDate"));
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    date->setAccessibleName(QStringLiteral("試験日"));
    date->setMinimumWidth(170);
    auto *layout = new QHBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(set);
    layout->addWidget(date, 1);

    const QDate today = platform::clock().now().date();
    const std::optional<QDate> stored = core::examinationDate(preferences);
    set->setChecked(stored.has_value());
    date->setDate(stored.value_or(today));
    date->setEnabled(stored.has_value());
    QObject::connect(set, &QCheckBox::toggled, date, &QWidget::setEnabled);
    QWidget::setTabOrder(set, date);

    return {QStringLiteral("試験日(&E)"),
            QStringLiteral("設定すると、復習が試験日の前日より後にならないように組まれ、合格予測は試験日の"
                           "見込みになります。「設定する」を外すと試験日なしになります。"),
            editor,
            [set, date, stored, today] {
                // A date already set may lie in the past (the examination is over); a new one may not.
                if (!set->isChecked() || date->date() >= today || (stored && date->date() == *stored)) return QString();
                return QStringLiteral("試験日が今日（%1）より前です。試験日を直すか、「設定する」を外してください。")
                    .arg(today.toString(QStringLiteral("yyyy年M月d日")));
            },
            [set, date](core::Preferences &kept) {
                core::setExaminationDate(kept, set->isChecked() ? std::optional<QDate>(date->date()) : std::nullopt);
            }};
}

SettingRow backupFolderRow(const core::Preferences &preferences, QWidget *parent) {
    auto *editor = new QWidget(parent);
    editor->setObjectName(QStringLiteral("backupFolderEditor"));
    auto *path = new QLineEdit(editor);
    path->setObjectName(QStringLiteral("txtBackupFolder"));
    path->setPlaceholderText(QStringLiteral("なし"));
    path->setAccessibleName(QStringLiteral("バックアップのもう一つの保存先"));
    path->setText(QDir::toNativeSeparators(core::backupSecondFolder(preferences)));
    auto *choose = new QPushButton(QStringLiteral("選ぶ..."), editor);
    choose->setObjectName(QStringLiteral("cmdChooseBackupFolder"));
    choose->setAutoDefault(false);
    auto *layout = new QHBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(path, 1);
    layout->addWidget(choose);
    QObject::connect(choose, &QPushButton::clicked, editor, [path, editor] {
        const QString chosen = QFileDialog::getExistingDirectory(
            editor, QStringLiteral("バックアップのもう一つの保存先"),
            path->text().isEmpty() ? QDir::homePath() : QDir::fromNativeSeparators(path->text()));
        if (!chosen.isEmpty()) path->setText(QDir::toNativeSeparators(chosen));
    });
    QWidget::setTabOrder(path, choose);

    return {QStringLiteral("バックアップ(&B)"),
            QStringLiteral("毎日のバックアップを、インストールフォルダーの「バックアップ」に加えてこのフォルダーにも"
                           "作ります（USB メモリーや、同期しているフォルダーなど）。空にするとなしになります。"),
            editor,
            [path] {
                const QString folder = QDir::fromNativeSeparators(path->text().trimmed());
                if (folder.isEmpty()) return QString();
                const QFileInfo info(folder);
                if (!info.isDir())
                    return QStringLiteral("バックアップの保存先「%1」はフォルダーではないか、見つかりません。")
                        .arg(path->text());
                if (!info.isWritable())
                    return QStringLiteral("バックアップの保存先「%1」には書き込めません。").arg(path->text());
                return QString();
            },
            [path](core::Preferences &kept) {
                const QString folder = QDir::fromNativeSeparators(path->text().trimmed());
                core::setBackupSecondFolder(kept, folder.isEmpty() ? QString() : QFileInfo(folder).absoluteFilePath());
            }};
}

SettingRow textSizeRow(const core::Preferences &preferences, QWidget *parent) {
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QStringLiteral("spnTextSize"));
    spin->setRange(core::kMinimumTextPercent, core::kMaximumTextPercent);
    spin->setSingleStep(core::kTextPercentStep);
    spin->setSuffix(QStringLiteral(" %"));
    spin->setValue(core::textPercent(preferences));
    spin->setAccessibleName(QStringLiteral("文字の大きさ"));
    spin->setToolTip(QStringLiteral("%1～%2 %。ふつうは %3 %")
                         .arg(core::kMinimumTextPercent)
                         .arg(core::kMaximumTextPercent)
                         .arg(core::kDefaultTextPercent));
    return {QStringLiteral("文字の大きさ(&T)"),
            QStringLiteral("問題文・選択肢・解説の文字の大きさです。問題の画面と学習状況では Ctrl++ で大きく、"
                           "Ctrl+− で小さく、Ctrl+0 で 100 % に戻せます。入りきらない文はスクロールして読めます。"),
            spin, [] { return QString(); },
            [spin](core::Preferences &stored) { core::setTextPercent(stored, spin->value()); }};
}

SettingRow choiceRow(const char *name, const QString &caption, const QString &note, bool on,
                     std::function<void(core::Preferences &, bool)> set, QWidget *parent) {
    auto *box = new QCheckBox(QStringLiteral("使う"), parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(on);
    box->setAccessibleName(QString(caption).remove(QRegularExpression(QStringLiteral("\\(&.\\)"))));
    return {caption, note, box, [] { return QString(); },
            [box, set](core::Preferences &stored) { set(stored, box->isChecked()); }};
}

} // namespace

std::vector<SettingRow> studySettingRows(const core::Preferences &preferences, QWidget *parent) {
    std::vector<SettingRow> rows;
    rows.push_back(retentionRow(preferences, parent));
    rows.push_back(examinationDateRow(preferences, parent));
    rows.push_back(backupFolderRow(preferences, parent));
    rows.push_back(textSizeRow(preferences, parent));
    rows.push_back(choiceRow("chkFigureBeside", QStringLiteral("図を問題の横に表示(&F)"),
                             QStringLiteral("図を問題の画面の横に開きます。横に場所がなければ、選択肢と判定の"
                                            "ボタンを隠さない所に開き、動かした場所を覚えます。"),
                             core::figureBesideQuestion(preferences), core::setFigureBesideQuestion, parent));
    rows.push_back(choiceRow("chkMarkAnswers", QStringLiteral("正解に印をつける(&M)"),
                             QStringLiteral("判定のあと、選択肢のボタンに正解を ○（濃い青）、選んだ誤りを ×（薄い"
                                            "だいだい）で示します。"),
                             core::markAnswersAfterJudging(preferences), core::setMarkAnswersAfterJudging, parent));
    return rows;
}

FrmStudySettings::FrmStudySettings(core::AppState &state, QWidget *parent) : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("FrmStudySettings"));
    setWindowTitle(QStringLiteral("学習の設定 - ") + state_.TitleText);
    setFont(platform::formFont(platform::kPGothicFont, 10));
    core::applyFormStyle(*this);
    setSizeGripEnabled(true);

    auto *grid = new QGridLayout(this);
    grid->setColumnStretch(1, 1);
    rows_ = studySettingRows(state_.Preferences, this);
    int line = 0;
    for (const SettingRow &row : rows_) {
        auto *caption = new QLabel(row.caption, this);
        caption->setBuddy(row.editor);
        grid->addWidget(caption, line, 0);
        grid->addWidget(row.editor, line, 1, Qt::AlignLeft);
        auto *note = new QLabel(row.note, this);
        note->setWordWrap(true);
        note->setFont(platform::formFont(platform::kPGothicFont, 9));
        grid->addWidget(note, line + 1, 1);
        line += 2;
    }
    grid->setRowStretch(line, 1);

    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setMinimumWidth(96);
        return b;
    };
    cmdHelp_ = button("cmdHelp", QStringLiteral("ヘルプ"));
    cmdOk_ = button("cmdOk", QStringLiteral("OK"));
    cmdCancel_ = button("cmdCancel", QStringLiteral("キャンセル"));
    // Enter in a field is OK, as in any dialog.
    cmdOk_->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp_);
    buttons->addStretch(1);
    buttons->addWidget(cmdOk_);
    buttons->addWidget(cmdCancel_);
    grid->addLayout(buttons, line + 1, 0, 1, 2);

    connect(cmdOk_, &QPushButton::clicked, this, &FrmStudySettings::accept);
    connect(cmdCancel_, &QPushButton::clicked, this, &FrmStudySettings::reject);
    connect(cmdHelp_, &QPushButton::clicked, this, [this] { help::openHelp(this); });
    platform::useClosingWindowKeys(*this);

    // Tab goes down the rows, then OK, キャンセル, ヘルプ.
    QWidget *previous = nullptr;
    for (const SettingRow &row : rows_) {
        if (previous) setTabOrder(previous, row.editor);
        previous = row.editor;
        for (QWidget *inner : row.editor->findChildren<QWidget *>())
            if (inner->focusPolicy() & Qt::TabFocus) previous = inner;
    }
    setTabOrder(previous, cmdOk_);
    setTabOrder(cmdOk_, cmdCancel_);
    setTabOrder(cmdCancel_, cmdHelp_);

    QSize size = state_.Preferences.size(kSizeKey).value_or(kDefaultSize).expandedTo(minimumSizeHint());
    if (const QScreen *shown = screen()) size = size.boundedTo(shown->availableGeometry().size());
    resize(size);
    core::centreSmallWindow(*this, state_);
    rows_.front().editor->setFocus();
}

void FrmStudySettings::accept() {
    for (const SettingRow &row : rows_) {
        if (const QString problem = row.check(); !problem.isEmpty()) {
            platform::messageBoxes().ok(this, core::kMessageTitle, problem);
            row.editor->setFocus();
            return;
        }
    }
    for (const SettingRow &row : rows_) row.store(state_.Preferences);
    // Written now, not at the next save point: a program killed after OK keeps the choice.
    state_.Preferences.setSize(kSizeKey, size());
    const QStringList failed = core::saveFileNow(state_, state_.PreferencesFileName);
    if (!failed.isEmpty())
        platform::messageBoxes().ok(
            this, core::kMessageTitle,
            core::saveFailureMessage(failed, state_.ChangedOnDisk)
                + QStringLiteral("\n\n設定はこのまま使いますが、ファイルには書き込まれていません。"));
    QDialog::accept();
}

void FrmStudySettings::done(int result) {
    state_.Preferences.setSize(kSizeKey, size());
    QDialog::done(result);
}

void openStudySettings(core::AppState &state, QWidget *parent) {
    if (parent) core::storeWindowPosition(state, *parent);
    FrmStudySettings window(state, parent);
    window.exec();
}

} // namespace options
