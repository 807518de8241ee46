#pragma once
// The item behind an embedded object of the schematic picture. Objects
// cannot be embedded on this platform; what remains is the arithmetic that
// keeps the owner's rectangle in step with the object's extent, and a record
// that carries the item's data through a program file unchanged.
#include "model/docrect.h"
#include "platform/archive.h"

#include <QByteArray>
#include <QSize>
#include <optional>

// The drawing object that shows an embedded object (the schematic view's
// object implements it).
class CZntCntrItemOwner {
public:
    virtual ~CZntCntrItemOwner() = default;
    virtual DocRect mfC_GetOwnerRect() const = 0;
    virtual void mf_SetOwnerRect(const DocRect& rect) = 0;
    // Extent in HIMETRIC units; 0, 0 for a new object.
    virtual QSize mfC_GetStoredExtent() const = 0;
    virtual void mf_SetStoredExtent(QSize extent) = 0;
    // The item is going: the owner forgets it.
    virtual void mf_ItemGone() = 0;
    // The schematic base rectangle keeps 15 beyond the owner; views follow.
    virtual void mf_OwnerChanged() = 0;
};

class CZntCntrItem : public kal::platform::Object {
    KAL_DECLARE_SERIAL(CZntCntrItem)
public:
    CZntCntrItem() = default;
    explicit CZntCntrItem(CZntCntrItemOwner* owner) : mp_Owner(owner) {}
    ~CZntCntrItem() override;

    void Serialize(kal::platform::Archive& ar) override;

    // `serverExtent`: what the object reports (none when it cannot say).
    // FALSE when there is nothing to change.
    bool mfb_UpdateExtent(std::optional<QSize> serverExtent, bool inPlaceActive);

    // HIMETRIC (0.01 mm) to document units at 100 % (0.1 mm), rounded.
    static int mfi_HimetricToDoc(int himetric);
    // The framework's multiply-divide: rounded, 0 on a zero divisor.
    static int mfi_MulDiv(int value, int numerator, int denominator);

    CZntCntrItemOwner* mfpC_GetOwner() const { return mp_Owner; }
    void mf_SetOwner(CZntCntrItemOwner* owner) { mp_Owner = owner; }
    const QByteArray& mfC_GetNativeData() const { return mC_Native; }
    void mf_SetNativeData(const QByteArray& data) { mC_Native = data; }

private:
    CZntCntrItemOwner* mp_Owner = nullptr;
    QByteArray mC_Native;
};
