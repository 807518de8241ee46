#include "model/savepath.h"

#include "kinds/programheader.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"
#include "model/mapvalues.h"
#include "platform/messageservice.h"

#include <QFileInfo>

#include <vector>

using kal::platform::IdNo;
using kal::platform::MessageButtons;
using kal::platform::MessageIcon;

namespace kal::model {

namespace {

// What an earlier format cannot hold.
struct Content {
    bool sub, old1, newItems, special, expansion, special12x8;
    bool series2() const { return newItems || special || expansion; }
};

Content contentOf(const CFBDDoc& fbd)
{
    return {fbd.mfb_HasSubSheets(),       fbd.mfb_HasCommentsOrTitle(),  fbd.mfb_HasSeries2Items(),
            fbd.mfb_HasNewSpecialSignals(), fbd.mfb_HasExpansionSignals(), fbd.mfb_HasSpecialSignalsOf12x8()};
}

enum Conversion { RemoveSpecial12x8, ConvertIo, RemoveNewSpecial, RemoveSeries2, RemoveUserFuncs, RemoveComments };

// The questions of one save and what follows when all are answered Yes.
struct Plan {
    std::vector<unsigned> questions; // Yes/No questions in order
    bool needsIoConsent = false;
    std::vector<Conversion> conversions;
    int loaded = 0; // 101 or 200: the held format afterwards; 0 unchanged

