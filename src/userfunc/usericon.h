#pragma once
// The user pictures of one icon name: one picture per state, with the rule
// that picks a substitute when the asked state has none. Stored in the
// program file in the program-wide map of user icons.
#include "model/usericonbase.h"
#include "platform/objectmap.h"
#include "userfunc/userdib.h"

class CZNTUserIcon : public CZNTUserIconBase {
    KAL_DECLARE_SERIAL(CZNTUserIcon)
public:
    // Kinds: 0 input signal, 1 output signal, 2 built-in function (states
    // 0/1 technical, 2/3 shaped), 3 registered user function.
    CZNTUserIcon() = default;
    explicit CZNTUserIcon(int kind) : mi_Kind(kind) {}
    ~CZNTUserIcon() override;
    CZNTUserIcon(const CZNTUserIcon&) = delete;
    CZNTUserIcon& operator=(const CZNTUserIcon&) = delete;

    int mfi_GetKind() const override { return mi_Kind; }
    int mfi_GetStateCount() const { return m_States.GetCount(); }
    bool mfb_HasState(int state) const override { return mfpC_GetStateDIB(state) != nullptr; }
    bool mfb_HasAnyPicture() const override { return !m_States.IsEmpty(); }

    // Takes the picture for the state; another picture held there is deleted.
    bool mfb_SetStateDIB(CZNTUserDIB* picture, int state);
    bool mfb_RemoveState(int state) override;
    CZNTUserDIB* mfpC_GetStateDIB(int state) const;
    // The picture of the state or of its substitute; null when neither exists.
    const CZNTUserDIB* mfpC_GetPicture(int state) const;
    QImage mfC_GetImage(int state) const override;
    bool mfb_Draw(QPainter* painter, int x, int y, int state) const override;
    bool mfb_Draw(QPainter* painter, int x, int y, int state, const QRect& rect) const;

    void Serialize(kal::platform::Archive& ar) override;

    // The state that stands in for a missing one, or -1.
    static int mfi_Substitute(int kind, int state);

private:
    qint32 mi_Kind = 0;
    kal::platform::WordObjectMap<CZNTUserDIB> m_States;
};
