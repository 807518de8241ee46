#pragma once
// The parameter page: the designed circuit, with a red arrow over the next
// function that still needs its parameters; a double click opens the
// function's dialog, and Next waits until every function is set.
#include "wizard/ui/circuitpage.h"

#include <QDialog>
#include <functional>
#include <map>
#include <vector>

class QLineEdit;
class QPushButton;

// "Select Signal" for a word input or a second bit input: a new signal, an
// existing one by its number, or none.
class CSelectSignalDlg : public QDialog {
    Q_OBJECT
public:
    enum Offer { OfferNew = 1, OfferRemove = 16, OfferSelect = 256 };
    enum Result { Selected = 1, Cancelled = 2, Removed = 4, New = 6 };

    CSelectSignalDlg(int flags, QWidget* parent);
    QString Text() const;
    QLineEdit* Edit() const { return mp_Edit; }
    QPushButton* Button(int id) const;

private:
    QLineEdit* mp_Edit;
    std::map<int, QPushButton*> mC_Buttons;
};

class CSettingFunctionPage : public CCircuitSettingPage {
    Q_OBJECT
public:
    static constexpr int kFirstButton = 57600;

    CSettingFunctionPage();

    bool OnSetActive() override;
    bool OnKillActive(bool forward) override;
    void Relayout() override;
    CWizBlockItem* Target() const { return mp_Target; }
    // The Word and Clear buttons by command id.
    QPushButton* ButtonOf(CWizBlockItem* item, int pin) const;
    // What the buttons ask runs here (tests replace the dialog).
    std::function<int(CSelectSignalDlg&)> mfn_RunSelect;
    // The signal a typed number names (made for a special signal), or null
    // after saying why.
    CWizBlockItem* FindSignal(const QString& text);

protected:
    void OnNodeDblClk(Qt::KeyboardModifiers, CWizCircuitNode* node) override;

private:
    struct InputButton {
        CWizBlockItem* item;
        int pin;
        QPushButton* button;
    };
    CWizCircuitNode* FindUnsetNode(CWizCircuitNode* node, std::vector<CWizCircuitNode*>& seen);
    void FindNextTarget();
    void MakeButtons();
    void RemoveButtons();
    QRect ButtonRect(CWizBlockItem* item, int pin);
    void ButtonClicked(int id);
    void ChooseWordSource(CWizBlockItem* item, int pin);
    void ChooseSecondInput(CWizBlockItem* item, int pin);
    void Disconnect(CWizBlockItem* source, int sourcePin, CWizBlockItem* item, int pin);

    CWizBlockItem* mp_Target = nullptr;
    std::map<int, InputButton> mC_Buttons;
    int mi_NextId = kFirstButton;
};
