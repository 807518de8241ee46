/*
 * Stores and loads the head record of a registered function file. Loading fills the counts,
 * versions and both kind lists straight from the archive, then checks them as a whole, and only a
 * record that passes has its kinds copied into the FBD document the archive belongs to. Storing
 * writes the same fields in the same order, without running the check.
 */
#include "userfunc/regduserfunc.h"

#include "model/fbddoc.h"

using kal::platform::Archive;
using kal::platform::ArchiveError;

KAL_IMPLEMENT_SERIAL(CZNTRegdUserFunc, CZNTUserFunc, 0)

namespace {

constexpr int kNewestVersion = 350;

void writeKinds(Archive& ar, const QList<qint32>& kinds)
{
    ar.WriteCount(quint32(kinds.size()));
    for (qint32 k : kinds)
        ar << k;
}

QList<qint32> readKinds(Archive& ar)
{
    const quint32 count = ar.ReadCount(4);
    // More than a side can hold is a damaged record; the check below names it.
    if (count > quint32(CZNTUserFunc::kMaxPins))
        throw ArchiveError(ArchiveError::Generic);
    // The bound comes before the allocation, so a damaged count cannot ask for a huge list.
    QList<qint32> kinds(qsizetype(count), 0);
    for (qint32& k : kinds)
        ar >> k;
    return kinds;
}

// A list fits when its length is the sum of both counts and its ones add up to the bit count. For
// 2 bits and 1 word, {1, 0, 1} fits and {1, 1, 1} does not.
bool kindsFit(const QList<qint32>& kinds, int bits, int words)
{
    if (kinds.size() != bits + words)
        return false;
    int bitKinds = 0;
    for (qint32 k : kinds) {
        if (k != 0 && k != 1)
            return false;
        bitKinds += k;
    }
    return bitKinds == bits;
}

} // namespace

bool CZNTRegdUserFunc::mfb_IsValid() const
{
    const int bi = mfi_GetBitInputCount(), bo = mfi_GetBitOutputCount();
    const int wi = mfi_GetWordInputCount(), wo = mfi_GetWordOutputCount();
    // A side needs at least one bit pin, which is why words stop one short of kMaxPins.
    auto side = [](int bits, int words) {
        return bits >= 1 && bits <= kMaxPins && words >= 0 && words <= kMaxPins - 1 && bits + words <= kMaxPins;
    };
    return side(bi, wi) && side(bo, wo) && kindsFit(m_RegdInputKinds, bi, wi) && kindsFit(m_RegdOutputKinds, bo, wo)
        && mi_FileVersion >= 0 && mi_FileVersion <= kNewestVersion && mi_SubVersion >= 0
        && mi_SubVersion <= kNewestVersion;
}

void CZNTRegdUserFunc::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        ar << qint32(mfi_GetBitInputCount()) << qint32(mfi_GetBitOutputCount()) << qint32(mfi_GetWordInputCount())
           << qint32(mfi_GetWordOutputCount()) << mi_FileVersion << mi_SubVersion;
        writeKinds(ar, m_RegdInputKinds);
        writeKinds(ar, m_RegdOutputKinds);
        return;
    }
    qint32 bi = 0, bo = 0, wi = 0, wo = 0;
    ar >> bi >> bo >> wi >> wo >> mi_FileVersion >> mi_SubVersion;
    mf_SetBitInputCount(bi);
    mf_SetBitOutputCount(bo);
    mf_SetWordInputCount(wi);
    mf_SetWordOutputCount(wo);
    m_RegdInputKinds = readKinds(ar);
    m_RegdOutputKinds = readKinds(ar);
    if (!mfb_IsValid())
        throw ArchiveError(ArchiveError::Generic);
    // The block built next from this function takes these kinds.
    if (auto* fbd = dynamic_cast<CFBDDoc*>(ar.document())) {
        fbd->m_UFInputKinds = m_RegdInputKinds;
        fbd->m_UFOutputKinds = m_RegdOutputKinds;
        fbd->mb_UFKindsFromLists = 1;
    }
}
