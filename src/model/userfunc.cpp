/*
 * Builds, edits, draws and stores a function block whose inside is a sheet of its own. The block
 * finds that sheet through the document by its device number instead of holding a pointer, and
 * deletes it when it goes itself. Pin kinds (1 bit, 0 word) are kept in the block and in two lists
 * on the document, from which mf_CreatePins rebuilds the pins. A change of counts first settles
 * the kinds, then builds the pins, then puts the old wires back where the kind still fits. Pin
 * numbers run through the inputs first and then the outputs.
 */
#include "model/userfunc.h"

#include "appstate/zntapp.h"
#include "kinds/typecodes.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"
#include "model/iorect.h"
#include "model/labeltext.h"
#include "model/messages.h"
#include "model/pin.h"
#include "model/services.h"
#include "model/sheetstorage.h"
#include "model/sig.h"
#include "model/statepicture.h"
#include "model/userfuncstate.h"
#include "model/viewservices.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <algorithm>

using kal::platform::Archive;
using kal::platform::ArchiveError;

KAL_IMPLEMENT_SERIAL(CZNTUserFunc, CZNTBlockItem, 0)

namespace {

// While the block map of a relocation copy is written, read or freed, a
// user function stands for itself only: its sheet is the program's, neither
// written into the map nor made or deleted by a block of the map.
bool inBlockMap(const CZNTDoc* doc)
{
    // The mode flag belongs to the HMI document, so any other document asks its partner. Without a
    // document or a partner the cast yields null and the answer is no.
    const CZNTDoc* hmi = doc && doc->IsA() == TypeCode::HmiDoc ? doc : doc ? doc->mfpC_GetPartnerDoc() : nullptr;
    const auto* schematic = dynamic_cast<const CHMIDoc*>(hmi);
    return schematic && schematic->mb_BlockMapMode;
}

// Kinds of the kept pins of one side when the side does not grow: a pin
// keeps its kind while pins of that kind are still to be placed.
void decideKeptKinds(const QList<qint32>& oldKinds, int kept, int bitBudget, int wordBudget, QList<qint32>& list)
{
    // The budgets are local copies counted down pin by pin. Kinds 1,1,0 cut to one bit and one
    // word pin give 1,0: the second pin finds no bit left and turns into a word. Since the side
    // does not grow, the budgets add up to the number of kept pins and one of them is always left.
    for (int u = 0; u < kept; ++u) {
        int kind = oldKinds.value(u, 1);
        if (kind == 1 && bitBudget == 0)
            kind = 0;
        else if (kind == 0 && wordBudget == 0)
            kind = 1;
        (kind == 1 ? bitBudget : wordBudget)--;
        list[u] = kind;
    }
}

// Completes a side's kind list so that it holds exactly the new numbers of
// bit and word pins.
void completeKinds(QList<qint32>& list, bool grew, int bits, int words)
{
    // A grown side arrives with its old kinds followed by -1 for the new pins. Surplus words turn
    // into bits from the end, or else surplus non-words turn into words from the end, so early
    // pins keep their kind longest. Kinds 1,0 grown to one bit and two words start as 1,0,-1 and
    // end as 1,0,0.
    if (grew) {
        int wordCount = int(std::count(list.begin(), list.end(), 0));
        if (wordCount > words) {
            for (int i = int(list.size()) - 1; i >= 0 && wordCount > words; --i)
                if (list[i] == 0) {
                    list[i] = 1;
                    --wordCount;
                }
        } else {
            int others = int(list.size()) - wordCount;
            for (int i = int(list.size()) - 1; i >= 0 && others > bits; --i)
                if (list[i] != 0) {
                    list[i] = 0;
                    --others;
                }
        }
        // New places not needed for words are bits.
        for (qint32& k : list)
            if (k == -1)
                k = 1;
        return;
    }
    int bitCount = int(std::count(list.begin(), list.end(), 1));
    for (int i = int(list.size()) - 1; i >= 0 && bitCount > bits; --i)
        if (list[i] == 1) {
            list[i] = 0;
            --bitCount;
        }
}

} // namespace

CZNTUserFunc::CZNTUserFunc() = default;

