#pragma once
// One word input in a word block's dialog: a constant (edit, up-down
// buttons, range text) when no wire feeds the input, else the source's
// picture, its device name and the list of the values it offers. The
// arithmetic and formula dialogs are made of these.
#include "model/comninput.h"
#include "model/compareinput.h"

#include <QObject>
#include <QPixmap>
#include <QString>

#include <functional>

class CZNTBlockItem;
class CZNTWordBlock;
class QComboBox;
class QGridLayout;
class QLabel;
class QWidget;

namespace kal::logic {
class CZNTCountEntry;
}

struct ZNTInputIds {
    // `device`: the label with the source's device name (0: none shown).
    int label, edit, spin, range, picture, combo, device;
    const char* name;
    int low = -32768; // the constant's range
    int high = 32767;
    // A source of the block's own kind offers only this string's value
    // (0: its values as any source).
    int sameKindEntry = 0;
    // The label is a unit of the constant ("%"): hidden for a wired input.
    bool labelIsUnit = false;
};

// A source named by whoever opens the dialog instead of the block's wires:
// the wizard's items, which have no block behind them.
struct ZNTGivenSource {
    unsigned type = 0; // type code of the block the source stands for
    QString name;
    QPixmap picture;
};

class CZNTWordInputSection : public QObject {
    Q_OBJECT
public:
    // Set while a dialog is built: the source of input n (1..) of the block,
    // or FALSE to follow its wires.
    static inline std::function<bool(int input, ZNTGivenSource& source)> ms_GivenSource;

    // Input `input` (1..) of the block, shown in row `row` of the grid.
    CZNTWordInputSection(const ZNTInputIds& ids, CZNTWordBlock* block, int input, const _compareInput& record,
                         CZNTComnInput& comnInput, QWidget* parent, QGridLayout* grid, int row);

    bool mfb_IsPinEmpty() const { return m_Record.mi_SourceType == 0; }
    // The constant's check: FALSE after the range message.
    bool mfb_Validate() const;
    // The constant typed (unwired input).
    qint32 mfi_Constant() const;
    // The record with the choice made: the constant, or the value kind of
    // the selected entry of the source's values.
    _compareInput mfC_Record() const;
    QString mfC_ValueName() const;
    // The offline value of the chosen entry of the source (the constant for
    // an unwired input).
    qint32 mfi_CurrentValue() const;
    CZNTBlockItem* mfp_Source() const { return mp_Source; }
    // "B05" or "I05"; empty for an unwired input.
    QString mfC_SourceText() const { return mC_SourceText; }
    // The block takes the constant as its value, or the chosen name.
    void mf_ApplyTo(CZNTWordBlock* block) const;
    QWidget* mfp_FirstControl() const;

private:
    void mf_Load();
    bool mfb_TraceSource();

    CZNTWordBlock* mp_Block;
    int mi_Input;
    _compareInput m_Record;
    CZNTComnInput& mC_ComnInput;
    CZNTBlockItem* mp_Source = nullptr;
    unsigned mui_SourceType = 0;
    bool mb_GivenSource = false;
    int mi_SameKindEntry = 0;
    QString mC_SourceText;
    kal::logic::CZNTCountEntry* mp_Constant = nullptr;
    QLabel* mp_Picture = nullptr;
    QComboBox* mp_Combo = nullptr;
    QLabel* mp_Device = nullptr;
};
