/*
 * Implements the block shown on a diagram or display page: its stored record, pins, labels, state,
 * painting and mouse handling. A block owns its pins, but reaches wires, slots and its partner
 * block through the document by id, so each lookup may come back empty. A press starts a drag
 * record in the view, moves shift the block and its wires, and the release either accepts the
 * place or sends the block back or deletes it. Partner blocks in the two documents share an object
 * id and are kept in step by copying.
 */
#include "model/blockitem.h"

#include "appstate/zntapp.h"
#include "kinds/typecodes.h"
#include "model/connect.h"
#include "model/decodedids.h"
#include "model/dialoglauncher.h"
#include "model/doc.h"
#include "model/grid.h"
#include "model/objectdrag.h"
#include "model/iorect.h"
#include "model/labeltext.h"
#include "model/messages.h"
#include "model/onlineservices.h"
#include "model/services.h"
#include "model/pin.h"
#include "model/slotletter.h"
#include "model/statepicture.h"
#include "model/viewservices.h"
#include "platform/codepage.h"
#include "platform/collections.h"
#include "platform/missingservice.h"

#include <QFont>
#include <QPainter>

#include <limits>

using kal::platform::Archive;
using kal::model::isSlotLetter;

KAL_IMPLEMENT_SERIAL(CZNTBlockItem, CZNTDrawObj, 0)

namespace {

// The position is the icon's corner. The stored rectangle is kIconMargin larger on every side,
// which is why code here converts between mC_Rect and mfC_GetIconRect.
DocRect blockRectAt(QPoint position, int w, int h)
{
    DocRect r(position.x(), position.y(), position.x() + w, position.y() + h);
    r.InflateRect(CZNTBlockItem::kIconMargin, CZNTBlockItem::kIconMargin);
    return r;
}

} // namespace

CZNTBlockItem::CZNTBlockItem() = default;

CZNTBlockItem::CZNTBlockItem(QPoint position, int iconWidth, int iconHeight, CZNTDoc* doc)
    : CZNTDrawObj(blockRectAt(position, iconWidth, iconHeight), doc), mi_IconWidth(iconWidth), mi_IconHeight(iconHeight)
{
}

CZNTBlockItem::CZNTBlockItem(QPoint position, int iconWidth, const QByteArray& iconName, int iconHeight, CZNTDoc* doc)
    : CZNTBlockItem(position, iconWidth, iconHeight, doc)
{
    mC_IconName = iconName;
}

CZNTBlockItem::CZNTBlockItem(QPoint position, const QByteArray& iconName, CZNTDoc* doc, int iconWidth, int iconHeight)
    : CZNTBlockItem(position, iconWidth, iconHeight, doc)
{
    mC_IconName = iconName;
    mb_DisplayItem = 1;
}

CZNTBlockItem::~CZNTBlockItem()
{
    // The wires learn of the deletion first.
    mf_DeletePins();
    qDeleteAll(mC_Pins);
    mC_Pins.clear();
}

// Wires, pin pictures and slots are handled for this document type only. A true result also proves
// that mp_Doc is set, which callers rely on when they use it without a test.
bool CZNTBlockItem::mfb_IsFbdDoc() const
{
    return mp_Doc && mp_Doc->IsA() == TypeCode::FbdDoc;
}

// ---------------------------------------------------------------- record

void CZNTBlockItem::Serialize(Archive& ar)
{
    CZNTDrawObj::Serialize(ar);
    const int version = ar.version();
    // Signals and user functions have no value list or link records in the archive, whatever the
    // version. Writing and reading both go by this flag; if they disagreed, all fields after this
    // point would be read from the wrong place.
    const bool withBlockFields = version >= 300 && IsA() != TypeCode::Sig && IsA() != TypeCode::UserFunc;
    if (ar.IsStoring()) {
        ar << mC_IconName << mC_Comment;
        ar << qint32(mb_ShowComment) << qint32(mb_ShowSigNum) << qint32(mb_ShowMonitor) << quint32(mui_DeviceLetter)
           << quint32(mui_DeviceNo) << qint32(mi_DeviceType);
        if (version >= 300)
            ar << qint32(mi_Retain);
        if (withBlockFields) {
            ar << qint32(mi_BitLinkSlot);
            kal::platform::SerializeDWordArray(ar, mC_ValueList);
            // The stored count is taken from the list itself, so it matches the number of records
            // that follow.
            mi_ParamCount = int(mC_ParamInfo.size());
            ar << qint32(mi_ParamCount);
            for (const _paramInfo& info : mC_ParamInfo)
                ar << info.mi_LinkFlag << info.mC_Name << info.mi_LinkDevice << info.mi_ValueNo;
        }
        // Items with window id -12 are stored without pins. The reader makes the same test, so
        // mi_WndId must already hold its stored value there.
        if (mi_WndId != -12)
            kal::platform::SerializeObjectArray(ar, mC_Pins);
        return;
    }

    // Values are read into fixed-width locals and then assigned, so the record's layout does not
    // depend on the member types.
    qint32 showComment = 1, showSigNum = 1, showMonitor = 1, deviceType = 0;
    quint32 letter = 0, number = 0;
    ar >> mC_IconName >> mC_Comment;
    ar >> showComment >> showSigNum >> showMonitor >> letter >> number >> deviceType;
    mb_ShowComment = showComment;
    mb_ShowSigNum = showSigNum;
    mb_ShowMonitor = showMonitor;
    mui_DeviceLetter = letter;
    mui_DeviceNo = number;
    mi_DeviceType = deviceType;
    if (version >= 300) {
        qint32 retain = 0;
        ar >> retain;
        mi_Retain = retain;
    }
    if (withBlockFields) {
        qint32 slot = 100, count = 0;
        ar >> slot;
        mi_BitLinkSlot = slot;
        kal::platform::SerializeDWordArray(ar, mC_ValueList);
        // For example, a count of 100 with 1000 bytes left is refused, since 1300 would be needed.
        // The product is formed in 64 bits and cannot overflow.
        ar >> count;
        // Each record takes at least 13 bytes: refuse counts the data cannot hold.
        if (count < 0 || qint64(count) * 13 > ar.bytesLeft())
            throw kal::platform::ArchiveError(kal::platform::ArchiveError::EndOfFile);
        mC_ParamInfo.clear();
        // A block pasted or dropped into a complete FBD document is not yet
        // bound to any link device.
        const bool pasted = mp_Doc && mp_Doc->IsA() == TypeCode::FbdDoc && mp_Doc->mfb_IsLoaded();
        for (qint32 i = 0; i < count; ++i) {
            _paramInfo info;
            ar >> info.mi_LinkFlag >> info.mC_Name >> info.mi_LinkDevice >> info.mi_ValueNo;
            if (pasted)
                info.mi_LinkFlag = 0;
            mC_ParamInfo.append(info);
        }
        mi_ParamCount = count;
    }
    if (mi_WndId != -12) {
        // Pins the object already had are deleted first; it owns them, and the list is about to be
        // filled from the archive.
        qDeleteAll(mC_Pins);
        mC_Pins.clear();
        kal::platform::SerializeObjectArray(ar, mC_Pins);
    }
    // The icon size is not in the record; it is worked out from the rectangle read by the base
    // class.
    const DocRect icon = mfC_GetIconRect();
    mi_IconWidth = icon.Width();
    mi_IconHeight = icon.Height();
}

