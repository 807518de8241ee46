/*
 * Holds one function block of the wizard's circuit: its device code and number, its display
 * settings, the pins it owns and a flag telling what happened to it. An item gets its contents
 * from InitNewItem, ImportBlockItem or CopyItem; after that Connect and the other editing methods
 * report through SetChanged, which moves the flag on. GetOperationFlag returns the flag and first
 * gathers changes made directly on the pins. Links are stored as device code, number and pin at
 * each end, not as pointers.
 */
#include "wizard/model/wizblockitem.h"

#include <cstdarg>

#include "model/blockitem.h"
#include "model/doc.h"
#include "model/pin.h"
#include "platform/strings.h"
#include "wizard/model/wizmap.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizservices.h"
#include "wizard/model/specialsig.h"

QString FormatString(unsigned id, ...)
{
    const QByteArray format = kal::platform::LoadString(id).toUtf8();
    va_list args;
    va_start(args, id);
    QString text = QString::vasprintf(format.constData(), args);
    va_end(args);
    return text;
}

namespace {
// A wizard circuit never takes a block number above this, on either series.
constexpr unsigned kMaxWizardBlock = 64;
}

CWizBlockItem::~CWizBlockItem()
{
    DeletePins();
}

void CWizBlockItem::DeletePins()
{
    for (CWizPin* pin : m_Pins)
        delete pin;
    m_Pins.clear();
}

void CWizBlockItem::AddPin(QPoint position, int side, int type)
{
    m_Pins.push_back(new CWizPin(position, side, type));
}

int CWizBlockItem::FirstPinOfType(int type) const
{
    for (size_t i = 0; i < m_Pins.size(); ++i) {
        if (m_Pins[i]->GetPinType() == type)
            return int(i);
    }
    return -1;
}

// A pin number of -1, as FirstPinOfType gives when it finds nothing, yields null like any other
// bad index, so Connect then simply returns false.
CWizPin* CWizBlockItem::GetPinObj(int n) const
{
    return n >= 0 && n < int(m_Pins.size()) ? m_Pins[size_t(n)] : nullptr;
}

bool CWizBlockItem::GetDeviceInfo(unsigned& code, unsigned& number) const
{
    if (m_DeviceCode == 0)
        return false;
    code = m_DeviceCode;
    number = m_DeviceNumber;
    return true;
}

bool CWizBlockItem::SetDeviceInfo(unsigned code, unsigned number)
{
    if (m_DeviceCode != 0 || m_DeviceNumber != 0)
        return false;
    m_DeviceCode = code;
    m_DeviceNumber = number;
    return true;
}

bool CWizBlockItem::SetDocument(CZNTDoc* doc)
{
    if (m_Doc || !doc)
        return false;
    m_Doc = doc;
    return true;
}

bool CWizBlockItem::InitNewItem(CZNTDoc* doc)
{
    SetDocument(doc);
    if (m_DeviceCode == 0) {
        m_DeviceCode = 'B';
        // The numbers the map holds are passed as taken, so that a new item does not get one of
        // them.
        QSet<int> taken;
        if (m_IdMap)
            taken = m_IdMap->BlockNumbers();
        const int number = m_Doc ? m_Doc->mfi_CreateBlockItemsId('B', 0, &taken) : -1;
        if (!m_Doc) {
            // An item made only to look at its kind takes no number.
            m_DeviceNumber = 0;
        } else if (unsigned(number) > kMaxWizardBlock) {
            // A result of -1 becomes a huge value through the unsigned cast, so it ends up here
            // too, like 65 and above. The item then gets 65, just past the limit.
            kal::wizard::AbortWizard(true);
            m_DeviceNumber = kMaxWizardBlock + 1;
        } else {
            m_DeviceNumber = unsigned(number);
        }
        m_Flag = New;
    } else {
        m_Flag = DeviceItem;
    }
    m_ShowComment = m_ShowSigNum = m_ShowMonitor = true;
    m_Comment.clear();
    return true;
}

// Copies the identity and flag as well, and clones the pins so that each item deletes its own. The
// old pins are deleted before cloning, so other must be a different object. The label and m_IdMap
// stay as they are.
bool CWizBlockItem::CopyItem(const CWizBlockItem* other)
{
    m_Flag = other->m_Flag;
    m_Doc = other->m_Doc;
    m_IconSize = other->m_IconSize;
    m_Comment = other->m_Comment;
    m_DeviceCode = other->m_DeviceCode;
    m_DeviceNumber = other->m_DeviceNumber;
    m_DeviceType = other->m_DeviceType;
    m_IconName = other->m_IconName;
    m_ParamsSet = other->m_ParamsSet;
    m_ShowComment = other->m_ShowComment;
    m_ShowSigNum = other->m_ShowSigNum;
    m_ShowMonitor = other->m_ShowMonitor;
    DeletePins();
    for (const CWizPin* pin : other->m_Pins)
        m_Pins.push_back(new CWizPin(*pin));
    return true;
}

