/*
 * Models a signal terminal with one or two pins, laid out according to its device code.
 * SetDeviceInfo stores the code and InitNewItem rebuilds the pins from it, so the code has to be
 * set first; ImportIoRect and SetSpecialSig keep this order. Giving an input another icon can swap
 * its output between bit and word, depending on the analog flag listed for the icon name in the
 * document.
 */
#include "wizard/model/wizsig.h"

#include "model/doc.h"
#include "model/fbddoc.h"
#include "model/iorect.h"
#include "model/sig.h"
#include "wizard/model/circuitnode.h"
#include "wizard/model/specialsig.h"
#include "wizard/model/wizpin.h"

#include <QPainter>

namespace {
constexpr int kSigSize = 24;
}

CWizSig::CWizSig()
{
    m_IconSize = QSize(kSigSize, kSigSize);
    m_ParamsSet = true;
}

// Only inputs and special signals take the input form; an empty expansion
// input ('J') is an input terminal too.
bool CWizSig::IsInputCode(unsigned code)
{
    return code == 'I' || code == 'M' || code == 'K' || code == 'J';
}

bool CWizSig::InitNewItem(CZNTDoc* doc)
{
    m_DeviceType = 0;
    m_AnalogValue = 0;
    DeletePins();
    const int cx = m_IconSize.width(), cy = m_IconSize.height();
    if (IsInputCode(m_DeviceCode)) {
        // With the 24 by 24 icon this pin sits at (24, 12), the middle of the right edge.
        AddPin({cx, cy / 2}, 1, CWizPin::BitOut);
        m_Direction = 0;
    } else {
        // The input goes in ahead of the output because GetChainInputPin, and EncSIG in the trial
        // run, look for it at index 0.
        AddPin({0, cy / 2}, 0, CWizPin::BitIn);
        AddPin({cx, cy / 2}, 1, CWizPin::BitOut);
        m_Direction = 1;
    }
    return CWizBlockItem::InitNewItem(doc);
}

bool CWizSig::CopyItem(const CWizBlockItem* other)
{
    // An item of another class has no direction or analog value to give; then the base part alone
    // is copied.
    if (const auto* sig = dynamic_cast<const CWizSig*>(other)) {
        m_AnalogValue = sig->m_AnalogValue;
        m_Direction = sig->m_Direction;
    }
    return CWizBlockItem::CopyItem(other);
}

// The block must not be null, which ImportIoRect checks before calling. A block that is no
// CZNTSig, or a signal that is neither input nor output, leaves the direction as it was.
bool CWizSig::ImportBlockItem(CZNTBlockItem* block, CZNTDoc* doc)
{
    if (const auto* sig = dynamic_cast<const CZNTSig*>(block)) {
        if (sig->mfb_IsInputSignal())
            m_Direction = 0;
        else if (sig->mfb_IsOutputSignal())
            m_Direction = 1;
    }
    m_AnalogValue = block->mfi_GetAnalogValue();
    return CWizBlockItem::ImportBlockItem(block, doc);
}

void CWizSig::SetIconName(const QByteArray& name)
{
    if (name.isEmpty()) {
        // Removing the icon: a diagram signal is to be deleted, a new one withdrawn.
        m_IconName.clear();
        if (m_Flag == Changed || m_Flag == Imported)
            m_Flag = Delete;
        else if (m_Flag == New)
            m_Flag = DeviceItem;
        // Leaving here skips the pin swap, so the output keeps its last kind.
        return;
    }
    if (IsInputSignal()) {
        // Both kinds are worked out before the base call replaces m_IconName. The pin is swapped
        // only when the kind changes, because the swap deletes the pin object and its connection
        // with it.
        const bool wasDigital = IsDigitalIcon(GetDocument(), m_IconName), isDigital = IsDigitalIcon(GetDocument(), name);
        if (wasDigital && !isDigital)
            SetOutputPinKind(1);
        else if (!wasDigital && isDigital)
            SetOutputPinKind(0);
    }
    CWizBlockItem::SetIconName(name);
}

