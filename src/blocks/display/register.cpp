#include "kinds/typecodes.h"
#include "blocks/display/register.h"

#include "blocks/arith/refresh.h"
#include "blocks/arith/wordsource.h"
#include "blocks/display/calldetect.h"
#include "blocks/display/display.h"
#include "blocks/display/gsmsms.h"
#include "blocks/display/rtc.h"
#include "blocks/display/smr.h"

void RegisterDisplayClasses()
{
    using kal::platform::registerClass;
    registerClass(KAL_CLASS(CZNTFuncDisplay));
    registerClass(KAL_CLASS(CZNTFnCallDetect));
    registerClass(KAL_CLASS(CZNTFnSMR));
    registerClass(KAL_CLASS(CZNTFuncGSMSMS));
    registerClass(KAL_CLASS(CZNTFuncRTC));
    // Word inputs fed by an SMS remote-command block read its current output.
    kal::arith::RegisterWordSource(TypeCode::SMR, [](const CZNTBlockItem& source, int kind, qint32& value) {
        const auto* smr = dynamic_cast<const CZNTFnSMR*>(&source);
        if (!smr || kind != 51)
            return false;
        value = smr->mf_GetCurrentOutput();
        return true;
    });
    // And those fed by an SMS block read its sending status.
    kal::arith::RegisterWordSource(TypeCode::GSMSMS, [](const CZNTBlockItem& source, int kind, qint32& value) {
        const auto* sms = dynamic_cast<const CZNTFuncGSMSMS*>(&source);
        if (!sms || kind != 45)
            return false;
        value = qint32(sms->mfui_GetCurStatus());
        return true;
    });
    // A display block shows its source's value: the dialogs' refreshes reach it.
    kal::arith::RegisterValueUpdater(TypeCode::Display, [](CZNTBlockItem& block) {
        if (auto* display = dynamic_cast<CZNTFuncDisplay*>(&block))
            display->mf_ValueUpdation();
    });
}
