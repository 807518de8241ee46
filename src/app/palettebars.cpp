// The left column of the main window: the palette selector, the five
// palettes with their pages, the scroller, the wire toolbar and the
// user-function bar.
#include "app/mainframe.h"

#include "appstate/commandids.h"
#include "app/pictureicon.h"
#include "app/systemicons.h"
#include "app/userfunccatalog.h"
#include "appstate/zntapp.h"
#include "blocks/factory/blockfactory.h"
#include "model/doc.h"
#include "platform/codepage.h"
#include "userfunc/usericon.h"

#include <QDockWidget>
#include <QPainter>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace kal::app;

namespace {

// The column's bars are 55 dialog units wide (82 pixels).
constexpr int kPaletteWidth = 82;
constexpr int kPaletteHeight = 187;

// Turns dialog units into pixels with integer division, so fractions are dropped: du(22, 3) gives
// 132 / 4 = 33 and 39 / 8 = 4.
QPoint du(int x, int y)
{
    return {x * 6 / 4, y * 13 / 8};
}

// Puts a block's picture on a palette button: the user's icon of that name
// in `program`, else, where the palette offers them, the built-in one. A
// name with neither leaves the button as it is and answers false.
bool setBlockPicture(const CZNTDoc* program, QToolButton* button, const QByteArray& name, QSize size, QPoint at,
                     bool builtIn)
{
    // The picture is drawn on a transparent pixmap of the button's own size, so whatever the icon
    // does not cover lets the button show through. The button is touched after a successful draw
    // and not before.
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // The order sets the precedence: the built-in set is tried when the first call drew nothing
    // and the caller allows it, in the icon set that belongs to the program.
    if (!CZNTDoc::mfb_DrawUserOrSystemIcon(program, &p, name, at, 0)
        && !(builtIn && CZNTSystemIcons::mfb_DrawSystemIcon(&p, name, 0, CZNTDoc::mfi_IconSetOf(program), at)))
        return false;
    button->setIcon(QIcon(pm));
    return true;
}

// The built-in control's palette text: shortened in its tool tip, whole in
// the status line.
void nameControl(QWidget* control, int id)
{
    // No program is passed here, so these texts do not depend on which document is in front.
    // Buttons on the palette pages ask with mp_PaletteDoc instead.
    const QString text = kal::factory::mfC_GetPaletteText(nullptr, id);
    control->setToolTip(kal::factory::mfC_ToolTipText(text));
    control->setStatusTip(text);
}

} // namespace

// Builds just the dock, an empty column and its layout. It has to run before mfr_Palette(), which
// hangs the bars into mp_ColumnLayout.
void CMainFrame::mf_CreatePaletteColumn()
{
    // The column shows empty until a program opens; its bars come later.
    mp_PaletteDock = new QDockWidget(this);
    // QMainWindow identifies a dock by its object name when it saves and restores the window
    // state.
    mp_PaletteDock->setObjectName(QStringLiteral("ZNTPaletteColumn"));
    // An empty widget in place of the title bar removes the caption, and with no dock features set
    // the user cannot close, move or float the column.
    mp_PaletteDock->setTitleBarWidget(new QWidget(mp_PaletteDock));
    mp_PaletteDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    auto* column = new QWidget(mp_PaletteDock);
    mp_ColumnLayout = new QVBoxLayout(column);
    mp_ColumnLayout->setContentsMargins(2, 2, 2, 2);
    mp_ColumnLayout->setSpacing(2);
    // This stretch stays the last item: the bars are later inserted from index 0, which pushes it
    // down and packs them at the top.
    mp_ColumnLayout->addStretch(1);
    mp_PaletteDock->setWidget(column);
    addDockWidget(Qt::LeftDockWidgetArea, mp_PaletteDock);
}

// Builds the bars and the logic buttons on first use, so any method that goes through here can
// count on them. Methods that must not trigger the build test mp_Palette directly.
CMainFrame::ZNTPaletteColumn& CMainFrame::mfr_Palette()
{
    if (!mp_Palette) {
        // The member is set before the bars are filled because mf_CreateLogicPaletteButtons()
        // calls mfr_Palette() again. It must find the column already there, or the calls would
        // recurse without end.
        mp_Palette = std::make_unique<ZNTPaletteColumn>();
        mf_MakePaletteBars(*mp_Palette);
        mf_CreateLogicPaletteButtons();
    }
    return *mp_Palette;
}

