#pragma once
// Maps keyed by a device pair (device code, device number), stored as the
// text "code\number". The pair-keyed map is also the container in which the
// wizard hands its result to the document and its circuit to code
// generation and the link. The item map adds item lookups, connection
// queries and the deletion rules of the operation flags.
#include "platform/objectmap.h"
#include "wizard/model/wizobject.h"

#include <QSet>

class CWizBlockItem;
class CWizPin;

class CWizMapWWToOb {
public:
    using Position = kal::platform::StringObjectMap<CWizObject>::Position;

    CWizMapWWToOb() = default;
    CWizMapWWToOb(const CWizMapWWToOb&) = delete;
    CWizMapWWToOb& operator=(const CWizMapWWToOb&) = delete;
    virtual ~CWizMapWWToOb() = default;

    void SetAt(unsigned a, unsigned b, CWizObject* value) { m_Map.SetAt(ConvertToStr(a, b), value); }
    bool Lookup(unsigned a, unsigned b, CWizObject*& value) const { return m_Map.Lookup(ConvertToStr(a, b), value); }
    bool RemoveKey(unsigned a, unsigned b) { return m_Map.RemoveKey(ConvertToStr(a, b)); }
    void RemoveAll() { m_Map.RemoveAll(); }
    int GetCount() const { return m_Map.GetCount(); }
    bool IsEmpty() const { return m_Map.IsEmpty(); }
    Position GetStartPosition() const { return m_Map.GetStartPosition(); }
    void GetNextAssoc(Position& pos, unsigned& a, unsigned& b, CWizObject*& value) const;

    static QByteArray ConvertToStr(unsigned a, unsigned b);
    static void ConvertToWW(unsigned& a, unsigned& b, const QByteArray& key);

    // Numbers of the 'B' entries: block numbers the document must skip.
    QSet<int> BlockNumbers() const;

protected:
    kal::platform::StringObjectMap<CWizObject> m_Map;
};

class CWizBlockItemMap : public CWizMapWWToOb {
public:
    virtual CWizBlockItem* GetDeviceItem(unsigned code, unsigned number) { return FindItem(code, number); }
    virtual bool DeleteItem(CWizBlockItem* item);
    virtual void DeleteAllItems();
    virtual void DeleteItemsByFlag(int flag);

    CWizBlockItem* FindItem(unsigned code, unsigned number) const;
    CWizBlockItem* FindSameItem(const CWizBlockItem* item) const;
    CWizBlockItem* FindPinConnected(const CWizPin* pin) const;
    CWizBlockItem* FindConnected(const CWizBlockItem* item, int n) const;
    CWizBlockItem* FindSpecialSig(int type) const;
    void GetNextItem(Position& pos, CWizBlockItem*& item) const;
    void AddItem(CWizBlockItem* item);
    bool RemoveItem(CWizBlockItem* item);
    bool DeleteEntry(CWizBlockItem* item);
    void RemoveSpecialSigs();
    void CollectByFlag(int flag, CWizBlockItemMap* dest) const;
    bool IsDifferent(const CWizBlockItemMap* other) const;
    // The items in iteration order (a snapshot: safe to delete while walking).
    std::vector<CWizBlockItem*> Items() const;
};
