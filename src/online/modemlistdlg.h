#pragma once
// The user's modems: a list to add to, edit and remove from, each modem with
// its name, the port it is attached to and its two rates; and the dialling
// properties (where the computer dials from).
#include "online/dialingrules.h"
#include "online/modemdevices.h"

#include <QDialog>

class QListWidget;

class CZNTModemListDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZNTModemListDlg(QWidget* parent = nullptr);
    const std::vector<ZNTModemDevice>& mfC_Devices() const { return mC_Devices; }
    void accept() override; // saves the list

    // One modem's settings; FALSE on Cancel.
    static bool mfb_EditDevice(ZNTModemDevice& device, QWidget* parent);

private:
    // Lists the modems with the one at `selected` chosen (none for -1).
    void mf_Refill(int selected = -1);
    // The modem the user chose in the list, or -1.
    int mfi_Chosen() const;

    std::vector<ZNTModemDevice> mC_Devices;
    QListWidget* mp_List = nullptr;
};

class CZNTDialingPropsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZNTDialingPropsDlg(QWidget* parent = nullptr);
    void accept() override; // saves the rules
};
