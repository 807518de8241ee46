#pragma once
// The parameter dialogs of the analog blocks: the block's word inputs
// (constant or the source's value), then the kind's own entries (numbers
// with their ranges, radio groups) and checks. One class serves every kind;
// a table gives each its template, caption, inputs and entries, and the
// compare dialog adds its operator buttons.
#include "blocks/analog/analogrange.h"
#include "blocks/analog/gainplot.h"
#include "blocks/arith/wordinputsection.h"
#include "model/comninput.h"
#include "model/paramset.h"

#include <functional>
#include <optional>
#include <vector>

class CZNTAnalogBlock;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QSlider;
class QPushButton;

namespace kal::logic {
class CZNTCountEntry;
}

// A number the dialog edits: parameter `param` of the block.
struct ZNTAnalogNumber {
    int edit, spin;
    const char* label;
    int minimum, maximum;
    int param;
    int slider = 0; // 0: no slider
    // An out-of-range number is reported while it is typed, not at OK only.
    bool checkWhileTyping = false;
    // Emptying the edit leaves the slider at the last value.
    bool emptyKeepsSlider = false;
    // The unit beside the edit, a range text other than "(от min до max)",
    // the titled group the entry stands in (consecutive entries of one title
    // share it; NULL: the untitled group) and a note below the entry.
    const char* unit = nullptr;
    const char* range = nullptr;
    const char* group = nullptr;
    const char* note = nullptr;
};

// Radio buttons that choose parameter `param`; button i stores codes[i].
struct ZNTAnalogRadios {
    const char* group;
    std::vector<int> ids;
    std::vector<const char*> labels;
    std::vector<int> codes;
    int param;
    // The button checked when the stored value is none of the codes (-1:
    // none is checked).
    int otherwise = -1;
    // The group stands beside the first input instead of below the inputs.
    bool besideFirstInput = false;
};

struct ZNTAnalogDialogSpec {
    int dialogId;
    unsigned isA;
    const char* caption;
    const char* inputGroup;
    std::vector<ZNTInputIds> inputs;
    std::vector<ZNTAnalogRadios> radios;
    std::vector<ZNTAnalogNumber> numbers;
    // Ids of the signal-number and monitor check boxes where the template
    // names them apart.
    int sigNumBox = CZNTParamSet::IDC_SHOW_SIGNUM;
    int monitorBox = CZNTParamSet::IDC_SHOW_MONITOR;
    // The button that opens the current-value dialog (0: none).
    int curValButton = 0;
    int helpButton = 8130;
    // The edits in the order OK checks them (empty: the inputs, then the
    // numbers, each in the order above).
    std::vector<int> checkOrder = {};
};

class CZNTAnalogParamDlg : public CZNTParamSet {
    Q_OBJECT
public:
    CZNTAnalogParamDlg(CZNTAnalogBlock* block, const ZNTAnalogDialogSpec& spec);

    unsigned IsA() const override { return m_Spec.isA; }
    // The records with the choice made (valid after OK).
    const std::vector<_compareInput>& mfC_GetInputs() const { return m_Records; }
    const std::vector<qint32>& mfC_GetParams() const { return mi_Params; }
    kal::logic::CZNTCountEntry* mfp_Number(int param) const;

public Q_SLOTS:
    void accept() override;

protected:
    // Input n's constant within its range: FALSE after the range message
    // (the dialog stays).
    virtual bool mfb_ValidateInput(int n) const;
    // A check across entries: FALSE after its message (the dialog stays).
    virtual bool mfb_CheckParams() { return true; }
    CZNTWordInputSection* mfp_Input(int n) const { return mp_Inputs[size_t(n - 1)]; }
    CZNTAnalogBlock* mp_Block;
    std::vector<qint32> mi_Params;

private:
    void mf_BuildRadios(const ZNTAnalogRadios& radios);
    void mf_RenameCheckBox(int fixedId, int ownId);
    // The inputs' and numbers' checks, in the order OK runs them.
    std::vector<std::function<bool()>> mf_EntryChecks() const;

    ZNTAnalogDialogSpec m_Spec;
    CZNTComnInput mC_ComnInput;
    std::vector<_compareInput> m_Records;
    std::vector<CZNTWordInputSection*> mp_Inputs;
    std::vector<std::pair<int, kal::logic::CZNTCountEntry*>> mp_Numbers;
    std::vector<std::pair<const ZNTAnalogRadios*, QButtonGroup*>> mp_Radios;
};