// The registry's analog flag decides; "METER" is always analog and a name
// the registry does not know is digital.
bool CWizSig::IsDigitalIcon(const CZNTDoc* program, const QByteArray& name)
{
    if (name == "METER")
        return false;
    if (!program)
        return true;
    for (const auto& e : *program->mfpC_GetAccUSigList()) {
        const CZNTAccUSigInfo* info = e.value;
        if (!info || info->mC_Name != name)
            continue;
        // A flag other than 0 or 1 settles nothing: the search goes on to later entries of the
        // same name.
        if (info->mi_Flag == 0)
            return true;
        if (info->mi_Flag == 1)
            return false;
    }
    return true;
}

// Meant for an input signal, whose single pin is the output; on a two-pin signal index 0 is the
// input. Pointers to the old pin are invalid afterwards. The kind is also kept as the device type,
// where EncSIG reads 1 as a word input.
void CWizSig::SetOutputPinKind(int kind)
{
    if (!m_Pins.empty()) {
        delete m_Pins.front();
        m_Pins.erase(m_Pins.begin());
    }
    AddPin({m_IconSize.width(), m_IconSize.height() / 2}, 1, kind);
    m_DeviceType = unsigned(kind);
}

bool CWizSig::SetDeviceInfo(unsigned code, unsigned number)
{
    // Other codes, 'J' among them, leave the direction alone until InitNewItem derives it from
    // IsInputCode.
    if (code == 'B' || code == 'O')
        m_Direction = 1;
    else if (code == 'I' || code == 'K' || code == 'M')
        m_Direction = 0;
    return CWizBlockItem::SetDeviceInfo(code, number);
}

int CWizSig::GetChainInputPin(CWizPin** pin)
{
    CWizPin* first = GetPinObj(0);
    // Filled even when the result is -1: an input signal hands back its output pin that way.
    if (pin)
        *pin = first;
    return first && first->GetPinType() == CWizPin::BitIn ? 0 : -1;
}

bool CWizSig::DrawIcon(QPainter* dc, int x, int y, int state)
{
    const DocRect icon(x, y, x + m_IconSize.width(), y + m_IconSize.height());
    DrawDeviceName(dc, icon, state);
    DrawFrame(dc, icon, state);
    if (m_IconName.isEmpty())
        return true;
    const auto* fbd = dynamic_cast<const CFBDDoc*>(m_Doc);
    if (IsVacant() && (state == Greyed || state == MonitorOn || state == MonitorOff) && fbd) {
        unsigned on = 0, off = 0, edit = 0;
        fbd->mf_GetWireClrInfo(on, off, edit);
        const unsigned c = state == MonitorOn ? on : off;
        // Red is in the lowest byte: 0x00FF8000 becomes red 0, green 128, blue 255.
        dc->fillRect(icon.Inflated(1, 1).toQRect(), QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    } else {
        DrawDocIcon(dc, x, y, state);
    }
    DrawOptionText(dc, x, y, state);
    DrawPins(dc, x, y);
    return true;
}

void CWizSig::PlaceNode(CWizCircuitNode* node, int x, int y)
{
    // Only an output with a neighbour in slot 0 is left to the base class; other signals take the
    // given point directly.
    if (IsOutputSignal() && node && node->GetNeighbour(0)) {
        CWizBlockItem::PlaceNode(node, x, y);
        return;
    }
    SetNodeRectAt(node, QPoint(x, y));
}

bool CWizSig::ImportIoRect(CZNTFbdIoRect* rect, CZNTDoc* doc)
{
    unsigned code = 0, number = 0;
    rect->mf_GetDeviceInfo(code, number);
    if (rect->mb_IsIconPresent()) {
        CZNTBlockItem* block = doc ? doc->mfpC_GetBlockItem(code, number) : nullptr;
        if (block)
            return ImportBlockItem(block, doc);
    }
    // Also reached when the slot shows an icon but the document has no block for the device; the
    // terminal then starts as a new item.
    SetDeviceInfo(code, number);
    return InitNewItem(doc);
}

bool CWizSig::SetSpecialSig(int type, CZNTDoc* doc)
{
    SetDeviceInfo(GetSpecialSigCode(type), GetSpecialSigNumber(type));
    SetIconName(GetSpecialSigName(type));
    return InitNewItem(doc);
}

bool CWizSig::IsSpecialSig(int type) const
{
    if (m_DeviceCode != 'M' && m_DeviceCode != 'K')
        return false;
    // Type -1 accepts any 'M' or 'K' device.
    return type == -1 || GetSpecialSigType(m_DeviceCode, m_DeviceNumber) == type;
}
