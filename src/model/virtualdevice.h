#pragma once
// The link-device table of a program: which blocks (and which word values of
// blocks) can feed, or are bound to, the link points of a dedicated
// connection between two second-series controllers, the size of the link
// memory and the station number.
#include "platform/archive.h"
#include "platform/objectmap.h"

#include <QList>
#include <QPair>

class CFBDDoc;
class CZNTBlockItem;

class CZNTVirtualDevice : public kal::platform::Object {
    KAL_DECLARE_SERIAL(CZNTVirtualDevice)
public:
    using DeviceMap = kal::platform::WordObjectMap<CZNTBlockItem>;
    using PrintList = QList<QPair<CZNTBlockItem*, int>>;

    CZNTVirtualDevice() = default;
    explicit CZNTVirtualDevice(CFBDDoc* owner) : mp_Owner(owner) {}

    void Serialize(kal::platform::Archive& ar) override;

    unsigned mui_GetDevice() const { return mui_Device; }
    void mf_SetDevice(unsigned setting) { mui_Device = setting; }
    qint32 mui_GetStationNo() const { return mi_StationNo; }
    void mf_SetStationNo(qint32 station) { mi_StationNo = station; }
    // Bytes of program memory the link tables take: 300 for each step of
    // the setting. Only settings 1 and 2 have tables (the code image writes
    // none for any other value), so no other value takes memory.
    int mfi_GetLinkProgMemory() const { return mui_Device == 1 || mui_Device == 2 ? int(mui_Device) * 300 : 0; }
    // Station number and link memory setting into the code-image header.
    void mf_PassParamToForge(quint8* header) const;

    // The print lists of bindings in link-point order.
    void mf_SortBitDevices();
    void mf_SortWordDevices();
    const PrintList& mfC_GetBitPrintList() const { return mC_BitPrintList; }
    const PrintList& mfC_GetWordPrintList() const { return mC_WordPrintList; }

    DeviceMap& mf_GetCandidateBits() { return mC_CandidateBits; }
    DeviceMap& mf_GetBoundBits() { return mC_BoundBits; }
    DeviceMap& mf_GetCandidateWords() { return mC_CandidateWords; }
    DeviceMap& mf_GetBoundWords() { return mC_BoundWords; }
    // Takes an id out of all four maps.
    void mf_RemoveDevice(int id);
    void mf_RemoveAll();

    CFBDDoc* mfpC_GetOwner() const { return mp_Owner; }
    void mf_SetOwner(CFBDDoc* owner) { mp_Owner = owner; }

private:
    void mf_SerializeMap(kal::platform::Archive& ar, DeviceMap& map);
    CZNTBlockItem* mfpC_OwnerBlock(const kal::platform::Object* read) const;

    DeviceMap mC_CandidateBits;
    DeviceMap mC_BoundBits;
    DeviceMap mC_CandidateWords;
    DeviceMap mC_BoundWords;
    CFBDDoc* mp_Owner = nullptr;
    quint32 mui_Device = 0;
    qint32 mi_StationNo = 0;
    PrintList mC_BitPrintList;
    PrintList mC_WordPrintList;
};
