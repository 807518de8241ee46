#pragma once
// A scripted FBD document for the word blocks: items on sheets, wires as
// pin-to-pin links, user functions whose sub-sheet slots hold signals, and
// source blocks of any kind with values by value kind.
#include "kinds/typecodes.h"
#include "blocks/arith/wordsource.h"
#include "model/blockitem.h"
#include "model/doc.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A source block, signal or user function of the given kind.
class FakeItem : public CZNTBlockItem {
public:
    FakeItem(unsigned type, unsigned letter, unsigned number, CZNTDoc* doc, QByteArray icon = "X")
        : m_type(type)
    {
        mf_SetDocument(doc);
        mf_SetDeviceInfo(letter, number);
        mf_SetIconName(icon);
    }
    unsigned IsA() const override { return m_type; }
    int mfi_GetAnalogValue() const override { return analog; }

    std::map<int, qint32> values; // by value kind
    int analog = 0;
    int displayMode = 0;

private:
    unsigned m_type;
};

class FakeFbdDoc : public CZNTDoc, public CZNTWordInputHost {
public:
    FakeFbdDoc()
    {
        // Sources of the kinds the tests use answer from their value table.
        for (unsigned type : {304u, 309u, 322u, 337u, 338u})
            kal::arith::RegisterWordSource(
                type,
                [](const CZNTBlockItem& source, int kind, qint32& value) {
                    const auto* item = dynamic_cast<const FakeItem*>(&source);
                    if (!item || !item->values.count(kind))
                        return false;
                    value = item->values.at(kind);
                    return true;
                },
                [](const CZNTBlockItem& source) {
                    const auto* item = dynamic_cast<const FakeItem*>(&source);
                    return item ? item->displayMode : -1;
                });
    }
    ~FakeFbdDoc() override
    {
        // Blocks first: their pins belong to this document.
        m_owned.clear();
    }

    unsigned IsA() const override { return 101; }
    // The program's controller: the type the test sets (the first series'
    // type 0 unless it says otherwise).
    int mfi_TargetPLC() const override { return controllerType; }
    int controllerType = 0;

    // Takes the item; `sheet` 0 is the main sheet, else a user function's.
    template <class T>
    T* add(std::unique_ptr<T> item, int id, int sheet = 0)
    {
        T* raw = item.get();
        raw->mf_SetId(id);
        raw->mf_SetWndId(sheet);
        m_owned.push_back(std::move(item));
        return raw;
    }
    FakeItem* source(unsigned type, unsigned number, int id, int sheet = 0)
    {
        return add(std::make_unique<FakeItem>(type, 'B', number, this), id, sheet);
    }
    FakeItem* signal(unsigned letter, unsigned number, int id, int sheet = 0, QByteArray icon = "DIGITAL")
    {
        return add(std::make_unique<FakeItem>(TypeCode::Sig, letter, number, this, icon), id, sheet);
    }
    FakeItem* userFunc(unsigned number, int id, int sheet = 0)
    {
        return add(std::make_unique<FakeItem>(TypeCode::UserFunc, 'F', number, this), id, sheet);
    }

    void wire(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
    {
        m_wires[{from, fromPin}] = {to, toPin};
        m_wires[{to, toPin}] = {from, fromPin};
    }
    void unwire(CZNTBlockItem* item, int pin)
    {
        const auto it = m_wires.find({item, pin});
        if (it == m_wires.end())
            return;
        m_wires.erase(it->second);
        m_wires.erase(it);
    }
    // The signal in the sub-sheet slot behind a user function's pin.
    void slot(CZNTBlockItem* userFunc, int pin, CZNTBlockItem* signal) { m_slots[{userFunc, pin}] = signal; }

    // ---- CZNTWordInputHost
    // The document's own look-ups stay in view beside the host's.
    using CZNTDoc::mfpC_GetBlockItem;
    CZNTBlockItem* mfpC_GetBlockItem(unsigned letter, unsigned number, int wndId) const override
    {
        for (const auto& item : m_owned) {
            if (item->mfui_GetDeviceLetter() != letter || item->mfui_GetDeviceNo() != number)
                continue;
            if (item->IsA() == TypeCode::Sig && item->mfi_GetWndId() != wndId)
                continue;
            return item.get();
        }
        return nullptr;
    }
    bool mfb_GetConnectDeviceInfo(const CZNTBlockItem* block, int pin, unsigned& letter,
                                  unsigned& number) const override
    {
        const auto it = m_wires.find({const_cast<CZNTBlockItem*>(block), pin});
        if (it == m_wires.end())
            return false;
        it->second.first->mf_GetDeviceInfo(letter, number);
        return true;
    }
    CZNTBlockItem* mfpC_GetConnectBlk(const CZNTBlockItem* block, int pin, int* farPin) const override
    {
        const auto it = m_wires.find({const_cast<CZNTBlockItem*>(block), pin});
        if (it == m_wires.end())
            return nullptr;
        if (farPin)
            *farPin = it->second.second;
        return it->second.first;
    }
    CZNTBlockItem* mfpC_GetSubSheetSignal(const CZNTBlockItem* userFunc, int pin) const override
    {
        const auto it = m_slots.find({const_cast<CZNTBlockItem*>(userFunc), pin});
        return it == m_slots.end() ? nullptr : it->second;
    }
    bool mfb_IsPasting() const override { return pasting; }
    void mf_GenerateMapsForForge() override { calls.push_back("maps"); }
    void mf_UpdateAfterForge() override { calls.push_back("after"); }
    void mf_UpdateUserFuncComments(CZNTBlockItem*) override { calls.push_back("comments"); }
    std::vector<CZNTBlockItem*> mf_GetBlockItemsInMapOrder() const override
    {
        std::map<int, CZNTBlockItem*> byId;
        for (const auto& item : m_owned)
            byId[item->mfi_GetId()] = item.get();
        std::vector<CZNTBlockItem*> items;
        for (const auto& [id, item] : byId)
            items.push_back(item);
        return items;
    }

    bool pasting = false;
    std::vector<std::string> calls;

private:
    std::vector<std::unique_ptr<CZNTBlockItem>> m_owned;
    std::map<std::pair<CZNTBlockItem*, int>, std::pair<CZNTBlockItem*, int>> m_wires;
    std::map<std::pair<CZNTBlockItem*, int>, CZNTBlockItem*> m_slots;
};