// The compare block's dialog: the six operator buttons and the picture of
// the chosen operator above the two inputs. Other dialogs (the wizard's)
// derive from it.
class CZNTFuncCompareDlg : public CZNTAnalogParamDlg {
    Q_OBJECT
public:
    explicit CZNTFuncCompareDlg(CZNTAnalogBlock* block);
    unsigned mfui_GetOperator() const { return unsigned(mi_Params[0]); }
    QPushButton* mfp_OperatorButton(unsigned code) const { return mp_Operators[code]; }

private:
    void mf_LoadBitmap();

    std::vector<QPushButton*> mp_Operators;
    QPushButton* mp_Chosen = nullptr;
};

// The analog output's dialog: the channel stays while running, and the
// constant is limited by the output mode the controller reports.
class CZNTFuncAnalogOutputDlg : public CZNTAnalogParamDlg {
    Q_OBJECT
public:
    explicit CZNTFuncAnalogOutputDlg(CZNTAnalogBlock* block);

protected:
    bool mfb_ValidateInput(int n) const override;
    bool mfb_CheckParams() override;

private:
    void mf_ShowModeRanges();
    // The constant typed, when the entry holds an integer.
    std::optional<qint64> mfo_TypedConstant() const;
};

// The PID's dialog refuses a lower limit above the upper one.
class CZNTFuncPIDDlg : public CZNTAnalogParamDlg {
    Q_OBJECT
public:
    explicit CZNTFuncPIDDlg(CZNTAnalogBlock* block);

protected:
    bool mfb_CheckParams() override;
};

// The gain's dialog refuses a zero denominator and crossed clamps, and
// plots the transfer line of the values last drawn ("Рисовать") at the
// scale of its slider.
class CZNTGainPlotFrame;
class CZNTFuncGainDlg : public CZNTAnalogParamDlg {
    Q_OBJECT
public:
    explicit CZNTFuncGainDlg(CZNTAnalogBlock* block);
    const kal::analog::ZNTGainPlotInput& mfC_GetPlotted() const { return m_Plotted; }

protected:
    bool mfb_CheckParams() override;

private:
    void mf_BuildPlot();
    // "Рисовать": the entries become the plotted values when they pass.
    void OnButDrwgrf();
    void OnScale(int position);
    // The entries as plot values; FALSE after a range message.
    bool mfb_ReadEntries(kal::analog::ZNTGainPlotInput& out);
    void mf_Replot();

    kal::analog::ZNTGainPlotInput m_Plotted;
    CZNTGainPlotFrame* mp_Frame = nullptr;
    QLabel* mp_Top = nullptr;
    QLabel* mp_Bottom = nullptr;
    QSlider* mp_Scale = nullptr;
    QLineEdit* mp_ScaleEdit = nullptr;
};

// The analog value dialog of a single click while running: a new current
// value for a gain block or an analog input signal, in the item's range,
// written to the controller by the caller.
class CZNTAnalogValueDlg : public QDialog {
    Q_OBJECT
public:
    CZNTAnalogValueDlg(const CZNTBlockItem& item, int value, QWidget* parent = nullptr);
    int mfi_GetValue() const { return mi_Value; }

public Q_SLOTS:
    void accept() override;

private:
    void mf_OnTextEdited(const QString& text);
    // The typed value, or the range message and FALSE.
    bool mfb_ReadValue(int& value);

    kal::analog::ZNTAnalogRange m_Range;
    QLineEdit* mp_Edit = nullptr;
    QSlider* mp_Slider = nullptr;
    int mi_Value = 0;
};

namespace kal::analog {

// The dialog spec of a block kind (type code), NULL for none.
const ZNTAnalogDialogSpec* DialogSpecOf(unsigned typeCode);
// Makes the word blocks' double click open these dialogs, and the
// change-current-value command the current-value dialogs.
void RegisterAnalogDialogs();
void RegisterCurrentValueDialogs();
// The analog value dialog for the item; TRUE on OK with the value entered.
bool AskAnalogValue(CZNTBlockItem* item, int& value);

} // namespace kal::analog
