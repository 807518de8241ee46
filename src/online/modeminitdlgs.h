#pragma once
// The two dialogs in which the user edits what the controller sends to its
// modem at power-on: the command (at most 64 characters) and the delay after
// power-on (0 to 10 seconds). CZNTModemInitDlg is for a dial-up modem and can
// pick the command from "Modem.ini"; CZNTGSMModemInitDlg is for a GSM modem.
#include "online/modelfiles.h"

#include <QDialog>

class CFBDDoc;
class QLineEdit;

// What both dialogs share: the two edits and their checks.
class CZNTInitCommandDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCommandMax = 64;
    static constexpr int kDelayMax = 10;

    QString mfs_GetCommand() const { return mC_Command; }
    int mfi_GetDelay() const { return mi_Delay; }
    void accept() override; // the command's length and the delay's range

protected:
    CZNTInitCommandDlg(int dialogId, const QString& caption, int commandId, int delayId, QWidget* parent);
    void mf_Show(const QString& command, int delay);
    void mf_SetCommandText(const QString& command);
    QLineEdit* mp_Command = nullptr;
    QLineEdit* mp_Delay = nullptr;

private:
    void mf_OnDelayEdited(const QString& text);
    QString mC_Command;
    int mi_Delay = 0;
};

class CZNTModemInitDlg : public CZNTInitCommandDlg {
    Q_OBJECT
public:
    CZNTModemInitDlg(CFBDDoc& doc, QWidget* parent = nullptr);
    // Checks "Modem.ini" (offering a new one) and lets the user pick a command.
    void OnChooseInitCommand();
    static bool mf_WriteDefaultModemIni(const QString& path);
};

class CZNTGSMModemInitDlg : public CZNTInitCommandDlg {
    Q_OBJECT
public:
    CZNTGSMModemInitDlg(CFBDDoc& doc, QWidget* parent = nullptr);
};

// Shows the reader's message for a model file that cannot be used and, when
// the user agrees, writes the default file. TRUE when the file may be used;
// `read` gets what the reading found. `announceNew`: a written file is
// followed by the message that asks the user to correct it.
namespace kal::online {
bool CheckModelFile(CZNTModelFile& file, bool writeOnYes = true, CZNTModelFile::ReadResult* read = nullptr,
                    bool announceNew = true);
} // namespace kal::online