CZNTUserFunc::CZNTUserFunc(QPoint position, int number, int bitInputs, int wordInputs, int bitOutputs, int wordOutputs,
                           int iconHeight, CZNTDoc* doc)
    : CZNTBlockItem(position, kIconWidth, QByteArray("UserFunc"), iconHeight, doc)
{
    mf_InitMembers(number, bitInputs, wordInputs, bitOutputs, wordOutputs);
}

CZNTUserFunc::CZNTUserFunc(QPoint position, int number, int bitInputs, int wordInputs, int bitOutputs, int wordOutputs,
                           const QByteArray& iconName, int iconHeight, CZNTDoc* doc)
    : CZNTBlockItem(position, kIconWidth, iconName, iconHeight, doc)
{
    mf_InitMembers(number, bitInputs, wordInputs, bitOutputs, wordOutputs);
    mb_IsRegdFunc = 1;
}

void CZNTUserFunc::mf_InitMembers(int number, int bitInputs, int wordInputs, int bitOutputs, int wordOutputs)
{
    // The counts must be set before mf_CreatePins, which derives height, kinds and pins from them.
    // The object id is the number plus kFirstUserFuncId; Serialize checks this relation and uses
    // it backwards when pasting.
    mui_DeviceLetter = 'F';
    mui_DeviceNo = unsigned(number);
    mi_DeviceType = 1;
    mi_BitInputs = bitInputs;
    mi_WordInputs = wordInputs;
    mi_BitOutputs = bitOutputs;
    mi_WordOutputs = wordOutputs;
    mi_ObjectId = number + kFirstUserFuncId;
    mf_CreatePins();
    mC_MonitorText.clear();
}

CZNTUserFunc::~CZNTUserFunc()
{
    // The block owns its sub-sheet, except a block read from a block map.
    if (mp_Doc && mp_Doc->IsA() == TypeCode::FbdDoc && !inBlockMap(mp_Doc)) {
        if (CFBDDoc* doc = mfpC_Fbd()) {
            CFBDWnd* sheet = doc->mfpC_GetFBDWindow(int(mui_DeviceNo));
            // The sheet leaves the document's map before it is deleted, so the map never holds a
            // dead pointer. Function numbers start at 1; a block still numbered 0 must not take
            // the sheet of that number with it. The document has to be alive when its blocks are
            // destroyed.
            if (sheet && int(mui_DeviceNo) != 0) {
                doc->mf_RemoveFbdWnd(int(mui_DeviceNo));
                delete sheet;
            }
        }
    }
}

CFBDDoc* CZNTUserFunc::mfpC_Fbd() const { return dynamic_cast<CFBDDoc*>(mp_Doc); }

CFBDWnd* CZNTUserFunc::mfpC_SubSheet() const
{
    CFBDDoc* doc = mfpC_Fbd();
    return doc ? doc->mfpC_GetFBDWindow(int(mui_DeviceNo)) : nullptr;
}

// ---------------------------------------------------------------- pins

int CZNTUserFunc::mfi_IconHeightFor(int inputs, int outputs) { return kPinPitch * std::max({2, inputs, outputs}); }

int CZNTUserFunc::mfi_PinOffset(int k, int count, int spacing)
{
    // Pins sit in the middle of equal steps: at spacing 20 they lie at 10, 30, 50. A lone pin lies
    // one full spacing down, which is the middle of the icon, as its spacing is half the height.
    return count < 2 ? spacing : spacing * (k + 1) - spacing / 2;
}

