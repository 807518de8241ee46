#include "model/virtualdevice.h"

#include "kinds/programheader.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"

using kal::platform::Archive;
using kal::platform::ArchiveError;

KAL_IMPLEMENT_SERIAL(CZNTVirtualDevice, kal::platform::Object, 0)

void CZNTVirtualDevice::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        ar << quint32(mui_Device) << qint32(mi_StationNo);
    } else {
        quint32 setting = 0;
        qint32 station = 0;
        ar >> setting >> station;
        mui_Device = setting;
        mi_StationNo = station;
        mf_RemoveAll();
    }
    mf_SerializeMap(ar, mC_CandidateBits);
    mf_SerializeMap(ar, mC_BoundBits);
    mf_SerializeMap(ar, mC_CandidateWords);
    mf_SerializeMap(ar, mC_BoundWords);
}

void CZNTVirtualDevice::mf_SerializeMap(Archive& ar, DeviceMap& map)
{
    if (ar.IsStoring()) {
        map.Serialize(ar);
        return;
    }
    // The entries refer back to blocks the document read before the table
    // and still holds; anything else is a damaged file. The pointer is only
    // compared until it is known to be one of the document's blocks: the
    // reader may have freed what it once read at that place.
    quint32 count = ar.ReadCount(4);
    while (count--) {
        quint16 key;
        ar >> key;
        CZNTBlockItem* block = mp_Owner ? mfpC_OwnerBlock(ar.ReadReference()) : ar.ReadReferenceAs<CZNTBlockItem>();
        if (block)
            map.SetAt(key, block);
    }
}

// The reference read is compared with the document's blocks before anything
// of it is read: not even its class, for it may be gone.
CZNTBlockItem* CZNTVirtualDevice::mfpC_OwnerBlock(const kal::platform::Object* read) const
{
    if (!read)
        return nullptr;
    for (const auto& e : mp_Owner->m_BlockItems)
        if (static_cast<const kal::platform::Object*>(e.value) == read)
            return e.value;
    throw ArchiveError(ArchiveError::BadIndex);
}

void CZNTVirtualDevice::mf_PassParamToForge(quint8* header) const
{
    kal::HeaderWriter h(header);
    h.setByte(kal::header::kStation, unsigned(mi_StationNo));
    h.setByte(kal::header::kLinkMemory, mui_Device);
}

void CZNTVirtualDevice::mf_RemoveDevice(int id)
{
    const quint16 key = quint16(id);
    mC_CandidateBits.RemoveKey(key);
    mC_BoundBits.RemoveKey(key);
    mC_CandidateWords.RemoveKey(key);
    mC_BoundWords.RemoveKey(key);
}

void CZNTVirtualDevice::mf_RemoveAll()
{
    mC_CandidateBits.RemoveAll();
    mC_BoundBits.RemoveAll();
    mC_CandidateWords.RemoveAll();
    mC_BoundWords.RemoveAll();
}

void CZNTVirtualDevice::mf_SortBitDevices()
{
    mC_BitPrintList.clear();
    const int points = int(mui_Device) * 50;
    for (int i = 0; i < points; ++i) {
        for (const auto& e : mC_BoundBits) {
            if (e.value && e.value->mfi_GetBitLinkSlot() == i) {
                mC_BitPrintList.append({e.value, i});
                break;
            }
        }
    }
}

void CZNTVirtualDevice::mf_SortWordDevices()
{
    mC_WordPrintList.clear();
    const int points = int(mui_Device) * 50;
    for (int i = 0; i < points; ++i) {
        bool found = false;
        for (auto it = mC_BoundWords.begin(); it != mC_BoundWords.end() && !found; ++it) {
            CZNTBlockItem* block = it->value;
            if (!block)
                continue;
            for (const _paramInfo& value : block->mfC_GetParamInfo()) {
                if (value.mi_LinkDevice == i && value.mi_LinkFlag) {
                    mC_WordPrintList.append({block, i});
                    found = true;
                    break;
                }
            }
        }
    }
}
