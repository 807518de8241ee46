#pragma once
// Scripted stand-ins for the logic blocks' tests. The program model's fakes
// give the documents with item maps and wires, hand-written bytes and the
// in-memory archives; on top of them: an FBD document with the FBD
// services, parameter dialogs that answer as scripted (a test puts them in
// its program's services), and a controller link that answers with
// scripted codes.
#include "kinds/typecodes.h"
#include "appstate/zntapp.h"
#include "blocks/logic/fbdservices.h"
#include "blocks/logic/onlinechange.h"
#include "blocks/logic/paramdialogs.h"
#include "common/appstateguard.h"
#include "model/fakes.h"
#include "model/services.h"
#include "model/pin.h"

#include <functional>
#include <vector>

class FakeFbdDoc : public FakeDoc, public CZNTFbdServices {
public:
    FakeFbdDoc() : FakeDoc(101) {}
    int mfb_GetBoolOperator() const override { return boolOperator; }
    void mf_SetBoolOperator(int style) override { boolOperator = style; }
    void mf_GenerateMapsForForge() override
    {
        generating = true;
        ++mapsPrepared;
    }
    void mf_UpdateAfterForge() override
    {
        generating = false;
        ++mapsRestored;
    }
    bool mfb_IsGeneratingCode() const override { return generating; }
    void mf_UpdateUserFuncComments(CZNTBlockItem*) override { ++commentsRefreshed; }
    void mf_DisplayUsedMemory() override { ++memoryShown; }
    // The program's controller: the type the test sets, else type 0.
    int mfi_TargetPLC() const override { return controllerType; }
    // Type 3 for the second series, type 0 for the first.
    void mf_UseSeries(int series) { controllerType = series ? 3 : 0; }

    int controllerType = 0;
    int boolOperator = 0;
    bool generating = false;
    int mapsPrepared = 0, mapsRestored = 0, commentsRefreshed = 0, memoryShown = 0;
};

// The FBD and schematic documents of a program, linked both ways, with the
// program's services (none until a test puts its fakes there).
struct LogicProgram {
    LogicProgram() : hmi(102)
    {
        fbd.mf_SetPartnerDoc(&hmi);
        hmi.mf_SetPartnerDoc(&fbd);
        fbd.mf_SetServices(&services);
        hmi.mf_SetServices(&services);
    }
    CZNTServices services;
    FakeFbdDoc fbd;
    FakeDoc hmi;
};

class FakeParamDialogs : public CZNTParamDialogs {
public:
    bool mfb_RunParamDialog(CZNTBlockItem* block, int dialogId, ZNTParamDialogData& data) override
    {
        opened.push_back(dialogId);
        shownParams = data.params;
        shownOperator = data.boolOperator;
        if (onOk)
            onOk(block, data);
        return ok;
    }
    void mf_CallCurrValHandler(CZNTBlockItem* block, int dialogId) override { handlers.emplace_back(block, dialogId); }

    bool ok = true;
    // What the user does before OK (edits `data`, or stores in the block as
    // the second-series dialogs do).
    std::function<void(CZNTBlockItem*, ZNTParamDialogData&)> onOk;
    std::vector<int> opened;
    ZNTBlockParams shownParams;
    int shownOperator = -1;
    std::vector<std::pair<CZNTBlockItem*, int>> handlers;
};

// The program's link to the controller: a test puts it into the services of
// its documents.
class FakeLink : public CZNTOnlineLinkService {
public:
    bool mfb_Open(CZNTBlockItem* block) override
    {
        ++opens;
        openedFor = block;
        return opens_ok;
    }
    int mfi_ChangeParameter(CZNTBlockItem* block) override
    {
        sent.push_back(block);
        return paramResult;
    }
    int mfi_ChangeCurrentValue(CZNTBlockItem* block, int kind, int value) override
    {
        values.push_back({kind, value});
        return valueResult;
    }
    void mf_ShowLinkError() override { ++linkErrors; }
    void mf_Close() override { ++closes; }
    bool mfb_WriteRadioClockToCntr(const CFBDDoc&) override { return false; }

    bool opens_ok = true;
    int paramResult = 0, valueResult = 0;
    int opens = 0, closes = 0, linkErrors = 0;
    CZNTBlockItem* openedFor = nullptr;
    std::vector<CZNTBlockItem*> sent;
    std::vector<std::pair<int, int>> values;
};

// A user-function block: letter 'F', its number the id of its sub-sheet.
class UserFuncBlock : public CZNTBlockItem {
public:
    UserFuncBlock(unsigned number, CZNTDoc* doc) : CZNTBlockItem(QPoint(0, 0), 36, 36, doc)
    {
        mf_SetDeviceInfo('F', number);
        for (int i = 0; i < 4; ++i) {
            auto* pin = new CZNTPin(doc);
            pin->mf_SetPinInfo(i, i < 2 ? 0 : 36, 9 + 9 * i, i < 2 ? 0 : 1, i < 2 ? PIN_BIT_IN : PIN_BIT_OUT);
            mf_SetPinObj(i, pin);
        }
    }
    unsigned IsA() const override { return TypeCode::UserFunc; }
};