    // The question whether the special signals of the 12-input, 8-output
    // controller may go; Yes deletes them.
    void askSpecial12x8()
    {
        questions.push_back(33052);
        add({RemoveSpecial12x8});
    }
    void add(std::initializer_list<Conversion> list)
    {
        for (Conversion c : list)
            if (std::find(conversions.begin(), conversions.end(), c) == conversions.end())
                conversions.push_back(c);
    }
};

bool ask(unsigned id)
{
    const MessageIcon icon = id == 33052 ? MessageIcon::Question : MessageIcon::None;
    return kal::platform::ShowMessage(id, icon, MessageButtons::YesNo) != IdNo;
}

// Every question, then the sheet's consent; FALSE at the first refusal,
// with the question refused in `refused` (0 for the sheet's).
// A refused sheet asks its once-only question again next time.
bool consent(CFBDDoc& fbd, const Plan& plan, unsigned* refused = nullptr)
{
    for (unsigned id : plan.questions)
        if (!ask(id)) {
            if (refused)
                *refused = id;
            return false;
        }
    if (refused)
        *refused = 0;
    if (plan.needsIoConsent && !fbd.mfb_ConfirmIoToType0()) {
        fbd.mf_SetAskOnce(true);
        return false;
    }
    return true;
}

void carryOut(CFBDDoc& fbd, const Plan& plan)
{
    // Each step converts from the program as the save found it, whatever
    // type an earlier step has already given it.
    const int fromSeries = fbd.mfi_Series();
    // The slots first: they are laid out for the controller type still set.
    for (Conversion c : {RemoveSpecial12x8, ConvertIo, RemoveNewSpecial, RemoveSeries2, RemoveUserFuncs, RemoveComments}) {
        if (std::find(plan.conversions.begin(), plan.conversions.end(), c) == plan.conversions.end())
            continue;
        switch (c) {
        case RemoveSpecial12x8:
            if (CFBDWnd* sheet = fbd.mfpC_GetFBDWindow(0))
                sheet->mf_DeleteSpecialSignals();
            break;
        case ConvertIo: fbd.mf_ConvertIoToType0(); break;
        case RemoveNewSpecial: fbd.mf_RemoveNewSpecialSignals(); break;
        case RemoveSeries2: fbd.mf_RemoveSeries2Items(fromSeries); break;
        case RemoveUserFuncs: fbd.mf_RemoveUserFuncBlocks(); break;
        case RemoveComments: fbd.mf_RemoveComments(); break;
        }
    }
    if (auto* hmi = dynamic_cast<CHMIDoc*>(fbd.mfpC_GetPartnerDoc()); hmi && plan.loaded) {
        hmi->mf_SetLoadedV101(plan.loaded == 101);
        hmi->mf_SetLoadedV200(plan.loaded == 200);
    }
}

const QString kRefused = QStringLiteral(" ");

// A plain Save onto the existing file: the format it was read in, with the
// conversions that format needs.
QString quietSave(CFBDDoc& fbd, const QString& path, const Content& c, int version)
{
    auto* hmi = dynamic_cast<CHMIDoc*>(fbd.mfpC_GetPartnerDoc());
    const bool v101 = hmi && hmi->mfb_GetLoadedV101(), v200 = hmi && hmi->mfb_GetLoadedV200();
    Plan plan;
    int format = fbd.mi_SaveFormat;
    if (c.sub && !c.series2()) {
        if (version >= 200)
            return path;
        plan.questions = {61458};
        plan.add({RemoveComments, RemoveUserFuncs});
        plan.loaded = 101;
        format = SaveV101;
    } else if (c.old1 && !c.series2()) {
        if (version >= 200)
            return path;
        plan.questions = {61458};
        plan.needsIoConsent = true;
        plan.add({ConvertIo, RemoveComments, RemoveSeries2});
        plan.loaded = 101;
        format = SaveV101;
    } else if (c.series2() || c.special12x8) {
        if (version >= 300)
            return path;
        // Held in neither earlier format: asked as for "Version V1.50".
        plan.questions = {v101 && !v200 ? 61468u : 61534u};
        if (c.special12x8)
            plan.askSpecial12x8();
        plan.needsIoConsent = true;
        plan.add({ConvertIo, RemoveComments, RemoveSeries2, RemoveNewSpecial});
        plan.loaded = 200;
        format = SaveV150;
    } else {
        return path;
    }
    const int before = fbd.mi_SaveFormat;
    fbd.mi_SaveFormat = format;
    unsigned refused = 0;
    if (!consent(fbd, plan, &refused)) {
        // A No to the special signals alone keeps the format saved in so far.
        if (refused == 33052)
            fbd.mi_SaveFormat = before;
        return kRefused;
    }
    carryOut(fbd, plan);
    return path;
}

// After every conversion of an earlier format: references to what went are
// dropped, and a password an earlier controller cannot take is removed.
void finishOldFormat(CFBDDoc& fbd, int format)
{
    for (CZNTBlockItem* block : valuesOf(*fbd.mf_GetBlockItemsMap()))
        fbd.mf_UpdateDeviceStructures(block);
    if (format != SaveV101 && format != SaveV150)
        return;
    if (fbd.mfui_GetUserPassword() > kal::kHighestFirstSeriesPassword && fbd.mfui_GetUserPassword() != 0xFFFF) {
        fbd.mf_ChangePassWord(0xFFFF);
        kal::platform::ShowMessage(13260, MessageIcon::Information);
    }
    fbd.mf_SetUserCopyToMemProt(0);
}

QString dialogSave(CFBDDoc& fbd, const Content& c, int series, const ZNTSaveDialog& dialog)
{
    ZNTSaveType type = SaveCurrent;
    const QString chosen = dialog ? dialog(type) : QString();
    if (chosen.isEmpty())
        return {};
    const int plcType = int(fbd.mfui_GetTargetPLC());
    if ((type == SaveV101 || type == SaveV150) && !fbd.CheckMemAndBlock(plcType, 0)) {
        kal::platform::ShowMessage(32928, MessageIcon::Question);
        return {};
    }
    const int format = type == SaveAllFiles ? SaveCurrent : type;
    fbd.mi_SaveFormat = format;
    Plan plan;
    bool sub = c.sub;
    if ((c.sub || c.old1) && !c.series2() && format == SaveV101) {
        plan.questions.push_back(61458);
        plan.add({RemoveUserFuncs, RemoveComments});
        plan.loaded = 101;
        sub = false;
    }
    if ((c.series2() || c.special12x8) && format == SaveV150) {
        plan.questions.push_back(61534);
        if (c.special12x8)
            plan.askSpecial12x8();
        plan.needsIoConsent = true;
        plan.add({ConvertIo, RemoveSeries2, RemoveNewSpecial});
        plan.loaded = 200;
    }
    if ((c.series2() || sub || c.old1 || c.special12x8) && format == SaveV101) {
        plan.questions.push_back(61468);
        if (c.special12x8)
            plan.askSpecial12x8();
        plan.needsIoConsent = true;
        plan.add({ConvertIo, RemoveNewSpecial, RemoveSeries2, RemoveUserFuncs, RemoveComments});
        plan.loaded = 101;
    }
    const bool older = format == SaveV101 || format == SaveV150;
    if (older && series == 0 && c.special12x8)
        plan.loaded = format == SaveV150 ? 200 : 101;
    if (older && plcType > 2 && series == 1) {
        plan.needsIoConsent = true;
        plan.add({ConvertIo});
        plan.loaded = format == SaveV150 ? 200 : 101;
    }
    if (!consent(fbd, plan))
        return kRefused;
    carryOut(fbd, plan);
    finishOldFormat(fbd, format);
    return chosen;
}

} // namespace

QString GetSavePathName(CFBDDoc& fbd, const QString& path, bool quiet, const ZNTSaveDialog& dialog)
{
    const Content c = contentOf(fbd);
    int version = fbd.mfr_ProgramData().mi_FileVersion;
    const int series = fbd.mfi_Series();
    if (series == 1) {
        // A second-series program is written in the current format.
        version = 300;
        fbd.mfr_ProgramData().mi_FileVersion = 300;
        if (auto* hmi = dynamic_cast<CHMIDoc*>(fbd.mfpC_GetPartnerDoc())) {
            hmi->mf_SetLoadedV101(false);
            hmi->mf_SetLoadedV200(false);
        }
    }
    if (quiet && !path.isEmpty() && QFileInfo::exists(path))
        return quietSave(fbd, path, c, version);
    return dialogSave(fbd, c, series, dialog);
}

} // namespace kal::model