void CZNTUserFunc::mf_CreatePins()
{
    CZNTBlockItem::mf_DeletePins();
    const int inputs = mfi_GetInputs(), outputs = mfi_GetOutputs();
    const int height = mfi_IconHeightFor(inputs, outputs);
    mi_UFIconHeight = height;
    mi_IconHeight = height;
    mi_IconWidth = kIconWidth;
    // The side with more pins uses the fixed pitch and the other is spread over the same height.
    // With four inputs and two outputs the height is four pitches, and the outputs lie one and
    // three pitches down. The minimum of 2 also avoids dividing by zero on a side without pins.
    const int inSpacing = inputs < outputs ? height / std::max(inputs, 2) : kPinPitch;
    const int outSpacing = inputs < outputs ? kPinPitch : height / std::max(outputs, 2);
    m_InputKinds = QList<qint32>(inputs, -1);
    m_OutputKinds = QList<qint32>(outputs, -1);
    CFBDDoc* doc = mfpC_Fbd();
    // A first build puts bit pins before word pins and resets the document's lists. Later builds,
    // and builds with mb_UFKindsFromLists set, take the kinds from those lists. The lists belong
    // to the document, not to one function, so a caller with kinds of its own must fill them
    // first.
    const bool fresh = mi_PrevBitInputs == 0 && !(doc && doc->mb_UFKindsFromLists);
    if (fresh && doc) {
        doc->m_UFInputKinds = QList<qint32>(inputs, 0);
        doc->m_UFOutputKinds = QList<qint32>(outputs, 0);
    }
    auto kindOf = [&](bool input, int i) -> int {
        const int bits = input ? mi_BitInputs : mi_BitOutputs;
        if (fresh || !doc)
            return i < bits ? 1 : 0;
        QList<qint32>& list = input ? doc->m_UFInputKinds : doc->m_UFOutputKinds;
        if (list.size() <= i)
            list.resize(i + 1, -1);
        int kind = list.at(i);
        if (kind != 0 && kind != 1) {
            const int prevBits = input ? mi_PrevBitInputs : mi_PrevBitOutputs;
            const int prevWords = input ? mi_PrevWordInputs : mi_PrevWordOutputs;
            // Places a pin the list knows nothing about: new bits follow the old pins and new
            // words follow those. Going from two bits and one word to three bits and two words,
            // pin 3 becomes a bit (3 is below 1 + 3) and pin 4 a word.
            kind = (i < prevBits + prevWords || i >= prevWords + bits) ? 0 : 1;
        }
        return kind;
    };
    mC_Pins.clear();
    for (int i = 0; i < inputs; ++i) {
        const int kind = kindOf(true, i);
        // kindOf must run before the write to the document's list below, because it lengthens a
        // list that is too short for this index.
        m_InputKinds[i] = kind;
        if (doc)
            doc->m_UFInputKinds[i] = kind;
        auto* pin = new CZNTPin(mp_Doc);
        pin->mf_SetPinInfo(i, 0, mfi_PinOffset(i, inputs, inSpacing), 0, kind == 1 ? PIN_BIT_IN : PIN_WORD_IN);
        mC_Pins.append(pin);
    }
    for (int i = 0; i < outputs; ++i) {
        const int kind = kindOf(false, i);
        m_OutputKinds[i] = kind;
        if (doc)
            doc->m_UFOutputKinds[i] = kind;
        auto* pin = new CZNTPin(mp_Doc);
        // Outputs continue the numbering of the inputs and sit on the right edge: with three
        // inputs the first output is pin 3.
        pin->mf_SetPinInfo(inputs + i, kIconWidth, mfi_PinOffset(i, outputs, outSpacing), 1,
                           kind == 1 ? PIN_BIT_OUT : PIN_WORD_OUT);
        mC_Pins.append(pin);
    }
    // Once this is above 0, the next mf_CreatePins no longer counts as a first build.
    mi_PrevBitInputs = mi_BitInputs;
    mi_PrevBitOutputs = mi_BitOutputs;
}

void CZNTUserFunc::mf_RebuildPins()
{
    mf_CreatePinsFromKinds(m_InputKinds, m_OutputKinds);
}

void CZNTUserFunc::mf_CreatePinsFromKinds(const QList<qint32>& inputs, const QList<qint32>& outputs)
{
    CFBDDoc* doc = mfpC_Fbd();
    // The kinds go into the document's lists before anything else: mf_RebuildPins passes the
    // block's own lists by reference, and mf_CreatePins overwrites those.
    if (doc) {
        doc->m_UFInputKinds = inputs;
        doc->m_UFOutputKinds = outputs;
    }
    // The flag is forced on for this one build, since a function that had no bit inputs would
    // otherwise be taken for a first build and lose its kinds. It is put back for the document's
    // other functions.
    const int keep = doc ? doc->mb_UFKindsFromLists : 0;
    if (doc)
        doc->mb_UFKindsFromLists = 1;
    mf_CreatePins();
    if (doc)
        doc->mb_UFKindsFromLists = keep;
}

