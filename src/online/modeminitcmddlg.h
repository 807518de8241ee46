#pragma once
// CZNTModemInitCmdDlg: "Выбрать команду инициализации модема ", the models
// of "Modem.ini" with their commands, one to pick.
#include <QDialog>

class QTreeWidget;

class CZNTModemInitCmdDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZNTModemInitCmdDlg(QWidget* parent = nullptr);
    void mf_SetInitCommand(const QString& command) { mC_Command = command; }
    QString mfC_GetInitCommand() const { return mC_Command; }
    int exec() override;
    void accept() override;

private:
    QString mC_Command;
    QString mC_Path;
    QTreeWidget* mp_List = nullptr;
};
