#pragma once
// The parameter dialogs of the timers, the counter, the pulse block and the
// set/reset, alternate and shift blocks. They differ only in their controls
// and in what their OK does, so one dialog class builds itself from a
// description of the block's dialog (blockdialogs.cpp holds them).
//
// The dialog works on a copy of the block's parameters in the block's own
// order (mf_GetParams of the block). Dialogs of the second series store
// their entries in the block on OK, before the word blocks fed by the timer
// take their values again; everything else reaches the block through the
// double click after OK.
#include "blocks/logic/paramdialogs.h"
#include "model/paramset.h"

#include <QString>
#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QPushButton;

namespace kal::logic {

class CZNTCountEntry;
class CZNTUnitRadios;

struct ZNTCountFieldDesc {
    const char* caption;
    int sliderId, editId, spinId;
    int param;              // index into the block's parameters
    int maximum = 32767;
    bool limitLength = true;
    int onlyForMode = -1;   // enabled only while the mode radios say so
};

struct ZNTChoiceDesc {
    const char* caption;
    std::vector<int> ids;
    std::vector<const char*> texts;
    int param;
    bool isMode = false;    // chooses which count fields are enabled
    bool lockedOnline = false;
};

struct ZNTBlockDlgDesc {
    int dialogId = 0;
    unsigned isA = 800;
    const char* caption = "";
    int sigNumId = 8028;    // ids of the signal-number and monitor check boxes
    int monitorId = 8030;   // 0: the dialog has no monitor check box
    std::vector<ZNTCountFieldDesc> fields;
    // Caption of one group for all the fields (slider-less fields share a
    // group anyway); without it a slider field has a group of its own.
    const char* sharedGroup = nullptr;
    const char* fixedUnit = nullptr; // "x 100ms" beside the counts
    int unitIds[3] = {0, 0, 0};      // time-unit radios, none when 0
    int unitBase = 1;
    int unitParam = -1;
    std::vector<ZNTChoiceDesc> choices;
    int retainId = 0;       // the retentive-output check box
    int retainParam = -1;
    bool retainSecondSeriesOnly = true;
    int curValButton = 0;   // the change-current-value button
    const char* curValText = "Измененить текущие значения ";
    int detailsButton = 0;  // the options dialog of the one-shot or flicker timer
    bool detailsTakesEntries = false; // after the options' OK the entries are taken
    // OK stores the entries in the block and lets the word blocks recompute.
    bool storesOnOk = false;
    // OK is refused while the controller's data are write-protected (the
    // first-series hour meter, flicker and one-shot dialogs' OK only closes
    // the dialog).
    bool okGuardsWriteProtect = true;
    int helpId = 8130;
    int helpContext = 0;    // 0: 0x20000 + the dialog id
    std::vector<unsigned> refreshTypes;
};

// Runs a block's current-value dialog; `unitCode` is the unit the
// parameter dialog shows in the block's own coding.
using ZNTCurValRunner = std::function<void(CZNTBlockItem* block, int unitCode, int mode, QWidget* parent)>;
// Runs a timer's options dialog on the parameters; TRUE after its OK.
using ZNTDetailsRunner = std::function<bool(ZNTBlockParams& params, int unitCode, QWidget* parent)>;

class CZNTBlockParamDlg : public CZNTParamSet {
    Q_OBJECT
public:
    CZNTBlockParamDlg(CZNTBlockItem* block, const ZNTBlockDlgDesc& desc, const ZNTBlockParams& params,
                      QWidget* parent = nullptr);

    unsigned IsA() const override { return m_Desc.isA; }
    // The entries, in the block's order (after OK).
    const ZNTBlockParams& mfC_GetParams() const { return m_Params; }
    // The change-current-value button's work, also without the dialog shown.
    void mf_CallCurrValHandler();

    ZNTCurValRunner mfn_RunCurVal;
    ZNTDetailsRunner mfn_RunDetails;
    // Stores parameters in the block (OK of the storing dialogs, and their
    // Cancel, which puts back what the block held).
    std::function<void(const ZNTBlockParams&)> mfn_StoreInBlock;

public Q_SLOTS:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void mf_BuildCounts();
    void mf_BuildChoices();
    void mf_BuildButtons();
    void mf_ApplyMode(int mode);
    bool mfb_TakeEntries();
    void mf_OnUnitClicked(int code);
    void mf_OnModeClicked(int index);
    void mf_OnDetails();
    void mf_StoreAndRefresh();

    ZNTBlockDlgDesc m_Desc;
    ZNTBlockParams m_Params;
    ZNTBlockParams m_Opened; // the block's parameters when the dialog opened
    std::vector<CZNTCountEntry*> m_Counts;
    CZNTUnitRadios* mp_Unit = nullptr;
    std::vector<QButtonGroup*> m_Choices;
    QCheckBox* mp_Retain = nullptr;
    QPushButton* mp_CurVal = nullptr;
    QPushButton* mp_Details = nullptr;
    int mi_Mode = 0;
};

} // namespace kal::logic
