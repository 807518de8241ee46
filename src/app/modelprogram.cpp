#include "app/modelprogram.h"

#include "app/childframe.h"
#include "app/storedclasses.h"
#include "appstate/zntapp.h"

#include "editor/fbdview.h"
#include "editor/hmiview.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"
#include "model/programfile.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace {

// A sheet's window as the sheet sees it.
class SheetFrame : public CZNTSheetFrame {
public:
    explicit SheetFrame(CChildFrame* frame) : m_frame(frame) {}
    bool mfb_IsVisible() const override { return m_frame->isVisible(); }
    bool mfb_IsMinimized() const override { return m_frame->isMinimized(); }
    bool mfb_IsMaximized() const override { return m_frame->isMaximized(); }
    DocRect mfC_GetPlacement() const override
    {
        const QRect g = m_frame->geometry();
        return DocRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
    }
    void mf_Restore() override
    {
        QMdiArea* area = m_frame->mdiArea();
        m_activeBefore = area && !m_frame->isVisible() ? area->activeSubWindow() : nullptr;
        m_frame->showNormal();
    }
    void mf_Hide() override
    {
        m_frame->hide();
        // A closed window shown for a moment (to read where it lies) took
        // the focus; the window the user works in gets it back.
        if (QMdiArea* area = m_frame->mdiArea(); area && m_activeBefore)
            area->setActiveSubWindow(m_activeBefore);
        m_activeBefore = nullptr;
    }
    void mf_ShowMaximized() override { m_frame->showMaximized(); }
    void mf_ShowMinimized() override { m_frame->showMinimized(); }
    void mf_ShowNormal() override { m_frame->showNormal(); }
    void mf_Activate() override
    {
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
    void mf_SheetDeleted() override
    {
        if (m_frame)
            m_frame->mf_SheetMoved(CChildFrame::kNoSheet);
    }

private:
    QPointer<CChildFrame> m_frame;
    QPointer<QMdiSubWindow> m_activeBefore;
};

class ModelProgram : public ZNTProgram {
public:
    explicit ModelProgram(CZNTProgram program) : m_program(std::move(program)) {}
    ~ModelProgram() override
    {
        // The sheets forget their windows before the documents go.
        for (const auto& e : m_program.mp_Fbd->mf_GetFbdWndMap())
            if (e.value)
                e.value->mf_SetView(nullptr, nullptr);
    }

    CZNTDoc* mfpC_SchematicDoc() const override { return m_program.mp_Hmi.get(); }
    CZNTDoc* mfpC_FbdDoc() const override { return m_program.mp_Fbd.get(); }
    QWidget* mfpC_CreateSchematicView() override { return new CHMIView(m_program.mp_Hmi.get()); }
    QWidget* mfpC_CreateFbdView(int wndId) override { return new CFBDView(m_program.mp_Fbd.get(), wndId); }
    int mfi_FbdShowState(int wndId) const override
    {
        CFBDWnd* sheet = m_program.mp_Fbd->mfpC_GetFBDWindow(wndId);
        return sheet ? sheet->mfi_GetShowState() : 3;
    }
    int mfi_SchematicShowState() const override { return m_program.mp_Hmi->mi_FrameState; }
    QPoint mfC_SchematicScroll() const override { return {m_program.mp_Hmi->mi_ScrollX, m_program.mp_Hmi->mi_ScrollY}; }
    QRect mfC_SavedFramePlacement(int wndId) const override
    {
        DocRect r;
        if (wndId == -1) {
            // Files of the first format keep no usable window rectangle.
            if (theApp().mi_AppVersion.load() < 200)
                return {};
            r = m_program.mp_Hmi->mR_FrameRect;
        } else if (CFBDWnd* sheet = m_program.mp_Fbd->mfpC_GetFBDWindow(wndId)) {
            r = sheet->mfC_GetFramePlacement();
        }
        if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0)
            return {};
        return QRect(QPoint(r.left, r.top), QSize(r.right - r.left, r.bottom - r.top));
    }
    void mf_FrameCreated(int wndId, CChildFrame* frame, QWidget* view) override
    {
        if (wndId == -1) {
            m_schematicFrame = frame;
            return;
        }
        CFBDWnd* sheet = wndId >= 0 ? m_program.mp_Fbd->mfpC_GetFBDWindow(wndId) : nullptr;
        auto* fbdView = qobject_cast<CFBDView*>(view);
        if (!sheet || !fbdView)
            return;
        // Sheets change ids and go while the program is open; each window
        // keeps its own record until the program closes.
        m_frames.push_back(std::make_unique<SheetFrame>(frame));
        sheet->mf_SetView(fbdView, m_frames.back().get());
    }
    std::vector<int> mfC_SubSheetIds() const override
    {
        std::vector<int> ids;
        for (quint16 id : m_program.mp_Fbd->mf_GetFbdWndMap().keys())
            if (id != 0)
                ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    int mfi_ZoomIndex() const override { return m_program.mp_Fbd->mi_ZoomIndex; }
    int mfi_GetNumFbdWnds() const override { return m_program.mp_Fbd->mfi_GetNumFBDWnds(); }
    bool mfb_SaveModified() override { return m_program.mp_Hmi->SaveModified(); }
    bool mfb_Write(const QString& path) override
    {
        mf_NoteSchematicFrame();
        return m_program.mp_Hmi->OnSaveDocument(path);
    }
    bool mfb_IsModified() const override { return m_program.mp_Hmi->IsModified() || m_program.mp_Fbd->IsModified(); }

private:
    // The file keeps where the schematic window lies, how it shows (0
    // maximised, 1 minimised, 2 normal, 3 hidden) and where its view was
    // scrolled to, for the next opening.
    void mf_NoteSchematicFrame()
    {
        if (!m_schematicFrame)
            return;
        CHMIDoc& hmi = *m_program.mp_Hmi;
        CChildFrame* frame = m_schematicFrame;
        const int state = !frame->isVisible() ? 3 : frame->isMinimized() ? 1 : frame->isMaximized() ? 0 : 2;
        // The place kept is the one the window takes when restored: a
        // maximised or minimised window is restored for a moment to read it.
        // That moment may activate the window, which notes it as normal: the
        // state kept is the one it had before.
        QMdiArea* area = frame->mdiArea();
        QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr;
        if (state == 0 || state == 1)
            frame->showNormal();
        const QRect g = frame->geometry();
        hmi.mR_FrameRect = DocRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
        if (state == 0)
            frame->showMaximized();
        else if (state == 1)
            frame->showMinimized();
        if (area && active && area->activeSubWindow() != active)
            area->setActiveSubWindow(active);
        hmi.mi_FrameState = state;
        if (auto* view = qobject_cast<CZNTView*>(m_schematicFrame->widget())) {
            const QPoint scroll = view->mfC_GetScrollPos();
            hmi.mi_ScrollX = scroll.x();
            hmi.mi_ScrollY = scroll.y();
        }
    }

    QPointer<CChildFrame> m_schematicFrame;
    // The frames outlive the documents, which may still ask them while closing.
    std::vector<std::unique_ptr<SheetFrame>> m_frames;
    CZNTProgram m_program;
};

class ModelProgramFactory : public ZNTProgramFactory {
public:
    explicit ModelProgramFactory(const CZNTServices& services) : mr_Services(services) {}
    std::unique_ptr<ZNTProgram> mfp_CreateNew(int) override
    {
        CZNTProgram program = CZNTProgramFile::mfC_NewProgram(&mr_Services);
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