// Asks before a side loses pins whose slots in the sub-sheet are in use; TRUE means go ahead. One
// question covers the side, at the first such slot. It reads the present counts, so it must run
// before they change.
bool CZNTUserFunc::mfb_ConfirmSide(bool inputs)
{
    CFBDWnd* sheet = mfpC_SubSheet();
    CZNTDoc* doc = mp_Doc;
    if (!sheet || !doc)
        return true;
    const int first = inputs ? 0 : mfi_GetInputs();
    const int count = inputs ? mfi_GetInputs() : mfi_GetOutputs();
    for (int k = 0; k < count; ++k) {
        const int slotId = sheet->mfi_GetIoRectIdOfPin(first + k);
        CZNTFbdIoRect* slot = sheet->mfpC_GetIoRectById(slotId);
        if (!slot)
            break;
        auto* sig = dynamic_cast<CZNTSig*>(doc->mfpC_GetBlockItem(slotId));
        if (!sig)
            continue;
        // A slot counts as in use when its signal is neither vacant nor a plain sub-sheet pin, or
        // when something is wired to it.
        if ((!sig->mfb_IsVacantSig() && !sig->mfb_IsSubFbdIoPin()) || sig->mfb_HasConnectedPin())
            return kal::platform::ShowMessage(13101, kal::platform::MessageIcon::Question,
                                              kal::platform::MessageButtons::YesNo) == kal::platform::IdYes;
    }
    return true;
}