void CMainFrame::mf_MakePaletteBars(ZNTPaletteColumn& c)
{
    QWidget* column = mp_ColumnLayout->parentWidget();
    c.mp_Selector = new CZNTDialogBar(2010, {kPaletteWidth, 41}, column);
    // Command id and left edge in dialog units. The names array below runs parallel to it, so a
    // new selector needs an entry in both at the same place and a higher loop bound.
    const std::pair<int, int> selector[] = {{cmd::SelectIn, 3}, {cmd::SelectFunc, 12}, {cmd::SelectLogic, 22},
                                            {cmd::SelectOut, 32}, {cmd::SelectUser, 42}};
    const char* names[] = {"bitbuttonin", "bitbuttonfunc", "bitbuttonlogic", "bitbuttonout", "bitbuttonuser"};
    for (int i = 0; i < 5; ++i) {
        const int id = selector[i].first;
        const int x = selector[i].second;
        auto* b = new QToolButton(c.mp_Selector);
        b->setObjectName(QStringLiteral("IDC_%1").arg(id));
        b->setCheckable(true);
        // The five buttons start at pixels 4, 18, 33, 48 and 63. The last one ends at 76, inside
        // the 82-pixel bar.
        b->setGeometry(QRect(du(x, 3), QSize(13, 26)));
        b->setIcon(PictureIcon(QStringLiteral(":/icons/%1u.svg").arg(QLatin1String(names[i])), {13, 24}));
        b->setIconSize({13, 24});
        b->setAutoRaise(false);
        nameControl(b, id);
        // The id is captured by value, since the loop variable is gone by the time the button is
        // clicked.
        connect(b, &QToolButton::clicked, this, [this, id] { mf_OnCommand(id); });
        c.mC_SelectorButtons[id] = b;
    }

    c.mp_InputBar = new CZNTDialogBar(2002, {kPaletteWidth, kPaletteHeight}, column);
    c.mp_OutputBar = new CZNTDialogBar(2003, {kPaletteWidth, kPaletteHeight}, column);
    c.mp_FuncBar = new CZNTDialogBar(2004, {kPaletteWidth, kPaletteHeight}, column);
    c.mp_LogicBar = new CZNTDialogBar(2036, {kPaletteWidth, kPaletteHeight}, column);
    // The bar itself takes clicks: its buttons place the registered functions.
    c.mp_UserFuncPalette = new CZNTDialogBar(2040, {kPaletteWidth, kPaletteHeight}, column);

    c.mp_Scroller = new CZNTDialogBar(2025, {kPaletteWidth, 52}, column);
    // The two arrows share everything but id, height and picture. At y = 5 and y = 17 they start
    // at pixels 8 and 27, so the 14-pixel buttons do not touch. Capturing c by reference is fine
    // because the lambda is used within this call alone.
    auto scrollButton = [this, &c](int id, int y, const char* file) {
        auto* b = new QToolButton(c.mp_Scroller);
        b->setObjectName(QStringLiteral("IDC_%1").arg(id));
        b->setGeometry(QRect(du(9, y), QSize(33, 14)));
        b->setIcon(PictureIcon(QString::fromLatin1(file), {33, 14}));
        b->setIconSize({33, 14});
        nameControl(b, id);
        connect(b, &QToolButton::clicked, this, [this, id] { mf_OnCommand(id); });
    };
    scrollButton(cmd::ScrollUp, 5, ":/icons/buttonupu.svg");
    scrollButton(cmd::ScrollDown, 17, ":/icons/buttondownu.svg");
    QSlider* trackbar = c.mp_Trackbar = new QSlider(Qt::Vertical, c.mp_Scroller);
    trackbar->setObjectName(QStringLiteral("IDC_%1").arg(cmd::ScrollTrack));
    nameControl(trackbar, cmd::ScrollTrack);
    trackbar->setGeometry(QRect(du(32, 1), QSize(16, 47)));
    // A vertical QSlider has its minimum at the bottom. Inverting the appearance puts position 0,
    // the start of the palette, at the top, and inverting the controls makes Page Up and the wheel
    // agree with that.
    trackbar->setInvertedAppearance(true);
    trackbar->setInvertedControls(true);
    // One slider position stands for two palette entries, see mf_OnTrackbar(), so a page step of 1
    // moves the page by two entries.
    trackbar->setPageStep(1);
    trackbar->setTickPosition(QSlider::NoTicks);
    // actionTriggered arrives before value() is updated, so the handler is given sliderPosition(),
    // which already holds the new place. While mf_SetScroller() adjusts the slider,
    // mb_SettingTrackbar keeps the page from being rebuilt.
    connect(trackbar, &QSlider::actionTriggered, this, [this, trackbar](int action) {
        if (!mb_SettingTrackbar)
            mf_OnTrackbar(action, trackbar->sliderPosition());
    });

    c.mp_WireBar = mf_MakeLazyBar(kWireBarId, QStringLiteral("Соединение"), {cmd::InsertWire}, column);
    c.mp_WireBar->setOrientation(Qt::Vertical);
    // The wire button spans the column: its picture is 43 by 29.
    c.mp_WireBar->setIconSize(QSize(43, 29));
    c.mp_UserFuncBar = new CZNTDialogBar(1419, {kPaletteWidth, 49}, column);
    // Unlike the selector's, these x values are pixels already: the 36-pixel buttons cover 4 to 39
    // and 42 to 77.
    for (auto [id, x, file] : {std::tuple{cmd::NewUserFunc, 4, ":/icons/bitbuttonuserfuncu.svg"},
                               std::tuple{cmd::RegUserFunc, 42, ":/icons/bitbuttonreguserfunc.svg"}}) {
        auto* b = new QToolButton(c.mp_UserFuncBar);
        b->setObjectName(QStringLiteral("IDC_%1").arg(id));
        b->setGeometry(x, 6, 36, 36);
        b->setIcon(PictureIcon(QString::fromLatin1(file), {32, 32}));
        b->setIconSize({32, 32});
        // Checkable so that mf_SetUserFuncBarButton() can show a button pressed and
        // mf_PressSelector() can release it.
        b->setCheckable(true);
        nameControl(b, id);
        // A structured binding cannot be captured by a lambda before C++20, so the id goes into a
        // plain constant first.
        const int command = id;
        connect(b, &QToolButton::clicked, this, [this, command] { mf_OnCommand(command); });
    }

    // In column order, above the stretch that keeps them at the top.
    int at = 0;
    for (QWidget* w : {static_cast<QWidget*>(c.mp_Selector), static_cast<QWidget*>(c.mp_InputBar),
                       static_cast<QWidget*>(c.mp_OutputBar), static_cast<QWidget*>(c.mp_FuncBar),
                       static_cast<QWidget*>(c.mp_LogicBar), static_cast<QWidget*>(c.mp_UserFuncPalette),
                       static_cast<QWidget*>(c.mp_Scroller), static_cast<QWidget*>(c.mp_WireBar),
                       static_cast<QWidget*>(c.mp_UserFuncBar)}) {
        mp_ColumnLayout->insertWidget(at++, w);
        // Each bar starts hidden. mf_InitPaletteBars() and the mf_Show... methods decide which
        // ones appear.
        w->hide();
    }
}

// Finds a bar by its object name, for instance "IDD_2002" for the input palette, and answers null
// when no bar has that name. The column is built first, as otherwise there would be nothing to
// find.
CZNTDialogBar* CMainFrame::mfpC_Bar(int templateId)
{
    mfr_Palette();
    return findChild<CZNTDialogBar*>(QStringLiteral("IDD_%1").arg(templateId));
}

