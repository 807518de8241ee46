// The Edit menu's four popups that put a function or a gate on the sheet
// or in place of the selected block. Which of them is offered follows the
// selection of the active view, the diagram's or the schematic's: both
// place blocks; insert and change share the command ids.
#include "app/mainframe.h"

#include "editor/zntview.h"
#include "editor/insertmenus.h"
#include "model/doc.h"
#include "kinds/typecodes.h"
#include "model/drawobj.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

struct InsertMenuState {
    bool insert = false;
    bool change = false;
};

// What the selection allows: nothing selected or one wire takes a new
// block, one function block can change its function. The program's
// diagram must be there: the view's document or the schematic's partner.
bool hasDiagram(const CZNTView* view)
{
    const CZNTDoc* doc = view ? view->GetDocument() : nullptr;
    if (doc && doc->IsA() == TypeCode::HmiDoc)
        doc = doc->mfpC_GetPartnerDoc();
    return doc && doc->IsA() == TypeCode::FbdDoc;
}

InsertMenuState stateFor(const CZNTView* view)
{
    if (!hasDiagram(view) || !view->mfb_IsEditMode())
        return {};
    const auto& selection = view->mfC_Selection();
    if (selection.empty())
        return {true, false};
    if (selection.size() > 1)
        return {};
    const CZNTDrawObj* obj = selection.front();
    if (obj->IsA() == TypeCode::Connect)
        return {true, false};
    if (IsFunctionBlock(obj))
        return {false, true};
    return {};
}

} // namespace

void CMainFrame::mf_AddInsertFunctionMenus(QMenu* edit)
{
    edit->addSeparator();
    auto activeView = [this]() -> CZNTView* {
        QMdiSubWindow* sub = mp_MdiArea->activeSubWindow();
        return sub ? qobject_cast<CZNTView*>(sub->widget()) : nullptr;
    };
    struct Popup {
        const char* name;
        const char* title;
        bool functions;
        bool change;
    };
    static constexpr Popup popups[] = {{"EditInsertFunction", "Вставить функцию", true, false},
                                       {"EditChangeFunction", "Смена функции", true, true},
                                       {"EditInsertLogic", "Вставить логику", false, false},
                                       {"EditChangeLogic", "Изменить логику", false, true}};
    std::vector<QMenu*> made;
    for (const Popup& p : popups) {
        QMenu* menu = edit->addMenu(QString::fromUtf8(p.title));
        menu->setObjectName(QString::fromLatin1(p.name));
        if (p.functions)
            kal::editor::mf_FillFunctionMenu(menu, mfi_PaletteSeries());
        else
            kal::editor::mf_FillGateMenu(menu);
        connect(menu, &QMenu::triggered, this, [this, activeView, change = p.change](QAction* action) {
            const int id = action->data().toInt();
            if (CZNTView* view = activeView(); view && id) {
                view->mb_ChangeFunction = change ? 1 : 0;
                mf_OnCommand(id);
            }
        });
        made.push_back(menu);
    }
    // The popups follow the selection and the function lists the series.
    connect(edit, &QMenu::aboutToShow, this, [this, activeView, made] {
        const InsertMenuState state = stateFor(activeView());
        for (std::size_t i = 0; i < made.size(); ++i) {
            const bool change = i % 2 == 1;
            made[i]->menuAction()->setEnabled(change ? state.change : state.insert);
            if (i < 2)
                kal::editor::mf_BringIntoSeriesForm(made[i], mfi_PaletteSeries());
        }
    });
}

bool CMainFrame::mfb_RefreshFunctionMenus()
{
    int found = 0;
    for (const char* name : {"EditInsertFunction", "EditChangeFunction"})
        for (QMenu* menu : findChildren<QMenu*>(QString::fromLatin1(name))) {
            kal::editor::mf_BringIntoSeriesForm(menu, mfi_PaletteSeries());
            ++found;
        }
    return found >= 2;
}
