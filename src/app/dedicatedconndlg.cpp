/*
 * Edits which blocks are bound to the bit and word devices of a dedicated connection. The dialog
 * works on its own copy: mf_LoadTable fills source and link vectors from the document's table,
 * Set, Release and the memory setting move entries between them, and only accept writes them back,
 * so Cancel leaves the program as it was. Element n of a vector is row n of its list, so mf_Refill
 * must follow each change to a vector. The buttons follow the selected rows, except while a key
 * press holds them disabled.
 */
#include "app/dedicatedconndlg.h"

#include "app/fullrowlistctrl.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"
#include "model/helpbutton.h"
#include "model/spinrange.h"
#include "model/virtualdevice.h"
#include "platform/codepage.h"
#include "platform/messageservice.h"
#include "platform/strings.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

using kal::platform::LoadString;
using kal::platform::MessageButtons;
using kal::platform::MessageIcon;
using kal::platform::ShowMessage;

namespace {

CZNTFullRowListCtrl* makeList(const char* id, const QStringList& columns, QWidget* parent)
{
    auto* list = new CZNTFullRowListCtrl(parent);
    list->setObjectName(QLatin1String(id));
    list->setRootIsDecorated(false);
    // Single selection is what lets selectedRow take the first selected item as the only one.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels(columns);
    // Set and Release act on a row of each list at once: both stay shown
    // whichever control has the focus.
    list->mf_SetShowSelAlways(true);
    return list;
}

// The row Set or Release takes from a list: the one it shows selected.
QTreeWidgetItem* selectedRow(const QTreeWidget* list)
{
    // The selected row can differ from the current one: mf_Refill may focus a row without
    // selecting it.
    const QList<QTreeWidgetItem*> rows = list->selectedItems();
    return rows.isEmpty() ? nullptr : rows.first();
}

} // namespace

// The order of the three calls is fixed: the table is loaded into widgets that must exist, and
// mf_SetTab fills the lists from the loaded vectors. An empty codeSize is allowed and turns off
// the test of the program size in mf_ChangeSetting.
CZNTDedicatedConnDlg::CZNTDedicatedConnDlg(CFBDDoc& doc, std::function<int()> codeSize, QWidget* parent)
    : QDialog(parent)
    , mr_Doc(doc)
    , mfn_CodeSize(std::move(codeSize))
{
    mf_Build();
    mf_LoadTable();
    mf_SetTab(0);
}

