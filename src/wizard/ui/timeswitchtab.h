#pragma once
// The drive pages' time-switch tab: a check box that puts a new time switch
// into the design as a driving signal, and a button that opens its rows.
#include "wizard/ui/signaltabs.h"

class QCheckBox;

class CTimeSwitchTab : public CSignalTab {
    Q_OBJECT
public:
    static constexpr int kCreateCheck = 53291;
    static constexpr int kSetButton = 53292;

    explicit CTimeSwitchTab(CSelectSignalPage* page);

    void Shown() override;
    // A time switch is only ever made here, never chosen.
    bool SelectSignal(CWizBlockItem*) override { return false; }
    void GetSelection(CWizMapWWToOb* map) override;
    void ClearSelection() override;

    QCheckBox* CreateCheck() const { return mp_Create; }
    QPushButton* SetButton() const { return mp_Set; }
    CWizBlockItem* Item() const { return mp_Item; }

private:
    void CreateToggled(bool on);
    void EditTimeSwitch();

    QCheckBox* mp_Create = nullptr;
    QPushButton* mp_Set = nullptr;
    CWizBlockItem* mp_Item = nullptr;
};