// Changes the pin counts while keeping as many wires as possible. The order matters: ask, drop
// surplus wires, note the others under their new pin numbers, settle the kinds, rebuild the pins,
// reconnect, and last adjust the slots of the sub-sheet.
void CZNTUserFunc::mf_ChangePinCounts(int bitInputs, int wordInputs, int bitOutputs, int wordOutputs)
{
    if (bitInputs == mi_BitInputs && wordInputs == mi_WordInputs && bitOutputs == mi_BitOutputs
        && wordOutputs == mi_WordOutputs)
        return;
    // Each side is asked about separately, and a refusal restores that side alone. If fewer inputs
    // are refused while an output is added, the output still comes. The comparison is repeated
    // below because a refusal may leave nothing to do.
    if ((bitInputs < mi_BitInputs || wordInputs < mi_WordInputs) && !mfb_ConfirmSide(true)) {
        bitInputs = mi_BitInputs;
        wordInputs = mi_WordInputs;
    }
    if ((bitOutputs < mi_BitOutputs || wordOutputs < mi_WordOutputs) && !mfb_ConfirmSide(false)) {
        bitOutputs = mi_BitOutputs;
        wordOutputs = mi_WordOutputs;
    }
    if (bitInputs == mi_BitInputs && wordInputs == mi_WordInputs && bitOutputs == mi_BitOutputs
        && wordOutputs == mi_WordOutputs)
        return;
    CFBDDoc* doc = mfpC_Fbd();
    const int oldIn = mfi_GetInputs(), oldOut = mfi_GetOutputs();
    // Copies, because rebuilding the pins overwrites both member lists.
    const QList<qint32> oldInKinds = m_InputKinds, oldOutKinds = m_OutputKinds;
    mi_PrevBitInputs = mi_BitInputs;
    mi_PrevWordInputs = mi_WordInputs;
    mi_PrevBitOutputs = mi_BitOutputs;
    mi_PrevWordOutputs = mi_WordOutputs;
    mi_BitInputs = bitInputs;
    mi_WordInputs = wordInputs;
    mi_BitOutputs = bitOutputs;
    mi_WordOutputs = wordOutputs;
    const int newIn = bitInputs + wordInputs, newOut = bitOutputs + wordOutputs;

    auto wireOf = [this](int pin) {
        CZNTPin* p = mfpC_GetPinObj(pin);
        return p ? p->mfi_GetRawWireId() : -1;
    };
    // Surplus pins lose their wires.
    if (doc) {
        // Surplus goes by position, not by kind: from four inputs to three, pin 3 loses its wire
        // whatever its kind. This needs the old pins, so it comes before the rebuild.
        for (int i = newIn; i < oldIn; ++i)
            if (CZNTConnect* wire = doc->mfpC_GetConnectObj(wireOf(i)))
                wire->mf_IconDeleted(mi_ObjectId);
        for (int v = newOut; v < oldOut; ++v)
            if (CZNTConnect* wire = doc->mfpC_GetConnectObj(wireOf(oldIn + v)))
                wire->mf_IconDeleted(mi_ObjectId);
    }
    // Indexed by the new pin numbers. When two inputs become three, the wire of the first output
    // moves from old pin 2 to new pin 3.
    QList<int> oldWires(newIn + newOut, -1);
    QList<qint32> inList(newIn, -1), outList(newOut, -1);
    const int keptIn = std::min(oldIn, newIn), keptOut = std::min(oldOut, newOut);
    for (int u = 0; u < keptIn; ++u)
        oldWires[u] = wireOf(u);
    for (int v = 0; v < keptOut; ++v)
        oldWires[newIn + v] = wireOf(oldIn + v);
    // On a growing side the kept pins bring their kinds along and the new ones stay -1 for
    // completeKinds to fill. Otherwise the new totals decide which kept pins must change.
    if (newIn > oldIn)
        for (int u = 0; u < keptIn; ++u)
            inList[u] = oldInKinds.value(u, 1);
    else
        decideKeptKinds(oldInKinds, keptIn, bitInputs, wordInputs, inList);
    if (newOut > oldOut)
        for (int v = 0; v < keptOut; ++v)
            outList[v] = oldOutKinds.value(v, 1);
    else
        decideKeptKinds(oldOutKinds, keptOut, bitOutputs, wordOutputs, outList);
    completeKinds(inList, newIn > oldIn, bitInputs, wordInputs);
    completeKinds(outList, newOut > oldOut, bitOutputs, wordOutputs);

    // New icon and rectangle; the sheet holding the block grows to hold it.
    const DocRect icon = mfC_GetIconRect();
    const int height = mfi_IconHeightFor(newIn, newOut);
    // The icon keeps its top left corner, so the block grows or shrinks at the bottom.
    mC_Rect = DocRect(icon.left, icon.top, icon.left + kIconWidth, icon.top + height).Inflated(kIconMargin, kIconMargin);
    if (doc)
        if (CFBDWnd* holder = doc->mfpC_GetFBDWindow(mi_WndId))
            holder->mf_EnlargeBaseRect(mC_Rect.right, mC_Rect.bottom);

    // The pins are built again from the lists, without telling the wires.
    qDeleteAll(mC_Pins);
    // Emptied at once: mf_CreatePins begins with mf_DeletePins, and the list must not still hold
    // the freed pins then.
    mC_Pins.clear();
    mf_CreatePinsFromKinds(inList, outList);

    if (!doc)
        return;
    for (int i = 0; i < newIn + newOut; ++i) {
        CZNTPin* pin = mfpC_GetPinObj(i);
        CZNTConnect* wire = doc->mfpC_GetConnectObj(oldWires[i]);
        if (!pin || !wire)
            continue;
        // The thickness tells a wire's kind: 2 carries a bit, 4 a word.
        const int need = pin->mfb_IsBitPin() ? 2 : 4;
        if (wire->mfi_GetWireThickness() == need) {
            pin->mf_SetPinConnect(wire->mfi_GetId());
            // A wire ends at an input and starts at an output, so the pin number is renewed at the
            // matching end.
            if (i < newIn)
                wire->mf_SetToPinNum(i);
            else
                wire->mf_SetFromPinNum(i);
            continue;
        }
        // A wire of the other kind goes, with its branches on an output.
        std::vector<CZNTConnect*> doomed{wire};
        // The list grows while it is walked, which collects branches of branches; hence the index
        // instead of an iterator. For an input the loop does not run and the wire goes alone.
        for (size_t k = 0; k < doomed.size() && i >= newIn; ++k)
            for (int sub : doomed[k]->mfC_GetSubWires())
                if (CZNTConnect* s = doc->mfpC_GetConnectObj(sub))
                    doomed.push_back(s);
        // Out of the map first, so that no doomed wire is re-routed; then
        // each one lets go of the pins at both its ends.
        for (CZNTConnect* w : doomed)
            doc->mf_RemoveConnectObj(w->mfi_GetId());
        for (CZNTConnect* w : doomed) {
            w->mf_ResetConnectPin();
            // Has to come before the delete, as it still reads the wire.
            doc->mf_CopyCommentToUserFunc(w, false);
            delete w;
        }
    }
    for (CZNTPin* pin : mC_Pins)
        if (CZNTConnect* wire = pin ? doc->mfpC_GetConnectObj(pin->mfi_GetRawWireId()) : nullptr)
            wire->mf_Redraw();
    // Here the counts go bits, words for inputs and then for outputs; mf_AddIoRects takes both bit
    // counts first.
    doc->mf_AdjustIORects(bitInputs, wordInputs, bitOutputs, wordOutputs, int(mui_DeviceNo));
    doc->UpdateAllViews();
}

