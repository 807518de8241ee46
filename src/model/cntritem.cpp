/*
 * Keeps the rectangle of an embedded object's owner in proportion to the extent the object
 * reports, and carries the object's bytes through an archive. The item does not own its owner but
 * calls it on destruction, so the owner must outlive the item or be unset first.
 */
#include "model/cntritem.h"

#include <cstdint>
#include <cstdlib>

using kal::platform::Archive;

KAL_IMPLEMENT_SERIAL(CZntCntrItem, kal::platform::Object, 0)

CZntCntrItem::~CZntCntrItem()
{
    if (mp_Owner)
        mp_Owner->mf_ItemGone();
}

void CZntCntrItem::Serialize(Archive& ar)
{
    // The object's own data as one counted block of bytes.
    if (ar.IsStoring()) {
        ar.WriteCount(quint32(mC_Native.size()));
        ar.WriteRaw(mC_Native.constData(), mC_Native.size());
        return;
    }
    const quint32 size = ar.ReadCount(1);
    mC_Native = ar.ReadRaw(size);
}

int CZntCntrItem::mfi_MulDiv(int value, int numerator, int denominator)
{
    if (denominator == 0)
        return 0;
    const std::int64_t product = std::int64_t(value) * numerator;
    const std::int64_t half = std::llabs(denominator) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    // Half the divisor is added to the magnitude, so halves round away from zero: -5 * 1 / 2 gives
    // (5 + 1) / 2 = 3, then -3.
    const std::int64_t q = (std::llabs(product) + half) / std::llabs(denominator);
    return int(negative ? -q : q);
}

int CZntCntrItem::mfi_HimetricToDoc(int himetric)
{
    return mfi_MulDiv(himetric, 10, 254);
}

bool CZntCntrItem::mfb_UpdateExtent(std::optional<QSize> serverExtent, bool inPlaceActive)
{
    if (!mp_Owner || !serverExtent)
        return false;
    const QSize stored = mp_Owner->mfC_GetStoredExtent();
    const QSize extent = *serverExtent;
    if (extent == stored)
        return false;
    DocRect r = mp_Owner->mfC_GetOwnerRect();
    if (stored.width() == 0 && stored.height() == 0) {
        r.right = r.left + mfi_HimetricToDoc(extent.width());
        r.bottom = r.top + mfi_HimetricToDoc(extent.height());
    } else if (!inPlaceActive) {
        // Scaling the present size keeps the owner's own magnification: a width of 200 at a stored
        // 1000 becomes 300 at 1500.
        r.right = r.left + mfi_MulDiv(r.Width(), extent.width(), stored.width());
        r.bottom = r.top + mfi_MulDiv(r.Height(), extent.height(), stored.height());
    }
    mp_Owner->mf_SetOwnerRect(r);
    mp_Owner->mf_SetStoredExtent(extent);
    mp_Owner->mf_OwnerChanged();
    return true;
}
