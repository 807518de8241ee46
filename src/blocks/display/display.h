#pragma once
// The LCD display block: one item on the controller's screen (a fixed text,
// the date or time, or the value of a word input as digits or a bar graph),
// where it starts (X, Y), how wide it is and how it is shown. On an FBD sheet
// it has an enable input and a word input; in the display manager the same
// class is a pinless item of a control-display screen, bound to its source.
// The program's three display passwords live in the FBD document; every
// display record carries them.
#include "blocks/arith/wordinputs.h"
#include "blocks/display/displaylimits.h"
#include "blocks/display/lcdlayout.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/compareinput.h"
#include "model/dispmgrcell.h"

#include <array>

class CFBDDoc;

class CZNTFuncDisplay : public CZNTBlockItem, public CZNTDisplayManagerCell {
    KAL_DECLARE_SERIAL(CZNTFuncDisplay)
public:
    static constexpr int kDispManagerWndId = -12;
    // A screen text the dialogs take holds 63 characters; typing past them
    // shows this message.
    static constexpr int kTextLimit = kal::display::kTextLimit;
    static constexpr unsigned kTextLimitMsg = 61731; // "Число символов в строке не должно превышать 63"

    CZNTFuncDisplay();
    CZNTFuncDisplay(QPoint position, unsigned number, CZNTDoc* doc);
    // A display item of the control display `cdp`.
    CZNTFuncDisplay(QPoint position, unsigned number, CZNTDoc* doc, unsigned cdp);

    unsigned IsA() const override { return TypeCode::Display; }
    void Serialize(kal::platform::Archive& ar) override;
    void OnLButtonDblClk(unsigned flags) override;
    void mf_CreatePins() override;
    void mf_DrawMntrInfo(ZNTPaintContext& dc) override;
    // The screen preview shows while the diagram is edited, not only with live values.
    void mf_Draw(ZNTPaintContext& dc) override;
    void mf_Copy(const CZNTBlockItem* other) override;
    void mf_CopyFromMid(const CMidBlockItem* item, int keep) override;
    bool mfb_IsEqual(const CZNTBlockItem* other, int flag) const override;
    void mf_PrepareMonitorStr(int printing) override;
    void mf_WireConnected(int pin) override;
    void mf_WireDeleted(int pin) override;
    void mf_ResetAfterPaste() override;
    void mf_ResetInputRefs() override;
    void mf_UpdateReNumBlk() override;
    QByteArray mfC_GetParamString() const override;
    void mf_ResetBlkParams() override;
    // Takes the value of the word input's source again, by the kind shown
    // (a dialog changed the source).
    void mf_ValueUpdation();
    bool mfb_GetWireDelete() const override { return mb_WireDelete != 0; }
    void mfb_SetWireDelete(bool on) override { mb_WireDelete = on ? 1 : 0; }
    _compareInput* mfps_GetWordInputRecord(int n) override { return n == 1 ? &mC_WordInput : nullptr; }
    // The program moved between the series: value patterns, divisor, text
    // characters, start column and field width follow the controller's LCD.
    void mf_ChangeSeries(int oldSeries, int newSeries) override;