// Brings the comments of the sub-sheet's slots in line with the wires outside: a wired pin passes
// its wire's comment on, and a pin without a wire clears the comment of the signal in its slot.
void CZNTUserFunc::mf_UpdatePinComments()
{
    CFBDDoc* doc = mfpC_Fbd();
    CFBDWnd* sheet = mfpC_SubSheet();
    if (!mfb_IsEditMode() || !doc || !sheet)
        return;
    for (int i = 0; i < mfi_GetNoOfPins(); ++i) {
        CZNTPin* pin = mfpC_GetPinObj(i);
        if (!pin)
            continue;
        CZNTConnect* wire = doc->mfpC_GetConnectObj(pin->mfi_GetRawWireId());
        if (wire) {
            doc->mf_CopyCommentToUserFunc(wire);
            continue;
        }
        if (CZNTBlockItem* sig = doc->mfpC_GetBlockItem(sheet->mfi_GetIoRectIdOfPin(i)))
            sig->mf_SetComment(QByteArray());
    }
}

void CZNTUserFunc::OnLButtonDblClk(unsigned)
{
    CFBDDoc* doc = mfpC_Fbd();
    CZNTUserFuncDialog* dialog = mp_Doc ? mp_Doc->mfr_Services().mp_UserFuncDialog : nullptr;
    if (mfb_IsEditMode() && dialog) {
        // Properties lists bit inputs, bit outputs, word inputs, word outputs, while
        // mf_ChangePinCounts wants the inputs together. The fields are all plain counts, so a
        // mix-up would compile.
        Properties p{mi_BitInputs, mi_BitOutputs, mi_WordInputs, mi_WordOutputs, mC_Comment, mb_ShowComment, mb_ShowSigNum};
        if (dialog->mfb_EditProperties(p)) {
            mf_ChangePinCounts(p.bitInputs, p.wordInputs, p.bitOutputs, p.wordOutputs);
            mC_DlgComment = p.comment;
            mC_Comment = p.comment;
            // These keep the counts as entered in the dialog; if the user refuses to lose slots in
            // use, mi_BitInputs and the others keep the old ones.
            mi_DlgBitInputs = p.bitInputs;
            mi_DlgBitOutputs = p.bitOutputs;
            mi_DlgWordInputs = p.wordInputs;
            mi_DlgWordOutputs = p.wordOutputs;
            mb_ShowComment = p.showComment;
            mb_ShowSigNum = p.showSigNum;
            // The functions wired to this one show its new comment on their pins.
            mf_UpdateUserFuncComments();
            if (doc)
                doc->UpdateAllViews();
        }
    }
    // The sub-sheet opens whatever the dialog's answer, and the program is
    // marked: which sheets are open is part of what it saves.
    if (doc) {
        if (CFBDWnd* sheet = mfpC_SubSheet())
            if (CZNTSheetFrame* frame = sheet->mfpC_GetFrame()) {
                frame->mf_ShowNormal();
                frame->mf_Activate();
            }
        doc->SetModifiedFlag(true);
    }
}

// ---------------------------------------------------------------- drawing

