#pragma once
// The patch program's one window: a picture and the button that installs the latest version.
#include <QWidget>

namespace Ui {
class MainForm;
}

namespace patch {

class MainForm : public QWidget {
    Q_OBJECT
public:
    // payloadFolder holds Tessel_1 and Tessel_2; installFolder is the installation to update.
    MainForm(const QString &payloadFolder, const QString &installFolder, QWidget *parent = nullptr);
    ~MainForm() override;

private:
    void cmdRun_Click();

    Ui::MainForm *ui;
    QString payloadFolder_;
    QString installFolder_;
};

} // namespace patch