    // ---- parameters
    _compareInput* mfps_GetWordInput() { return &mC_WordInput; }
    const _compareInput* mfs_GetWordInput() const { return &mC_WordInput; }
    void mf_SetWordInput(int letter, int number, int kind);
    unsigned mfui_GetPositionX() const { return mui_X; }
    void mfui_SetPositionX(unsigned x) { mui_X = x; }
    unsigned mfui_GetPositionY() const { return mui_Y; }
    void mfui_SetPositionY(unsigned y) { mui_Y = y; }
    unsigned mfui_GetPositionL() const { return mui_L; }
    void mfui_SetPositionL(unsigned l) { mui_L = l; }
    QByteArray mfC_GetText() const { return mC_Text; }
    void mfC_SetText(const QByteArray& text) { mC_Text = text; }
    bool mfb_GetOption() const { return mb_Option != 0; }
    void mf_SetOption(bool on) { mb_Option = on ? 1 : 0; }
    // The ratios a value is shown divided by, in the dialogs' order.
    static constexpr unsigned kRatios[4] = {1, 10, 100, 1000};
    static int mfi_RatioIndex(unsigned ratio) { return ratio == 10 ? 1 : ratio == 100 ? 2 : ratio == 1000 ? 3 : 0; }
    unsigned mfui_GetRatio() const { return mui_Ratio; }
    void mfui_SetRatio(unsigned ratio) { mui_Ratio = ratio; }
    unsigned mfui_GetTextDateTimeOpt() const { return mui_UserOption; }
    void mfui_SetTextDateTimeOpt(unsigned option) { mui_UserOption = option; }
    unsigned mfui_GetFixedFlickerScrollOpt() const { return mui_TextProperty; }
    void mfui_SetFixedFlickerScrollOpt(unsigned property) { mui_TextProperty = property; }
    unsigned mfui_GetFlickerVal() const { return mui_FlickerVal; }
    void mfui_SetFlickerVal(unsigned v) { mui_FlickerVal = v; }
    unsigned mfui_GetScrollVal() const { return mui_ScrollVal; }
    void mfui_SetScrollVal(unsigned v) { mui_ScrollVal = v; }
    int mfui_GetGminVal() const { return mi_Gmin; }
    void mf_SetGminVal(int v) { mi_Gmin = v; }
    int mfui_GetGmaxVal() const { return mi_Gmax; }
    void mf_SetGmaxVal(int v) { mi_Gmax = v; }
    unsigned mfui_GetPositionLG() const { return mui_LG; }
    void mfui_SetPositionLG(unsigned lg) { mui_LG = lg; }
    bool mfb_GetCheckOption2() const { return mb_BarGraph != 0; }
    void mfb_SetCheckOption2(bool on) { mb_BarGraph = on ? 1 : 0; }
    unsigned mfui_GetCDPNum() const { return mui_CDP; }
    void mfui_SetCDPNum(unsigned cdp) { mui_CDP = cdp; }
    int mfi_GetConnectionType() const { return mi_ConnectionType; }
    void mfi_SetConnectionType(int type) { mi_ConnectionType = type; }
    unsigned mfui_GetSLevel() const { return mui_SLevel; }
    void mfui_SetSLevel(unsigned level) { mui_SLevel = level; }
    bool mfb_GetCheckOption1() const { return mb_SpecialKey != 0; }
    void mfb_SetCheckOption1(bool on) { mb_SpecialKey = on ? 1 : 0; }
    unsigned mfui_GetStime() const { return mui_Stime; }
    void mfui_SetStime(unsigned row) { mui_Stime = row; }
    unsigned mfui_GetPrevPosL() const { return mui_PrevL; }
    void mfui_SetPrevPosL(unsigned l) { mui_PrevL = l; }
    int mfi_GetOwnerMark() const { return mi_OwnerMark; }
    void mf_SetOwnerMark(int mark) { mi_OwnerMark = mark; }
    bool mfb_IsWired() const { return mb_Wired != 0; }
    bool mfb_IsBound() const { return mb_Bound != 0; }
    unsigned mfui_GetDPConnectedFBDevNum() const { return mui_BoundNumber; }
    unsigned mfui_GetDPConnectedFBDevType() const { return mui_BoundLetter; }
    int mfi_GetDPConnectedIValue() const { return mi_BoundKind; }
    bool mfb_IsDisplayItem() const { return mi_WndId == kDispManagerWndId; }
    // The name of the source's value the block shows ("OnDelay", ...), as
    // the dialogs choose it.
    void mf_SetSourceValueName(const QByteArray& name) { mC_SourceValueName = name; }

    void mf_ResetDisplayParams();
    // First-series dialog.
    void mf_SetDisplayParams(int kind, unsigned x, unsigned y, const QByteArray& text, bool option, unsigned ratio,
                             unsigned userOption);
    // Extended dialog, text, date or time item.
    void mf_SetTextDisplayParams(int kind, unsigned x, unsigned y, unsigned l, unsigned prevL, const QByteArray& text,
                                 unsigned property, unsigned flicker, unsigned scroll, unsigned userOption,
                                 unsigned level, bool specialKey);
    // Extended dialog, value item.
    void mf_SetValueDisplayParams(int kind, unsigned x, unsigned y, const QByteArray& text, bool specialKey,
                                  bool barGraph, unsigned ratio, int gmin, int gmax, unsigned lg, unsigned level,
                                  unsigned stime);
    // Binds a display item to a source of the display manager.
    void mf_SetConDetailsofDP(int letter, int number, int kind, int linked) override;
    // The device a display item of the display manager shows, and which of
    // its values.
    void mf_GetShownDevice(unsigned& letter, unsigned& number, int& valueKind) const override
    {
        letter = unsigned(mC_WordInput.mi_SourceType);
        number = unsigned(mC_WordInput.mi_SourceNo);
        valueKind = mC_WordInput.mi_Value;
    }
    // The text becomes the placeholder of the word input or the user option.
    void mf_SetDispFormatStr();

