/*
 * Builds the comment dialog of a signal or gate and works out its title. The title follows the
 * block's type code first; for a signal, the device letter then picks a fixed string, a numbered
 * table or, for physical inputs and outputs, the icon name, with a slot name added while the
 * signal is vacant. The launcher runs the dialog modally and hands back the comment and display
 * flags only when it was accepted.
 */
#include "kinds/typecodes.h"
#include "editor/sigdlg.h"

#include "model/blockitem.h"
#include "model/doc.h"
#include "model/sig.h"
#include "platform/strings.h"

#include <QCheckBox>

#include <utility>

using kal::platform::LoadString;

namespace {

// Icon names and the strings that name them.
constexpr std::pair<const char*, unsigned> kIconTitles[] = {
    {"BINARY INPUT AC", 13001}, {"BINARY INPUT DC", 13265}, {"ANALOG INPUT DC", 13266},
    {"ANALOG INPUT PT100", 61969}, {"ANALOG INPUT TC", 61970}, {"INPUT S", 13002}, {"TOGGLE SWITCH", 13003},
    {"PUSH SWITCH", 13004}, {"LIMIT SENSOR", 13005}, {"HOTLINE SENSOR", 13006}, {"HUMAN SENSOR", 13007},
    {"RELAY POINT", 13008}, {"ROTARY ENCODE", 13009}, {"PULSE GENERATOR", 13010}, {"BATTERY", 13011},
    {"METER", 13012}, {"BINARY OUTPUT", 13013}, {"OUTPUT S", 13014}, {"LIGHT", 13015}, {"LED", 13016},
    {"RELAY COIL", 13017}, {"MAGNETIC CONTACTOR", 13018}, {"ELECTRO MAGNETIC BULB", 13019}, {"CYLINDER", 13020},
    {"MOTOR", 13021}, {"BUZZER", 13022}, {"VENTILATION FAN", 13023}, {"HEATER", 13024},
    {"ELECTRO MAGNETIC CLUTCH", 13025},
};

// In this table and the next two the position is the device number less one, so inserting an entry
// shifts the title of every number after it.
constexpr unsigned kKeyTitles[] = {13151, 13152, 13153, 13154, 13156, 13157, 13158, 13159};
constexpr unsigned kSystemBitTitles[] = {13147, 13148, 13149, 13150, 13267, 13283, 13284, 61488,
                                         61489, 61955, 61956, 61492, 61493, 61494, 61957, 61974};
constexpr unsigned kSystemOutputTitles[] = {13286, 61496, 61497, 61498};

// Numbers count from 1: 3 reads titles[2], while 0 or a number past the table's end gives an empty
// string.
template <std::size_t N>
QString numbered(const unsigned (&titles)[N], unsigned number)
{
    return number >= 1 && number <= N ? LoadString(titles[number - 1]) : QString();
}

// The slot name a vacant signal's title ends with: expansion slots count
// from their own first slot.
QString slotSuffix(int type, unsigned letter, int n)
{
    // Rebases an expansion number to start at 1. With a target type of 6, J17 becomes 17 - 15 = 2
    // and gives " EI02"; with type 5 or lower, J9 and P7 both become 1.
    if (letter == 'J')
        n -= type > 5 ? 15 : 8;
    else if (letter == 'P')
        n -= type > 5 ? 9 : 6;
    if (n > 9)
        return QStringLiteral(" %1%2").arg(QChar(letter)).arg(n);
    if (letter == 'J')
        return QStringLiteral(" EI0%1").arg(n);
    if (letter == 'P')
        return QStringLiteral(" EO0%1").arg(n);
    return QStringLiteral(" ") + QChar(letter) + QStringLiteral("0") + QString::number(n);
}

} // namespace

CZNTSigDlg::CZNTSigDlg(CZNTBlockItem* block, QWidget* parent) : CZNTParamSet(block, kDialogId, parent)
{
    mf_HideOption(IDC_SHOW_MONITOR);
    mp_ShowSigNum->setObjectName(mfC_ControlName(IDC_SIG_SHOW_SIGNUM));
    const unsigned letter = block ? block->mfui_GetDeviceLetter() : 0;
    if (letter == 'I' || letter == 'J' || letter == 'O' || letter == 'P') {
        // A physical input or output always shows its number.
        mp_ShowSigNum->setChecked(true);
        mp_ShowSigNum->setEnabled(false);
    }
    setWindowTitle(mf_SetWindowTitle());
}

QString CZNTSigDlg::mfs_TitleOf(const CZNTBlockItem* block)
{
    if (!block)
        return LoadString(61934);
    const unsigned type = block->IsA();
    if (type >= TypeCode::And && type <= TypeCode::Not) {
        // Ordered as the type codes run from And to Not; a code added within that range needs its
        // entry here, or the index picks a wrong title or runs past the end.
        constexpr unsigned gates[] = {13037, 13041, 13038, 13042, 13040, 13039};
        return LoadString(gates[type - TypeCode::And]);
    }
    if (type != TypeCode::Sig)
        return LoadString(61934);
    const unsigned letter = block->mfui_GetDeviceLetter();
    const unsigned number = block->mfui_GetDeviceNo();
    switch (letter) {
    case 'A': return LoadString(13287);
    case 'E': return LoadString(13285);
    case 'K': return numbered(kKeyTitles, number);
    case 'M':
        // The table covers M1 to M16. M17 to M24 share one string, and higher numbers get an empty
        // title from numbered().
        if (number >= 17 && number <= 24)
            return LoadString(61973);
        return numbered(kSystemBitTitles, number);
    case 'N': return numbered(kSystemOutputTitles, number);
    case 'B':
    case 'I':
    case 'J':
    case 'O':
    case 'P': {
        QString title = mfC_CheckSignal(block);
        if (block->mfb_IsVacantSig())
            if (const CZNTDoc* doc = block->mfpC_GetDocument())
                title += slotSuffix(doc->mfi_TargetPLC(), letter, int(number));
        return title;
    }
    default: return {};
    }
}

QString CZNTSigDlg::mfC_CheckSignal(const CZNTBlockItem* block)
{
    const QByteArray icon = block->mfC_GetIconName();
    for (const auto& [name, id] : kIconTitles)
        if (icon == name)
            return LoadString(id);
    if (icon == "VACANT WHITE") {
        const unsigned letter = block->mfui_GetDeviceLetter();
        auto* sig = dynamic_cast<const CZNTSig*>(block);
        if (sig && sig->mfb_IsInputSignal())
            return LoadString(letter == 'I' ? 13275 : 13333);
        return LoadString(letter == 'O' ? 13276 : 13334);
    }
    return QStringLiteral("Signal Dialog");
}

bool CZNTEditorDialogLauncher::mfb_RunSignalDialog(CZNTBlockItem* item, ZNTCommentInfo& info)
{
    CZNTSigDlg dlg(item);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    info.mC_Comment = dlg.mfC_GetComment();
    info.mb_ShowComment = dlg.mfb_GetCmntDspFlag();
    info.mb_ShowSigNum = dlg.mfb_GetSigNumDspFlag();
    return true;
}
