#pragma once
// Turns a finished wizard design into the main sheet: items flagged delete
// leave (or only lose their wizard wires when outside blocks still use
// them), new items become blocks laid out in columns from the input
// signals, changed items take the wizard's values, the output slots move
// right of the grown frame, and everything is wired as the design says.
// Lives for one call.
#include "model/services.h"
#include "model/docrect.h"

#include <QList>
#include <QPoint>
#include <map>
#include <memory>
#include <vector>

class CFBDDoc;
class CFBDWnd;
class CWizBlockItem;
class CWizMapWWToOb;
class CWizSpecialSigInfo;
class CZNTBlockItem;
class CZNTConnect;

using CWizSpecialSigMap = std::map<int, std::unique_ptr<CWizSpecialSigInfo>>;

class CZNTWizardApply {
public:
    static constexpr int kColumn = 100;
    static constexpr int kRow = 70;
    // How much wider and taller the cells grow each time the wires found no
    // clean way between the blocks, and how often. Where the widest cells
    // leave wires crowded, the repairs there mostly clean them: an eighth
    // step found a clean way for about one apply in five hundred, and left
    // the others' cells wider for the repairs.
    static constexpr int kWiden = 16;
    static constexpr int kMaxWiden = 7;
    // How often, at most, the channels where wires found no clean way grow
    // by kWiden after that, and how often in a row without fewer crowded
    // points than before: where more room did not help three times, it
    // rarely did later, and laying the sheet in other orders mostly did.
    static constexpr int kMaxGrow = 8;
    static constexpr int kMaxGrowStalled = 3;

    CZNTWizardApply(CFBDDoc* doc, const CWizMapWWToOb& items, const CWizSpecialSigMap& specials);
    bool mfb_ApplyWizardResult();

    // Installs the blocks' common copy from an item and the readers through
    // which a design imports word and clock blocks.
    static void mf_Install();

private:
    // ---- changes
    void mf_DeleteItem(CWizBlockItem* item);
    void mf_CutWizardWires(CZNTBlockItem* block);
    void mf_DeleteSpecialSig(int id);
    void mf_AddNewItem(CWizBlockItem* item);
    void mf_AddSpecialSig(const CWizSpecialSigInfo* info, int id);
    void mf_UpdateChangedItem(CWizBlockItem* item);
    void mf_CutChangedInputWires(CZNTBlockItem* block);
    void mf_UpdateSpecialSig(int id);

    // ---- layout
    void mf_NoteStandingBlocks();
    void mf_LayOut();
    void mf_LayOutAndRoute();
    void mf_CollectInputSignals();
    void mf_LayoutFromInputs();
    void mf_CollectRootBlocks();
    void mf_LayoutRemaining();
    void mf_LayoutConnectedNewBlocks();
    int mfi_LayeredPasses(int& column, int firstRow, DocRect& frame, bool noteFirstColumn);
    void mf_CollectFedNewBlocks(CZNTBlockItem* block, int pin, std::map<int, CZNTBlockItem*>& out);
    void mf_PlaceInLayer(CZNTBlockItem* block, int& column, int& row, DocRect& frame);
    void mf_FindFreeCell(int& column, int& row, CZNTBlockItem* block);
    void mf_MoveOutputSlots();
    void mf_SetViewScrollSizes();

    // ---- wiring
    void mf_ConnectItemInputs();
    void mf_ConnectSpecialSig(const CWizSpecialSigInfo* info, int id);
    CZNTConnect* mfpC_NewWire(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin, int thickness);

    // ---- helpers
    bool mfb_IsOutsideWizard(unsigned letter, unsigned number, int id) const;
    bool mfb_HasBranchWires(CZNTBlockItem* block, bool inputsToo) const;
    void mf_RemoveWire(CZNTConnect* wire);
    void mf_RemoveBlock(CZNTBlockItem* block);
    CZNTBlockItem* mfpC_BlockOf(const CWizBlockItem* item) const;
    std::vector<CWizBlockItem*> mf_ItemsByFlag(int flag) const;
    bool mfb_IsPlaced(const CZNTBlockItem* block) const;
    bool mfb_StoodBefore(const CZNTBlockItem* block) const;
    CFBDWnd* mfpC_MainSheet() const;

    CFBDDoc* mp_Doc;
    const CWizMapWWToOb& mr_Items;
    const CWizSpecialSigMap& mr_Specials;
    int mi_NextRow = 1;
    bool mb_Toggle = false;
    int mi_CellWidth = kColumn;
    int mi_CellHeight = kRow;
    std::vector<CZNTBlockItem*> mC_Placed; // what the layout put in a cell
    std::vector<CZNTBlockItem*> mC_Standing; // what stood on the main sheet before
    std::vector<CZNTBlockItem*> mC_Layer;
    std::vector<CZNTBlockItem*> mC_NextLayer;
    std::vector<CWizBlockItem*> mC_Refused; // new items the document refused
};

// The applier a program's documents reach.
class CZNTWizardResultApplier : public CZNTWizardApplier {
public:
    bool mfb_Apply(CFBDDoc& doc, const CWizMapWWToOb& items, const CWizSpecialSigMap& specials) override;
};