void CZNTUserFunc::mf_DrawIcon(ZNTPaintContext& dc)
{
    const QString bitmaps = theApp().bitmapDir();
    // The picture's name comes from the program file (code page 1251) and
    // never leads out of the bitmap folder.
    auto bitmapExists = [&bitmaps](const QByteArray& name, const char* suffix) {
        // An empty path means the stored name was not accepted as a file name; it is treated like
        // a missing picture.
        const QString file = kal::platform::storedNameFile(bitmaps, name + suffix);
        return !file.isEmpty() && QFileInfo::exists(file);
    };
    // The picture drawn is chosen here; the stored icon name stays as it is.
    QByteArray drawn = mC_IconName;
    if (mfb_IsEditMode()) {
        // Neutral, as every block of an edited program: no state word, the
        // output wires in the edit colour.
        mf_SetIconState(2);
        // A block with its own bitmap whose OFF picture is missing falls back to the gray one.
        if (mb_OwnBitmap && !bitmapExists(mC_IconName, "_OFF.bmp"))
            drawn = "GRAY BITMAP";
    } else if (CFBDDoc* doc = mfpC_Fbd()) {
        // The function shows ON when a block its outputs lead to shows ON;
        // its output wires take the colour of that state.
        mf_SetIconState(UserFuncDrivesOn(*doc, *this) ? 1 : 0);
        // A function drawn without pictures shows its named ON picture while on.
        if (mC_IconName == "GRAY BITMAP" && mi_IconState == 1 && bitmapExists(mC_Comment, "_ON.bmp"))
            drawn = mC_Comment;
    } else {
        mi_IconState = 0;
    }
    QPainter* painter = dc.painter;
    if (!painter)
        return;
    const DocRect icon = mfC_GetIconRect();
    const QRect r(icon.left, icon.top, icon.Width(), icon.Height());
    // The plain picture's frame is drawn once, over its white ground.
    const bool plain = mC_IconName == "UserFunc";
    // The function's picture (36 x 36) fills its frame, which is wider and
    // may be shorter; at its own size it would stand out below the frame.
    // A function registered without pictures has none under its name: it
    // shows the gray one.
    const bool pictured = mp_Doc && DrawStatePicture(mp_Doc, painter, drawn, r, mi_IconState, dc.printing, PictureFit::Stretched);
    // Remembered for mf_DrawComment, which decides by it whether to show the name, so the icon has
    // to be drawn before the comment.
    mb_GrayPicture = mp_Doc && !pictured && !plain;
    if (mb_GrayPicture)
        DrawStatePicture(mp_Doc, painter, "GRAY BITMAP", r, mi_IconState, dc.printing, PictureFit::Stretched);
    painter->save();
    painter->setPen(Qt::black);
    painter->setBrush(Qt::NoBrush);
    if (!plain)
        painter->drawRect(r);
    const QFont& font = CZNTLabelText::mfC_Font(QStringLiteral("LinePrinter"), 16, true, false);
    painter->setFont(font);
    // The white ground would cover a frame drawn earlier, which is why the plain picture skips the
    // frame above and draws it here after filling.
    if (plain) {
        painter->fillRect(r, Qt::white);
        painter->drawRect(r);
        painter->setPen(QColor(255, 0, 0));
        CZNTLabelText::mf_Draw(painter, font, QPoint(icon.left + 8, icon.top + 2), QStringLiteral("User"));
        CZNTLabelText::mf_Draw(painter, font, QPoint(icon.left + 8, icon.top + 14), QStringLiteral("Func"));
    }
    painter->restore();
}

// Shown with the gray picture, a function's name stands in its comment's
// place while it has no comment of its own.
void CZNTUserFunc::mf_DrawComment(ZNTPaintContext& dc)
{
    // An own comment always wins; otherwise the first 16 characters of the picture name are shown.
    if (!mb_GrayPicture || !mC_Comment.isEmpty()) {
        CZNTBlockItem::mf_DrawComment(dc);
        return;
    }
    mf_DrawText(dc, mfC_GetCommentPos() + QPoint(0, 1), mC_IconName.left(16));
}

// ---------------------------------------------------------------- record