bool CWizBlockItem::ImportBlockItem(CZNTBlockItem* block, CZNTDoc* doc)
{
    // Document, code and number must be set before the pins are read: ConnectedPinIndex uses all
    // three to find this item at the far block.
    SetDocument(doc);
    m_Flag = Imported;
    block->mf_GetDeviceInfo(m_DeviceCode, m_DeviceNumber);
    m_DeviceType = unsigned(block->mfb_GetDeviceType());
    m_IconName = block->mfC_GetIconName();
    m_IconSize = block->mfC_GetIconSize();
    m_Comment = block->mfC_GetComment();
    m_ShowComment = block->mfb_GetCmntDspFlag();
    m_ShowSigNum = block->mfb_GetSigNumDspFlag();
    m_ShowMonitor = block->mfb_GetMntrInfoDspFlag();
    m_ParamsSet = true;
    for (int i = 0; i < block->mfi_GetNoOfPins(); ++i) {
        const CZNTPin* pin = block->mfpC_GetPinObj(i);
        if (!pin)
            continue;
        if (i < int(m_Pins.size()))
            m_Pins[size_t(i)]->SetFromPin(pin);
        else
            m_Pins.push_back(new CWizPin(pin));
        unsigned code = 0, number = 0;
        if (block->mfb_GetConnectDeviceInfo(i, code, number)) {
            int id = -1;
            block->mfb_GetConnectDeviceId(i, id);
            m_Pins[size_t(i)]->InitConnection(code, int(number), ConnectedPinIndex(block, i), id);
        }
    }
    return true;
}

// The pin at the far end of a wired pin: for an output the first pin of the
// far block that this item feeds, for an input the far block's first output
// of the pin's kind.
int CWizBlockItem::ConnectedPinIndex(const CZNTBlockItem* block, int pin) const
{
    unsigned code = 0, number = 0;
    if (!m_Doc || !block->mfb_GetConnectDeviceInfo(pin, code, number))
        return -1;
    const CZNTBlockItem* far = m_Doc->mfpC_GetBlockItem(code, number);
    if (!far)
        return -1;
    const int type = block->mfpC_GetPinObj(pin)->mfi_GetPinType();
    for (int j = 0; j < far->mfi_GetNoOfPins(); ++j) {
        const CZNTPin* farPin = far->mfpC_GetPinObj(j);
        if (!farPin)
            continue;
        if (type == PIN_BIT_OUT || type == PIN_WORD_OUT) {
            unsigned c = 0, n = 0;
            // An output is matched from the far side: if this is B3 and the far block's pins 0 and
            // 1 are wired to M1 and B3, the result is 1.
            if (far->mfb_GetConnectDeviceInfo(j, c, n) && c == m_DeviceCode && n == m_DeviceNumber)
                return j;
        } else if ((type == PIN_BIT_IN || type == PIN_BIT_IN2) && farPin->mfi_GetPinType() == PIN_BIT_OUT) {
            return j;
        } else if (type == PIN_WORD_IN && farPin->mfi_GetPinType() == PIN_WORD_OUT) {
            return j;
        }
    }
    return -1;
}

void CWizBlockItem::SetIconName(const QByteArray& name)
{
    if (name == m_IconName)
        return;
    SetChanged();
    m_IconName = name;
}

// New stays New and DeviceItem becomes New; every other state ends as Changed. That includes
// Delete, which MarkDeleted gives only to items that were Imported, Changed or Delete, so changing
// a deleted item brings it back as a changed one.
void CWizBlockItem::SetChanged()
{
    if (m_Flag == Delete)
        m_Flag = Changed;
    else if (m_Flag == DeviceItem)
        m_Flag = New;
    else if (m_Flag != New)
        m_Flag = Changed;
}

int CWizBlockItem::GetOperationFlag()
{
    if (m_Flag == Imported) {
        bool changed = false;
        // TakeChanged stands before the || so that it runs for each pin; the other way round the
        // loop would skip the pins after the first change.
        for (CWizPin* pin : m_Pins)
            changed = pin->TakeChanged() || changed;
        if (changed)
            m_Flag = Changed;
    }
    return m_Flag;
}

QString CWizBlockItem::GetDeviceName() const
{
    return FormatString(24677, int(m_DeviceCode), int(m_DeviceNumber));
}

