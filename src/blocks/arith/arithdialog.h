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
class CZNTWordInputSection;
class QListWidget;

class CZNTFuncArithDlg : public CZNTParamSet {
    Q_OBJECT
public:
    // Template 1421 addition, 2077 subtraction, 2078 multiplication,
    // 2079 division.
    CZNTFuncArithDlg(CZNTArithBlock* block, int dialogId);

    unsigned IsA() const override;
    _compareInput* mfps_GetInputA() { return &m_Records[0]; }
    _compareInput* mfps_GetInputB() { return &m_Records[1]; }

public Q_SLOTS:
    void accept() override;

private:
    void mf_BuildPictures();
    void mf_SetResult();

    CZNTArithBlock* mp_Block;
    std::array<_compareInput, 2> m_Records;
    std::array<CZNTWordInputSection*, 2> m_Inputs{};
    CZNTComnInput mC_ComnInput;
    QListWidget* mp_Pictures = nullptr;
};
