// A sheet whose wires are laid as filled runs is the very picture the pen
// draws: in the view at every zoom and scrolled, in the window as it is
// shown, and on a printed page.
#include "editorshell.h"
#include "printedsheet.h"
#include "viewimage.h"

#include "blocks/logic/gates.h"
#include "editor/fbdprinter.h"
#include "model/connect.h"
#include "model/wireruns.h"

#include <QPixmap>

using namespace kal::editor;

namespace {

class WireRunsOnSheet : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        std::vector<CZNTBlockItem*> gates;
        for (int k = 0; k < 12; ++k)
            gates.push_back(addBlock<CZNTFuncAnd>(QPoint(260 + 130 * (k % 4), 90 + 150 * (k / 4))));
        // Every input of every gate from another gate's output: a trunk per
        // output, the further wires branching off it; one wire four wide.
        std::map<int, int> trunks;
        for (int k = 0; k < 12; ++k)
            for (int pin = 0; pin < 4; ++pin) {
                CZNTBlockItem* from = gates[size_t((k + 1 + 5 * pin) % 12)];
                CZNTConnect* wire = connect(from, gates[size_t(k)], pin, trunks);
                if (k == 5 && pin == 2)
                    wire->mf_SetWidth(4);
            }
    }
    void TearDown() override
    {
        SetWireRunsEnabled(true);
        EditorShell::TearDown();
    }

    CZNTConnect* connect(CZNTBlockItem* from, CZNTBlockItem* to, int toPin, std::map<int, int>& trunks)
    {
        constexpr int kOut = 4;
        const auto trunk = trunks.find(from->mfi_GetId());
        auto* wire = new CZNTConnect(DocRect(), fbd());
        const int id = fbd()->mfi_CreateConnectObjsId();
        wire->mf_SetId(id);
        wire->mf_SetWndId(0);
        wire->mf_SetFromPin('B', from->mfui_GetDeviceNo(), kOut);
        wire->mf_SetFromPinId(from->mfi_GetId());
        wire->mf_SetToPin('B', to->mfui_GetDeviceNo(), toPin);
        wire->mf_SetToPinId(to->mfi_GetId());
        wire->mf_SetParentWireId(trunk == trunks.end() ? -1 : trunk->second);
        wire->mf_SetWidth(2);
        fbd()->mf_AddConnectObj(id, wire);
        if (trunk != trunks.end()) {
            fbd()->mfpC_GetConnectObj(trunk->second)->mf_AddSubWire(id);
        } else {
            from->mfpC_GetPinObj(kOut)->mf_SetPinConnect(id);
            trunks[from->mfi_GetId()] = id;
        }
        to->mfpC_GetPinObj(toPin)->mf_SetPinConnect(id);
        wire->mf_CalcWires();
        return wire;
    }

    // The picture `paint` makes, with the wires laid by the pen and as runs.
    template <class Paint>
    void expectSamePictures(Paint paint)
    {
        SetWireRunsEnabled(false);
        const QImage drawn = paint();
        SetWireRunsEnabled(true);
        const QImage filled = paint();
        ASSERT_FALSE(drawn.isNull());
        EXPECT_TRUE(drawn == filled);
    }

    // The first page printed at 300 dpi, the sheet at `percent`.
    QImage printedPage(int percent)
    {
        return PrintedFirstPage(fbd(), ZNTPrintDevice::mfs_Paper(210, 297, 300), percent);
    }
};

TEST_F(WireRunsOnSheet, ViewWindowAndPrintShowTheSamePixelsAsThePen)
{
    for (int zoom = 0; zoom < 7; ++zoom) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        expectSamePictures([&] { return renderView(*view(), zoom, {1400, 1000}); });
    }
    // Scrolled at 75 %, and the window as shown, where the view lies at an
    // offset in the window's picture.
    view()->mf_SetZoom(3);
    view()->mf_SetScrollPos({37, 53});
    expectSamePictures([&] {
        QImage image(1000, 700, QImage::Format_RGB32);
        QPainter p(&image);
        view()->mf_Render(p, image.rect());
        return image;
    });
    view()->mf_SetZoom(2);
    expectSamePictures([&] { return shell.mfpC_MainFrame()->grab().toImage(); });
    for (int percent : {50, 100, 150}) {
        SCOPED_TRACE(testing::Message() << "printed at " << percent << " %");
        expectSamePictures([&] { return printedPage(percent); });
    }
}

} // namespace
