#pragma once
// An object placed on the schematic from a file: an image drawn scaled into
// its rectangle, any other file as an icon with its name. Its item holds
// the file's bytes (embedded) or its path (linked). It moves and resizes
// like a shape and never leaves the base rectangle.
#include "model/cntritem.h"
#include "model/drawobj.h"
#include "model/olecontent.h"

#include <QImage>

#include <functional>

class CZNTOle : public CZNTDrawObj, public CZntCntrItemOwner {
    KAL_DECLARE_SERIAL(CZNTOle)
public:
    CZNTOle() = default;
    CZNTOle(const DocRect& rect, CZNTDoc* doc) : CZNTDrawObj(rect, doc) {}
    ~CZNTOle() override;

    void Serialize(kal::platform::Archive& ar) override;
    unsigned IsA() const override { return 600; }
    void mf_Draw(ZNTPaintContext& dc) override;
    void OnLButtonDown(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    void OnMouseMove(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    void OnLButtonUp(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    void OnLButtonDblClk(unsigned flags) override;
    void mf_Remove() override;

    // Takes `item` (and frees one held before); the item's owner is this.
    void mf_SetItem(CZntCntrItem* item);
    CZntCntrItem* mfpC_GetItem() const { return mp_Item; }
    // The content the item holds; nothing for an empty or foreign item.
    std::optional<ZNTOleContent> mfo_Content() const;
    // Replaces the content and brings the rectangle to its extent.
    void mf_SetContent(const ZNTOleContent& content);
    bool mfb_IsLink() const;
    bool mfb_IsSentBack() const { return mb_SentBack != 0; }

    // ---- CZntCntrItemOwner
    DocRect mfC_GetOwnerRect() const override { return mC_Rect; }
    void mf_SetOwnerRect(const DocRect& rect) override { mC_Rect = rect; }
    QSize mfC_GetStoredExtent() const override { return mC_Extent; }
    void mf_SetStoredExtent(QSize extent) override { mC_Extent = extent; }
    void mf_ItemGone() override { mp_Item = nullptr; }
    void mf_OwnerChanged() override;

private:
    void mf_RefreshPicture() const;

    CZntCntrItem* mp_Item = nullptr;
    QSize mC_Extent{0, 0};
    int mb_SentBack = 0;
    // The decoded picture, made again when the item's bytes change.
    mutable QImage mC_Picture;
    mutable QByteArray mC_PictureOf;
};
