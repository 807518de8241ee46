// A copy dropped on a sheet whose program already fills the controller's
// memory is refused, and every such drop says so.
#include "editorshell.h"

#include "blocks/logic/funcbool.h"
#include "editor/clipformat.h"

#include <QDragEnterEvent>
#include <QMimeData>

namespace {

// Sends drag events straight to the viewport, so a drop runs without a real mouse drag or a second
// window.
class DropIntoFullMemory : public EditorShell {
protected:
    void dropCopy(CZNTDrawObj* obj, QPoint doc)
    {
        // Can live on the stack because sendEvent delivers each event before it returns.
        QMimeData mime;
        mime.setData(kal::editor::kDragFormatMime, kal::editor::mfC_WriteDragData(fbd(), {obj}));
        const QPoint c = client(doc);
        const Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(c, allowed, &mime, Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(port(), &enter);
        QDragMoveEvent move(c, allowed, &mime, Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(port(), &move);
        QDropEvent drop(QPointF(c), allowed, &mime, Qt::LeftButton, Qt::ControlModifier);
        drop.setDropAction(Qt::CopyAction);
        QApplication::sendEvent(port(), &drop);
    }
    // Returns null when the program refuses the block, which is deleted here because the document
    // did not take it.
    CZNTFuncBool* addBool(int n, const QByteArray& expression)
    {
        // The same number serves as the block's device number, its id and its key in the document.
        const int number = fbd()->mfi_CreateBlockItemsId('B', 0, nullptr);
        auto* block = new CZNTFuncBool(QPoint(60 + 4 * n, 60 + 3 * n), unsigned(number), fbd());
        block->mf_SetParams({{}, expression});
        block->mf_SetId(number);
        block->mf_SetWndId(0);
        if (fbd()->mf_AddBlockItem(number, block))
            return block;
        delete block;
        return nullptr;
    }
    int items() const { return fbd()->mf_GetBlockItemsMap()->GetCount(); }
};

// Type 3 holds 5000 bytes: sixty 82-byte expressions and one of 48 leave
// no room for another long one.
TEST_F(DropIntoFullMemory, EveryCopyThatDoesNotFitSaysSo)
{
    useGrid(false);
    // 3 + 2 * 30 = 63 characters, which with 19 bytes more per block make the 82.
    const QByteArray longest = "4=0" + QByteArray("*1").repeated(30);
    CZNTFuncBool* last = nullptr;
    for (int n = 1; n <= 60; ++n)
        ASSERT_TRUE(last = addBool(n, longest));
    // 60 * 82 + 48 = 4968 bytes, so 32 stay free, too few for another 82.
    ASSERT_TRUE(addBool(61, "4=0" + QByteArray("*1").repeated(13)));
    // The fill itself must raise no message, or the refusals below would prove nothing.
    ASSERT_TRUE(messages.ids().isEmpty());
    const int before = items();
    for (int drop = 0; drop < 2; ++drop) {
        // Clearing on each pass makes the second drop raise its own message.
        messages.clear();
        dropCopy(last, {300, 250});
        EXPECT_EQ(messages.ids(), QList<unsigned>{13335}) << "drop " << drop;
        EXPECT_EQ(items(), before) << "drop " << drop;
    }
}

} // namespace