// ---------------------------------------------------------------- pins

void CZNTBlockItem::mf_CreatePins()
{
    // Outside an FBD document a block keeps no pins, so creating them there means removing what is
    // left.
    if (!mfb_IsFbdDoc())
        mf_DeletePins();
}

void CZNTBlockItem::mf_DeletePins()
{
    QList<CZNTPin*> keep;
    for (CZNTPin* pin : mC_Pins) {
        if (!pin)
            continue;
        if (!pin->mfb_IsValidDoc(mp_Doc)) {
            // A pin of another document is not ours to delete.
            continue;
        }
        // The wire is told before the pin goes, while the pin still knows its wire id. During a
        // paste this is skipped. A wire id without a wire in the document is passed over.
        if (mfb_IsFbdDoc() && !mp_Doc->mfb_IsPasting()) {
            const int wire = pin->mfi_GetRawWireId();
            if (wire != -1)
                if (CZNTConnect* connect = mp_Doc->mfpC_GetConnectObj(wire))
                    connect->mf_IconDeleted(mi_ObjectId);
        }
        delete pin;
    }
    mC_Pins.clear();
}

void CZNTBlockItem::mf_CopyFromWiz(const CWizBlockItem* item)
{
    // The copying is done by a function installed from outside; without one the call does nothing.
    if (ms_WizCommonCopier)
        ms_WizCommonCopier(this, item);
}

CZNTPin* CZNTBlockItem::mfpC_GetPinObj(int i) const
{
    return i >= 0 && i < mC_Pins.size() ? mC_Pins[i] : nullptr;
}

// Shrinking deletes pins from the end; growing appends nulls. The list may therefore hold null
// entries, and loops over mC_Pins must test for them.
void CZNTBlockItem::mf_SetNoOfPins(int n)
{
    while (mC_Pins.size() > n)
        delete mC_Pins.takeLast();
    while (mC_Pins.size() < n)
        mC_Pins.append(nullptr);
}

// Takes ownership of the pin. The list grows as needed, and a different pin already at this place
// is deleted; setting the same pin again is harmless. A negative index returns without taking the
// pin, which then stays the caller's.
void CZNTBlockItem::mf_SetPinObj(int i, CZNTPin* pin)
{
    if (i < 0)
        return;
    if (i >= mC_Pins.size())
        mf_SetNoOfPins(i + 1);
    if (mC_Pins[i] != pin)
        delete mC_Pins[i];
    mC_Pins[i] = pin;
}

void CZNTBlockItem::mf_ResetAllPinConnects()
{
    for (CZNTPin* pin : mC_Pins)
        if (pin)
            pin->mf_SetWireId();
}

// Adds the pin's offset to the icon's corner in document coordinates. A missing pin gives (0, 0),
// which callers cannot tell from a real position there.
QPoint CZNTBlockItem::mfC_GetPinPosition(int i) const
{
    const CZNTPin* pin = mfpC_GetPinObj(i);
    if (!pin)
        return {0, 0};
    return mC_Rect.TopLeft() + mfC_GetIconOffset() + pin->mfC_GetPosition();
}

bool CZNTBlockItem::mfb_GetConnectDeviceInfo(int i, unsigned& letter, unsigned& number) const
{
    CZNTPin* pin = mfpC_GetPinObj(i);
    return pin && pin->mfb_GetConnectDeviceInfo(mui_DeviceLetter, mui_DeviceNo, letter, number);
}

bool CZNTBlockItem::mfb_GetConnectDeviceId(int i, int& id) const
{
    CZNTPin* pin = mfpC_GetPinObj(i);
    // The pin is given this block's id because a wire has two ends and the one wanted is the far
    // one.
    return pin && pin->mfb_GetConnectDeviceId(mi_ObjectId, id);
}

CZNTBlockItem* CZNTBlockItem::mfpC_GetConnectBlk(int i) const
{
    int id = 0;
    if (!mp_Doc || !mfb_GetConnectDeviceId(i, id))
        return nullptr;
    return mp_Doc->mfpC_GetBlockItem(id);
}

int CZNTBlockItem::mfi_GetConnectedPin(int i) const
{
    CZNTPin* pin = mfpC_GetPinObj(i);
    // -1 means that there is no such pin here.
    return pin ? pin->mfi_GetConnectedPin(mi_ObjectId) : -1;
}

