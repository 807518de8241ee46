/*
 * Joins the application shell's program interface to the schematic and diagram documents of the
 * model. The factory creates or opens a model program and wraps it in a ModelProgram, which makes
 * the views and answers the shell's questions from the documents. In the other direction,
 * mf_FrameCreated gives each document a small adapter through which it can query its window, and a
 * sheet can also control it. The adapters belong to ModelProgram, while the documents hold plain
 * pointers to them, so the order of teardown matters.
 */
#include "app/modelprogram.h"

#include "app/childframe.h"
#include "app/storedclasses.h"

#include "editor/fbdview.h"
#include "editor/hmiview.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"
#include "model/programfile.h"

#include <QMdiArea>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace {

DocRect docRect(const QRect& r)
{
    // The far edges are computed from the size because QRect::right() and bottom() lie one less
    // than left plus width and top plus height. A window at 10,20 of size 300 by 200 becomes
    // 10,20,310,220, and mfC_SavedFramePlacement subtracts the edges to get 300 by 200 back.
    return DocRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

// A sheet's window as the sheet sees it.
class SheetFrame : public CZNTSheetFrame {
public:
    explicit SheetFrame(CChildFrame* frame) : m_frame(frame) {}
    bool mfb_IsVisible() const override { return m_frame->isVisible(); }
    bool mfb_IsMinimized() const override { return m_frame->isMinimized(); }
    bool mfb_IsMaximized() const override { return m_frame->isMaximized(); }
    DocRect mfC_GetPlacement() const override { return docRect(m_frame->mfC_NormalGeometry()); }
    void mf_Hide() override { m_frame->hide(); }
    void mf_ShowMaximized() override { m_frame->showMaximized(); }
    void mf_ShowMinimized() override { m_frame->showMinimized(); }
    void mf_ShowNormal() override { m_frame->showNormal(); }
    void mf_Activate() override
    {
        // A window that sits in no MDI area has nothing to be activated in, so the call does
        // nothing.
        if (QMdiArea* area = m_frame->mdiArea())
            area->setActiveSubWindow(m_frame);
    }
    void mf_SetTitle(const QString& title) override { m_frame->setWindowTitle(title); }
    void mf_Close() override { m_frame->close(); }
    void mf_SheetRenumbered(int newId) override
    {
        if (m_frame)
            m_frame->mf_SheetMoved(newId);
    }
    // Deletion takes the same route as renumbering, with kNoSheet in place of a new number.
    void mf_SheetDeleted() override
    {
        if (m_frame)
            m_frame->mf_SheetMoved(CChildFrame::kNoSheet);
    }

private:
    // Qt sets this pointer to null when the window is destroyed. The adapter does not own the
    // window and may outlast it, so a later renumber or delete notice is simply dropped.
    QPointer<CChildFrame> m_frame;
};

// The schematic's window as its document sees it.
class SchematicFrame : public CZNTSchematicFrame {
public:
    explicit SchematicFrame(CChildFrame* frame) : m_frame(frame) {}
    int mfi_GetShowState() const override
    {
        // The codes are 3 for hidden, 1 for minimized, 0 for maximized and 2 for normal.
        // Visibility is tested first, so a hidden window that is also maximized reports 3.
        return !m_frame->isVisible() ? 3 : m_frame->isMinimized() ? 1 : m_frame->isMaximized() ? 0 : 2;
    }
    DocRect mfC_GetPlacement() const override { return docRect(m_frame->mfC_NormalGeometry()); }
    QPoint mfC_GetScrollPos() const override
    {
        // The cast also fails for a window without a widget, and the scroll position is then 0,0.
        const auto* view = qobject_cast<const CZNTView*>(m_frame->widget());
        return view ? view->mfC_GetScrollPos() : QPoint();
    }

private:
    QPointer<CChildFrame> m_frame;
};

// Owns one open program with the window adapters its documents use. A window id of -1 stands for
// the schematic; ids from 0 up are diagram sheets.
class ModelProgram : public ZNTProgram {
public:
    explicit ModelProgram(CZNTProgram program) : m_program(std::move(program)) {}
    ~ModelProgram() override
    {
        // The sheets and the schematic forget their windows before the
        // documents go.
        for (const auto& e : m_program.mp_Fbd->mf_GetFbdWndMap())
            if (e.value)
                e.value->mf_SetView(nullptr, nullptr);
        m_program.mp_Hmi->mf_SetFrame(nullptr);
    }

    CZNTDoc* mfpC_SchematicDoc() const override { return m_program.mp_Hmi.get(); }
    CZNTDoc* mfpC_FbdDoc() const override { return m_program.mp_Fbd.get(); }
    QWidget* mfpC_CreateSchematicView() override { return new CHMIView(m_program.mp_Hmi.get()); }
    QWidget* mfpC_CreateFbdView(int wndId) override { return new CFBDView(m_program.mp_Fbd.get(), wndId); }
    int mfi_FbdShowState(int wndId) const override
    {
        CFBDWnd* sheet = m_program.mp_Fbd->mfpC_GetFBDWindow(wndId);
        // A sheet that does not exist reports 3, the same code a hidden window has.
        return sheet ? sheet->mfi_GetShowState() : 3;
    }
    int mfi_SchematicShowState() const override { return m_program.mp_Hmi->mi_FrameState; }
    QPoint mfC_SchematicScroll() const override { return {m_program.mp_Hmi->mi_ScrollX, m_program.mp_Hmi->mi_ScrollY}; }
    QRect mfC_SavedFramePlacement(int wndId) const override
    {
        DocRect r;
        if (wndId == -1) {
            // Files of the first format keep no usable window rectangle.
            if (m_program.mp_Hmi->mfr_ProgramData().mi_AppVersion < 200)
                return {};
            r = m_program.mp_Hmi->mR_FrameRect;
        } else if (CFBDWnd* sheet = m_program.mp_Fbd->mfpC_GetFBDWindow(wndId)) {
            r = sheet->mfC_GetFramePlacement();
        }
        // An all-zero rectangle means that no placement was saved. The caller then gets a null
        // QRect instead of a window of no size.
        if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0)
            return {};
        return QRect(QPoint(r.left, r.top), QSize(r.right - r.left, r.bottom - r.top));
    }
    void mf_FrameCreated(int wndId, CChildFrame* frame, QWidget* view) override
    {
        if (wndId == -1) {
            m_schematicFrame = std::make_unique<SchematicFrame>(frame);
            m_program.mp_Hmi->mf_SetFrame(m_schematicFrame.get());
            return;
        }
        // Negative ids other than -1 find no sheet. Without a sheet, or with a view that is not a
        // diagram view, no adapter is made.
        CFBDWnd* sheet = wndId >= 0 ? m_program.mp_Fbd->mfpC_GetFBDWindow(wndId) : nullptr;
        auto* fbdView = qobject_cast<CFBDView*>(view);
        if (!sheet || !fbdView)
            return;
        // Sheets change ids and go while the program is open; each window
        // keeps its own record until the program closes.
        m_frames.push_back(std::make_unique<SheetFrame>(frame));
        // The sheet keeps this plain pointer. It stays good when the vector grows, because only
        // the unique_ptr moves and not the adapter it points to.
        sheet->mf_SetView(fbdView, m_frames.back().get());
    }
    std::vector<int> mfC_SubSheetIds() const override
    {
        std::vector<int> ids;
        // Id 0, the main sheet, is left out. The rest are sorted so that callers do not depend on
        // the map's order: keys 3, 0, 1 give 1, 3.
        for (quint16 id : m_program.mp_Fbd->mf_GetFbdWndMap().keys())
            if (id != 0)
                ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    int mfi_ZoomIndex() const override { return m_program.mp_Fbd->mi_ZoomIndex; }
    int mfi_GetNumFbdWnds() const override { return m_program.mp_Fbd->mfi_GetNumFBDWnds(); }
    // Saving goes through the schematic document alone, both here and in mfb_Write, whereas
    // mfb_IsModified has to ask both documents.
    bool mfb_SaveModified() override { return m_program.mp_Hmi->SaveModified(); }
    bool mfb_Write(const QString& path) override { return m_program.mp_Hmi->OnSaveDocument(path); }
    bool mfb_IsModified() const override { return m_program.mp_Hmi->IsModified() || m_program.mp_Fbd->IsModified(); }

private:
    // The frames outlive the documents, which may still ask them while closing.
    std::unique_ptr<SchematicFrame> m_schematicFrame;
    std::vector<std::unique_ptr<SheetFrame>> m_frames;
    CZNTProgram m_program;
};

class ModelProgramFactory : public ZNTProgramFactory {
public:
    explicit ModelProgramFactory(const CZNTServices& services) : mr_Services(services) {}
    std::unique_ptr<ZNTProgram> mfp_CreateNew(int controllerType) override
    {
        // The result tests false when no program could be made. The caller then gets null rather
        // than a wrapper whose methods would reach for absent documents.
        CZNTProgram program = CZNTProgramFile::mfC_NewProgram(&mr_Services, controllerType);
        if (!program)
            return nullptr;
        return std::make_unique<ModelProgram>(std::move(program));
    }
    std::unique_ptr<ZNTProgram> mfp_Open(const QString& path) override
    {
        CZNTProgram program = CZNTProgramFile::mfC_Open(path, &mr_Services);
        if (!program)
            return nullptr;
        return std::make_unique<ModelProgram>(std::move(program));
    }
    bool mfb_CanOpen(const QString& path) override { return CZNTProgramFile::mfb_CanOpen(path, &mr_Services); }
    bool mfb_HoldsNoProgram(const QString& path) override { return CZNTProgramFile::mfb_HoldsNoProgram(path); }

private:
    // Held by reference, and its address goes into every program made here, so the services must
    // outlive the factory and those programs.
    const CZNTServices& mr_Services;
};

} // namespace

void mf_RegisterModelClasses()
{
    RegisterStoredClasses();
}

std::unique_ptr<ZNTProgramFactory> mfp_MakeModelProgramFactory(const CZNTServices& services)
{
    return std::make_unique<ModelProgramFactory>(services);
}