int CWizBlockItem::GetSpecialSigNo() const
{
    return GetSpecialSigType(m_DeviceCode, m_DeviceNumber);
}

// Both pins are checked before either is written, so a refusal changes nothing. Only these two
// pins are updated: a former partner keeps its own record of the old link.
bool CWizBlockItem::Connect(int pin, CWizBlockItem* other, int otherPin)
{
    CWizPin* mine = GetPinObj(pin);
    CWizPin* theirs = other ? other->GetPinObj(otherPin) : nullptr;
    if (!mine || !theirs || !mine->CanConnect(theirs))
        return false;
    if (mine->SetConnection(other->m_DeviceCode, int(other->m_DeviceNumber), otherPin))
        SetChanged();
    if (theirs->SetConnection(m_DeviceCode, int(m_DeviceNumber), pin))
        other->SetChanged();
    return true;
}

bool CWizBlockItem::CopyConnections(const CWizBlockItem* other)
{
    // Only between items of one kind (every item is of the plain item's kind).
    if (!other || (IsA() != 2000 && IsA() != other->IsA()))
        return false;
    // Pins are paired by index up to the shorter list, and just this item's side is written; the
    // items at the far ends keep their records.
    for (int i = 0; i < other->GetNoOfPins() && i < GetNoOfPins(); ++i) {
        const CWizPin* from = other->m_Pins[size_t(i)];
        if (from->GetPinType() != CWizPin::BitIn && from->GetPinType() != CWizPin::BitOut)
            continue;
        CWizPin* to = m_Pins[size_t(i)];
        bool changed = false;
        if (from->IsConnected()) {
            unsigned code = 0, number = 0;
            int farPin = -1;
            from->GetConnectedDeviceInfo(code, number, farPin);
            changed = to->SetConnection(code, int(number), farPin);
        } else {
            changed = to->Disconnect();
        }
        if (changed)
            SetChanged();
    }
    return true;
}

// Clears this side of the links only and returns the number of pins, not of links cut.
int CWizBlockItem::DisconnectAll()
{
    for (CWizPin* pin : m_Pins) {
        if (pin->Disconnect())
            SetChanged();
    }
    return int(m_Pins.size());
}

bool CWizBlockItem::HasConnection() const
{
    for (const CWizPin* pin : m_Pins) {
        if (pin->IsConnected())
            return true;
    }
    return false;
}

void CWizBlockItem::MarkDeleted()
{
    if (m_Flag == Changed || m_Flag == Delete || m_Flag == Imported)
        m_Flag = Delete;
}

void CWizBlockItem::TakeDialogData(const WizItemDialogResult& dlg)
{
    m_ShowSigNum = dlg.showSigNum;
    m_ShowMonitor = dlg.showMonitor;
    m_ShowComment = dlg.showComment;
    m_Comment = dlg.comment;
    SetChanged();
}

// The flag counts too, so two items with equal contents differ when one is Imported and the other
// Changed. Icon and label are not compared.
bool CWizBlockItem::IsDifferent(const CWizBlockItem* other) const
{
    if (m_Pins.size() != other->m_Pins.size())
        return true;
    for (size_t i = 0; i < m_Pins.size(); ++i) {
        if (m_Pins[i]->IsDifferent(other->m_Pins[i]))
            return true;
    }
    return m_DeviceType != other->m_DeviceType || m_DeviceCode != other->m_DeviceCode
        || m_DeviceNumber != other->m_DeviceNumber || m_Flag != other->m_Flag || m_Comment != other->m_Comment
        || m_ShowComment != other->m_ShowComment || m_ShowSigNum != other->m_ShowSigNum
        || m_ShowMonitor != other->m_ShowMonitor;
}

// Here any label is simply dropped; the result is true, with an empty rectangle, only if there was
// one to drop.
bool CWizBlockItem::UpdateLabel(CMonSignal*, DocRect* rect)
{
    if (m_Label.isEmpty())
        return false;
    m_Label.clear();
    if (rect)
        *rect = DocRect();
    return true;
}

// The rectangle starts below the icon, reaches 25 past it on both sides and takes 14 per line plus
// 1: a 40 by 40 icon with two lines gives (-25, 40, 65, 69). An unchanged text returns false and
// leaves rect alone.
bool CWizBlockItem::SetMonitorLabel(const QString& text, DocRect* rect)
{
    if (text == m_Label)
        return false;
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    if (rect)
        *rect = DocRect(-25, m_IconSize.height(), m_IconSize.width() + 25, m_IconSize.height() + 1 + 14 * lines);
    m_Label = text;
    return true;
}