void CZNTDedicatedConnDlg::mf_Build()
{
    setObjectName(QStringLiteral("IDD_2088"));
    setWindowTitle(QStringLiteral("Выделенное соединение"));
    mp_Station = new kal::model::CZNTNumberBox(0, 15, this);
    mp_Station->setObjectName(QStringLiteral("IDC_8490"));
    auto* stationRow = new QHBoxLayout;
    stationRow->addWidget(new QLabel(QStringLiteral("Номер станции"), this));
    stationRow->addWidget(mp_Station);
    stationRow->addWidget(new QLabel(QStringLiteral("(от 0 до 15)"), this));
    stationRow->addStretch();

    auto* memory = new QGroupBox(QStringLiteral("Память для взаимодействия"), this);
    auto* memoryGrid = new QGridLayout(memory);
    memoryGrid->addWidget(new QLabel(QStringLiteral("Двоичное устройство связи (Пункты)"), memory), 0, 1);
    memoryGrid->addWidget(new QLabel(QStringLiteral("Устройство связи типа Word (Пункты)"), memory), 0, 2);
    memoryGrid->addWidget(new QLabel(QStringLiteral("Программа (Байты)"), memory), 0, 3);
    // One row for each setting: setting s offers s * kDevicesPerStep bit devices and as many word
    // devices, and shows the program size that goes with them.
    for (int s = 0; s < 3; ++s) {
        mp_Radio[s] = new QRadioButton(memory);
        mp_Radio[s]->setObjectName(QStringLiteral("IDC_%1").arg(1000 + s));
        memoryGrid->addWidget(mp_Radio[s], s + 1, 0);
        memoryGrid->addWidget(new QLabel(QString::number(s * kDevicesPerStep), memory), s + 1, 1);
        memoryGrid->addWidget(new QLabel(QString::number(s * kDevicesPerStep), memory), s + 1, 2);
        memoryGrid->addWidget(new QLabel(QString::number(kCodeLimit[s]), memory), s + 1, 3);
        // clicked does not fire on setChecked, so putting a radio back from code does not start
        // another change of setting.
        connect(mp_Radio[s], &QRadioButton::clicked, this, [this, s] { mf_ChangeSetting(s); });
    }

    mp_Tabs = new QTabBar(this);
    mp_Tabs->setObjectName(QStringLiteral("IDC_8497"));
    mp_Tabs->addTab(LoadString(61750));
    mp_Tabs->addTab(LoadString(61751));
    // Connected only after both tabs are added. The first addTab already changes the current
    // index, and mf_SetTab would then run before the lists exist.
    connect(mp_Tabs, &QTabBar::currentChanged, this, &CZNTDedicatedConnDlg::mf_SetTab);
    const QString fb = QStringLiteral("Функциональный блок / FB"), number = QStringLiteral("Номер FB"),
                  comment = QStringLiteral("Комментарий"), param = QStringLiteral("Параметр");
    mp_BitSources = makeList("IDC_8501", {fb, number, comment}, this);
    mp_BitLinks = makeList("IDC_8503", {QStringLiteral("Номер CB"), fb, number, comment}, this);
    mp_WordSources = makeList("IDC_8510", {fb, number, param, comment}, this);
    mp_WordLinks = makeList("IDC_8511", {QStringLiteral("Номер CW"), fb, number, param, comment}, this);
    for (CZNTFullRowListCtrl* list : {mp_BitSources, mp_BitLinks, mp_WordSources, mp_WordLinks}) {
        connect(list, &QTreeWidget::currentItemChanged, this, &CZNTDedicatedConnDlg::mf_UpdateButtons);
        // Key events reach the list itself but mouse events reach its viewport, so the filter has
        // to sit on both.
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }
    mp_LeftLabel = new QLabel(this);
    mp_LeftLabel->setObjectName(QStringLiteral("IDC_8502"));
    mp_RightLabel = new QLabel(this);
    mp_RightLabel->setObjectName(QStringLiteral("IDC_8504"));
    mp_Set = new QPushButton(QStringLiteral("Установить >>"), this);
    mp_Set->setObjectName(QStringLiteral("IDC_8505"));
    mp_Release = new QPushButton(QStringLiteral("<< Отпустить"), this);
    mp_Release->setObjectName(QStringLiteral("IDC_8506"));
    // Push buttons in a QDialog are auto-default from the start, so Enter could otherwise trigger
    // Set or Release.
    for (QPushButton* b : {mp_Set, mp_Release})
        b->setAutoDefault(false);
    connect(mp_Set, &QPushButton::clicked, this, &CZNTDedicatedConnDlg::OnSet);
    connect(mp_Release, &QPushButton::clicked, this, &CZNTDedicatedConnDlg::OnRelease);

    auto* lists = new QGridLayout;
    lists->addWidget(mp_LeftLabel, 0, 0);
    lists->addWidget(mp_RightLabel, 0, 2);
    // The bit list and the word list of a side share one grid cell; mf_SetTab shows one of them
    // and hides the other.
    for (CZNTFullRowListCtrl* left : {mp_BitSources, mp_WordSources})
        lists->addWidget(left, 1, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(mp_Set);
    middle->addWidget(mp_Release);
    middle->addStretch();
    lists->addLayout(middle, 1, 1);
    for (CZNTFullRowListCtrl* right : {mp_BitLinks, mp_WordLinks})
        lists->addWidget(right, 1, 2);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->addButton(QStringLiteral("Отменить"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("IDCANCEL"));
    kal::model::AddHelpButton(buttons, QStringLiteral("IDC_8457"), 0x20000 + 2088);
    connect(buttons, &QDialogButtonBox::accepted, this, &CZNTDedicatedConnDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(stationRow);
    layout->addWidget(memory);
    layout->addWidget(mp_Tabs);
    layout->addLayout(lists);
    layout->addWidget(buttons);
    resize(820, 520);
}

// The number is cut to 16 bits to match the map's keys. The result may be null, and each caller
// here tests it before use.
CZNTBlockItem* CZNTDedicatedConnDlg::mfp_Block(int number) const
{
    return mr_Doc.mf_GetBlockItemsMap()->Lookup(quint16(number));
}

// The table as the lists show it: sources in block order, links by device.
void CZNTDedicatedConnDlg::mf_LoadTable()
{
    CZNTVirtualDevice& table = *mr_Doc.mfpC_GetVirtualDevice();
    // The setting serves as an index for the radios and for kCodeLimit, so a stored value above 2
    // is clamped.
    mi_Setting = std::clamp(int(table.mui_GetDevice()), 0, 2);
    kal::model::ShowInRange(mp_Station, 0, 15, int(table.mui_GetStationNo()));
    mp_Radio[mi_Setting]->setChecked(true);
    // Setting 0 gives no devices: both link vectors stay empty, and each stored binding goes to
    // the sources.
    const size_t devices = size_t(mi_Setting * kDevicesPerStep);
    mC_BitLinks.assign(devices, std::nullopt);
    mC_WordLinks.assign(devices, std::nullopt);
    // The second member is the index of a block's parameter; -1 marks a bit source, which has
    // none.
    for (quint16 id : table.mf_GetCandidateBits().keys())
        mC_BitSources.push_back({id, -1});
    for (quint16 id : table.mf_GetBoundBits().keys()) {
        const int slot = table.mf_GetBoundBits().Lookup(id)->mfi_GetBitLinkSlot();
        if (slot >= 0 && size_t(slot) < devices)
            mC_BitLinks[size_t(slot)] = Source{id, -1};
        else // a binding beyond the link memory is free again
            mC_BitSources.push_back({id, -1});
    }
    // A block with some values bound and others free stands in both word maps. Merging the keys
    // without duplicates visits it once; otherwise its values would be listed twice.
    std::vector<quint16> wordBlocks = table.mf_GetCandidateWords().keys();
    for (quint16 id : table.mf_GetBoundWords().keys())
        if (std::find(wordBlocks.begin(), wordBlocks.end(), id) == wordBlocks.end())
            wordBlocks.push_back(id);
    for (quint16 id : wordBlocks) {
        CZNTBlockItem* block = mfp_Block(id);
        if (!block)
            continue;
        const QList<_paramInfo>& values = block->mfC_GetParamInfo();
        for (int v = 0; v < values.size(); ++v) {
            const int device = values[v].mi_LinkDevice;
            // A value goes to its device only if its flag is 1 and the device exists under the
            // current setting; otherwise it is offered as a source.
            if (values[v].mi_LinkFlag == 1 && device >= 0 && size_t(device) < devices)
                mC_WordLinks[size_t(device)] = Source{id, v};
            else
                mC_WordSources.push_back({id, v});
        }
    }
    mf_SortSources();
}

// Orders by block number and then by parameter index, both as numbers, so B3 comes before B10.
// mf_Refill needs the values of a block side by side.
void CZNTDedicatedConnDlg::mf_SortSources()
{
    auto byBlock = [](const Source& a, const Source& b) { return a.block < b.block || (a.block == b.block && a.value < b.value); };
    std::stable_sort(mC_BitSources.begin(), mC_BitSources.end(), byBlock);
    std::stable_sort(mC_WordSources.begin(), mC_WordSources.end(), byBlock);
}

// An icon name that contains RETENTIVE or REAL is replaced by a text resource in capitals;
// RETENTIVE is tested first and wins if both occur. Other names are shown as they are, decoded
// from code page 1251.
QString CZNTDedicatedConnDlg::mfs_TypeName(int number) const
{
    const CZNTBlockItem* block = mfp_Block(number);
    const QByteArray name = block ? block->mfC_GetIconName() : QByteArray();
    if (name.contains("RETENTIVE"))
        return LoadString(13048).toUpper();
    if (name.contains("REAL"))
        return LoadString(13035).toUpper();
    return kal::platform::fromCp1251(name);
}

QString CZNTDedicatedConnDlg::mfs_ValueName(const Source& s) const
{
    CZNTBlockItem* block = mfp_Block(s.block);
    // A bit source with its -1 ends here too, as does an index beyond the block's parameters; both
    // give an empty name.
    if (!block || s.value < 0 || s.value >= block->mfC_GetParamInfo().size())
        return {};
    return kal::platform::fromCp1251(block->mfC_GetParamInfo()[s.value].mC_Name);
}

QString CZNTDedicatedConnDlg::mfs_Comment(int number) const
{
    const CZNTBlockItem* block = mfp_Block(number);
    return block ? kal::platform::fromCp1251(block->mfC_GetComment()) : QString();
}

// Rebuilds all four lists, also the two that the current tab hides, because a change of setting
// alters both tabs at once.
void CZNTDedicatedConnDlg::mf_Refill()
{
    // Each list keeps its focused row and its selected row. A source list
    // only focuses its first row, so Set binds a source only once the user
    // has chosen it; a device list selects its first row when it gets rows.
    auto fill = [](CZNTFullRowListCtrl* list, const std::vector<QStringList>& rows, bool firstSelected = true) {
        // The rows are remembered by index, since clear() deletes the items these pointers refer
        // to.
        QTreeWidgetItem* focused = list->currentItem();
        const int current = focused ? list->indexOfTopLevelItem(focused) : 0;
        QTreeWidgetItem* chosen = selectedRow(list);
        const int selected = chosen ? list->indexOfTopLevelItem(chosen)
                             : firstSelected && list->topLevelItemCount() == 0 ? 0
                                                                               : -1;
        // Without the blocker, clearing and filling would run mf_UpdateButtons on a half-built
        // list. The call at the end of mf_Refill makes up for the blocked signals.
        const QSignalBlocker block(list);
        list->clear();
        for (const QStringList& row : rows)
            list->addTopLevelItem(new QTreeWidgetItem(row));
        const int count = list->topLevelItemCount();
        if (count > 0)
            list->setCurrentItem(list->topLevelItem(std::clamp(current, 0, count - 1)), 0, QItemSelectionModel::NoUpdate);
        // A selected index past the new end is dropped, while the focused one is clamped. After a
        // shrink to 4 rows, an old index 9 moves the focus to row 3 but selects nothing, so no
        // other row gets chosen in its place.
        if (selected >= 0 && selected < count)
            list->topLevelItem(selected)->setSelected(true);
    };
    const auto number = [](int block) { return QStringLiteral("B%1").arg(block); };
    std::vector<QStringList> rows;
    for (const Source& s : mC_BitSources)
        rows.push_back({mfs_TypeName(s.block), number(s.block), mfs_Comment(s.block)});
    fill(mp_BitSources, rows, false);
    rows.clear();
    // Devices are numbered from 1 on the screen but from 0 in the vector and in the blocks: slot 0
    // appears as 1.
    for (size_t i = 0; i < mC_BitLinks.size(); ++i) {
        const auto& s = mC_BitLinks[i];
        rows.push_back(s ? QStringList{QString::number(i + 1), mfs_TypeName(s->block), number(s->block), mfs_Comment(s->block)}
                         : QStringList{QString::number(i + 1)});
    }
    fill(mp_BitLinks, rows);
    rows.clear();
    // Only the first row of a block's group shows its number.
    for (size_t i = 0; i < mC_WordSources.size(); ++i) {
        const Source& s = mC_WordSources[i];
        // Comparing with the row before is enough, because the sources stay sorted by block.
        const bool first = i == 0 || mC_WordSources[i - 1].block != s.block;
        rows.push_back({mfs_TypeName(s.block), first ? number(s.block) : QString(), mfs_ValueName(s), mfs_Comment(s.block)});
    }
    fill(mp_WordSources, rows, false);
    rows.clear();
    for (size_t i = 0; i < mC_WordLinks.size(); ++i) {
        const auto& s = mC_WordLinks[i];
        rows.push_back(s ? QStringList{QString::number(i + 1), mfs_TypeName(s->block), number(s->block), mfs_ValueName(*s),
                                       mfs_Comment(s->block)}
                         : QStringList{QString::number(i + 1)});
    }
    fill(mp_WordLinks, rows);
    mf_UpdateButtons();
}

void CZNTDedicatedConnDlg::mf_SetTab(int tab)
{
    mb_KeyLock = false;
    // Any index other than 1 counts as the bit tab.
    mi_Tab = tab == 1 ? 1 : 0;
    // The tab bar's signal leads here, but so does the constructor's direct call. The blocker
    // keeps a correction of the index from calling this method again.
    if (mp_Tabs->currentIndex() != mi_Tab) {
        const QSignalBlocker block(mp_Tabs);
        mp_Tabs->setCurrentIndex(mi_Tab);
    }
    mp_BitSources->setVisible(mi_Tab == 0);
    mp_BitLinks->setVisible(mi_Tab == 0);
    mp_WordSources->setVisible(mi_Tab == 1);
    mp_WordLinks->setVisible(mi_Tab == 1);
    mp_LeftLabel->setText(LoadString(mi_Tab == 0 ? 61754 : 61755));
    mp_RightLabel->setText(LoadString(mi_Tab == 0 ? 61752 : 61753));
    mf_Refill();
}

bool CZNTDedicatedConnDlg::mfb_FocusKey(const QKeyEvent* key)
{
    // Qt reports Shift+Tab as Key_Backtab, so both keys are tested.
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}

// Watches the lists without taking their events: each case goes on to the base class, so the list
// still handles the key or click itself. A key other than Tab disables both buttons until a mouse
// press, another tab, a click on a memory setting, Set or Release lifts the lock.
bool CZNTDedicatedConnDlg::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Tab moves the focus on: the dialog's key, not the list's.
        if (mfb_FocusKey(static_cast<QKeyEvent*>(event)))
            break;
        // The lock must be set as well as the buttons disabled: an arrow key then moves the
        // current row, and that signal runs mf_UpdateButtons, which would enable them again.
        mb_KeyLock = true;
        mp_Set->setEnabled(false);
        mp_Release->setEnabled(false);
        break;
    case QEvent::MouseButtonPress:
        mb_KeyLock = false;
        // The filter sees the press before the list has changed its selection. The queued call
        // works out the buttons once the press has been handled.
        QMetaObject::invokeMethod(this, &CZNTDedicatedConnDlg::mf_UpdateButtons, Qt::QueuedConnection);
        break;
    case QEvent::MouseButtonDblClick: {
        // A double-click beside the rows leaves nothing to set.
        auto* viewport = qobject_cast<QWidget*>(watched);
        // Only a viewport has a list as its parent. If the list itself is watched, the cast gives
        // null and nothing happens. The event position is relative to the viewport, as itemAt
        // expects.
        auto* list = viewport ? qobject_cast<QTreeWidget*>(viewport->parentWidget()) : nullptr;
        if (list && !list->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
            mp_Set->setEnabled(false);
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

// Release needs a bound device row; Set needs a chosen source, a free device row and a setting
// above 0. At most one of the two is enabled at a time.
void CZNTDedicatedConnDlg::mf_UpdateButtons()
{
    if (mb_KeyLock)
        return;
    QTreeWidgetItem* left = selectedRow(mfp_Left());
    QTreeWidgetItem* right = selectedRow(mfp_Right());
    const int row = right ? mfp_Right()->indexOfTopLevelItem(right) : -1;
    const bool bound = row >= 0 && size_t(row) < mfr_Links().size() && mfr_Links()[size_t(row)].has_value();
    mp_Release->setEnabled(bound);
    mp_Set->setEnabled(left && row >= 0 && !bound && mi_Setting > 0);
}

void CZNTDedicatedConnDlg::OnSet()
{
    mb_KeyLock = false;
    QTreeWidgetItem* left = selectedRow(mfp_Left());
    QTreeWidgetItem* right = selectedRow(mfp_Right());
    if (!left || !right)
        return;
    // The row numbers are used directly as vector indexes, which holds as long as each change to
    // the vectors was followed by mf_Refill.
    const int l = mfp_Left()->indexOfTopLevelItem(left), r = mfp_Right()->indexOfTopLevelItem(right);
    auto& sources = mfr_Sources();
    auto& links = mfr_Links();
    // Tests the limits and the target again before the move, so an occupied device is never
    // overwritten and its block lost.
    if (size_t(l) >= sources.size() || size_t(r) >= links.size() || links[size_t(r)])
        return;
    // The copy comes before the erase, which removes this element. Erasing keeps the remaining
    // sources in order, so no new sort is needed here.
    links[size_t(r)] = sources[size_t(l)];
    sources.erase(sources.begin() + l);
    mfp_Left()->clearSelection(); // the chosen source is bound: none is chosen now
    mf_Refill();
}

// A row outside the vector or a free device is passed over, so a caller can run through a whole
// range. The source is appended at the end; the caller has to sort and refill afterwards.
void CZNTDedicatedConnDlg::mf_ReleaseRow(std::vector<std::optional<Source>>& links, std::vector<Source>& sources, int row)
{
    if (row < 0 || size_t(row) >= links.size() || !links[size_t(row)])
        return;
    sources.push_back(*links[size_t(row)]);
    links[size_t(row)].reset();
}

void CZNTDedicatedConnDlg::OnRelease()
{
    mb_KeyLock = false;
    QTreeWidgetItem* right = selectedRow(mfp_Right());
    if (!right)
        return;
    mf_ReleaseRow(mfr_Links(), mfr_Sources(), mfp_Right()->indexOfTopLevelItem(right));
    // Sorted before the refill, because the released source was appended and would otherwise stand
    // apart from its block's other values.
    mf_SortSources();
    mf_Refill();
    if (mfp_Left()->topLevelItemCount() == 1)
        mfp_Left()->setCurrentItem(mfp_Left()->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
}

// Changes the number of devices. The size test and the question both come before the first change
// to the vectors, so a refusal leaves all bindings in place.
void CZNTDedicatedConnDlg::mf_ChangeSetting(int setting)
{
    mb_KeyLock = false;
    const int old = mi_Setting;
    // The click has already checked the new radio by the time this runs, so a refusal has to check
    // the old one again.
    auto refuse = [this, old] {
        mp_Radio[old]->setChecked(true);
        mf_UpdateButtons();
    };
    if (setting == old) {
        mf_UpdateButtons();
        return;
    }
    // Setting 0 is not tested against the program size. A program of exactly kCodeLimit[setting]
    // still passes; one byte more is refused.
    if (setting > 0 && mfn_CodeSize && mfn_CodeSize() > kCodeLimit[setting]) {
        ShowMessage(13338, MessageIcon::Error);
        refuse();
        return;
    }
    if (setting < old) {
        // Only a reduction asks: going to 0 uses text 13336, and going from 2 to 1 uses 13337. Any
        // answer other than yes keeps the old setting.
        const unsigned question = setting == 0 ? 13336 : 13337;
        if (ShowMessage(question, MessageIcon::Question, MessageButtons::YesNo) != kal::platform::IdYes) {
            refuse();
            return;
        }
        // The devices that go give their blocks back, in block order.
        for (int row = setting * kDevicesPerStep; row < old * kDevicesPerStep; ++row) {
            mf_ReleaseRow(mC_BitLinks, mC_BitSources, row);
            mf_ReleaseRow(mC_WordLinks, mC_WordSources, row);
        }
        mf_SortSources();
    }
    mi_Setting = setting;
    mp_Radio[setting]->setChecked(true);
    // Shrinking cuts off the end of the vector, whose blocks the loop above has already returned
    // to the sources; cutting first would lose them. Growing adds free devices and keeps the
    // existing bindings at their numbers.
    mC_BitLinks.resize(size_t(setting * kDevicesPerStep));
    mC_WordLinks.resize(size_t(setting * kDevicesPerStep));
    mf_Refill();
}

void CZNTDedicatedConnDlg::accept()
{
    // A station number out of range keeps the dialog open, and nothing has been written at that
    // point.
    if (!kal::model::CheckSpinRange(mp_Station, 0, 15))
        return;
    CZNTVirtualDevice& table = *mr_Doc.mfpC_GetVirtualDevice();
    table.mf_SetStationNo(mp_Station->value());
    table.mf_SetDevice(unsigned(mi_Setting));
    // The four maps are emptied and rebuilt, so a block that changed sides leaves no entry in its
    // old map.
    for (auto* map : {&table.mf_GetCandidateBits(), &table.mf_GetBoundBits(), &table.mf_GetCandidateWords(),
                      &table.mf_GetBoundWords()})
        map->RemoveAll();
    for (const Source& s : mC_BitSources)
        if (CZNTBlockItem* block = mfp_Block(s.block)) {
            block->mf_SetBitLinkBound(0);
            table.mf_GetCandidateBits().SetAt(quint16(s.block), block);
        }
    // The index r is the device number from 0, the same one mf_LoadTable reads back as the slot. A
    // free device or a block that is not found gives null and is skipped.
    for (size_t r = 0; r < mC_BitLinks.size(); ++r)
        if (CZNTBlockItem* block = mC_BitLinks[r] ? mfp_Block(mC_BitLinks[r]->block) : nullptr) {
            block->mf_SetBitLinkBound(1);
            block->mf_SetBitLinkSlot(int(r));
            table.mf_GetBoundBits().SetAt(quint16(block->mfi_GetId()), block);
        }
    for (const Source& s : mC_WordSources)
        if (CZNTBlockItem* block = mfp_Block(s.block)) {
            // Works on one value at a time. A block with several free values comes up repeatedly,
            // but under the same key.
            block->mf_SetValueLinkFlag(s.value, 0);
            table.mf_GetCandidateWords().SetAt(quint16(s.block), block);
        }
    for (size_t r = 0; r < mC_WordLinks.size(); ++r)
        if (CZNTBlockItem* block = mC_WordLinks[r] ? mfp_Block(mC_WordLinks[r]->block) : nullptr) {
            // Flag and device are set together, since mf_LoadTable needs both to restore the
            // binding. A block with bound and free values ends up in both word maps, which the
            // merge of keys there allows for.
            block->mf_SetValueLinkFlag(mC_WordLinks[r]->value, 1);
            block->mf_SetValueLinkDevice(mC_WordLinks[r]->value, int(r));
            table.mf_GetBoundWords().SetAt(quint16(block->mfi_GetId()), block);
        }
    // The table is saved with the program: closing must not lose it unasked.
    mr_Doc.SetModifiedFlag();
    QDialog::accept();
    mr_Doc.mf_DisplayUsedMemory();
}
