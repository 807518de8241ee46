#pragma once
// A control display: one screen of the controller's LCD navigation. It
// holds up to four entries, each a key and the screen that key leads to.
// Which display blocks a screen shows is kept in the program's
// display-manager table, one row per control display. Control displays lie
// on no sheet; the FBD document keeps them in its block map.
#include "model/blockitem.h"

#include <array>
#include <vector>

class CFBDDoc;

class CZNTControlDisplay : public CZNTBlockItem {
    KAL_DECLARE_SERIAL(CZNTControlDisplay)
public:
    static constexpr int kEntries = 4;
    static constexpr int kNoKey = 166;
    static constexpr int kCells = 11;

    CZNTControlDisplay();
    CZNTControlDisplay(QPoint position, unsigned cdp, CZNTDoc* doc);

    unsigned IsA() const override { return 907; }
    void Serialize(kal::platform::Archive& ar) override;
    void mf_Copy(const CZNTBlockItem* other) override;
    // Named as the first screen when it is one; drawn only on paper.
    void mf_DrawIcon(ZNTPaintContext& dc) override;
    // One line per entry: the key padded to 8 characters, then the first
    // five characters of the target.
    QByteArray mfC_GetParamString() const override;

    // ---- the key table
    // Code of a key caption (150..165), 166 for "Никакой" or any other text.
    static int mfi_KeyCodeOfText(const QByteArray& text);
    // Caption of a key code; "Никакой" outside 150..165.
    static QByteArray mfC_GetKeyText(int code);
    // "(B05)" for 5, "(B105)" for 105, "(B00)" for 0.
    static QByteArray mfC_GetCDPText(int cdp);
    // The screen a target text names: "(B105) abc" is 105; "Никакой" and
    // the empty text are 0.
    static int mfi_CDPOfTargetText(const QByteArray& text);

    // ---- entries of control display `cdp` of this object's document
    // (1..4); 166 and 0 when there is no such control display.
    int mfi_GetArrowCombo(int entry, int cdp) const;
    int mfi_GetCDPCombo(int entry, int cdp) const;
    const QByteArray& mfC_GetArrow(int entry) const { return mC_Keys[size_t(entry - 1)]; }
    const QByteArray& mfC_GetCDP(int entry) const { return mC_Targets[size_t(entry - 1)]; }
    void mf_SetKeysAndTargets(const std::array<QByteArray, 4>& keys, const std::array<QByteArray, 4>& targets);

    // ---- the display-manager table
    // The screen the controller starts with: the CDP number of row 0.
    int mfi_GetFirstCDP();
    int mfi_GetCDPCount();
    // Display-block numbers of row `cdp`'s used cells (0-ended, at most 11)
    // and their copy flags.
    std::vector<int> mfC_GetDPDeviceNumsPerCDPWithCopies(int cdp) const;
    std::vector<int> mfC_GetDPFlagsPerCDP(int cdp) const;
    // The numbers of the blocks shown on screen `cdp` as copies; at most 10,
    // the rest of `list` 0.
    void mfi_GetDPCopiesDeviceNumsPerCDP(int cdp, std::array<int, 10>& list) const;
    // One navigation step from screen `cdp` by key `keyCode`: `target` is
    // the screen shown next. Returns the display block shown first there.
    CZNTBlockItem* mfC_GetLeastDP(int keyCode, int cdp, int& target) const;

    // Display blocks of screen `cdp` as code generation counts them: the
    // display manager's count, or the stored count after a read-out.
    int mfi_GetDPCountFromDlg(int cdp);

    // ---- the control display dialog opens on the selected screen
    int mfi_GetSelectedCDP() const { return mi_SelectedCDP; }
    void mf_SetSelectedCDP(int cdp) { mi_SelectedCDP = cdp; }

    int mi_FirstCDP = 0;
    int mi_SelectedCDP = 0;
    int mi_DispManagerCount = 0;
    int mi_CDPCount = 0;
    int mi_DPCount = 0;
    int mi_StoredDPCount = 0;
    int mb_ReadOutStart = 0;
    int mb_TableSource = 1;
    int mi_OwnCDP = 0;
    int mb_ReadOnly = 0;

private:
    CFBDDoc* mfpC_Fbd() const;
    const CZNTControlDisplay* mfpC_Find(int cdp) const;
    const struct ZNTDispManagerRow* mfpC_Row(int cdp) const;
    const struct ZNTDispManagerTable& mfC_Table(CFBDDoc& fbd) const;

    std::array<QByteArray, 4> mC_Keys;
    std::array<QByteArray, 4> mC_Targets;
};