// Builds the column if needed. An id that is not one of the five selectors gives null.
QToolButton* CMainFrame::mfpC_SelectorButton(int id)
{
    const auto& buttons = mfr_Palette().mC_SelectorButtons;
    const auto it = buttons.find(id);
    return it == buttons.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- buttons

QPixmap CMainFrame::mfC_Picture(const QByteArray& name, int state) const
{
    return CZNTSystemIcons::mfpC_GetSystemBitmap(name, state, 0);
}

// Makes one button for a page slot. The position is the slot on the page, not the index of the
// entry, and the id is the command that a click sends to mf_OnCommand(). The caller keeps the
// pointer in the vector of its bar so that the page can be torn down again.
QToolButton* CMainFrame::mf_MakePaletteButton(QWidget* bar, ZNTPaletteShape shape, int position, int id,
                                               const QPixmap& picture)
{
    const ZNTButtonRect r = mfs_PaletteButtonRect(shape, position, kPaletteWidth);
    auto* b = new QToolButton(bar);
    b->setObjectName(QStringLiteral("IDC_%1").arg(id));
    b->setGeometry(r.x, r.y, r.w, r.h);
    // The smaller of height and width bounds the icon's height, so a tall button keeps a square
    // icon area: 40 by 60 gives 36 by 36.
    b->setIconSize(QSize(r.w - 4, std::min(r.h, r.w) - 4));
    // Function and logic buttons are made with a null picture and get theirs later from
    // mf_UpdatePaletteBitmaps().
    if (!picture.isNull())
        b->setIcon(QIcon(picture));
    // Tab can reach the button, but a click does not pull the keyboard focus away from where it
    // was.
    b->setFocusPolicy(Qt::TabFocus);
    // The tip names the kind; the status line shows the whole text. A kind
    // the program cannot make yet shows its button grayed.
    const QString text = kal::factory::mfC_GetPaletteText(mp_PaletteDoc, id);
    b->setToolTip(kal::factory::mfC_ToolTipText(text));
    b->setStatusTip(text);
    // The creator test covers the built-in id range alone. Ids outside it, such as those of user
    // signals and user functions above 20500, stay enabled.
    if (id >= 20100 && id <= 20405 && !kal::factory::mfb_HasCreator(id))
        b->setEnabled(false);
    connect(b, &QToolButton::clicked, this, [this, id] { mf_OnCommand(id); });
    // A child added to a bar that is already on screen stays hidden until it is shown explicitly,
    // and pages are refilled while their bar is visible.
    b->show();
    return b;
}

// Deletes the widgets at once, which also takes them out of their bar, and empties the vector so
// that no dangling pointers remain in it.
void CMainFrame::mf_DestroyButtons(std::vector<QToolButton*>& buttons)
{
    for (QToolButton* b : buttons)
        delete b;
    buttons.clear();
}

// Answers a copy of the pointers. They go stale as soon as the page is refilled, so callers should
// not keep them. Any other bar value gives an empty list.
std::vector<QToolButton*> CMainFrame::mfC_PageButtons(ZNTPaletteBar bar) const
{
    switch (bar) {
    case ZNTPaletteBar::Input: return mC_InputButtons;
    case ZNTPaletteBar::Output: return mC_OutputButtons;
    case ZNTPaletteBar::Function: return mC_FuncButtons;
    case ZNTPaletteBar::UserFunction: return mC_UserFuncButtons;
    default: return {};
    }
}

// ---------------------------------------------------------------- signal palettes

int CMainFrame::mfi_PaletteSeries() const
{
    // The series of the FBD document behind the program in front counts. Without one, the value
    // last stored by mf_HoldControllerType() is used.
    const CZNTDoc* fbd = mp_PaletteDoc ? mp_PaletteDoc->mfpC_GetFbdDoc() : nullptr;
    return fbd ? fbd->mfi_Series() : mi_ControllerSeries;
}

int CMainFrame::mfi_FrontControllerType() const
{
    const CZNTDoc* fbd = mp_PaletteDoc ? mp_PaletteDoc->mfpC_GetFbdDoc() : nullptr;
    return fbd ? fbd->mfi_ControllerType() : mi_TargetPLCType;
}

// Stores the fallback that mfi_PaletteSeries() and mfi_FrontControllerType() answer while no FBD
// document is in front. With one in front, its own values win.
void CMainFrame::mf_HoldControllerType(int type, int series)
{
    mi_TargetPLCType = type;
    mi_ControllerSeries = series;
}

// Rebuilds both signal tables for the current series and shows their first page. Clearing the
// tables also drops the user entries added by mf_AppendUserSigButton(), and mC_PaletteRanges is
// neither read nor changed here.
void CMainFrame::mf_CreateSignalPalettes()
{
    ZNTPaletteColumn& c = mfr_Palette();
    const int series = mfi_PaletteSeries();
    mC_InputItems.clear();
    mC_OutputItems.clear();
    // Entries are keyed by their running index from 0, the same index that the bar ranges count
    // in.
    int index = 0;
    for (const CZNTPaletteEntry& e : mfC_InputPaletteEntries(series))
        mC_InputItems[index++] = e;
    index = 0;
    for (const CZNTPaletteEntry& e : mfC_OutputPaletteEntries(series))
        mC_OutputItems[index++] = e;
    mf_DestroyButtons(mC_InputButtons);
    mf_DestroyButtons(mC_OutputButtons);
    for (int pos = 0; pos < kSignalPageSlots; ++pos) {
        // Indexing creates an empty entry for a missing key, so each table has to fill at least
        // one whole page.
        const CZNTPaletteEntry& in = mC_InputItems[pos];
        mC_InputButtons.push_back(mf_MakePaletteButton(c.mp_InputBar, ZNTPaletteShape::Signal, pos, in.mw_CommandId, mfC_Picture(in.mC_Name)));
        const CZNTPaletteEntry& out = mC_OutputItems[pos];
        mC_OutputButtons.push_back(mf_MakePaletteButton(c.mp_OutputBar, ZNTPaletteShape::Signal, pos, out.mw_CommandId, mfC_Picture(out.mC_Name)));
    }
}

// Kind 0 adds to the input table, any other kind to the output table. No button is made here: the
// entry appears when mf_FillSignalPage() next builds a page that includes it.
void CMainFrame::mf_AppendUserSigButton(int kind, quint16 commandId, const QString& name)
{
    // The document has just raised the bar's last index for this entry. On
    // the first series the input bar's built-in range ends on an index with
    // no entry, so user icons start one past it there.
    auto& items = kind == 0 ? mC_InputItems : mC_OutputItems;
    // The range must be raised before the call. With the old value still in place, the new entry
    // would overwrite the one at that index.
    const int index = kind == 0 ? mC_PaletteRanges.mi_InputBarLast : mC_PaletteRanges.mi_OutputBarLast;
    // The leading 0 is the kind that makes mf_FillSignalPage() draw the picture through the
    // program's icons. Names are kept as Windows-1251 bytes.
    items[index] = CZNTPaletteEntry{0, commandId, kal::platform::toCp1251(name)};
}

// Rebuilds one page from the entry the range starts at. Starting at 4 with a last index of 9, it
// looks up entries 4 to 9 and puts them in slots 0 to 5, as far as the page has slots.
void CMainFrame::mf_FillSignalPage(ZNTPaletteBar bar)
{
    ZNTPaletteColumn& c = mfr_Palette();
    const bool input = bar == ZNTPaletteBar::Input;
    const int first = input ? mC_PaletteRanges.mi_InputBarFirst : mC_PaletteRanges.mi_OutputBarFirst;
    const int last = input ? mC_PaletteRanges.mi_InputBarLast : mC_PaletteRanges.mi_OutputBarLast;
    auto& items = input ? mC_InputItems : mC_OutputItems;
    auto& buttons = input ? mC_InputButtons : mC_OutputButtons;
    mf_DestroyButtons(buttons);
    for (int i = 0; first + i <= last && i < kSignalPageSlots; ++i) {
        const auto it = items.find(first + i);
        // The slot number is the loop counter, so a missing entry leaves its place empty instead
        // of moving the following buttons up.
        if (it == items.end())
            continue; // the first series' last index has no entry
        QPixmap picture = mfC_Picture(it->second.mC_Name);
        // Kind 0 may be a user's icon, which the built-in lookup above does not cover, so the
        // picture is drawn afresh with the program at hand. The painter lives in this block and
        // has finished before the pixmap is handed to the button.
        if (it->second.mi_Kind == 0) {
            picture = QPixmap(24, 24);
            picture.fill(Qt::transparent);
            QPainter p(&picture);
            CZNTDoc::mfb_DrawUserOrSystemIcon(mp_PaletteDoc, &p, it->second.mC_Name, {0, 0}, 0);
        }
        buttons.push_back(mf_MakePaletteButton(input ? c.mp_InputBar : c.mp_OutputBar, ZNTPaletteShape::Signal, i,
                                               it->second.mw_CommandId, picture));
    }
}

// ---------------------------------------------------------------- function and logic palettes

void CMainFrame::mf_CreateFuncPaletteButtons()
{
    // Makes the first page, ids 20300 and up, whatever the stored range says. The buttons carry no
    // pictures until mf_UpdatePaletteBitmaps() runs.
    ZNTPaletteColumn& c = mfr_Palette();
    mf_DestroyButtons(mC_FuncButtons);
    for (int pos = 0; pos < kFuncPageSlots; ++pos)
        mC_FuncButtons.push_back(mf_MakePaletteButton(c.mp_FuncBar, ZNTPaletteShape::Function, pos, 20300 + pos, {}));
}

// Builds the page that starts at mi_FuncBarFirst. With eight slots and a start of 2, slots 0 to 7
// get ids 20302 to 20309, fewer when the range ends sooner. The pictures are a separate step,
// which mf_ShowPalettePage() does right after.
void CMainFrame::mf_FillFuncPage()
{
    ZNTPaletteColumn& c = mfr_Palette();
    mf_DestroyButtons(mC_FuncButtons);
    const int last = std::min(mC_PaletteRanges.mi_FuncBarFirst + kFuncPageSlots - 1, mC_PaletteRanges.mi_FuncBarLast);
    for (int index = mC_PaletteRanges.mi_FuncBarFirst; index <= last; ++index)
        mC_FuncButtons.push_back(mf_MakePaletteButton(c.mp_FuncBar, ZNTPaletteShape::Function,
                                                      index - mC_PaletteRanges.mi_FuncBarFirst, 20300 + index, {}));
}

// The logic palette has a single page. Its buttons stand in the order of
// mfC_LogicPaletteEntries(), and both mf_UpdatePaletteBitmaps() and mfi_GetPaletteHelpId() rely on
// that order to match button and entry.
void CMainFrame::mf_CreateLogicPaletteButtons()
{
    ZNTPaletteColumn& c = mfr_Palette();
    mf_DestroyButtons(mC_LogicButtons);
    int pos = 0;
    for (const CZNTPaletteEntry& e : mfC_LogicPaletteEntries())
        mC_LogicButtons.push_back(mf_MakePaletteButton(c.mp_LogicBar, ZNTPaletteShape::Logic, pos++, e.mw_CommandId, {}));
}

// The button number is the slot on the page now shown, not the index of the function. A number
// outside the page is ignored.
void CMainFrame::mf_SetFuncButtonBitmap(int button, const QString& name)
{
    if (button < 0 || button >= int(mC_FuncButtons.size()))
        return;
    // A name without a picture leaves the button blank rather than showing
    // the block it offered before.
    QToolButton* b = mC_FuncButtons[size_t(button)];
    if (!setBlockPicture(mp_PaletteDoc, b, kal::platform::toCp1251(name), {36, 36}, {0, 0}, true))
        b->setIcon(QIcon());
}

// Gives pictures to the function page and the logic palette. It must run again whenever
// mf_FillFuncPage() has replaced the buttons, as new ones are blank.
void CMainFrame::mf_UpdatePaletteBitmaps()
{
    mfr_Palette(); // the logic page's buttons come with the column
    // The open program names the function page's pictures; without one, or
    // where it named none, they come from the built-in set.
    if (mp_PaletteDoc)
        mp_PaletteDoc->mf_UpdateFuncBar();
    // The first button stands for the whole page: when it still has no icon after the program had
    // its turn, the page is filled with the built-in names.
    if (mC_FuncButtons.size() && (!mp_PaletteDoc || mC_FuncButtons[0]->icon().isNull())) {
        // The index counts palette entries and the button counts slots. With a start of 2, index 5
        // sets button 3 from the name for id 20305. An index past the existing buttons is dropped
        // by mf_SetFuncButtonBitmap().
        const int last = std::min(mC_PaletteRanges.mi_FuncBarFirst + kFuncPageSlots - 1, mC_PaletteRanges.mi_FuncBarLast);
        for (int index = mC_PaletteRanges.mi_FuncBarFirst; index <= last; ++index)
            mf_SetFuncButtonBitmap(index - mC_PaletteRanges.mi_FuncBarFirst, CZNTDoc::mfC_GetFuncBarName(20300 + index));
    }
    int pos = 0;
    for (const CZNTPaletteEntry& e : mfC_LogicPaletteEntries()) {
        // The picture starts 6 pixels down in a pixmap 48 high. The result is not checked, so an
        // entry without a picture keeps the icon it has.
        setBlockPicture(mp_PaletteDoc, mC_LogicButtons[size_t(pos)], e.mC_Name, {36, 48}, {0, 6}, true);
        ++pos;
    }
}

// ---------------------------------------------------------------- user-function palette

void CMainFrame::mf_LoadUserFuncButtons()
{
    // The series counts from zero: 1 here is the second series, and the first series below passes
    // 0.
    mf_LoadUserFuncs(1);
}

void CMainFrame::mf_LoadSeries1UserFuncButtons()
{
    mf_LoadUserFuncs(0);
}

namespace {

// The highest command id the program's user signals hold; 20500 when none.
quint16 lastUserSignalId(const CZNTDoc& program)
{
    // Kind 3 entries are registered functions and do not count. With signals at 20501 and 20507
    // and a function at 20510 the answer is 20507.
    quint16 last = 20500;
    for (quint16 id : program.mfpC_GetAccUSigList()->keys())
        if (CZNTAccUSigInfo* info = program.mfpC_GetAccUSigInfo(id); info && info->mi_Kind != 3)
            last = std::max(last, id);
    return last;
}

// The pictures of a registered function become its kind-3 user icon, fitted
// to 36 x 36; a state whose picture file is missing shows a blank picture.
// A user signal's icon of the same name is left alone.
void installFunctionIcon(CZNTDoc& program, const ZNTUserFuncItem& item)
{
    // Icons are looked up by name, so a signal's icon under the same name would be replaced
    // without this test.
    if (CZNTUserIconBase* held = program.mfpC_GetUserIcon(item.mC_Name); held && held->mfi_GetKind() != 3)
        return;
    // The new icon stays owned here until release() hands it to the program, so the early return
    // below frees it.
    auto icon = std::make_unique<CZNTUserIcon>(3);
    const QString files[2] = {item.mC_OffFile, item.mC_OnFile};
    for (int state = 0; state < 2; ++state) {
        // A picture passes to the icon once its file has loaded. Otherwise it is freed at the end
        // of the round and that state stays unset. State 0 is off, state 1 is on.
        auto picture = std::make_unique<CZNTUserDIB>();
        if (!files[state].isEmpty() && picture->mfh_LoadBmpFile(files[state], 36, 36))
            icon->mfb_SetStateDIB(picture.release(), state);
    }
    // With neither file loaded, an icon left from an earlier load is removed too, so that an
    // outdated picture is not shown.
    if (!icon->mfb_HasAnyPicture()) {
        program.mf_RemoveUserIcon(item.mC_Name, 0);
        return;
    }
    // A state without its file keeps no picture: the built-in one is drawn.
    program.mfb_AddUserIcon(item.mC_Name, icon.release());
}

} // namespace

// Reads the catalogue of one series and rebuilds the program's registry entries, the palette table
// and the first buttons from it. Without a program in front, the table and buttons are still made
// and the registry steps are skipped.
void CMainFrame::mf_LoadUserFuncs(int series)
{
    ZNTPaletteColumn& c = mfr_Palette();
    mf_DestroyButtons(mC_UserFuncButtons);
    // The registered functions go into the registry and icons of the program
    // in front, every earlier user-function entry leaving it first.
    CZNTDoc* program = mp_PaletteDoc;
    // The loop runs over the list of ids that keys() returned, not over the registry itself, so
    // entries can be removed on the way. Kind 3 marks the functions; user signals stay.
    if (program)
        for (quint16 id : program->mfpC_GetAccUSigList()->keys())
            if (CZNTAccUSigInfo* info = program->mfpC_GetAccUSigInfo(id); info && info->mi_Kind == 3)
                program->mfb_RemoveAccUSigInfo(id);
    mC_UserFuncItems.clear();
    // The reader is given the highest id the user signals hold, or 20500 when there are none or no
    // program is open.
    const ZNTUserFuncCatalog cat = mfs_ReadUserFuncCatalog(theApp().userFuncDir(), theApp().bitmapDir(), series,
                                                           program ? lastUserSignalId(*program) : quint16(20500));

    const int pageEnd = std::min(cat.mi_Count, 7);
    // Three counters: processed counts all catalogue items, running numbers the present ones from
    // 1 as table keys, and slot is the place on the page. If the second of three items is missing,
    // the first and third get keys 1 and 2 and slots 0 and 1.
    int running = 0, processed = 0, slot = 0;
    for (const ZNTUserFuncItem& item : cat.mC_Items) {
        const int position = processed++;
        if (!item.mb_Present)
            continue;
        if (program) {
            program->mfb_AddAccUSigInfo(item.mw_CommandId, 3, 1, item.mC_Name);
            installFunctionIcon(*program, item);
        }
        mC_UserFuncItems[++running] = CZNTPaletteEntry{0, item.mw_CommandId, item.mC_Name};
        if (position <= pageEnd && slot < kFuncPageSlots)
            mC_UserFuncButtons.push_back(mf_MakePaletteButton(c.mp_UserFuncPalette, ZNTPaletteShape::Function, slot++,
                                                              item.mw_CommandId, mf_UserFuncPicture(item.mC_Name)));
    }
    // The id of the last catalogue item is stored, whether or not that item is present.
    if (program && !cat.mC_Items.empty())
        program->mfr_ProgramData().mw_NextCommandId = cat.mC_Items.back().mw_CommandId;
    // This count equals the highest key in mC_UserFuncItems, which is why mf_FillUserFuncPage()
    // can use it as its upper bound.
    mC_PaletteRanges.mi_UserFuncCount = cat.mi_PresentCount();
    mC_PaletteRanges.mi_UserFuncBarFirst = mfi_UserFuncFirstAfterLoad(cat.mi_PresentCount(), mb_ScrollToEnd != 0);
    // The flag is set again after each load, so a caller that wants the other start position has
    // to clear it before every load.
    mb_ScrollToEnd = 1;
}

QPixmap CMainFrame::mf_UserFuncPicture(const QByteArray& name)
{
    // The off picture of the program's icon is used when there is one. With no program, no such
    // icon or an empty off state, the general function picture is shown.
    if (CZNTUserIconBase* icon = mp_PaletteDoc ? mp_PaletteDoc->mfpC_GetUserIcon(name) : nullptr) {
        const QImage off = icon->mfC_GetImage(0);
        if (!off.isNull())
            return QPixmap::fromImage(off);
    }
    return mfC_Picture("UserFunc");
}

// With now false, the palette is just marked as not loaded and the screen stays as it is.
// Otherwise it is brought to the front and loaded for the current series.
void CMainFrame::mf_ReloadUserFuncPalette(bool now)
{
    mb_UserPaletteLoaded = 0;
    mb_ScrollToEnd = 1;
    if (!now)
        return;
    mf_ShowUserFuncPalette();
    if (mfi_PaletteSeries() == 1)
        mf_LoadUserFuncButtons();
    else
        mf_LoadSeries1UserFuncButtons();
    mb_UserPaletteLoaded = 1;
    // The scroller comes after the load because its range and position are taken from the count
    // and start that the load sets.
    mf_SetUserFuncScroll();
}

void CMainFrame::mf_SetUserFuncBarButton(int id, bool pressed)
{
    ZNTPaletteColumn& c = mfr_Palette();
    if (auto* b = c.mp_UserFuncBar->findChild<QToolButton*>(QStringLiteral("IDC_%1").arg(id)))
        b->setChecked(pressed);
}

void CMainFrame::mf_ShowInputPaletteForUserFunc()
{
    mf_ShowInputPalette();
    // This has to follow the call above: showing the palette ends in mf_PressSelector(), which
    // releases both user-function buttons.
    mf_SetUserFuncBarButton(cmd::NewUserFunc, true);
}

bool CMainFrame::mfb_IsUserFuncPaletteShown() const
{
    // Answers false without building the column if it does not exist yet. isVisible() is also
    // false while a parent widget is hidden.
    return mp_Palette && mp_Palette->mp_UserFuncPalette->isVisible();
}

void CMainFrame::mf_FillUserFuncPage()
{
    ZNTPaletteColumn& c = mfr_Palette();
    // With a start of 2 and 12 functions, keys 3 to 10 fill the page. The slot is the number of
    // buttons made so far, so a key without an entry costs no place.
    mf_DestroyButtons(mC_UserFuncButtons);
    // The page shows palette entries first + 1 .. first + 8 by their own
    // command ids, so functions whose files are missing leave no holes.
    for (int key = mC_PaletteRanges.mi_UserFuncBarFirst + 1; key <= mC_PaletteRanges.mi_UserFuncCount && int(mC_UserFuncButtons.size()) < kFuncPageSlots; ++key) {
        const auto it = mC_UserFuncItems.find(key);
        if (it == mC_UserFuncItems.end())
            continue;
        mC_UserFuncButtons.push_back(mf_MakePaletteButton(c.mp_UserFuncPalette, ZNTPaletteShape::Function,
                                                          int(mC_UserFuncButtons.size()), it->second.mw_CommandId,
                                                          mf_UserFuncPicture(it->second.mC_Name)));
    }
}

QByteArray CMainFrame::mfC_GetUserFuncItemName(int key) const
{
    // Keys start at 1 and count the functions that are present. An unknown key gives an empty
    // name.
    const auto it = mC_UserFuncItems.find(key);
    return it == mC_UserFuncItems.end() ? QByteArray() : it->second.mC_Name;
}

void CMainFrame::mf_SetUserFuncButtonBitmap(int button, const QString& name)
{
    if (button < 0 || button >= int(mC_UserFuncButtons.size()))
        return;
    // The built-in set is not offered as a second choice here, so when nothing can be drawn the
    // button keeps its present picture.
    setBlockPicture(mp_PaletteDoc, mC_UserFuncButtons[size_t(button)], kal::platform::toCp1251(name), {36, 36}, {0, 0}, false);
}

void CMainFrame::mf_SetUserFuncScroll()
{
    if (!mp_PaletteDoc)
        return;
    mf_SetScrollerFor(ZNTPaletteBar::UserFunction);
    mf_PutDownTool();
}

void CMainFrame::mf_ShowUserFuncPalette()
{
    ZNTPaletteColumn& c = mfr_Palette();
    // The device and logic palettes set this flag back to 0, so it follows the palette that was
    // last chosen.
    mb_UserPaletteActive = 1;
    mf_ShowPaletteOnly(c.mp_UserFuncPalette, cmd::SelectUser);
}

// ---------------------------------------------------------------- paging

ZNTPaletteBar CMainFrame::mfe_GetVisibleBar() const
{
    // Asking does not build the column. The logic palette also answers None, as it has no pages to
    // scroll.
    if (!mp_Palette)
        return ZNTPaletteBar::None;
    const ZNTPaletteColumn& c = *mp_Palette;
    // isHidden() looks at the bar's own state, so the answer holds even while the main window is
    // not on screen, where isVisible() would be false for all bars.
    if (!c.mp_OutputBar->isHidden())
        return ZNTPaletteBar::Output;
    if (!c.mp_InputBar->isHidden())
        return ZNTPaletteBar::Input;
    if (!c.mp_FuncBar->isHidden())
        return ZNTPaletteBar::Function;
    if (!c.mp_UserFuncPalette->isHidden())
        return ZNTPaletteBar::UserFunction;
    return ZNTPaletteBar::None;
}

ZNTPaletteBar CMainFrame::mfe_PressedBar() const
{
    return mfe_GetVisibleBar();
}

void CMainFrame::mf_DestroyVisibleButtons(ZNTPaletteBar bar)
{
    switch (bar) {
    case ZNTPaletteBar::Input: mf_DestroyButtons(mC_InputButtons); break;
    case ZNTPaletteBar::Output: mf_DestroyButtons(mC_OutputButtons); break;
    case ZNTPaletteBar::Function: mf_DestroyButtons(mC_FuncButtons); break;
    case ZNTPaletteBar::UserFunction: mf_DestroyButtons(mC_UserFuncButtons); break;
    default: break;
    }
}

void CMainFrame::mf_ShowPalettePage(ZNTPaletteBar bar)
{
    switch (bar) {
    case ZNTPaletteBar::Input:
    case ZNTPaletteBar::Output: mf_FillSignalPage(bar); break;
    // The order matters: filling the page creates blank buttons, and the second call gives them
    // their pictures.
    case ZNTPaletteBar::Function: mf_FillFuncPage(); mf_UpdatePaletteBitmaps(); break;
    case ZNTPaletteBar::UserFunction: mf_FillUserFuncPage(); break;
    default: break;
    }
}

// Moves the scroller from code. The range is the highest position, and at 0 or below there is
// nothing to scroll and the trackbar is disabled.
void CMainFrame::mf_SetScroller(int range, int position)
{
    ZNTPaletteColumn& c = mfr_Palette();
    mb_SettingTrackbar = true;
    c.mp_Trackbar->setEnabled(true);
    // The range goes first because QSlider limits a value to the range in force; set the other way
    // round, a new position could be cut to the old maximum.
    c.mp_Trackbar->setRange(0, std::max(0, range));
    c.mp_Trackbar->setValue(position);
    c.mp_Trackbar->setEnabled(range > 0);
    mb_SettingTrackbar = false;
}

// Derives range and position from the stored start and end of the given bar, so the start must be
// up to date before the call. A bar without pages leaves the scroller as it was.
void CMainFrame::mf_SetScrollerFor(ZNTPaletteBar bar)
{
    ZNTPaletteColumn& c = mfr_Palette();
    ZNTScrollerState s;
    switch (bar) {
    case ZNTPaletteBar::Input: s = mfs_SignalScroller(mC_PaletteRanges.mi_InputBarFirst, mC_PaletteRanges.mi_InputBarLast); break;
    case ZNTPaletteBar::Output: s = mfs_SignalScroller(mC_PaletteRanges.mi_OutputBarFirst, mC_PaletteRanges.mi_OutputBarLast); break;
    case ZNTPaletteBar::Function: s = mfs_FuncScroller(mC_PaletteRanges.mi_FuncBarFirst, mC_PaletteRanges.mi_FuncBarLast); break;
    case ZNTPaletteBar::UserFunction: s = mfs_UserFuncScroller(mC_PaletteRanges.mi_UserFuncBarFirst, mC_PaletteRanges.mi_UserFuncCount); break;
    default: return;
    }
    mf_SetScroller(s.range, s.position);
    // This comes last because mf_SetScroller() has just set the enabled state from the range
    // alone.
    c.mp_Trackbar->setEnabled(s.enabled);
}

void CMainFrame::mf_OnTrackbar(int action, int position)
{
    ZNTPaletteColumn& c = mfr_Palette();
    const ZNTPaletteBar bar = mfe_GetVisibleBar();
    // Points at the stored start of the visible bar, so that the stepping below is written once
    // for all four.
    int* first = nullptr;
    switch (bar) {
    case ZNTPaletteBar::Output: first = &mC_PaletteRanges.mi_OutputBarFirst; break;
    case ZNTPaletteBar::Input: first = &mC_PaletteRanges.mi_InputBarFirst; break;
    case ZNTPaletteBar::Function: first = &mC_PaletteRanges.mi_FuncBarFirst; break;
    case ZNTPaletteBar::UserFunction:
        // Fewer functions than slots all fit on one page, so there is nothing to scroll.
        if (mC_PaletteRanges.mi_UserFuncCount < kFuncPageSlots)
            return;
        first = &mC_PaletteRanges.mi_UserFuncBarFirst;
        break;
    default: return;
    }
    // Steps move the start by two entries and a drag to position 3 puts it at entry 6. At a
    // maximum of 4, a step down from 8 gives 10 and is cut back to 8.
    int next = *first;
    if (action == QAbstractSlider::SliderPageStepSub || action == QAbstractSlider::SliderSingleStepSub)
        next -= 2;
    else if (action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderSingleStepAdd)
        next += 2;
    else if (action == QAbstractSlider::SliderMove)
        next = 2 * position;
    else
        return;
    // The page never starts before the first entry or past the last page.
    next = std::clamp(next, 0, 2 * c.mp_Trackbar->maximum());
    mf_DestroyVisibleButtons(bar);
    *first = next;
    mf_ShowPalettePage(bar);
    // Sets the trackbar from the limited start, so that slider and page agree even when the step
    // was cut.
    mf_SetScrollerFor(bar);
}

// ---------------------------------------------------------------- selector and column

void CMainFrame::mf_PressSelector(int id)
{
    // A checkable button toggles itself when clicked. Setting the state of all five here keeps
    // exactly the chosen one down, even if it was down before. An id that is no selector releases
    // them all.
    ZNTPaletteColumn& c = mfr_Palette();
    for (auto& [sid, b] : c.mC_SelectorButtons)
        b->setChecked(sid == id);
    for (int bid : {cmd::NewUserFunc, cmd::RegUserFunc})
        if (auto* b = c.mp_UserFuncBar->findChild<QToolButton*>(QStringLiteral("IDC_%1").arg(bid)))
            b->setChecked(false);
}

void CMainFrame::mf_ShowPaletteOnly(CZNTDialogBar* palette, int selectorId)
{
    ZNTPaletteColumn& c = mfr_Palette();
    // A palette already on screen just gets its selector pressed again; hiding and showing the
    // bars is skipped.
    if (palette->isVisible()) {
        mf_PressSelector(selectorId);
        return;
    }
    for (CZNTDialogBar* other : {c.mp_InputBar, c.mp_OutputBar, c.mp_FuncBar, c.mp_LogicBar, c.mp_UserFuncPalette})
        if (other != palette)
            other->hide();
    c.mp_Scroller->show();
    palette->show();
    c.mp_Selector->show();
    mf_PressSelector(selectorId);
}

// Shared path of the input, output and function palettes. The scroller and the tool are reset even
// if the palette was already showing, but not without a program.
void CMainFrame::mf_ShowDevicePalette(CZNTDialogBar* palette, int selectorId, ZNTPaletteBar bar)
{
    mb_UserPaletteActive = 0;
    mf_ShowPaletteOnly(palette, selectorId);
    if (mp_PaletteDoc) {
        mf_SetScrollerFor(bar);
        mf_PutDownTool();
    }
}

void CMainFrame::mf_ShowInputPalette()
{
    ZNTPaletteColumn& c = mfr_Palette();
    mf_ShowDevicePalette(c.mp_InputBar, cmd::SelectIn, ZNTPaletteBar::Input);
}

void CMainFrame::mf_ShowOutputPalette()
{
    ZNTPaletteColumn& c = mfr_Palette();
    mf_ShowDevicePalette(c.mp_OutputBar, cmd::SelectOut, ZNTPaletteBar::Output);
}

void CMainFrame::mf_ShowFuncPalette()
{
    ZNTPaletteColumn& c = mfr_Palette();
    mf_ShowDevicePalette(c.mp_FuncBar, cmd::SelectFunc, ZNTPaletteBar::Function);
}

// Does not go through mf_ShowPaletteOnly() because that shows the scroller, which has no use on a
// single page. If the palette is already showing, the current tool is kept.
void CMainFrame::mf_ShowLogicPalette()
{
    ZNTPaletteColumn& c = mfr_Palette();
    mb_UserPaletteActive = 0;
    if (c.mp_LogicBar->isVisible()) {
        mf_PressSelector(cmd::SelectLogic);
        return;
    }
    for (CZNTDialogBar* other : {c.mp_Scroller, c.mp_FuncBar, c.mp_InputBar, c.mp_OutputBar, c.mp_UserFuncPalette})
        other->hide();
    c.mp_LogicBar->show();
    c.mp_Selector->show();
    mf_PressSelector(cmd::SelectLogic);
    if (mp_PaletteDoc)
        mf_PutDownTool();
}

// Sets the starting layout with the input palette in front. The user-function bar and the wire bar
// are shown here and are not among the bars that mf_HidePaletteBars() hides.
void CMainFrame::mf_InitPaletteBars()
{
    ZNTPaletteColumn& c = mfr_Palette();
    for (CZNTDialogBar* bar : {c.mp_OutputBar, c.mp_FuncBar, c.mp_LogicBar, c.mp_UserFuncPalette})
        bar->hide();
    c.mp_UserFuncBar->show();
    c.mp_WireBar->show();
    c.mp_Scroller->show();
    c.mp_InputBar->show();
    c.mp_Selector->show();
    mf_PressSelector(cmd::SelectIn);
}

void CMainFrame::mf_ShowPaletteBars()
{
    ZNTPaletteColumn& c = mfr_Palette();
    // A visible selector means the bars are already up, so the user's current palette is left
    // alone.
    if (c.mp_Selector->isVisible())
        return;
    c.mp_Scroller->show();
    c.mp_InputBar->show();
    c.mp_Selector->show();
    c.mp_UserFuncPalette->hide();
    mf_PressSelector(cmd::SelectIn);
}

// Hides the palettes with selector and scroller and releases the selector buttons, so
// mf_ShowPaletteBars() finds the selector hidden and starts with the input palette again.
void CMainFrame::mf_HidePaletteBars()
{
    ZNTPaletteColumn& c = mfr_Palette();
    c.mp_Scroller->hide();
    // A range of 0 puts the trackbar at the top and disables it. The stored page starts are not
    // touched.
    mf_SetScroller(0, 0);
    for (CZNTDialogBar* bar : {c.mp_OutputBar, c.mp_FuncBar, c.mp_LogicBar, c.mp_InputBar, c.mp_UserFuncPalette, c.mp_Selector})
        bar->hide();
    for (auto& [id, b] : c.mC_SelectorButtons)
        b->setChecked(false);
}

void CMainFrame::mf_EnablePaletteBars(bool enable)
{
    // Disabling a bar also disables its children. On enabling, buttons that were grayed one by one
    // for want of a creator stay gray. The wire bar is not part of this list.
    ZNTPaletteColumn& c = mfr_Palette();
    for (QWidget* w : {static_cast<QWidget*>(c.mp_Selector), static_cast<QWidget*>(c.mp_InputBar),
                       static_cast<QWidget*>(c.mp_OutputBar), static_cast<QWidget*>(c.mp_FuncBar),
                       static_cast<QWidget*>(c.mp_LogicBar), static_cast<QWidget*>(c.mp_Scroller),
                       static_cast<QWidget*>(c.mp_UserFuncPalette), static_cast<QWidget*>(c.mp_UserFuncBar)})
        w->setEnabled(enable);
}

// ---------------------------------------------------------------- context help

int CMainFrame::mfi_GetPaletteHelpId(const CZNTDialogBar* bar, QPoint point) const
{
    // Answers -1 when there is no column or none of the bars tested below is visible. The point is
    // in the coordinates of the given bar, as are the button rectangles it is compared with.
    if (!mp_Palette)
        return -1;
    const ZNTPaletteColumn& c = *mp_Palette;
    auto buttonAt = [bar, point]() -> QToolButton* {
        for (QToolButton* b : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (b->isVisible() && b->geometry().contains(point))
                return b;
        return nullptr;
    };
    if (QToolButton* b = buttonAt()) {
        // Skips the four characters of "IDC_" to get the command number back from the object name.
        // A button outside the accepted ids falls through to the tests by bar.
        const int id = b->objectName().mid(4).toInt();
        if ((id >= cmd::SelectOut && id <= cmd::SelectUser) || id == cmd::NewUserFunc)
            return 0x10000 + id;
    }
    if (c.mp_UserFuncBar->isVisible() && bar == c.mp_UserFuncBar) {
        // The stored rectangle is button 8447's client area, at the bar's origin.
        const QToolButton* reg = c.mp_UserFuncBar->findChild<QToolButton*>(QStringLiteral("IDC_%1").arg(cmd::RegUserFunc));
        // The point (2, 2) falls inside this rectangle and gives the help of NewUserFunc; (60, 20)
        // lies outside and gives that of RegUserFunc. Without the button the rectangle is empty
        // and contains no point.
        const QRect client = reg ? QRect(QPoint(0, 0), reg->size()) : QRect();
        return 0x10000 + (client.contains(point) ? cmd::NewUserFunc : cmd::RegUserFunc);
    }
    // From here on the visible palette decides: a point on the palette itself gets the palette's
    // topic, a point on another bar the topic of its selector.
    if (c.mp_UserFuncPalette->isVisible())
        return 0x10000 + (bar == c.mp_UserFuncPalette ? 61480 : cmd::SelectUser);
    if (c.mp_OutputBar->isVisible())
        return 0x10000 + (bar == c.mp_OutputBar ? 13190 : cmd::SelectOut);
    if (c.mp_InputBar->isVisible())
        return 0x10000 + (bar == c.mp_InputBar ? 13190 : cmd::SelectIn);
    if (c.mp_FuncBar->isVisible()) {
        // Slots are turned back into entries with the two entries per trackbar position: at
        // position 3, button 2 is entry 8.
        for (size_t i = 0; i < mC_FuncButtons.size(); ++i)
            if (bar == c.mp_FuncBar && mC_FuncButtons[i]->geometry().contains(point))
                return mfi_FuncHelpId(2 * c.mp_Trackbar->value() + int(i));
        return 0x10000 + cmd::SelectFunc;
    }
    if (c.mp_LogicBar->isVisible()) {
        // No scroll offset is needed, as the button index is the entry index on this single page.
        for (size_t i = 0; i < mC_LogicButtons.size(); ++i)
            if (bar == c.mp_LogicBar && mC_LogicButtons[i]->geometry().contains(point))
                return mfi_LogicHelpId(int(i));
        return 0x10000 + cmd::SelectLogic;
    }
    return -1;
}
