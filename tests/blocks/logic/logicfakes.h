#pragma once
// Scripted stand-ins for the logic blocks' tests: an FBD document with the
// FBD services, parameter dialogs that answer as scripted, and a controller
// link that answers with scripted codes.
#include "app/zntapp.h"
#include "blocks/logic/fbdservices.h"
#include "blocks/logic/onlinechange.h"
#include "blocks/logic/paramdialogs.h"
#include "model/connect.h"
#include "model/doc.h"
#include "model/pin.h"
#include "platform/archive.h"

#include <QBuffer>
#include <map>

#include <functional>
#include <vector>

// A document with an item map and wires: FBD (101) or schematic (102).
class FakeDoc : public CZNTDoc {
public:
    explicit FakeDoc(unsigned type) : type(type) {}
    ~FakeDoc() override
    {
        // Items first: their pins tell the wires they are going.
        map.deleteAll();
        for (auto& [id, wire] : wires)
            delete wire;
    }

    unsigned IsA() const override { return type; }
    bool mf_AddBlockItem(int id, CZNTBlockItem* item) override
    {
        map.SetAt(quint16(id), item);
        return true;
    }
    void mf_RemoveBlockItem(int id) override { map.RemoveKey(quint16(id)); }
    CZNTBlockMap* mf_GetBlockItemsMap() const override { return const_cast<CZNTBlockMap*>(&map); }
    CZNTConnect* mfpC_GetConnectObj(int id) const override
    {
        auto it = wires.find(id);
        return it == wires.end() ? nullptr : it->second;
    }
    void mf_GetBaseIoCounts(int& inputs, int& outputs) const override
    {
        inputs = 8;
        outputs = 6;
    }

    // A wire from (block, pin) to (block, pin), registered on both pins.
    CZNTConnect* connect(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
    {
        auto* wire = new CZNTConnect(DocRect(), this);
        const int id = nextWire++;
        wire->mf_SetId(id);
        wire->mf_SetFromPin(from->mfui_GetDeviceLetter(), from->mfui_GetDeviceNo(), fromPin);
        wire->mf_SetFromPinId(from->mfi_GetId());
        wire->mf_SetToPin(to->mfui_GetDeviceLetter(), to->mfui_GetDeviceNo(), toPin);
        wire->mf_SetToPinId(to->mfi_GetId());
        wires[id] = wire;
        from->mfpC_GetPinObj(fromPin)->mf_SetPinConnect(id);
        to->mfpC_GetPinObj(toPin)->mf_SetPinConnect(id);
        return wire;
    }

    unsigned type;
    CZNTBlockMap map;
    std::map<int, CZNTConnect*> wires;
    int nextWire = 0;
};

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

    int boolOperator = 0;
    bool generating = false;
    int mapsPrepared = 0, mapsRestored = 0, commentsRefreshed = 0, memoryShown = 0;
};

// The FBD and schematic documents of a program, linked both ways.
struct LogicProgram {
    LogicProgram() : hmi(102)
    {
        fbd.mf_SetPartnerDoc(&hmi);
        hmi.mf_SetPartnerDoc(&fbd);
    }
    FakeFbdDoc fbd;
    FakeDoc hmi;
};

class FakeParamDialogs : public CZNTParamDialogs {
public:
    FakeParamDialogs() { kal::logic::SetParamDialogs(this); }
    ~FakeParamDialogs() override { kal::logic::SetParamDialogs(nullptr); }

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

class FakeLink : public CZNTOnlineLinkService {
public:
    FakeLink() { kal::logic::SetOnlineLink(this); }
    ~FakeLink() override { kal::logic::SetOnlineLink(nullptr); }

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

    bool opens_ok = true;
    int paramResult = 0, valueResult = 0;
    int opens = 0, closes = 0, linkErrors = 0;
    CZNTBlockItem* openedFor = nullptr;
    std::vector<CZNTBlockItem*> sent;
    std::vector<std::pair<int, int>> values;
};

// Puts the application state back after a test.
struct AppStateGuard {
    AppStateGuard()
        : version(theApp().mi_FileVersion.load()), series(theApp().mi_ControllerSeries.load()),
          type(theApp().mi_TargetPLCType.load()), protect(theApp().mi_PLCWriteProtect.load()),
          sim(theApp().mb_SimulationRunning.load()), mon(theApp().mb_MonitoringRunning.load())
    {
    }
    ~AppStateGuard()
    {
        theApp().mi_FileVersion = version;
        theApp().mi_ControllerSeries = series;
        theApp().mi_TargetPLCType = type;
        theApp().mi_PLCWriteProtect = protect;
        theApp().mb_SimulationRunning = sim;
        theApp().mb_MonitoringRunning = mon;
    }
    int version, series, type, protect, sim, mon;
};

// Little-endian bytes written down by hand in the tests.
struct Bytes {
    QByteArray data;
    Bytes& u8(int v)
    {
        data.append(char(v));
        return *this;
    }
    Bytes& u16(int v)
    {
        u8(v & 0xFF);
        return u8((v >> 8) & 0xFF);
    }
    Bytes& i32(qint64 v)
    {
        u16(int(v & 0xFFFF));
        return u16(int((v >> 16) & 0xFFFF));
    }
    Bytes& str(const QByteArray& s)
    {
        u8(int(s.size()));
        data.append(s);
        return *this;
    }
};

// Writes with an archive and returns the bytes.
template <class Fn>
QByteArray storeBytes(Fn&& write, kal::platform::Object* document = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Store);
        ar.setDocument(document);
        write(ar);
    }
    return buffer.data();
}

template <class Fn>
void loadBytes(const QByteArray& bytes, Fn&& read, kal::platform::Object* document = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Load);
    ar.setDocument(document);
    read(ar);
}