namespace {

// Hot rectangles around a pin position: inputs reach further left, outputs
// further right; the wide variant forgives more.
DocRect hotRect(QPoint p, bool input, bool wide, bool forWire)
{
    // For an input at (100, 50), the wide variant covers x 92 to 107 and y 44 to 55; for wiring it
    // starts at x 84. The narrow one covers x 92 to 102 and y 47 to 52. An output mirrors this,
    // with its long side of 16 to the right.
    int l, r, d;
    if (input) {
        l = forWire ? -16 : -8;
        r = wide ? 8 : 3;
    } else {
        l = wide ? -8 : -3;
        r = 16;
    }
    d = wide ? 6 : 3;
    // x+l .. x+r and y-d .. y+d, tested with PtInRect: the right and bottom
    // edges lie outside.
    return DocRect(p.x() + l, p.y() - d, p.x() + r, p.y() + d);
}

} // namespace

// Finds the pin a wire may be attached to. An output or a free input wins at once. An occupied
// input is only remembered, because a free one further on may cover the same point; if none does,
// the user gets error 13062 and the result is -1. When nothing was hit, only the wide search
// reports an error, so a narrow search can be tried first without a message.
int CZNTBlockItem::mfi_HitTestPin(QPoint point, bool wide) const
{
    int occupied = -1;
    for (int i = 0; i < mC_Pins.size(); ++i) {
        CZNTPin* pin = mC_Pins[i];
        if (!pin)
            continue;
        if (!hotRect(mfC_GetPinPosition(i), pin->mfb_IsInputPin(), wide, false).PtInRect(point))
            continue;
        if (!pin->mfb_IsInputPin() || pin->mfb_IsPinVacant())
            return i;
        if (occupied >= 0) {
            kal::model::ShowError(13062);
            return -1;
        }
        occupied = i;
    }
    if (occupied >= 0) {
        kal::model::ShowError(13062);
        return -1;
    }
    if (wide)
        kal::model::ShowError(13085);
    return -1;
}

int CZNTBlockItem::mfi_HitTestPinForWire(QPoint point, bool wide) const
{
    int bitPin = -1;
    int occupiedWord = -1;
    for (int i = 0; i < mC_Pins.size(); ++i) {
        CZNTPin* pin = mC_Pins[i];
        if (!pin)
            continue;
        if (!hotRect(mfC_GetPinPosition(i), pin->mfb_IsInputPin(), wide, true).PtInRect(point))
            continue;
        if (pin->mfb_IsBitPin()) {
            // A bit pin does not end the search: a free word pin hit later still wins. If several
            // bit pins cover the point, the last one is taken.
            bitPin = i;
            continue;
        }
        if (pin->mfb_IsPinVacant())
            return i;
        // A second occupied word pin ends the search. A bit pin found before that is still
        // returned, ahead of the error for an occupied pin.
        if (occupiedWord >= 0)
            break;
        occupiedWord = i;
    }
    if (bitPin >= 0)
        return bitPin;
    if (occupiedWord >= 0) {
        kal::model::ShowError(13062);
        return -1;
    }
    if (wide)
        kal::model::ShowError(13085);
    return -1;
}

// ---------------------------------------------------------------- device

void CZNTBlockItem::mf_SetDeviceInfo(unsigned letter, unsigned number)
{
    mui_DeviceLetter = letter;
    mui_DeviceNo = number;
    // Wires keep device details of the blocks they join, so they have to follow the change. This
    // is skipped while pasting.
    if (!mfb_IsFbdDoc() || mp_Doc->mfb_IsPasting())
        return;
    for (CZNTPin* pin : mC_Pins) {
        if (!pin || pin->mfi_GetRawWireId() == -1)
            continue;
        // The pin's direction and the object id tell the wire which of its ends has changed.
        if (CZNTConnect* connect = mp_Doc->mfpC_GetConnectObj(pin->mfi_GetRawWireId()))
            connect->mf_ChangeDeviceInfo(pin->mfb_IsInputPin(), letter, number, mi_ObjectId);
    }
}

void CZNTBlockItem::mf_SetCommentInfo(const QByteArray& text, int showComment, int showSigNum, int showMonitor)
{
    mC_Comment = text;
    mb_ShowComment = showComment;
    mb_ShowSigNum = showSigNum;
    mb_ShowMonitor = showMonitor;
}

// Builds the name shown to the user. 'I' with 5 gives I05 and with 12 gives I12. A letter above
// 255 holds two characters, high byte first, so 0x5342 gives the prefix SB. 'J' and 'P' count on
// after the base unit: 'J' with 17 and 15 base inputs gives EI02. The number is expected to be
// above the base count, as the subtraction is unsigned.
QByteArray CZNTBlockItem::mf_GetDeviceName(unsigned letter, unsigned number, int baseInputs, int baseOutputs)
{
    QByteArray prefix;
    unsigned shown = number;
    if (letter == 'J' || letter == 'P') {
        prefix = letter == 'J' ? "EI" : "EO";
        shown = number - unsigned(letter == 'J' ? baseInputs : baseOutputs);
        return prefix + '0' + QByteArray::number(shown);
    }
    if (letter > 255) {
        prefix.append(char((letter >> 8) & 0xFF));
        prefix.append(char(letter & 0xFF));
    } else {
        prefix.append(char(letter));
    }
    if (shown <= 9)
        return prefix + '0' + QByteArray::number(shown);
    return prefix + QByteArray::number(shown);
}

QByteArray CZNTBlockItem::mf_GetDeviceName() const
{
    // Without a document the base counts stay 0, so 'J' and 'P' numbers are shown unreduced.
    int inputs = 0, outputs = 0;
    if (mp_Doc) {
        // The FBD document knows the controller's base unit.
        const CZNTDoc* fbd = mp_Doc->mfpC_GetFbdDoc();
        (fbd ? fbd : mp_Doc)->mf_GetBaseIoCounts(inputs, outputs);
    }
    return mf_GetDeviceName(mui_DeviceLetter, mui_DeviceNo, inputs, outputs);
}

bool CZNTBlockItem::mfb_IsVacantSig() const
{
    // The icon name alone marks a vacant signal, so changing mC_IconName changes what the block
    // counts as. The tests below work the same way.
    return IsA() == TypeCode::Sig && mC_IconName == "VACANT WHITE";
}

