#pragma once
// The parameter dialog of the addition, subtraction, multiplication and
// division blocks: for each of the inputs A and B a constant when no wire
// feeds it, else the choice of the source's value; two pictures of the
// block and its formula. One class serves the four blocks; they differ in
// caption, pictures and the result rule.
#include "model/comninput.h"
#include "model/compareinput.h"
#include "model/paramset.h"

#include <array>

class CZNTArithBlock;
class QComboBox;
class QLabel;
class QListWidget;

namespace kal::logic {
class CZNTCountEntry;
}

class CZNTFuncArithDlg : public CZNTParamSet {
    Q_OBJECT
public:
    // Template 1421 addition, 2077 subtraction, 2078 multiplication,
    // 2079 division.
    CZNTFuncArithDlg(CZNTArithBlock* block, int dialogId);

    unsigned IsA() const override;
    _compareInput* mfps_GetInputA() { return &m_Records[0]; }
    _compareInput* mfps_GetInputB() { return &m_Records[1]; }
    bool mfb_IsPinEmpty(int input) const { return m_Records[size_t(input - 1)].mi_SourceType == 0; }

public Q_SLOTS:
    void accept() override;

private:
    struct InputControls {
        kal::logic::CZNTCountEntry* constant = nullptr;
        QLabel* picture = nullptr;
        QComboBox* combo = nullptr;
        QLabel* device = nullptr;
        QWidget* spin = nullptr;
        QLabel* range = nullptr;
    };

    void mf_BuildPictures();
    void mf_BuildInput(int input, QWidget* box);
    void mf_LoadBitMapsOrEdits(int input);
    void mf_SetResult();

    CZNTArithBlock* mp_Block;
    std::array<_compareInput, 2> m_Records;
    std::array<InputControls, 2> m_Inputs;
    CZNTComnInput mC_ComnInput;
    QListWidget* mp_Pictures = nullptr;
};
