#pragma once
// The user-function block: a block that stands for a part of the diagram
// drawn on a sub-sheet of its own. Its pins are the inner ends of the
// sub-sheet's slots; it keeps the kind (bit or word) of every pin and stores
// its sub-sheet inside its own record.
#include "kinds/typecodes.h"
#include "model/blockitem.h"

#include <QList>

class CFBDDoc;
class CFBDWnd;

class CZNTUserFunc : public CZNTBlockItem {
    KAL_DECLARE_SERIAL(CZNTUserFunc)
public:
    static constexpr int kIconWidth = 48;
    static constexpr int kPinPitch = 15;
    static constexpr int kMaxPins = 30;
    // A user function's item id is its number plus this; its sheet's number
    // is its own number.
    static constexpr int kFirstUserFuncId = 9899;

    CZNTUserFunc();
    CZNTUserFunc(QPoint position, int number, int bitInputs, int wordInputs, int bitOutputs, int wordOutputs,
                 int iconHeight, CZNTDoc* doc);
    CZNTUserFunc(QPoint position, int number, int bitInputs, int wordInputs, int bitOutputs, int wordOutputs,
                 const QByteArray& iconName, int iconHeight, CZNTDoc* doc);
    ~CZNTUserFunc() override;

    void Serialize(kal::platform::Archive& ar) override;
    unsigned IsA() const override { return TypeCode::UserFunc; }
    void OnLButtonDblClk(unsigned flags) override;
    void mf_CreatePins() override;
    void mf_DrawIcon(ZNTPaintContext& dc) override;
    void mf_DrawComment(ZNTPaintContext& dc) override;
    void mf_PrepareMonitorStr(int) override { mC_MonitorText.clear(); }
    virtual void mf_RebuildPins();

    int mfi_GetBitInputCount() const { return mi_BitInputs; }
    int mfi_GetBitOutputCount() const { return mi_BitOutputs; }
    int mfi_GetWordInputCount() const { return mi_WordInputs; }
    int mfi_GetWordOutputCount() const { return mi_WordOutputs; }
    void mf_SetBitInputCount(int n) { mi_BitInputs = n; }
    void mf_SetBitOutputCount(int n) { mi_BitOutputs = n; }
    void mf_SetWordInputCount(int n) { mi_WordInputs = n; }
    void mf_SetWordOutputCount(int n) { mi_WordOutputs = n; }
    int mfi_GetInputs() const { return mi_BitInputs + mi_WordInputs; }
    int mfi_GetOutputs() const { return mi_BitOutputs + mi_WordOutputs; }
    const QList<qint32>& mfC_GetInputKinds() const { return m_InputKinds; }
    const QList<qint32>& mfC_GetOutputKinds() const { return m_OutputKinds; }
    int mfi_GetPastedFromId() const { return mi_PastedFromId; }
    bool mfb_IsRegdFunc() const { return mb_IsRegdFunc != 0; }
    void mf_SetRegistered(int on) { mb_IsRegdFunc = on; }

    void mf_ChangePinCounts(int bitInputs, int wordInputs, int bitOutputs, int wordOutputs);
    void mf_UpdatePinComments();

    // Icon height of a function with these pin totals.
    static int mfi_IconHeightFor(int inputs, int outputs);
    // Vertical offset of pin k of a side with `count` pins and spacing `spacing`.
    static int mfi_PinOffset(int k, int count, int spacing);

    // What the properties dialog (1388) edits: counts, comment and display
    // flags.
    struct Properties {
        int bitInputs = 1, bitOutputs = 1, wordInputs = 0, wordOutputs = 0;
        QByteArray comment;
        int showComment = 1, showSigNum = 1;
    };
    // The display text of the function's comment as confirmed in the dialog.
    QByteArray mC_DlgComment;
    int mi_DlgBitInputs = 0, mi_DlgBitOutputs = 0, mi_DlgWordInputs = 0, mi_DlgWordOutputs = 0;

private:
    CFBDDoc* mfpC_Fbd() const;
    CFBDWnd* mfpC_SubSheet() const;
    bool mfb_ConfirmSide(bool inputs);
    // Builds the pins again with the given kinds instead of the sheet's.
    void mf_CreatePinsFromKinds(const QList<qint32>& inputs, const QList<qint32>& outputs);
    void mf_InitMembers(int number, int bitInputs, int wordInputs, int bitOutputs, int wordOutputs);

    int mb_IsRegdFunc = 0;
    int mi_BitInputs = 0;
    int mi_BitOutputs = 0;
    int mi_WordInputs = 0;
    int mi_WordOutputs = 0;
    int mi_PrevWordInputs = 0;
    int mi_PrevWordOutputs = 0;
    int mi_UFIconHeight = 0;
    int mi_PastedFromId = 0;
    int mi_PrevBitInputs = 0;
    int mi_PrevBitOutputs = 0;
    QList<qint32> m_InputKinds;
    QList<qint32> m_OutputKinds;
    int mb_OwnBitmap = 0;
    // Run-time: the last paint found no picture of the function's name and
    // drew the gray one.
    bool mb_GrayPicture = false;
};

// The properties dialog a double-click on a user function opens: a member
// of the program's services (`CZNTServices::mp_UserFuncDialog`).
class CZNTUserFuncDialog {
public:
    virtual ~CZNTUserFuncDialog() = default;
    // The values in and out; FALSE when cancelled.
    virtual bool mfb_EditProperties(CZNTUserFunc::Properties& values) = 0;
};
