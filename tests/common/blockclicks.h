#pragma once
// A hand on a block in a view: a click or a double click in the middle of
// its icon, where the view shows it.
#include "editor/zntview.h"
#include "model/blockitem.h"

#include <QPoint>
#include <QTest>

#include <gtest/gtest.h>

namespace kal::testfakes {

// The middle of the block's icon in the view's viewport.
inline QPoint IconCentreIn(const CZNTView& view, const CZNTBlockItem& block)
{
    const DocRect r = block.mfC_GetIconRect();
    return view.mfC_DocToDevice(QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
}

inline void ClickBlock(CZNTView* view, const CZNTBlockItem* block)
{
    ASSERT_TRUE(view && block);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, IconCentreIn(*view, *block));
}

inline void DoubleClickBlock(CZNTView* view, const CZNTBlockItem* block)
{
    ASSERT_TRUE(view && block);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, IconCentreIn(*view, *block));
}

} // namespace kal::testfakes
