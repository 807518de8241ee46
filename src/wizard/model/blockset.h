#pragma once
// The whole state of one wizard run: every item the wizard knows (the main
// sheet's terminals, the items imported from the document and those the
// user added), the circuit being designed with its output, the function
// chain that drives the output, each chain input's logical condition and
// drive signals, and the special-signal bookkeeping that the document needs
// to apply the result. The set owns its items.
//
// A drive key is 4 x chain input + slot: slot 0 feeds an input without a
// condition directly, slots 0..3 are the bit inputs of an input's condition.
#include "wizard/model/circuitmap.h"
#include "wizard/model/circuitnode.h"
#include "wizard/model/funcchain.h"
#include "wizard/model/wizmap.h"

#include <map>
#include <memory>

class CFBDDoc;
class CWizSpecialSigInfo;
class CZNTBlockItem;

using CWizSpecialSigMap = std::map<int, std::unique_ptr<CWizSpecialSigInfo>>;

class CWizBlockSet : public CWizBlockItemMap {
public:
    CWizBlockSet();
    ~CWizBlockSet() override;

    // ---- creation and import
    virtual void SetDocument(CFBDDoc* doc);
    CFBDDoc* GetDocument() const { return m_Doc; }
    CWizBlockItemMap* GetTerminalMap(int kind);
    CWizBlockItem* CreateItem(int kind);
    CWizBlockItem* CreateCircuitItem(int kind);
    CWizBlockItem* GetDeviceItem(unsigned code, unsigned number) override;
    CWizBlockItem* ImportBlock(CZNTBlockItem* block);
    CWizBlockItem* GetPinSource(const CWizPin* pin);
    CWizBlockItem* GetConnectedItem(const CWizPin* pin);
    CWizCircuitMap* GetCircuitMap() { return &m_Circuit; }
    CWizFuncChain* GetChain() { return &m_Chain; }
    CWizBlockItem* GetOutputItem() const { return m_Circuit.GetOutputItem(); }
    const std::map<int, CWizBlockItem*>& GetDriveMap() const { return m_Drives; }
    // The drive items of keys from..to, by key.
    std::map<int, CWizBlockItem*> DriveItems(int from, int to) const;
    bool IsModified() const { return m_Modified; }

    // ---- the output
    virtual bool SetOutputItem(CWizBlockItem* item);

    // ---- chain inputs, conditions and drives
    void AddCondition(int n);
    void SetAlwaysActive(int n);
    bool IsDependent(int n) const;
    CWizBlockItem* GetCondition(int n) const;
    bool HasBoolCondition(int n) const;
    int GetNoOfDriveSlots(int n) const;
    bool AddDriveSignal(CWizBlockItem* item, int n);
    bool AddDriveSignalVia(CWizBlockItem* item, CWizBlockItem* substitute, int n);
    bool RemoveDriveSignal(CWizBlockItem* item, int n);
    bool IsDriveSignal(const CWizBlockItem* item, int from, int to) const;
    bool ApplyArrangement(CWizBlockItemMap* arrangement);
    void SetSpecialSigDrive(CWizBlockItem* item, CWizBlockItem* signal);
    void RemoveChainInput(int n);
    bool RemoveCondition(const CWizBlockItem* item);
    void NoteImportedSpecialInput(CWizBlockItem* item, const CWizBlockItem* source, const CWizPin* pin);

    // ---- removing
    bool DeleteItem(CWizBlockItem* item) override;
    bool RemoveIfUnreferenced(CWizBlockItem* item);
    void DeleteAllItems() override;
    void DeleteItemsByFlag(int flag) override;

    // ---- export
    void MakeSpecialSigInfo(CWizSpecialSigMap& out);

private:
    void ImportIoRects();
    void ClearDesign();
    void RebuildFromOutput();
    void AttachChainInputs();
    void AttachCondition(int n, CWizBlockItem* condition);
    bool WireCondition(int n);
    bool ReconnectChainInputs();
    bool SetDrive(int key, CWizBlockItem* item);
    bool RemoveDriveKey(int key);
    bool GetConditionPin(int key, CWizBlockItem*& condition, int& pin) const;
    bool GetDriveTarget(int key, CWizBlockItem*& item, int& pin) const;
    void NoteImportedSpecialDrive(int key, const CWizBlockItem* source, const CWizPin* pin);
    void NoteSpecialDrive(int key, CWizBlockItem* item);
    void ForgetItem(const CWizBlockItem* item);
    CWizSpecialSigInfo* RecordFor(CWizSpecialSigMap& out, int id);
    static bool IsTerminal(const CWizBlockItem* item);
    static bool IsSpecial(const CWizBlockItem* item);

    CFBDDoc* m_Doc = nullptr;
    CWizCircuitMap m_Circuit;
    CWizFuncChain m_Chain;
    std::map<int, CWizBlockItem*> m_Conditions;
    std::map<int, CWizBlockItem*> m_Drives;
    std::map<int, int> m_ImportedSpecialDrives;
    std::map<int, CWizBlockItem*> m_SpecialDrives;
    std::map<CWizBlockItem*, int> m_ImportedSpecialInputs;
    std::map<CWizBlockItem*, CWizBlockItem*> m_SpecialInputs;
    bool m_Modified = false;
    CWizBlockItemMap m_InputTerminals;
    CWizBlockItemMap m_OutputTerminals;
    CWizBlockItemMap m_Baseline;
};
