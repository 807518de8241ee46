/*
 * Keeps and owns the pictures of one icon by state and finds the one to show. Image and drawing
 * requests go through mfpC_GetPicture, which tries the state itself and then the one named by
 * mfi_Substitute.
 */
#include "userfunc/usericon.h"

using kal::platform::Archive;

KAL_IMPLEMENT_SERIAL(CZNTUserIcon, CZNTUserIconBase, 0)

CZNTUserIcon::~CZNTUserIcon()
{
    m_States.deleteAll();
}

bool CZNTUserIcon::mfb_SetStateDIB(CZNTUserDIB* picture, int state)
{
    // Setting the same picture again must not free it, since the map would then hold a dead
    // pointer.
    CZNTUserDIB* old = m_States.Lookup(quint16(state));
    if (old != picture)
        delete old;
    m_States.SetAt(quint16(state), picture);
    return true;
}

bool CZNTUserIcon::mfb_RemoveState(int state)
{
    delete m_States.Lookup(quint16(state));
    m_States.RemoveKey(quint16(state));
    return true;
}

CZNTUserDIB* CZNTUserIcon::mfpC_GetStateDIB(int state) const
{
    return m_States.Lookup(quint16(state));
}

int CZNTUserIcon::mfi_Substitute(int kind, int state)
{
    switch (kind) {
    case 0:
    case 1:
        return state == 0 ? 1 : 0;
    case 2:
        // Flipping the lowest bit swaps 0 with 1 and 2 with 3, so a technical picture never stands
        // in for a shaped one.
        return state >= 0 && state <= 3 ? (state ^ 1) : -1;
    default:
        return -1;
    }
}

const CZNTUserDIB* CZNTUserIcon::mfpC_GetPicture(int state) const
{
    if (const CZNTUserDIB* own = mfpC_GetStateDIB(state))
        return own;
    const int other = mfi_Substitute(mi_Kind, state);
    // -1 must not reach the lookup, where the cast to 16 bits would turn it into state 65535.
    return other < 0 ? nullptr : mfpC_GetStateDIB(other);
}

QImage CZNTUserIcon::mfC_GetImage(int state) const
{
    const CZNTUserDIB* picture = mfpC_GetPicture(state);
    return picture ? picture->mfC_GetImage() : QImage();
}

bool CZNTUserIcon::mfb_Draw(QPainter* painter, int x, int y, int state) const
{
    return mfb_Draw(painter, x, y, state, QRect());
}

bool CZNTUserIcon::mfb_Draw(QPainter* painter, int x, int y, int state, const QRect& rect) const
{
    const CZNTUserDIB* picture = mfpC_GetPicture(state);
    return picture && picture->mfb_Draw(painter, x, y, rect);
}

void CZNTUserIcon::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        ar << mi_Kind;
        m_States.Serialize(ar);
        return;
    }
    ar >> mi_Kind;
    // Frees the pictures held so far, so loading does not mix them with the stored ones.
    m_States.deleteAll();
    // Read by hand so that a state stored twice in a damaged file frees the
    // picture it replaces.
    quint32 count = ar.ReadCount(4);
    while (count--) {
        quint16 state = 0;
        ar >> state;
        if (CZNTUserDIB* picture = ar.ReadOwnedObjectAs<CZNTUserDIB>())
            mfb_SetStateDIB(picture, state);
    }
}
