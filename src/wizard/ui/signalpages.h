#pragma once
// The pages that choose signals on tabs: the output terminal the circuit
// drives (page 1), and the signals that drive the chain's SET and RESET
// inputs (one each, or four through a logical condition). A page sets the
// tabs' limit when shown, selects what the design holds, keeps Back and
// Next in step with the selection and writes it into the design when left.
#include "wizard/ui/wizardpage.h"

#include <map>
#include <vector>

class CSignalTab;
class CWizBlockItem;
class QTabWidget;

class CSelectSignalPage : public CZNTWizardPage {
    Q_OBJECT
public:
    CSelectSignalPage();
    ~CSelectSignalPage() override;

    bool OnSetActive() override;
    bool OnKillActive(bool forward) override;
    int GetGuidanceOffset() const override;

    virtual bool CanSelectSignal(CWizBlockItem*) { return true; }
    virtual bool CanClearTerminal(CWizBlockItem*) { return true; }
    // A tab holds `count` signals now.
    virtual void OnSelectCount(int type, int count);
    bool SelectInTabs(CWizBlockItem* item);
    CSignalTab* Tab(int position) const { return mC_Tabs[size_t(position)]; }
    int TabCount() const { return int(mC_Tabs.size()); }
    QTabWidget* Tabs() const { return mp_TabCtrl; }

protected:
    bool CreateControls() override;
    void AddTab(int type);
    int CountSum() const;

    std::map<int, int> mC_Counts;

private:
    std::vector<CSignalTab*> mC_Tabs;
    QTabWidget* mp_TabCtrl = nullptr;
};

class COutputSignalPage : public CSelectSignalPage {
    Q_OBJECT
public:
    COutputSignalPage();
    bool OnSetActive() override;
    bool OnKillActive(bool forward) override;
    bool CanClearTerminal(CWizBlockItem* item) override;
    void OnSelectCount(int type, int count) override;

private:
    void UpdateButtons();
};

class CDriveSignalPage : public CSelectSignalPage {
    Q_OBJECT
public:
    explicit CDriveSignalPage(int input);
    bool OnSetActive() override;
    bool OnKillActive(bool forward) override;
    bool CanClearTerminal(CWizBlockItem* item) override;
    bool CanSelectSignal(CWizBlockItem* item) override;
    void OnSelectCount(int type, int count) override;

private:
    int mi_Input;
    // Input signals chosen in place of a pulse item, and that pulse item.
    std::map<CWizBlockItem*, CWizBlockItem*> mC_PulseInputs;
};