    // ---- texts and screen
    QByteArray mfC_GetWinCodeText() const;
    // The date placeholder in `program`'s date format (year first when the
    // program has no window).
    static QByteArray mfC_GetDateFormatStr(const CZNTDoc* program);
    static QByteArray mfC_GetTimeFormatStr() { return "hh:mm"; }
    // The set time of the shown row of a time switch, "hh:mm"; " " without rows.
    QByteArray mfC_GetRTCRowTimeStr(const CZNTBlockItem* timeSwitch) const;
    // The item as the screen layout reads it (text in the PC's code page).
    ZNTLcdItem mfC_GetLcdItem() const;
    int mfi_GetSeries() const;

    // ---- character checks of the document
    bool mf_CheckDisplayCode() const;
    bool mfb_ConfirmDisplayCode() const;
    bool mf_CheckRussianCode() const;
    bool mfb_CheckLatinCode() const;
    bool mfb_HoldsNonLatinText() const override { return mf_CheckRussianCode() || !mfb_CheckLatinCode(); }
    bool mfb_ScreenTextShowsOnPc() const override { return mf_CheckDisplayCode(); }

    // The source block at the far end of the word input (NULL: none).
    CZNTBlockItem* mfpC_GetSourceBlock() const;

private:
    void mf_InitFields();
    void mf_SerializeFirstGroup(kal::platform::Archive& ar);
    void mf_SerializeSecondGroup(kal::platform::Archive& ar);
    void mf_SerializePasswords(kal::platform::Archive& ar);
    void mf_SettleWiredFlag();
    void mf_LeaveSecondSeries();
    void mf_EnterSecondSeries();
    void mf_ResetLayoutForSource();
    void mf_CopyDisplayFields(const struct ZNTDecodedDisplay& decoded, bool item);
    QByteArray mfC_PlaceholderFor(const CZNTBlockItem* source, unsigned ratio) const;
    CFBDDoc* mfpC_FbdDoc() const;

    _compareInput mC_WordInput;
    quint32 mui_X = 1;
    quint32 mui_Y = 1;
    quint32 mui_L = 1;
    QByteArray mC_Text;
    qint32 mb_Option = 1;
    quint32 mui_Ratio = 1;
    quint32 mui_UserOption = 0;
    quint32 mui_TextProperty = 0;
    _compareInput mC_PrevWordInput;
    QByteArray mC_PrevText;
    quint32 mui_FlickerVal = 10;
    quint32 mui_ScrollVal = 10;
    qint32 mi_Gmin = 1;
    qint32 mi_Gmax = 1;
    quint32 mui_LG = 1;
    qint32 mb_BarGraph = 0;
    quint32 mui_CDP = 0;
    qint32 mi_ConnectionType = -1;
    quint32 mui_SLevel = 0;
    qint32 mb_SpecialKey = 1;
    quint32 mui_Stime = 1;
    int mi_SourceId = -1; // the source block by object id; -1 none
    quint32 mui_PrevL = 1;
    qint32 mi_OwnerMark = 0;
    qint32 mb_Wired = 0;
    qint32 mb_Bound = 0;
    quint32 mui_BoundNumber = 0;
    quint32 mui_BoundLetter = 0;
    qint32 mi_BoundKind = 0;
    qint32 mi_SourceValue = 0;
    qint32 mi_WorkingSourceValue = 0;
    QByteArray mC_SourceValueName;
    qint32 mb_WireDelete = 0;
    // The divisor a value display had before the program left the second
    // series; kNoSavedRatio while nothing is saved. Not part of the record.
    static constexpr unsigned kNoSavedRatio = 10000;
    quint32 mui_SavedRatio = kNoSavedRatio;
    CZNTWordInputs m_Inputs;
};