bool CZNTBlockItem::mfb_IsSubFbdIoPin() const
{
    return IsA() == TypeCode::Sig && (mC_IconName == "SUBFBD IO PIN" || mC_IconName == "SUBFBD WORD IO PIN");
}

bool CZNTBlockItem::mfb_IsSpecialDisplayName() const
{
    return mC_IconName == "CONTROL DISPLAY" || mC_IconName == "DISPLAY MANAGER DISPLAY";
}

void CZNTBlockItem::mf_SetValueLinkFlag(int i, int flag)
{
    // An index outside the list is ignored without a message.
    if (i >= 0 && i < mC_ParamInfo.size())
        mC_ParamInfo[i].mi_LinkFlag = flag;
}

void CZNTBlockItem::mf_SetValueLinkDevice(int i, int index)
{
    if (i >= 0 && i < mC_ParamInfo.size())
        mC_ParamInfo[i].mi_LinkDevice = index;
}

QPoint CZNTBlockItem::mfC_GetSigNumPos() const
{
    const DocRect icon = mfC_GetIconRect();
    // The label stands 7 units right of the icon and starts 14 above its middle: an icon with top
    // 100 and height 32 puts it at y 102.
    return {icon.right + 7, icon.top + icon.Height() / 2 - 14};
}

void CZNTBlockItem::mf_GetTextPositions(QPoint& comment, QPoint& sigNum, QPoint& monitor) const
{
    comment = mfC_GetCommentPos();
    sigNum = mfC_GetSigNumPos();
    monitor = mfC_GetMonitorTextPos();
}

// ---------------------------------------------------------------- state

void CZNTBlockItem::mf_SetIconState(int state)
{
    mi_IconState = state;
    if (!mfb_IsFbdDoc())
        return;
    unsigned on = 0, off = 0, edit = 0;
    mp_Doc->mf_GetWireClrInfo(on, off, edit);
    // State 1 takes the on colour and 0 the off colour. Any other state takes the edit colour in
    // edit mode and the off colour otherwise.
    const unsigned color = state == 1 ? on : state == 0 ? off : (mfb_IsEditMode() ? edit : off);
    for (CZNTPin* pin : mC_Pins) {
        // Only wires leaving a bit output show this block's state; a wire on an input belongs to
        // the state of the block that feeds it.
        if (!pin || pin->mfi_GetPinType() != PIN_BIT_OUT || pin->mfi_GetRawWireId() == -1)
            continue;
        if (CZNTConnect* connect = mp_Doc->mfpC_GetConnectObj(pin->mfi_GetRawWireId()))
            connect->mf_SetColor(color);
    }
}

int CZNTBlockItem::mfi_ResetIconState()
{
    // State 2 is neither on nor off, so the wires get the edit or off colour. The two monitor
    // flags are cleared as well, and on screen the monitor text is not drawn until
    // mb_MonitorUpdated is set again.
    mf_SetIconState(2);
    mb_MonitorUpdated = 0;
    mb_MonitorMark = 0;
    return 0;
}

// Copies the comment, the display switches and the monitored state. Object id, device, icon name
// and pins are left out, so callers that need those to match set them separately, as the two
// partner methods below do.
void CZNTBlockItem::mf_Copy(const CZNTBlockItem* other)
{
    if (!other)
        return;
    mb_ShowComment = other->mb_ShowComment;
    mb_ShowMonitor = other->mb_ShowMonitor;
    mC_Comment = other->mC_Comment;
    mC_MonitorText = other->mC_MonitorText;
    mb_ShowSigNum = other->mb_ShowSigNum;
    mi_IconState = other->mi_IconState;
    mb_MonitorUpdated = other->mb_MonitorUpdated;
}

void CZNTBlockItem::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    // A block of a stored copy (keep 1) is already known by its id; a new
    // one is known by the controller's.
    if (!item || keep == 1)
        return;
    CZNTDecodedIds* ids = kal::platform::RequireService(mp_Doc ? mp_Doc->mfr_Services().mp_DecodedIds : nullptr,
                                                        "decoded objects");
    // Without the service the block keeps the id it has.
    if (ids)
        mi_ObjectId = ids->mfi_GetObjectId(item);
}

