#pragma once
// The tabs of the display dialogs: the display blocks that share one LCD
// screen are edited together, one working copy per block and one tab each,
// and only OK writes the copies back into the blocks. Each dialog keeps
// what else it needs of a tab in its own tab type, derived from
// ZNTDisplayTab.
#include "blocks/display/display.h"
#include "model/doc.h"

#include <QTabBar>

#include <algorithm>
#include <memory>
#include <vector>

struct ZNTDisplayTab {
    virtual ~ZNTDisplayTab() = default;
    int id = -1; // the real block, by object id
    std::unique_ptr<CZNTFuncDisplay> copy;
    int sourceKind = 0; // what feeds the word input; 0 nothing
    int sourceType = 0; // the type code of that source
};

template <class Tab> class CZNTDisplayTabs {
public:
    using List = std::vector<std::unique_ptr<Tab>>;

    void mf_Attach(QTabBar* bar) { mp_Bar = bar; }
    // `switched` (index) runs when the person picks another tab; adding and
    // showing tabs from the dialog's own code never runs it.
    template <class F> void mf_OnSwitch(QObject* context, F switched)
    {
        QObject::connect(mp_Bar, &QTabBar::currentChanged, context, [this, switched](int index) {
            if (!mb_Quiet)
                switched(index);
        });
    }
    void mf_Add(std::unique_ptr<Tab> tab, const QString& caption)
    {
        mb_Quiet = true;
        mp_Bar->addTab(caption);
        mb_Quiet = false;
        m_Tabs.push_back(std::move(tab));
    }
    // Shows tab `index` in the bar.
    void mf_Show(int index)
    {
        mb_Quiet = true;
        mp_Bar->setCurrentIndex(index);
        mb_Quiet = false;
    }
    // Makes tab `index`, kept within the tabs, the one being edited.
    Tab& mf_Select(int index)
    {
        mi_Current = std::clamp(index, 0, int(m_Tabs.size()) - 1);
        return mfC_Current();
    }
    Tab& mfC_Current() const { return *m_Tabs[size_t(mi_Current)]; }
    int mfi_Current() const { return mi_Current; }
    bool empty() const { return m_Tabs.empty(); }
    size_t size() const { return m_Tabs.size(); }
    typename List::const_iterator begin() const { return m_Tabs.begin(); }
    typename List::const_iterator end() const { return m_Tabs.end(); }

    // The blocks of the screen, as their object ids, in tab order.
    std::vector<int> mfC_GetIds() const
    {
        std::vector<int> ids;
        for (const auto& tab : m_Tabs)
            ids.push_back(tab->id);
        return ids;
    }
    // Every block still in the document takes its copy; blocks are found by
    // object id, so nothing depends on which sheet is shown.
    void mf_WriteBack(CZNTDoc* doc) const
    {
        for (const auto& tab : m_Tabs) {
            auto* real = doc ? dynamic_cast<CZNTFuncDisplay*>(doc->mfpC_GetBlockItem(tab->id)) : nullptr;
            if (!real)
                continue;
            real->mf_Copy(tab->copy.get());
            real->mf_PrepareMonitorStr(0);
            real->mf_UpdatePartnerItem(0);
            real->mf_InvalidateAllViews();
        }
    }

private:
    QTabBar* mp_Bar = nullptr;
    List m_Tabs;
    int mi_Current = 0;
    bool mb_Quiet = false;
};