void CZNTUserFunc::Serialize(Archive& ar)
{
    // The base record comes first: the device number, object id and pins used below are taken from
    // the block as it leaves this call.
    CZNTBlockItem::Serialize(ar);
    if (ar.IsStoring()) {
        ar << qint32(mfi_GetInputs()) << qint32(mfi_GetOutputs());
        // In a block map, or outside an FBD document, the record ends after the two counts.
        // Reading stops at the same point below, and the two must stay in step or the rest of the
        // archive is misread.
        if (inBlockMap(mp_Doc) || !mp_Doc || mp_Doc->IsA() != TypeCode::FbdDoc)
            return;
        CFBDWnd* sheet = mfpC_SubSheet();
        if (!sheet)
            throw ArchiveError(ArchiveError::Generic);
        CZNTSheetStorage::mf_Serialize(*sheet, ar);
        return;
    }
    qint32 inputs = 0, outputs = 0;
    ar >> inputs >> outputs;
    // The counts are checked but not used any further; the real numbers are counted from the pins
    // below.
    if (inputs < 0 || outputs < 0 || inputs > kMaxPins || outputs > kMaxPins)
        throw ArchiveError(ArchiveError::BadIndex);
    CFBDDoc* doc = mfpC_Fbd();
    if (!doc || inBlockMap(mp_Doc))
        return;
    // Checked before the number is used to look up, replace or create a sheet.
    if (mui_DeviceNo < 1 || mui_DeviceNo > 100 || mui_DeviceLetter != 'F')
        throw ArchiveError(ArchiveError::BadIndex);
    // A pasted function takes a free id so that it does not replace the sheet of the one it was
    // copied from. It drops its old wire links, keeps the old id in mi_PastedFromId and is entered
    // in m_PastedUserFuncs under the new one.
    if (doc->mb_Pasting) {
        mf_ResetAllPinConnects();
        const int id = doc->mfi_CreateBlockItemsId('F', 0);
        if (id < 0)
            throw ArchiveError(ArchiveError::Generic);
        mi_PastedFromId = mi_ObjectId;
        mi_ObjectId = id;
        mf_SetDeviceInfo('F', unsigned(id - kFirstUserFuncId));
        doc->m_PastedUserFuncs.SetAt(quint16(id), this);
    } else if (mi_ObjectId != int(mui_DeviceNo) + kFirstUserFuncId) {
        throw ArchiveError(ArchiveError::BadIndex);
    }
    // Read after the paste step, so the sub-sheet is filed under the new number.
    const int number = int(mui_DeviceNo);
    // A sheet already filed under this number is replaced; it leaves the map before it is deleted.
    if (CFBDWnd* old = doc->mfpC_GetFBDWindow(number)) {
        doc->mf_RemoveFbdWnd(number);
        delete old;
    }
    CFBDWnd* sheet = doc->mfpC_NewFbdWnd(number, 0, 0, 0, 0);
    if (!sheet)
        throw ArchiveError(ArchiveError::BadIndex);
    mC_MonitorText.clear();
    m_InputKinds.clear();
    m_OutputKinds.clear();
    m_InputKinds.reserve(mC_Pins.size());
    m_OutputKinds.reserve(mC_Pins.size());
    mi_BitInputs = mi_WordInputs = mi_BitOutputs = mi_WordOutputs = 0;
    for (CZNTPin* pin : mC_Pins) {
        if (!pin)
            continue;
        // Kinds and counts are rebuilt from the pins themselves, in pin order, so mixed orders
        // such as word, bit, word survive loading.
        const int kind = pin->mfb_IsBitPin() ? 1 : 0;
        if (pin->mfb_IsInputPin()) {
            m_InputKinds.append(kind);
            ++(kind ? mi_BitInputs : mi_WordInputs);
        } else {
            m_OutputKinds.append(kind);
            ++(kind ? mi_BitOutputs : mi_WordOutputs);
        }
    }
    mi_PrevBitInputs = mi_BitInputs;
    mi_PrevBitOutputs = mi_BitOutputs;
    // The document's lists must describe this function before its sheet is read, and the flag
    // makes later pin builds use them instead of starting afresh.
    doc->m_UFInputKinds = m_InputKinds;
    doc->m_UFOutputKinds = m_OutputKinds;
    doc->mb_UFKindsFromLists = 1;
    CZNTSheetStorage::mf_Serialize(*sheet, ar);
    // A sheet whose number of slots does not match the pins gets its slots from the counts. The
    // lists are filled again first, because a user function read inside the sheet puts its own
    // kinds there.
    if (sheet->mf_GetIoRectsMap().GetCount() != mfi_GetInputs() + mfi_GetOutputs()) {
        doc->m_UFInputKinds = m_InputKinds;
        doc->m_UFOutputKinds = m_OutputKinds;
        sheet->mf_AddIoRects(mi_BitInputs, mi_BitOutputs, mi_WordInputs, mi_WordOutputs);
    }
}