bool CZNTBlockItem::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    if (!other || !mfb_IsSameObj(other, flag != 0))
        return false;
    if (mC_IconName != other->mC_IconName || mui_DeviceLetter != other->mui_DeviceLetter || mui_DeviceNo != other->mui_DeviceNo
        || mi_DeviceType != other->mi_DeviceType || mC_Comment != other->mC_Comment || mb_ShowComment != other->mb_ShowComment
        || mb_ShowSigNum != other->mb_ShowSigNum || mb_ShowMonitor != other->mb_ShowMonitor)
        return false;
    // A flag of exactly 1 also compares wiring, for the pins that both blocks have; a null on
    // either side is passed over.
    if (flag == 1) {
        const int n = std::min(mC_Pins.size(), other->mC_Pins.size());
        for (int i = 0; i < n; ++i) {
            if (mC_Pins[i] && other->mC_Pins[i] && mC_Pins[i]->mfi_GetRawWireId() != other->mC_Pins[i]->mfi_GetRawWireId())
                return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- drawing

void CZNTBlockItem::mf_DrawText(ZNTPaintContext& dc, QPoint pos, const QByteArray& text)
{
    // The text is in code page 1251 and is converted for Qt here, as is the font's face name. The
    // document's font supplies face, weight and slant, while the size is fixed at 14; a weight of
    // 600 or more counts as bold.
    QPainter* p = dc.painter;
    const ZNTFontInfo& info = CZNTDoc::mfr_FontOf(mp_Doc);
    const QFont& font = CZNTLabelText::mfC_Font(kal::platform::fromCp1251(info.mC_FaceName), 14, info.mi_Weight >= 600,
                                                info.mb_Italic != 0);
    // Only the pen and the font change; putting them back costs far less
    // than saving the painter's whole state for every label.
    const QPen pen = p->pen();
    const QFont before = p->font();
    p->setPen(Qt::black);
    CZNTLabelText::mf_Draw(p, font, pos, kal::platform::fromCp1251(text));
    p->setFont(before);
    p->setPen(pen);
}

void CZNTBlockItem::mf_Draw(ZNTPaintContext& dc)
{
    if (mfb_IsSpecialDisplayName() || !dc.painter)
        return;
    QPainter* p = dc.painter;
    const DocRect icon = mfC_GetIconRect();
    // While it is dragged the block is only a dotted outline, without pins or labels. The cosmetic
    // pen keeps the line one pixel wide at any zoom.
    if (mfb_IsDraggedIn(dc)) {
        p->save();
        QPen pen(Qt::black, 1, Qt::DotLine);
        pen.setCosmetic(true);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        p->drawRect(QRect(icon.left, icon.top, icon.Width() - 1, icon.Height() - 1));
        p->restore();
        return;
    }
    // Outside edit mode the paint notes whether the icon lay in the visible part.
    if (!mfb_IsEditMode())
        mb_VisibleAtPaint = dc.visibleRect.Intersects(icon) ? 1 : 0;
    mf_DrawIcon(dc);
    const bool fbd = mfb_IsFbdDoc();
    if (fbd)
        mf_DrawPins(dc);
    // On a diagram, items with a slot letter show no device name; on other documents they do.
    if (mb_ShowSigNum == 1 && !(fbd && isSlotLetter(mui_DeviceLetter)))
        mf_DrawSigNum(dc);
    if (mb_ShowComment == 1)
        mf_DrawComment(dc);
    if (mb_ShowMonitor == 1) {
        // A printed page prepares its monitor text on the spot. On the screen the text is drawn
        // only once mb_MonitorUpdated says it is current.
        if (dc.printing) {
            mf_PrepareMonitorStr(1);
            if (mC_IconName != "SUBFBD WORD IO PIN")
                mf_DrawMntrInfo(dc);
        } else if (mb_MonitorUpdated) {
            mf_DrawMntrInfo(dc);
        }
    }
}

void CZNTBlockItem::mf_DrawIcon(ZNTPaintContext& dc)
{
    const DocRect icon = mfC_GetIconRect();
    // The lower limit for the state word applies to states 0 and 1 only; for others the smallest
    // int is passed, which no state can fall below.
    if (mp_Doc)
        DrawStatePicture(mp_Doc, dc.painter, mC_IconName, QRect(icon.left, icon.top, icon.Width(), icon.Height()), mi_IconState,
                         dc.printing, PictureFit::OwnSize,
                         mi_IconState == 0 || mi_IconState == 1 ? StateWordFloorOf(*this) : std::numeric_limits<int>::min());
    // A one-unit black frame around the icon.
    QPainter* p = dc.painter;
    const QPen penBefore = p->pen();
    const QBrush brushBefore = p->brush();
    QPen pen(Qt::black, 1);
    pen.setCosmetic(true); // one pixel at every zoom
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    // QPainter's drawRect with a one-pixel pen covers one pixel more than the given size, so a
    // 32-wide icon passes 31 and the frame stays on the icon's own edge.
    p->drawRect(QRect(icon.left, icon.top, icon.Width() - 1, icon.Height() - 1));
    p->setBrush(brushBefore);
    p->setPen(penBefore);
}

void CZNTBlockItem::mf_DrawComment(ZNTPaintContext& dc)
{
    const QPoint pos = mfC_GetCommentPos() + QPoint(0, 1);
    // Shows at most 16 characters; the text has one byte per character, so cutting by bytes cannot
    // split one.
    mf_DrawText(dc, pos, mC_Comment.left(16));
}

void CZNTBlockItem::mf_DrawSigNum(ZNTPaintContext& dc)
{
    mf_DrawText(dc, mfC_GetSigNumPos(), mf_GetDeviceName());
}

void CZNTBlockItem::mf_DrawMntrInfo(ZNTPaintContext& dc)
{
    if (mC_MonitorText.isEmpty())
        return;
    QPoint pos = mfC_GetMonitorTextPos();
    // Each line is drawn by itself, 14 units below the last, matching the font size in
    // mf_DrawText.
    for (const QByteArray& line : mC_MonitorText.split('\n')) {
        mf_DrawText(dc, pos, line);
        pos.ry() += 14;
    }
}

void CZNTBlockItem::mf_DrawPins(ZNTPaintContext& dc)
{
    for (int i = 0; i < mC_Pins.size(); ++i) {
        const CZNTPin* pin = mC_Pins[i];
        if (!pin)
            continue;
        const QImage bmp = mp_Doc->mfpC_GetPinBmp(pin->mfi_GetPinType());
        const QPoint pos = mfC_GetPinPosition(i);
        // An input's picture ends at the pin position and an output's begins there. With a picture
        // of 8 by 6 and a pin at (100, 50), an input is drawn from x 92, an output from x 100, and
        // both from y 47.
        const int x = pin->mfb_IsInputPin() ? pos.x() - bmp.width() : pos.x();
        const int y = pos.y() - bmp.height() / 2;
        if (dc.printing) {
            // The page gets a white ground under the picture first.
            dc.painter->fillRect(QRect(x, y, bmp.width(), bmp.height()), Qt::white);
        }
        dc.painter->drawImage(QPoint(x, y), bmp);
    }
}

bool CZNTBlockItem::mfb_Intersects(const DocRect& rect)
{
    if (mfb_IsSpecialDisplayName())
        return false;
    DocRect icon = mfC_GetIconRect();
    // On a diagram the pins stick out at the sides, so the area is widened by 8 there, and then by
    // 3 all round: an icon from x 100 to 132 is tested as 89 to 143.
    if (mfb_IsFbdDoc()) {
        icon.left -= 8;
        icon.right += 8;
    }
    icon.InflateRect(3, 3);
    return icon.Intersects(rect.Normalized());
}

bool CZNTBlockItem::mfb_IsOutOfBaseRect() const
{
    // The block counts as outside as soon as one corner of its framed rectangle leaves the sheet's
    // base rectangle.
    return !mfC_GetSheetBaseRect().HoldsCornersOf(mfC_GetFramedRect(!mfb_IsFbdDoc()));
}

int CZNTBlockItem::mfb_IsInIoRect(CZNTViewServices*)
{
    if (mfb_IsSpecialDisplayName() || !mp_Doc)
        return 0;
    const CZNTDoc* fbd = mp_Doc->mfpC_GetFbdDoc();
    if (!fbd)
        return 0;
    const DocRect icon = mfC_GetIconRect();
    // Asks the slots of the block's own sheet. The first overlap shows the error and ends the
    // search, so a caller that gets 1 must not show a second message.
    for (CZNTFbdIoRect* slot : fbd->mf_GetIoRects(mi_WndId)) {
        if (slot->mfC_GetRect().Intersects(icon)) {
            kal::model::ShowError(13052);
            return 1;
        }
    }
    return 0;
}

// ---------------------------------------------------------------- mouse

void CZNTBlockItem::OnLButtonDown(CZNTViewServices* view, unsigned flags, const QPoint& point)
{
    if (ZNTObjectDrag* drag = mfp_BeginDragIn(view)) {
        // The press point and, with snapping, the icon's corner are noted before the base class
        // handles the press. mf_MoveBack needs them to undo the move.
        drag->mf_NotePress(point);
        if (mfr_Grid().mfb_Snap()) {
            drag->snapPending = true;
            drag->downCorner = mfC_GetIconPos();
        }
    }
    CZNTDrawObj::OnLButtonDown(view, flags, point);
}

void CZNTBlockItem::OnMouseMove(CZNTViewServices* view, unsigned flags, const QPoint& point)
{
    // Without the mouse capture or a drag of this block, the move is none of its business.
    ZNTObjectDrag* drag = view && view->mfb_HasCapture() ? mfp_DragIn(view) : nullptr;
    if (!drag)
        return;
    const bool snap = mfr_Grid().mfb_Snap();
    // Small movements near the press are ignored, so a click does not shift the block. With
    // snapping on they still go through, as the block may have to be brought onto the grid.
    const bool left = drag->mfb_PointerLeftPress(point);
    if (!left && !snap)
        return;
    if (left)
        drag->dragging = true;
    const bool fbd = mfb_IsFbdDoc();
    // On the first step the icon leaves its slot, which is marked empty. This must come before the
    // move is noted, since it depends on mfb_HasMoved. mf_MoveBack marks the slot filled again.
    if (fbd && !drag->mfb_HasMoved() && isSlotLetter(mui_DeviceLetter))
        if (CZNTFbdIoRect* slot = mp_Doc->mfpC_GetIoRect(mui_DeviceLetter, mui_DeviceNo, mi_WndId))
            slot->mf_SetIconPresent(false);

    bool snapped = false;
    if (snap && drag->snapPending) {
        const int h = mfr_Grid().mi_HorzSpace, v = mfr_Grid().mi_VertSpace;
        const DocRect base = mfC_GetSheetBaseRect();
        DocRect r = mC_Rect;
        if (fbd) {
            // On a diagram the grid is measured from an origin 39 and 27 units inside the
            // rectangle's corner. With a spacing of 10 and a left edge at 142, x0 is 103: off the
            // grid, so the block is shifted by the snapped value minus 103.
            int x0 = r.left - 39, y0 = r.top - 27;
            if ((x0 % h != 0 || y0 % v != 0) && x0 > 0 && x0 <= base.right - 12 - h) {
                const int nx = mfi_SnapToGrid(x0, h), ny = mfi_SnapToGrid(y0, v);
                r.OffsetRect(nx - x0, ny - y0);
                // Moving down by whole grid steps brings the block below the top edge without
                // taking it off the grid.
                while (r.top < base.top)
                    r.OffsetRect(0, v);
                if (r.bottom < base.bottom) {
                    // The step is measured from the rectangle before and after mf_MoveTo, so the
                    // drag notes what the block really moved, not what was asked for.
                    const QPoint from = mC_Rect.TopLeft();
                    mf_MoveTo(r, view);
                    drag->mf_NoteOwnStep(drag->last, mC_Rect.TopLeft() - from);
                    snapped = true;
                }
            }
        } else {
            // Here the icon's corner itself is put on the grid, without an offset.
            const QPoint origin = mfC_GetIconPos();
            const int x1 = origin.x(), y1 = origin.y();
            if ((x1 % h != 0 || y1 % v != 0) && base.left < x1 && x1 <= base.right) {
                r.OffsetRect(mfi_SnapToGrid(x1, h) - x1, mfi_SnapToGrid(y1, v) - y1);
                while (r.top + kIconMargin < base.top)
                    r.OffsetRect(0, v);
                // The snap may not take the icon off the frame.
                if (base.HoldsCornersOf(r.Inflated(-kIconMargin, -kIconMargin))) {
                    const QPoint from = mC_Rect.TopLeft();
                    mf_MoveTo(r, view);
                    drag->mf_NoteOwnStep(drag->last, mC_Rect.TopLeft() - from);
                    snapped = true;
                }
            }
        }
        // One attempt per press, whether or not the block was shifted; later moves follow the
        // pointer.
        drag->snapPending = false;
    }
    if (!snapped) {
        DocRect r = mC_Rect;
        // Moves by the pointer's step since the last one, so the grip on the block stays the same.
        r.OffsetRect(point - drag->last);
        mf_MoveTo(r, view);
    }
    if (fbd) {
        for (int i = 0; i < mC_Pins.size(); ++i) {
            CZNTPin* pin = mC_Pins[i];
            if (!pin || pin->mfi_GetRawWireId() == -1)
                continue;
            CZNTConnect* connect = mp_Doc->mfpC_GetConnectObj(pin->mfi_GetRawWireId());
            if (!connect)
                continue;
            // A wire with a parent wire, or one that says it must be, is laid anew; the others
            // only have the end at this pin adjusted. The block has already moved by now, so the
            // wires see its new place.
            if (connect->mfi_GetParentWireId() != -1 || connect->mfb_IsWireToRedraw(mi_ObjectId, i))
                connect->mf_Redraw();
            else
                connect->mf_ModifyWire(mi_ObjectId, i);
        }
    }
    if (mp_Doc) {
        mp_Doc->SetModifiedFlag();
        mp_Doc->UpdateAllViews();
    }
    if (!snapped)
        drag->last = point; // a snapping step leaves the pointer's step to the next move
    mf_ScrollIntoView(view);
}

void CZNTBlockItem::OnLButtonUp(CZNTViewServices* view, unsigned flags, const QPoint& point)
{
    mf_EndRelease(view, flags, point, ZNTReleaseEnds::Move);
}

void CZNTBlockItem::mf_EndPlacing(CZNTViewServices* view, unsigned flags, const QPoint& point)
{
    mf_EndRelease(view, flags, point, ZNTReleaseEnds::Placing);
}

void CZNTBlockItem::mf_EndRelease(CZNTViewServices* view, unsigned flags, const QPoint& point, ZNTReleaseEnds ends)
{
    // Stands in when the view has no drag for this block, so the code below needs no null test.
    ZNTObjectDrag untaken;
    ZNTObjectDrag& drag = mfr_DragIn(view, untaken);
    drag.dragging = false;
    // The mouse is released first: the end of a placing may delete the item.
    CZNTDrawObj::OnLButtonUp(view, flags, point);
    if (mp_Doc && mp_Doc->IsA() == TypeCode::HmiDoc)
        mf_EndMoveHmi(view, drag, ends);
    else
        mf_EndMoveFbd(view, drag, ends);
}

void CZNTBlockItem::mf_Refuse(CZNTViewServices* view, ZNTObjectDrag& drag, ZNTReleaseEnds ends)
{
    // A placing refused takes its just-recorded step with it, which the
    // guard would keep; a move sent back is no change it would see.
    if (view)
        view->mf_ClearUndoBuffer();
    // mf_DeleteFromView ends with delete this, so after a refused placing neither this method nor
    // its callers may touch the object.
    if (ends == ZNTReleaseEnds::Placing)
        mf_DeleteFromView(view);
    else
        mf_MoveBack(view, drag);
}

void CZNTBlockItem::mf_MoveBack(CZNTViewServices* view, ZNTObjectDrag& drag)
{
    DocRect r = mC_Rect;
    // A snapped block has not moved exactly as the pointer did, so its way back is worked out from
    // the corner noted at the press. Otherwise the pointer's way is reversed: pressed at (100,
    // 100) and last at (130, 110), the block goes back by (-30, -10).
    if (mfr_Grid().mfb_Snap()) {
        r.OffsetRect(drag.downCorner - mfC_GetIconPos());
    } else {
        r.OffsetRect(drag.down - drag.last);
    }
    const bool moved = r != mC_Rect;
    mC_Rect = r;
    // Back where it was: there is no move to record for Undo.
    drag.last = drag.down;
    mf_RestoreScrollPos(view, drag);
    if (mfb_IsFbdDoc() && isSlotLetter(mui_DeviceLetter)) {
        // An icon that came from a slot goes back into it: the slot counts as filled again, and
        // the block takes the slot's rectangle plus the margin, whatever was worked out above.
        if (CZNTFbdIoRect* slot = mp_Doc->mfpC_GetIoRect(mui_DeviceLetter, mui_DeviceNo, mi_WndId)) {
            slot->mf_SetIconPresent(true);
            mC_Rect = slot->mfC_GetRect().Inflated(kIconMargin, kIconMargin);
        }
    }
    // Wires are redrawn once mC_Rect is final, as they are laid by the pin positions derived from
    // it.
    if (moved && mfb_IsFbdDoc())
        mf_RedrawWiring();
    if (mp_Doc)
        mp_Doc->UpdateAllViews();
}

void CZNTBlockItem::mf_CancelMove(CZNTViewServices* view, ZNTObjectDrag& drag)
{
    if (!drag.mfb_HasMoved())
        return;
    // The drag is sent back before its flag is cleared; without a move there is nothing to
    // restore.
    mf_MoveBack(view, drag);
    drag.dragging = false;
}

void CZNTBlockItem::mf_EndMoveFbd(CZNTViewServices* view, ZNTObjectDrag& drag, ZNTReleaseEnds ends)
{
    bool refused = mfb_IsInIoRect(view) != 0;
    // The sheet's edge is checked only if no slot was hit, so the user sees one message at most.
    // mfb_IsInIoRect has already shown its own.
    if (!refused && mfb_IsOutOfBaseRect()) {
        // The message is left out when the view already reports the drop as rejected.
        if (!view || !view->mfb_DropRejected())
            kal::model::ShowError(13068);
        refused = true;
    }
    if (refused) {
        mf_Refuse(view, drag, ends);
        return;
    }
    if (view)
        view->mfi_InvalidateObj(this);
}

void CZNTBlockItem::mf_EndMoveHmi(CZNTViewServices* view, ZNTObjectDrag& drag, ZNTReleaseEnds ends)
{
    // This path has no slot check; the sheet's edge alone decides.
    if (!mfb_IsOutOfBaseRect()) {
        if (view)
            view->mfi_InvalidateObj(this);
        return;
    }
    if (!view || !view->mfb_DropRejected())
        kal::model::ShowError(13082);
    mf_Refuse(view, drag, ends);
}

void CZNTBlockItem::mf_TestDevice()
{
    // A click while the program runs toggles the block's own device.
    if (mb_MonitorMark || IsA() == TypeCode::GSMSMS)
        return;
    CZNTBlockItem* target = this;
    if (mp_Doc && mp_Doc->IsA() == TypeCode::HmiDoc) {
        CZNTDoc* fbd = mp_Doc->mfpC_GetPartnerDoc();
        // The partner block in the FBD document has the same object id, and it is the one handed
        // on for the write.
        target = fbd ? fbd->mfpC_GetBlockItem(mi_ObjectId) : nullptr;
        if (!target) {
            kal::model::ShowError(13215);
            return;
        }
    }
    // Only state 1 is switched off; 0 and the neutral state 2 are both switched on.
    const int value = mi_IconState == 1 ? 0 : 1;
    // The picture changes only after the write succeeded, so it does not show a state the device
    // never got.
    if (mfb_WriteOwnDevice(target, value))
        mf_SetIconState(value);
}

bool CZNTBlockItem::mfb_WriteOwnDevice(CZNTBlockItem* target, int value)
{
    CZNTOnlineServices* online = mp_Doc ? mp_Doc->mfr_Services().mp_Online : nullptr;
    if (!kal::platform::RequireService(online, "online services"))
        return false;
    // The service reports success as 0, which becomes true here.
    return online->mfi_WriteOwnDevice(target, value) == 0;
}

void CZNTBlockItem::OnLButtonDblClk(unsigned)
{
    if (mfb_IsSubFbdIoPin())
        return;
    CZNTDialogLauncher* launcher =
        kal::platform::RequireService(mp_Doc ? mp_Doc->mfr_Services().mp_DialogLauncher : nullptr, "block dialogs");
    if (!launcher)
        return;
    // The dialog works on a copy, so cancelling it leaves the block unchanged.
    ZNTCommentInfo info{mC_Comment, mb_ShowComment, mb_ShowSigNum, mb_ShowMonitor};
    if (!launcher->mfb_RunSignalDialog(this, info))
        return;
    mC_Comment = info.mC_Comment;
    mb_ShowComment = info.mb_ShowComment;
    mb_ShowSigNum = info.mb_ShowSigNum;
    // Keys and special system signals have no partner to follow.
    if (mui_DeviceLetter != 'M' && mui_DeviceLetter != 'K')
        mf_UpdatePartnerItem(0);
    if (mp_Doc) {
        mp_Doc->UpdateAllViews();
        mp_Doc->SetModifiedFlag();
    }
    mf_InvalidateIn(nullptr);
    // A user function wired to the item shows its comment on the pin.
    mf_UpdateUserFuncComments();
}

void CZNTBlockItem::mf_RedrawWiring()
{
    if (!mfb_IsFbdDoc())
        return;
    for (CZNTPin* pin : mC_Pins)
        if (pin)
            pin->mf_RedrawWiring();
}

void CZNTBlockItem::mf_DeleteFromView(CZNTViewServices* view)
{
    // The document lets go of the item before it is destroyed, and the view drops its selection,
    // so neither is left with a dangling pointer. Callers must not use the object after this.
    if (mp_Doc)
        mp_Doc->mf_RemoveBlockItem(mi_ObjectId);
    if (view) {
        view->mf_Deselect(this);
        view->mf_InvalidateAll();
    }
    delete this;
}

void CZNTBlockItem::mf_UpdatePartnerItem(int flag)
{
    CZNTDoc* partnerDoc = mp_Doc ? mp_Doc->mfpC_GetPartnerDoc() : nullptr;
    CZNTBlockItem* partner = partnerDoc ? partnerDoc->mfpC_GetBlockItem(mi_ObjectId) : nullptr;
    if (!partner)
        return;
    // With the flag set, icon name and device type are carried over too. When the type changes to
    // 1, all of the partner's pins become word outputs. With flag 0 only the fields of mf_Copy
    // follow.
    if (flag) {
        partner->mC_IconName = mC_IconName;
        if (partner->mi_DeviceType != mi_DeviceType) {
            partner->mi_DeviceType = mi_DeviceType;
            if (mi_DeviceType == 1)
                for (CZNTPin* pin : partner->mC_Pins)
                    if (pin)
                        pin->mf_SetPinType(PIN_WORD_OUT);
        }
    }
    partner->mf_Copy(this);
    if (mfb_IsEditMode())
        partner->mf_InvalidateIn(nullptr);
}

void CZNTBlockItem::mf_ReplacePartnerItem(int oldId)
{
    CZNTDoc* partnerDoc = mp_Doc ? mp_Doc->mfpC_GetPartnerDoc() : nullptr;
    CZNTBlockItem* partner = partnerDoc ? partnerDoc->mfpC_GetBlockItem(oldId) : nullptr;
    // A vacant signal may not take the place of a partner that is not vacant.
    if (!partner || (mfb_IsVacantSig() && !partner->mfb_IsVacantSig()))
        return;
    // The document finds items by id, so the partner is taken out under its old id before that
    // changes and put back under the new one. The old values are kept in case that fails.
    partnerDoc->mf_RemoveBlockItem(oldId);
    const unsigned oldLetter = partner->mui_DeviceLetter, oldNumber = partner->mui_DeviceNo;
    const QByteArray oldName = partner->mC_IconName;
    partner->mui_DeviceLetter = mui_DeviceLetter;
    partner->mui_DeviceNo = mui_DeviceNo;
    partner->mi_ObjectId = mi_ObjectId;
    partner->mC_IconName = mC_IconName;
    // The partner only changes its key: the memory is not asked again.
    if (!partnerDoc->mfb_PutBackBlockItem(mi_ObjectId, partner)) {
        // Another item holds the key: the partner keeps its item as it was.
        partner->mui_DeviceLetter = oldLetter;
        partner->mui_DeviceNo = oldNumber;
        partner->mi_ObjectId = oldId;
        partner->mC_IconName = oldName;
        partnerDoc->mfb_PutBackBlockItem(oldId, partner);
        return;
    }
    // Comment and display settings follow only once the partner holds its new key.
    partner->mf_Copy(this);
    partner->mf_InvalidateIn(nullptr);
}
