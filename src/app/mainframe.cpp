/*
 * Builds the main window around an MDI area and sends user commands to whoever can carry them out.
 * A command is one QAction per numeric id, shared by menus, bars and shortcuts; a click runs
 * mf_OnCommand, which ends mouse gestures, dispatches the id here or to the application and view
 * handlers, and then refreshes the state of the actions. Menus and bars needed only with a program
 * are built late, while their actions exist from the constructor on. The window also keeps
 * connection settings and asks for the paths of program files to open or save.
 */
#include "app/mainframe.h"
#include "app/windowmenu.h"
#include "app/zoombox.h"

#include "platform/codepage.h"

#include "app/childframe.h"
#include "app/comcommands.h"
#include "app/lazyicon.h"
#include "app/lazytoolbar.h"
#include "app/pictureicon.h"
#include "appstate/commandids.h"
#include "appstate/zntapp.h"
#include "blocks/factory/blockfactory.h"
#include "editor/editstate.h"
#include "editor/toolcursor.h"
#include "editor/zntview.h"
#include "model/doc.h"
#include "model/services.h"
#include "platform/paths.h"
#include "platform/recentfiles.h"
#include "platform/settings.h"
#include "platform/strings.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <iterator>
#include <utility>

using namespace kal::app;
using kal::platform::LoadString;

namespace {

// Texts of commands the string table has no menu text for.
QString fallbackText(int id)
{
    static const std::map<int, const char*> texts{
        {cmd::FileNew, "Создать"}, {cmd::FileOpen, "Открыть..."}, {cmd::FileClose, "Закрыть"},
        {cmd::FileSave, "Сохранить"}, {cmd::FileSaveAs, "Сохранить как..."}, {cmd::FilePrint, "Печать..."},
        {cmd::FilePrintPreview, "Предварительный просмотр"}, {cmd::FilePrintSetup, "Настройка печати..."},
        {cmd::AppExit, "Выход"}, {cmd::EditUndo, "Отменить"}, {cmd::EditRedo, "Повторить"},
        {cmd::ViewStandardBar, "Стандартная панель"}, {cmd::ViewStatusBar, "Строка состояния"},
        {cmd::ViewControllerBar, "Панель контроллера"}, {cmd::ViewDrawingBar, "Панель рисования"},
        {cmd::ViewImageBar, "Панель изображений"}, {cmd::ViewWireBar, "Панель соединений"},
        {cmd::ViewUserFuncBar, "Панель функций пользователя"}, {cmd::ViewAccessories, "Палитры"},
        {cmd::ViewSchematic, "Открыть окно схематического представления"}, {cmd::ViewFbd, "Закрыть FBD"},
        {cmd::Zoom200, "200 % (Ctrl + PgUp)"}, {cmd::Zoom200 + 1, "150%"}, {cmd::Zoom200 + 2, "100 %(Ctr l+ Home)"},
        {cmd::Zoom200 + 3, "75%"}, {cmd::Zoom200 + 4, "50% (Ctrl + PgDown)"}, {cmd::Zoom200 + 5, "25%"},
        {cmd::Zoom200 + 6, "10 %"}, {cmd::ReadFromController, "Прочитать из контроллера"},
        {cmd::WriteToController, "Записать в контроллер"}, {cmd::VerifyController, "Проверить контроллер"},
        {cmd::Monitoring, "Мониторинг"}, {cmd::Simulation, "Моделирование"},
        {cmd::ClearController, "Очистить контроллер"}, {cmd::InsertWire, "Соединение"},
        {cmd::WindowCascade, "Каскадом"}, {cmd::WindowTile, "Мозаикой"}, {cmd::WindowArrange, "Упорядочить значки"},
        {cmd::HelpIndex, "Вызов справки"}, {cmd::ContextHelp, "Справка"}, {cmd::DrawLine, "Линия"},
        {cmd::DrawRect, "Прямоугольник"}, {cmd::DrawOval, "Овал"}, {cmd::PenThin, "Тонкая линия"},
        {cmd::PenMedium, "Средняя линия"}, {cmd::PenThick, "Толстая линия"}, {cmd::LineColor, "Цвет линии"},
        {cmd::BrushColor, "Цвет заливки"}, {cmd::ImportImage, "Импортировать изображение"},
        {cmd::ExportImage, "Экспортировать изображение"}};
    const auto it = texts.find(id);
    // An id missing from the table shows its own number, so 5000 would read as 5000 instead of
    // leaving a blank item.
    return it == texts.end() ? QStringLiteral("%1").arg(id) : QString::fromUtf8(it->second);
}

// Whether the items and buttons of command `id` show a state: a tool shown
// pressed while it is taken up, a check mark while its setting or mode is
// on. What the state is, the application or the view in front says; an item
// that cannot show it would always look released.
bool showsState(int id)
{
    // These ids become checkable actions in mf_MakeAction. A command added here also needs someone
    // to tell its checked state: the state handlers, or mf_UpdateFrameCommandStates if the frame
    // handles the command itself.
    static constexpr int ids[] = {
        cmd::ViewStandardBar, cmd::ViewStatusBar, cmd::ViewControllerBar, cmd::ViewDrawingBar, cmd::ViewImageBar,
        cmd::ViewWireBar, cmd::ViewUserFuncBar, cmd::ViewAccessories,
        cmd::IconSetTechnical, cmd::IconSetShaped, cmd::IconSetUserTechnical, cmd::IconSetUserShaped, cmd::IconSetDisplay,
        cmd::OptGrid, cmd::OptShowGrid, cmd::Align, cmd::InsertWire,
        cmd::DrawLine, cmd::DrawRect, cmd::DrawOval, cmd::PenThin, cmd::PenMedium, cmd::PenThick,
        cmd::Monitoring, cmd::Simulation};
    return (id >= cmd::Zoom200 && id <= cmd::Zoom200 + 6) || std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// Whether command `id` has a picture of its own among the icons.
bool hasCommandPicture(int id)
{
    static constexpr int pictured[] = {KAL_COMMAND_PICTURES};
    return std::find(std::begin(pictured), std::end(pictured), id) != std::end(pictured);
}

// The top bars shown with a program, in the order they are made.
struct ZNTTopBar {
    int resourceId;
    const char* title;
    // A 0 among the ids is a separator; mf_MakeActions skips it and mf_AddBarButtons turns it into
    // one.
    std::vector<int> ids;
};
// The places in this array matter: mf_MakeTopBar takes 0 for the controller bar, 1 for the drawing
// bar and 2 for the image bar. The resource ids also name the bars, 1016 becoming IDR_1016, and
// mf_DispatchCommand uses the same numbers to find them.
const ZNTTopBar kTopBars[] = {
    {1016, "Контроллер",
     {cmd::WriteToController, cmd::VerifyController, cmd::Diagnosis, 0, cmd::RunController, cmd::StopController, 0,
      cmd::FbdWizard, 0, cmd::Monitoring, cmd::Simulation}},
    {1006, "Рисование",
     {cmd::DrawLine, cmd::DrawRect, cmd::DrawOval, cmd::PenThin, cmd::PenMedium, cmd::PenThick, cmd::LineColor,
      cmd::BrushColor, cmd::Align}},
    {1420, "Изображение", {cmd::ImportImage, cmd::ExportImage}},
};

} // namespace

// A panel of fixed size named after its template, so template 1382 would be found as IDD_1382.
CZNTDialogBar::CZNTDialogBar(int templateId, QSize size, QWidget* parent) : QWidget(parent), mi_TemplateId(templateId)
{
    setObjectName(QStringLiteral("IDD_%1").arg(templateId));
    setFixedSize(size);
}

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("ZNTMainFrame"));
    setWindowTitle(LoadString(3));
    // The picture is read when the window system first asks for it.
    setWindowIcon(kal::app::LazyIcon([] { return QIcon(QStringLiteral(":/icons/kal.svg")); }));
    mp_MdiArea = new QMdiArea(this);
    mp_MdiArea->setObjectName(QStringLiteral("ZNTMdiClient"));
    setCentralWidget(mp_MdiArea);
    setAcceptDrops(true);
    mf_ReadSettings();
    mf_CreateMenus();
    mf_CreateToolBars();
    mf_CreateStatusBar();
    mf_CreatePaletteColumn();
    // Last of the building steps, since it needs what the others made: it looks up the menu
    // actions without a null check, and its refresh reads the bars and writes to the series pane.
    mf_SetProgramMenus(false);
    // Commands follow the window that becomes active.
    connect(mp_MdiArea, &QMdiArea::subWindowActivated, this, [this] { mf_UpdateCommandStates(); });
}

CMainFrame::~CMainFrame()
{
    mf_WriteSettings();
}

// ---------------------------------------------------------------- settings

void CMainFrame::mf_ReadSettings()
{
    CZNTRegistry reg;
    // The members hold code page 1251 bytes while the store works with Unicode text, so each value
    // is converted on the way in and back again in mf_WriteSettings. A value that cannot be read
    // leaves the member alone, which is how COM1 survives a first start.
    auto readText = [&reg](const char* name, int size, QByteArray& member) {
        QString text;
        if (reg.mfb_ReadString(QString::fromLatin1(name), text, size))
            member = kal::platform::toCp1251(text);
    };
    mC_PortName = "COM1";
    readText("CommPort", 8, mC_PortName);
    int format = -1;
    // A stored number outside 0 to 2 counts as 2, so 7 and -1 both give 2; only when no number can
    // be read does the platform's default decide.
    if (reg.mfb_ReadInt(QStringLiteral("DateFormat"), &format))
        mi_DateFormat = (format >= 0 && format <= 2) ? format : 2;
    else
        mi_DateFormat = kal::platform::DefaultDateFormat();
    readText("TelephoneNumber", 31, mC_PhoneNumber);
    readText("DirectedName", 21, mC_ConnectionName);
    readText("ModemName", 100, mC_ModemName);
    readText("ModemBaudRate", 12, mC_MaxSpeed);
    // The stored modem's port is looked up once the line manager has read its
    // devices (CZNTComCommands::mf_FindStoredModem).
}

void CMainFrame::mf_WriteSettings() const
{
    kal::platform::SettingsBatch batch;
    CZNTRegistry reg;
    reg.mfb_WriteString(QStringLiteral("CommPort"), kal::platform::fromCp1251(mC_PortName));
    reg.mfb_WriteInt(QStringLiteral("DateFormat"), mi_DateFormat);
    reg.mfb_WriteString(QStringLiteral("TelephoneNumber"), kal::platform::fromCp1251(mC_PhoneNumber));
    reg.mfb_WriteString(QStringLiteral("DirectedName"), kal::platform::fromCp1251(mC_ConnectionName));
    reg.mfb_WriteString(QStringLiteral("ModemName"), kal::platform::fromCp1251(mC_ModemName));
    reg.mfb_WriteString(QStringLiteral("ModemBaudRate"), kal::platform::fromCp1251(mC_MaxSpeed));
}

bool CMainFrame::mfb_ConnectPhoneLine()
{
    return CZNTComCommands(this).mfb_ConnectPhoneLine();
}

// ---------------------------------------------------------------- menus

QAction* CMainFrame::mf_MakeAction(int id, const QString& fallback)
{
    // There is one action per id. A second request returns the first action and ignores the
    // fallback text, so a change of text, icon or state made in one place shows in every menu and
    // bar that holds the action.
    if (QAction* existing = mfpC_Action(id))
        return existing;
    // The string table wins, then the caller's text, then the built-in table.
    QString text = kal::platform::LoadMenuText(unsigned(id));
    if (text.isEmpty())
        text = fallback.isEmpty() ? fallbackText(id) : fallback;
    auto* action = new QAction(text, this);
    action->setObjectName(QStringLiteral("ID_%1").arg(id));
    action->setData(id);
    const QString tip = kal::platform::LoadCommandStatusText(unsigned(id));
    // Only the part before the first line break goes to the status bar: a text of two lines shows
    // its first.
    if (!tip.isEmpty())
        action->setStatusTip(tip.section(QLatin1Char('\n'), 0, 0));
    if (hasCommandPicture(id))
        action->setIcon(kal::app::PictureIcon(QStringLiteral(":/icons/cmd-%1.svg").arg(id)));
    action->setCheckable(showsState(id));
    connect(action, &QAction::triggered, this, [this, id] { mf_OnCommand(id); });
    mC_Actions[id] = action;
    return action;
}

// Null for an id without an action. Many callers use the result unchecked, which holds only while
// mf_CreateMenus and mf_CreateToolBars make those ids in the constructor.
QAction* CMainFrame::mfpC_Action(int id) const
{
    const auto it = mC_Actions.find(id);
    return it == mC_Actions.end() ? nullptr : it->second;
}

void CMainFrame::mf_AddItems(QMenu* menu, const std::vector<int>& ids)
{
    for (int id : ids) {
        if (id == 0)
            menu->addSeparator();
        else
            menu->addAction(mf_MakeAction(id));
    }
}

QMenu* CMainFrame::mf_AddMenu(const QString& title, std::initializer_list<int> ids)
{
    QMenu* menu = menuBar()->addMenu(title);
    mf_AddItems(menu, ids);
    // Refreshed again on opening, because what is possible may have changed without a command
    // having run through mf_OnCommand.
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::mf_UpdateCommandStates);
    return menu;
}

QMenu* CMainFrame::mf_AddSubMenu(QMenu* parent, const QString& title, const std::vector<int>& ids)
{
    QMenu* menu = parent->addMenu(title);
    mf_AddItems(menu, ids);
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::mf_UpdateCommandStates);
    return menu;
}

void CMainFrame::mf_AddProgramMenu(const QString& title, std::initializer_list<int> ids, QMenu* before)
{
    // The list is copied because the stored step runs long after this call, when the storage
    // behind an initializer list is gone.
    const std::vector<int> items(ids);
    // The actions are made at once, though the menu waits: the setText calls in mf_CreateMenus,
    // the shortcuts and the state refresh all work on them before the menu exists.
    mf_MakeActions(items);
    mC_ProgramMenuFills.push_back([this, title, items, before] {
        auto* menu = new QMenu(title, menuBar());
        // The steps run in the order they were added, and each menu goes directly before its
        // anchor, so several menus with the same anchor end up in the order of the calls.
        menuBar()->insertMenu(before->menuAction(), menu);
        menu->menuAction()->setVisible(mb_ProgramOpen);
        mf_AddItems(menu, items);
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::mf_UpdateCommandStates);
        mC_ProgramMenus.push_back(menu);
    });
}

void CMainFrame::mf_AddToProgramMenu(std::function<void(QMenu*)> add)
{
    // The menu meant is the one made last, so a call of this must follow the mf_AddProgramMenu it
    // belongs to, before the next one is added.
    mC_ProgramMenuFills.push_back([this, add] { add(mC_ProgramMenus.back()); });
}

void CMainFrame::mf_AddProgramSubMenu(const QString& title, std::initializer_list<int> ids)
{
    const std::vector<int> items(ids);
    mf_MakeActions(items);
    mf_AddToProgramMenu([this, title, items](QMenu* menu) { mf_AddSubMenu(menu, title, items); });
}

void CMainFrame::mf_MakeActions(const std::vector<int>& ids)
{
    for (int id : ids)
        if (id != 0)
            mf_MakeAction(id);
}

void CMainFrame::mf_MakeProgramMenus()
{
    // The steps are moved out before they run, so the menus are made once; a later call finds an
    // empty list and does nothing.
    const std::vector<std::function<void()>> fills = std::move(mC_ProgramMenuFills);
    mC_ProgramMenuFills.clear();
    for (const auto& fill : fills)
        fill();
}

void CMainFrame::mf_CreateMenus()
{
    // The menus shown at start come first; those shown only with a program
    // take their places between them when first needed.
    mp_FileMenu = mf_AddMenu(QStringLiteral("&Файл"), {cmd::FileNew, cmd::FileOpen, cmd::FileClose, cmd::FileSave,
                                                      cmd::FileSaveAs, 0, cmd::FilePrint, cmd::FilePrintPreview,
                                                      cmd::FilePrintSetup});
    // Recent files go between this separator and the next; mf_UpdateRecentFiles finds their place
    // by it.
    mp_RecentSeparator = mp_FileMenu->addSeparator();
    mp_FileMenu->addSeparator();
    mp_FileMenu->addAction(mf_MakeAction(cmd::AppExit));
    QMenu* view = mf_AddMenu(QStringLiteral("&Вид"), {cmd::ViewStandardBar, cmd::ViewControllerBar, cmd::ViewDrawingBar,
                                                      cmd::ViewImageBar, cmd::ViewWireBar, cmd::ViewUserFuncBar,
                                                      cmd::ViewAccessories, cmd::ViewStatusBar});
    QMenu* zoom = view->addMenu(QStringLiteral("&Масштаб"));
    for (int id = cmd::Zoom200; id <= cmd::Zoom200 + 6; ++id)
        zoom->addAction(mf_MakeAction(id));
    view->addSeparator();
    view->addAction(mf_MakeAction(cmd::ViewSchematic));
    view->addAction(mf_MakeAction(cmd::ViewFbd));
    view->addSeparator();
    mf_AddSubMenu(view, QStringLiteral("Набор значков"),
                  {cmd::IconSetTechnical, cmd::IconSetShaped, cmd::IconSetUserTechnical, cmd::IconSetUserShaped,
                   cmd::IconSetDisplay});
    QMenu* help = mf_AddMenu(QStringLiteral("&Справка"), {cmd::HelpIndex, 0, cmd::AppAbout});
    mfpC_Action(cmd::AppAbout)->setText(LoadString(11) + QLatin1Char(' ') + LoadString(3) + QStringLiteral("..."));

    // Edit is placed before View and the later menus before Help, so the full bar reads File,
    // Edit, View, Insert, Tools, Search, Controller, Com, Options, Window, Help, at positions 0 to
    // 10.
    mf_AddProgramMenu(QStringLiteral("П&равка"), {cmd::EditUndo, cmd::EditRedo, 0, cmd::EditCut, cmd::EditCopy,
                                                  cmd::EditPaste, cmd::EditDelete, cmd::EditSelectAll}, view);
    mf_AddToProgramMenu([this](QMenu* edit) { mf_AddInsertFunctionMenus(edit); });
    mf_AddProgramMenu(QStringLiteral("Вст&авить"), {cmd::Comment, cmd::InsertWire, 0, cmd::InsertLcdImage, cmd::InsertObject}, help);
    // Set on the action, so the text is there when the menu is made and also replaces one from the
    // string table.
    mfpC_Action(cmd::InsertLcdImage)->setText(QStringLiteral("Изображение LCD"));
    mfpC_Action(cmd::InsertObject)->setText(QStringLiteral("Объект..."));
    mf_AddProgramMenu(QLatin1Char('&') + LoadString(61733), {cmd::FbdWizard, cmd::MakeUserFunc, cmd::ReplaceSignals, 0, cmd::ExportUserFunc, cmd::ImportUserFunc, 0}, help);
    mf_AddToProgramMenu([this](QMenu* tools) {
        connect(tools, &QMenu::aboutToShow, this, [this, tools] { mf_FitToolsMenu(tools); });
    });
    mf_AddProgramSubMenu(QStringLiteral("Значки, определяемые пользователем "), {cmd::UserSigIcons, cmd::UserFuncIconsTechnical, cmd::UserFuncIconsShaped});
    mf_AddProgramMenu(QStringLiteral("&Поиск"), {cmd::FindByComment, cmd::FindByNumber, 0, cmd::Renumber}, help);
    mf_AddProgramMenu(QStringLiteral("&Контроллер"),
                      {cmd::WriteToController, cmd::ReadFromController, cmd::VerifyController, cmd::Diagnosis, 0,
                       cmd::RunController, cmd::StopController, cmd::ClearController, 0},
                      help);
    mf_AddProgramSubMenu(QStringLiteral("Мониторинг/Испытание"), {cmd::MonitoringStart, cmd::VerifyAndMonitor, cmd::MonitoringStop});
    mf_AddProgramSubMenu(QStringLiteral("Моделирование"), {cmd::SimulationStart, cmd::SimulationStop});
    mf_AddProgramMenu(QStringLiteral("Co&m"), {cmd::ComConfig, cmd::ComConnect, cmd::ComDisconnect}, help);
    mf_AddProgramMenu(QLatin1Char('&') + LoadString(13310), {cmd::OptControllerType, cmd::OptSubSheetPins, cmd::OptGrid,
                                                              cmd::OptShowGrid, cmd::BaseRectColor, cmd::SchematicBaseRectColor, cmd::OptWireColors, 0, cmd::OptGsmSerial, cmd::OptDedicatedConn, cmd::OptAnalogInput, cmd::OptRadioClock,
                                                              cmd::OptLanguage, cmd::OptMenuKeys, 0, cmd::OptPassword,
                                                              cmd::OptCurrentTime, cmd::OptDateFormat, cmd::OptUsedMemory, 0, cmd::OptDisplayFont},
                      help);
    mfpC_Action(cmd::OptPassword)->setText(QStringLiteral("Пароль..."));
    mfpC_Action(cmd::OptUsedMemory)->setText(LoadString(61896));
    mfpC_Action(cmd::OptAnalogInput)->setText(QStringLiteral("Аналоговый вход..."));
    mfpC_Action(cmd::OptRadioClock)->setText(QStringLiteral("Радио часы..."));
    mfpC_Action(cmd::OptLanguage)->setText(QStringLiteral("Язык..."));
    mfpC_Action(cmd::BaseRectColor)->setText(QStringLiteral("Цвет базового прямоугольника..."));
    mfpC_Action(cmd::SchematicBaseRectColor)->setText(QStringLiteral("Цвет базового прямоугольника схематического представления..."));
    mfpC_Action(cmd::OptWireColors)->setText(QStringLiteral("Цвета проводов..."));
    mfpC_Action(cmd::OptMenuKeys)->setText(QStringLiteral("Клавиши вызова меню..."));
    mfpC_Action(cmd::OptDisplayFont)->setText(QStringLiteral("Выбрать шрифт"));
    mfpC_Action(cmd::OptControllerType)->setText(LoadString(39105));
    mfpC_Action(cmd::OptSubSheetPins)->setText(LoadString(33106));
    // Hidden from the start because it takes turns with the controller type item;
    // mf_ShowFirstOption shows one of the two.
    mfpC_Action(cmd::OptSubSheetPins)->setVisible(false);
    mf_AddToProgramMenu([this](QMenu* options) {
        // This runs after mf_UpdateCommandStates, which was connected to the same signal earlier,
        // so the choice made here is the final one.
        connect(options, &QMenu::aboutToShow, this, [this] { mf_ShowFirstOption(mfb_IsSubSheetInFront()); });
    });
    mf_AddProgramMenu(QStringLiteral("Ок&но"), {cmd::WindowCascade, cmd::WindowTile, cmd::WindowArrange}, help);
    mf_AddToProgramMenu([this](QMenu* window) {
        connect(window, &QMenu::aboutToShow, this, [this, window] { kal::app::FillWindowList(window, mp_MdiArea); });
    });
    mf_SetAccelerators();
}

void CMainFrame::mf_SetAccelerators()
{
    const std::pair<int, QList<QKeySequence>> keys[] = {
        {cmd::FileNew, {QKeySequence(Qt::CTRL | Qt::Key_N)}},
        {cmd::FileOpen, {QKeySequence(Qt::CTRL | Qt::Key_O)}},
        {cmd::FileSave, {QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {cmd::FilePrint, {QKeySequence(Qt::CTRL | Qt::Key_P)}},
        {cmd::EditUndo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
        {cmd::EditRedo, {QKeySequence(Qt::CTRL | Qt::Key_Y)}},
        {cmd::EditCut, {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
        {cmd::EditCopy, {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
        {cmd::EditPaste, {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
        {cmd::EditDelete, {QKeySequence(Qt::Key_Delete)}},
        {cmd::EditSelectAll, {QKeySequence(Qt::CTRL | Qt::Key_A)}},
        {cmd::Zoom200, {QKeySequence(Qt::CTRL | Qt::Key_PageUp)}},
        {cmd::Zoom200 + 2, {QKeySequence(Qt::CTRL | Qt::Key_Home)}},
        {cmd::Zoom200 + 4, {QKeySequence(Qt::CTRL | Qt::Key_PageDown)}},
        {cmd::Help, {QKeySequence(Qt::Key_F1)}},
    };
    for (const auto& [id, sequences] : keys) {
        QAction* action = mf_MakeAction(id);
        // Replaces the whole list of keys, so both combinations of a pair, such as Ctrl+X and
        // Shift+Delete for Cut, must be given together.
        action->setShortcuts(sequences);
        // Keys work whether or not the command sits in a visible menu.
        addAction(action);
    }
}

void CMainFrame::mf_SetProgramMenus(bool programOpen)
{
    // Set before the menus are built, because each building step reads it to decide whether its
    // menu is visible.
    mb_ProgramOpen = programOpen;
    if (programOpen)
        mf_MakeProgramMenus();
    for (QMenu* menu : mC_ProgramMenus)
        menu->menuAction()->setVisible(programOpen);
    // These sit in the File menu, which is there without a program too, so they are hidden one by
    // one.
    for (int id : {cmd::FileClose, cmd::FileSave, cmd::FileSaveAs, cmd::FilePrint, cmd::FilePrintPreview})
        mfpC_Action(id)->setVisible(programOpen);
    // This matters until a state handler is set; from then on mf_UpdateCommandStates, called
    // below, decides the zoom items by the handlers' answers.
    for (int id = cmd::Zoom200; id <= cmd::Zoom200 + 6; ++id)
        mfpC_Action(id)->setEnabled(programOpen);
    mf_UpdateCommandStates();
}

void CMainFrame::mf_UpdateRecentFiles(const kal::platform::RecentFileList& list)
{
    // Old entries must leave mC_Actions before new ones are made, or mf_MakeAction would return
    // the old action with the old text for the same id. Deletion is put off to the event loop, so
    // an entry whose click is still being handled stays valid.
    for (QAction* a : mC_RecentActions) {
        mp_FileMenu->removeAction(a);
        mC_Actions.erase(a->data().toInt());
        a->deleteLater();
    }
    mC_RecentActions.clear();
    // The action after the recent-files separator, looked up once the old entries are gone;
    // otherwise it would be one of them. Inserting each entry before this fixed point keeps the
    // order of the list.
    QAction* before = mp_FileMenu->actions().value(mp_FileMenu->actions().indexOf(mp_RecentSeparator) + 1);
    for (int i = 0; i < list.count(); ++i) {
        const int id = cmd::FileMru1 + i;
        // The path is put in after the number, so a percent sign in a file name is not taken for a
        // place marker.
        QAction* a = mf_MakeAction(id, QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(list.at(i))));
        // The path is kept unchanged for opening, apart from the text, which has native separators
        // and a leading number.
        a->setProperty("path", list.at(i));
        mp_FileMenu->insertAction(before, a);
        mC_RecentActions.push_back(a);
    }
}

// ---------------------------------------------------------------- toolbars

QToolBar* CMainFrame::mfpC_ToolBar(int resourceId)
{
    if (resourceId == kWireBarId)
        return mfr_Palette().mp_WireBar;
    auto isTopBar = [resourceId](const ZNTTopBar& bar) { return bar.resourceId == resourceId; };
    // Asking for one of these bars builds the ones still missing, so the search by object name
    // finds it even before it was first shown.
    if (std::any_of(std::begin(kTopBars), std::end(kTopBars), isTopBar))
        mf_MakeTopBars();
    return findChild<QToolBar*>(QStringLiteral("IDR_%1").arg(resourceId));
}

void CMainFrame::mf_AddBarButtons(QToolBar& bar, const std::vector<int>& ids)
{
    for (int id : ids) {
        if (id == 0)
            bar.addSeparator();
        else
            bar.addAction(mf_MakeAction(id));
    }
}

QToolBar* CMainFrame::mf_MakeLazyBar(int resourceId, const QString& title, const std::vector<int>& ids, QWidget* parent)
{
    // The bar's commands are made now, its buttons when it first shows.
    mf_MakeActions(ids);
    // The button step keeps its own copy of the ids, as it runs when the bar is first shown. By
    // then mf_MakeAction only returns the actions made above.
    auto* bar = new CZNTLazyToolBar(title, parent, [this, ids](QToolBar& b) { mf_AddBarButtons(b, ids); });
    bar->setObjectName(QStringLiteral("IDR_%1").arg(resourceId));
    return bar;
}

void CMainFrame::mf_CreateToolBars()
{
    mp_StandardBar = new QToolBar(QStringLiteral("Стандартная"), this);
    mp_StandardBar->setObjectName(QStringLiteral("IDR_2"));
    mf_AddBarButtons(*mp_StandardBar, {cmd::FileNew, cmd::FileOpen, cmd::FileSave, cmd::EditCut, cmd::EditCopy,
                                       cmd::EditPaste, cmd::FilePrint, cmd::AppAbout, cmd::ContextHelp});
    QStyle* s = style();
    // The icons go on the shared actions, so the matching menu items get them too.
    mfpC_Action(cmd::FileNew)->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    mfpC_Action(cmd::FileOpen)->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    mfpC_Action(cmd::FileSave)->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    mfpC_Action(cmd::AppAbout)->setIcon(s->standardIcon(QStyle::SP_MessageBoxInformation));
    mfpC_Action(cmd::ContextHelp)->setIcon(s->standardIcon(QStyle::SP_DialogHelpButton));
    mp_ZoomBox = new CZNTZoomBox(mp_StandardBar);
    mp_ZoomBox->setObjectName(QStringLiteral("IDC_%1").arg(cmd::ZoomBox));
    mp_ZoomBox->setToolTip(kal::factory::mfC_ToolTipText(kal::factory::mfC_GetPaletteText(nullptr, cmd::ZoomBox)));
    mp_ZoomBox->setStatusTip(kal::factory::mfC_GetPaletteText(nullptr, cmd::ZoomBox));
    // The activated signal is sent only when the user chooses an entry, so mf_SelectZoomBox can
    // set the box without starting a zoom command.
    connect(mp_ZoomBox, &QComboBox::activated, this, [this](int) { mf_OnCommand(cmd::ZoomBox); });
    mp_StandardBar->addSeparator();
    mp_StandardBar->addWidget(mp_ZoomBox);
    mp_StandardBar->addAction(mf_MakeAction(cmd::ReadFromController));
    addToolBar(Qt::TopToolBarArea, mp_StandardBar);

    // The bars shown with a program: their commands now, the bars when
    // first needed.
    for (const ZNTTopBar& bar : kTopBars)
        mf_MakeActions(bar.ids);
    // The image bar is needed now as the fixed point before which mf_MakeTopBars inserts the other
    // two.
    mp_ImageBar = mf_MakeTopBar(2);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, mp_ImageBar);
    // Placed at the top with the others, the image bar may be dragged to
    // the left side only.
    mp_ImageBar->setAllowedAreas(Qt::LeftToolBarArea);
    mp_ImageBar->hide();
    // The wire bar lives in the palette column and comes with it; its
    // command is there from the start.
    mf_MakeActions({cmd::InsertWire});
}

QToolBar* CMainFrame::mf_MakeTopBar(int index)
{
    const ZNTTopBar& bar = kTopBars[index];
    return mf_MakeLazyBar(bar.resourceId, QString::fromUtf8(bar.title), bar.ids, this);
}

void CMainFrame::mf_MakeTopBars()
{
    // mp_DrawingBar stands for both late bars: they are made together, and a second call must not
    // make them again.
    if (mp_DrawingBar)
        return;
    // The standard bar's line is followed by the image bar's from the start
    // (a top bar draws its lower edge by whether a line follows). The
    // controller bar joins the standard bar's line; the drawing bar opens the
    // line under it, the image bar after it.
    mp_ControllerBar = mf_MakeTopBar(0);
    mp_DrawingBar = mf_MakeTopBar(1);
    // Worked through, with lines divided by a slash: standard / image becomes standard / drawing,
    // image, then standard / controller, drawing, image. The break before the drawing bar gives
    // standard / controller / drawing, image, and removing the one before the controller bar gives
    // standard, controller / drawing, image.
    insertToolBar(mp_ImageBar, mp_DrawingBar);
    insertToolBar(mp_DrawingBar, mp_ControllerBar);
    insertToolBarBreak(mp_DrawingBar);
    removeToolBarBreak(mp_ControllerBar);
    // The window's menu of bars lists them in the order they were made.
    mp_ImageBar->raise();
    for (QToolBar* bar : {mp_ControllerBar, mp_DrawingBar})
        bar->hide();
}

QMenu* CMainFrame::createPopupMenu()
{
    // The window's own menu of bars lists them all.
    mf_MakeTopBars();
    return QMainWindow::createPopupMenu();
}

void CMainFrame::mf_ShowToolBars()
{
    mf_MakeTopBars();
    for (QToolBar* bar : {mp_DrawingBar, mp_ControllerBar, mp_StandardBar, mp_ImageBar})
        bar->show();
    mp_ZoomBox->setEnabled(true);
}

void CMainFrame::mf_HideToolBars()
{
    mf_HideTopBars();
    mf_HideColumnBars();
    mp_ZoomBox->setEnabled(false);
    // No entry stays selected, since without a program there is no zoom to show.
    mp_ZoomBox->setCurrentIndex(-1);
}

void CMainFrame::mf_HideAllToolBars()
{
    // Unlike mf_HideToolBars, this hides the standard bar as well and leaves the zoom box as it
    // is.
    mf_HideColumnBars();
    mf_HideTopBars();
    mp_StandardBar->hide();
}

void CMainFrame::mf_HideTopBars()
{
    mp_ImageBar->hide();
    // Bars not made yet are hidden already.
    if (!mp_DrawingBar)
        return;
    for (QToolBar* bar : {mp_DrawingBar, mp_ControllerBar})
        bar->hide();
}

void CMainFrame::mf_HideColumnBars()
{
    // Bars not made yet are hidden already.
    if (!mp_Palette)
        return;
    mp_Palette->mp_WireBar->hide();
    mp_Palette->mp_UserFuncBar->hide();
}

void CMainFrame::mf_ShowAllToolBars()
{
    ZNTPaletteColumn& c = mfr_Palette();
    mf_MakeTopBars();
    for (QWidget* bar : {static_cast<QWidget*>(c.mp_WireBar), static_cast<QWidget*>(c.mp_UserFuncBar),
                         static_cast<QWidget*>(mp_DrawingBar), static_cast<QWidget*>(mp_ControllerBar),
                         static_cast<QWidget*>(mp_StandardBar), static_cast<QWidget*>(mp_ImageBar)})
        bar->show();
    mp_ZoomBox->setEnabled(true);
}

void CMainFrame::mf_HideWireBar()
{
    if (mp_Palette)
        mp_Palette->mp_WireBar->hide();
}

void CMainFrame::mf_HideUserFuncBar()
{
    if (mp_Palette)
        mp_Palette->mp_UserFuncBar->hide();
}

void CMainFrame::mf_ToggleBar(QWidget* bar)
{
    // isHidden tells of the bar's own state. isVisible would also be false while the window itself
    // is not shown, and the toggle would then show a bar already meant to be visible.
    bar->setVisible(bar->isHidden());
}

void CMainFrame::mf_SelectZoomBox(int index)
{
    // Seven steps, as many as the commands from Zoom200 to Zoom200 + 6; another index, such as 7,
    // clears the selection.
    mp_ZoomBox->setCurrentIndex(index >= 0 && index <= 6 ? index : -1);
}

int CMainFrame::mfi_GetZoomBoxSelection() const
{
    return mp_ZoomBox->currentIndex();
}

// ---------------------------------------------------------------- status bar

void CMainFrame::mf_CreateStatusBar()
{
    auto pane = [this](int id, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("IDC_%1").arg(id));
        // The width comes from the sample text given at the start and stays when the text changes.
        // The memory pane is sized for 100% and then cleared, so a text up to that length does not
        // shift the panes.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 8);
        statusBar()->addPermanentWidget(label);
        return label;
    };
    mp_SeriesPane = pane(cmd::PaneSeries, QStringLiteral("Серия          "));
    mp_MemoryPane = pane(cmd::PaneMemory, QStringLiteral("100%  использовано"));
    mp_MemoryPane->clear();
    // Lock-key states are not readable here; the panes stay greyed.
    for (auto [id, text] : {std::pair{cmd::PaneCaps, "CAP"}, std::pair{cmd::PaneNum, "NUM"}, std::pair{cmd::PaneScroll, "SCRL"}})
        pane(id, QString::fromLatin1(text))->setEnabled(false);
    mf_UpdateSeriesPane();
}

void CMainFrame::mf_UpdateSeriesPane()
{
    mp_SeriesPane->setText(LoadString(mfi_PaletteSeries() == 1 ? 61786 : 61785));
}

void CMainFrame::mf_SetMemoryPaneText(const QString& text)
{
    mp_MemoryPane->setText(text);
}

// ---------------------------------------------------------------- commands

namespace {

// What a command may take up or put down: the tool and its palette id.
std::pair<ZNTEditTool, int> armedTool(const CZNTEditState* state)
{
    // No program counts as the select tool with id 0, so the comparison in mf_OnCommand also works
    // across opening or closing one.
    return state ? std::pair(state->mfe_Tool(), state->mfi_PaletteId()) : std::pair(ZNTEditTool::Select, 0);
}

// The tool is one for the whole program: one taken up or put down (showing
// a palette page puts it down) shows so in every view at once.
void showToolCursors(QMdiArea* area)
{
    for (QMdiSubWindow* sub : area->subWindowList())
        if (auto* view = qobject_cast<CZNTView*>(sub->widget()))
            kal::editor::ShowToolCursor(*view);
}

} // namespace

CZNTEditState* CMainFrame::mfp_EditState() const
{
    // Null without a palette document, so callers test the result before use.
    return mp_PaletteDoc ? mp_PaletteDoc->mfr_Services().mp_EditState : nullptr;
}

void CMainFrame::mf_PutDownTool()
{
    if (CZNTEditState* state = mfp_EditState())
        state->mf_PutDownTool();
}

void CMainFrame::mf_EndGestures(const CZNTView* except)
{
    if (const CZNTEditState* state = mfp_EditState())
        state->mf_EndGestures(except);
}

void CMainFrame::mf_OnCommand(int id)
{
    // What the mouse is doing on a sheet ends before any command acts on
    // the program: Undo must not take back a wire still being drawn.
    mf_EndGestures();
    // Compared by value and fetched anew afterwards, because the command may have replaced the
    // document and its edit state.
    const std::pair<ZNTEditTool, int> tool = armedTool(mfp_EditState());
    mf_DispatchCommand(id);
    if (armedTool(mfp_EditState()) != tool)
        showToolCursors(mp_MdiArea);
    // A checkable item shows what the command did, not Qt's own toggle; a
    // new program or window changes what may be done.
    mf_UpdateCommandStates();
}

void CMainFrame::mf_DispatchCommand(int id)
{
    switch (id) {
    case cmd::ViewStandardBar: mf_ToggleBar(mp_StandardBar); return;
    // Going through mfpC_ToolBar builds the controller bar if needed; its member may still be null
    // here.
    case cmd::ViewControllerBar: mf_ToggleBar(mfpC_ToolBar(1016)); return;
    case cmd::ViewDrawingBar: mf_ToggleBar(mfpC_ToolBar(1006)); return;
    case cmd::ViewImageBar: mf_ToggleBar(mfpC_ToolBar(1420)); return;
    case cmd::ViewWireBar: mf_ToggleBar(mfr_Palette().mp_WireBar); return;
    case cmd::ViewUserFuncBar: mf_ToggleBar(mfr_Palette().mp_UserFuncBar); return;
    case cmd::ViewStatusBar: mf_ToggleBar(statusBar()); return;
    case cmd::ViewAccessories:
        if (mfr_Palette().mp_Selector->isVisible())
            mf_HidePaletteBars();
        else
            mf_ShowPaletteBars();
        return;
    case cmd::SelectOut: mf_ShowOutputPalette(); return;
    case cmd::SelectIn: mf_ShowInputPalette(); return;
    case cmd::SelectFunc: mf_ShowFuncPalette(); return;
    case cmd::SelectLogic: mf_ShowLogicPalette(); return;
    // The user buttons are loaded on the first visit only; the flag is cleared when a program file
    // is asked for, so the next visit loads them again. A series value of 1 means the second
    // controller series, as in mf_FitToolsMenu. mf_SetUserFuncScroll comes last, once the buttons
    // are loaded.
    case cmd::SelectUser:
        mb_ScrollToEnd = 0;
        mf_ShowUserFuncPalette();
        if (!mb_UserPaletteLoaded) {
            if (mfi_PaletteSeries() == 1)
                mf_LoadUserFuncButtons();
            else
                mf_LoadSeries1UserFuncButtons();
            mb_UserPaletteLoaded = 1;
        }
        mf_SetUserFuncScroll();
        return;
    case cmd::ScrollUp:
        if (mp_PaletteDoc)
            mp_PaletteDoc->OnPalettePageUp();
        return;
    case cmd::ScrollDown:
        if (mp_PaletteDoc)
            mp_PaletteDoc->OnPalettePageDown();
        return;
    case cmd::FileOpen: {
        mb_UserPaletteLoaded = 0;
        // An empty path means the user cancelled, and nothing is opened.
        const QString path = mfC_AskProgramFile(QString());
        if (!path.isEmpty() && mfn_OpenDocumentFile)
            mfn_OpenDocumentFile(path);
        return;
    }
    case cmd::WindowCascade: mp_MdiArea->cascadeSubWindows(); return;
    case cmd::WindowTile: mp_MdiArea->tileSubWindows(); return;
    case cmd::AppExit: close(); return;
    default: break;
    }
    // Eight ids are kept for recent files. The path comes from the action's property, and an id
    // without an entry has no action and is ignored.
    if (id >= cmd::FileMru1 && id < cmd::FileMru1 + 8) {
        if (QAction* a = mfpC_Action(id); a && mfn_OpenDocumentFile)
            mfn_OpenDocumentFile(a->property("path").toString());
        return;
    }
    // The application is asked first; the view gets the command only if the application has no
    // handler or did not take it.
    if (!(mfn_AppCommand && mfn_AppCommand(id)) && mfn_ViewCommand)
        mfn_ViewCommand(id);
}

// Names the commands that the general loop in mf_UpdateCommandStates must leave alone. Without an
// entry here, opening a file or leaving the program would be greyed whenever no handler answers
// for it. A new command handled by the frame itself belongs in this list, with its state set in
// mf_UpdateFrameCommandStates if it has one.
bool CMainFrame::mfb_IsFrameCommand(int id)
{
    switch (id) {
    case cmd::ViewStandardBar:
    case cmd::ViewStatusBar:
    case cmd::ViewControllerBar:
    case cmd::ViewDrawingBar:
    case cmd::ViewImageBar:
    case cmd::ViewWireBar:
    case cmd::ViewUserFuncBar:
    case cmd::ViewAccessories:
    case cmd::FileOpen:
    case cmd::WindowCascade:
    case cmd::WindowTile:
    case cmd::AppExit:
        return true;
    default:
        return id >= cmd::FileMru1 && id < cmd::FileMru1 + 8;
    }
}

void CMainFrame::mf_UpdateFrameCommandStates()
{
    // A bar of the palette column not made yet is not shown.
    auto check = [this](int id, const QWidget* bar, bool enabled) {
        if (QAction* a = mfpC_Action(id)) {
            a->setEnabled(enabled);
            // setChecked does not send triggered, the signal mf_OnCommand hangs on, so bringing
            // the mark up to date runs no command.
            a->setChecked(bar && bar->isVisible());
        }
    };
    const ZNTPaletteColumn* column = mp_Palette.get();
    check(cmd::ViewStandardBar, mp_StandardBar, true);
    check(cmd::ViewStatusBar, statusBar(), true);
    // The program's bars and palettes exist only with a program.
    check(cmd::ViewControllerBar, mp_ControllerBar, mb_ProgramOpen);
    check(cmd::ViewDrawingBar, mp_DrawingBar, mb_ProgramOpen);
    check(cmd::ViewImageBar, mp_ImageBar, mb_ProgramOpen);
    check(cmd::ViewWireBar, column ? column->mp_WireBar : nullptr, mb_ProgramOpen);
    check(cmd::ViewUserFuncBar, column ? column->mp_UserFuncBar : nullptr, mb_ProgramOpen);
    check(cmd::ViewAccessories, column ? column->mp_Selector : nullptr, mb_ProgramOpen);
    for (int id : {cmd::WindowCascade, cmd::WindowTile})
        mfpC_Action(id)->setEnabled(mb_ProgramOpen);
}

void CMainFrame::mf_FitToolsMenu(QMenu* tools)
{
    // The FBD wizard belongs to the first controller series: the second
    // series' Tools menu has no such item (its toolbar button stays, greyed).
    QAction* wizard = mfpC_Action(cmd::FbdWizard);
    const bool inMenu = tools->actions().contains(wizard);
    if (mfi_PaletteSeries() == 1) {
        // Taking the action out of the menu does not delete it; the same action stays on the
        // controller bar and can be put back.
        if (inMenu)
            tools->removeAction(wizard);
    } else if (!inMenu) {
        wizard->setText(LoadString(61732));
        // Goes in front of the first item; in an empty menu value(0) is null and the action is
        // appended.
        tools->insertAction(tools->actions().value(0), wizard);
    }
}

bool CMainFrame::mfb_IsSubSheetInFront() const
{
    QMdiSubWindow* active = mp_MdiArea->activeSubWindow();
    // Null with no active window or with one whose widget is not a CZNTView; both count as no
    // sub-sheet. A view with window id 0 is not a sub-sheet either.
    const auto* view = active ? qobject_cast<const CZNTView*>(active->widget()) : nullptr;
    return view && view->IsA() == 201 && view->mfi_GetCurWndId() > 0;
}

void CMainFrame::mf_ShowFirstOption(bool subSheet)
{
    // The controller type on the main sheet and the schematic, the
    // sub-sheet's pins on a sub-sheet.
    mfpC_Action(cmd::OptSubSheetPins)->setVisible(subSheet);
    mfpC_Action(cmd::OptControllerType)->setVisible(!subSheet);
}

void CMainFrame::mf_UpdateCommandStates()
{
    mf_UpdateFrameCommandStates();
    mf_UpdateSeriesPane();
    // The used-memory command checks the first series' memory and shows the
    // second series' memory configuration, link memory included.
    mfpC_Action(cmd::OptUsedMemory)->setText(LoadString(mfi_PaletteSeries() == 1 ? 61897 : 61896));
    // The first Options item follows the focus only while the program can be
    // edited, and not onto a sub-sheet while the program is being closed;
    // opening the menu always fits it to the sheet in front.
    const bool subSheet = mfb_IsSubSheetInFront();
    if ((!mp_PaletteDoc || mp_PaletteDoc->mfb_IsEditMode()) && !(subSheet && theApp().mb_ClosingProgram.load()))
        mf_ShowFirstOption(subSheet);
    // Until a state handler is set, the remaining commands keep the state they have.
    if (!mfn_CommandState)
        return;
    // Every other command is enabled and checked only as the application or
    // the active view says: a command nobody answers for is greyed.
    for (auto& [id, action] : mC_Actions) {
        if (mfb_IsFrameCommand(id))
            continue;
        bool enabled = false, checked = false;
        // The application answers first, the view only if it does not. The values are reset when
        // both refuse, since a handler may have written to them before answering false.
        if (!mfn_CommandState(id, enabled, checked) && !(mfn_ViewCommandState && mfn_ViewCommandState(id, enabled, checked)))
            enabled = checked = false;
        // A greyed action also loses its shortcuts until it is enabled again, so a key cannot
        // start what the menu refuses.
        action->setEnabled(enabled);
        if (action->isCheckable())
            action->setChecked(checked);
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    mf_EndGestures();
    // The flag stands only while the question is asked. mf_UpdateCommandStates reads it to keep
    // the first Options item from following the focus onto a sub-sheet, and it is cleared even if
    // the user decides to stay.
    theApp().mb_ClosingProgram = 1;
    // With no handler set, nothing can object and the window closes.
    const bool ok = !mfn_CanClose || mfn_CanClose();
    theApp().mb_ClosingProgram = 0;
    if (ok)
        event->accept();
    else
        event->ignore();
}

// ---------------------------------------------------------------- files

namespace {

QString droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    // The first local file is taken and the rest ignored: a web address followed by two files
    // gives the first of the two.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

} // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag refused here does not reach dropEvent, as Qt drops only onto a widget that accepted
    // the drag.
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    if (mfn_OpenDocumentFile)
        mfn_OpenDocumentFile(path);
}

QString CMainFrame::mfC_AskProgramFile(const QString& initialName)
{
    // Cleared even if the user then cancels, so the user function palette is loaded again the next
    // time it is chosen.
    mb_UserPaletteLoaded = 0;
    QString folder = kal::platform::progDir();
    QString stored;
    // The stored folder is taken only if it still exists; otherwise the program folder is used,
    // and made if missing.
    if (CZNTRegistry().mfb_ReadString(QStringLiteral("SerializeFileDir"), stored, 260) && QDir(stored).exists())
        folder = stored;
    QDir().mkpath(folder);
    QString path;
    // A handler replaces the dialog; it gets the folder but not the offered name.
    if (mfn_AskOpenPath) {
        path = mfn_AskOpenPath(folder);
    } else {
        const QString filter = QStringLiteral("Файлы программы  (*.kal);;") + LoadString(61442);
        // An offered name stands in the program folder.
        const QString start = initialName.isEmpty() ? folder : QDir(folder).filePath(initialName);
        QFileDialog dialog(this, QString(), start, filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // A name typed without an extension names a program file.
        dialog.setDefaultSuffix(QStringLiteral("kal"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().constFirst();
    }
    // On cancel, neither the stored folder nor mb_OpeningFile is touched.
    if (path.isEmpty())
        return {};
    // The folder alone is kept: for /work/a/plan.kal that is /work/a.
    CZNTRegistry().mfb_WriteString(QStringLiteral("SerializeFileDir"), QFileInfo(path).absolutePath());
    theApp().mb_OpeningFile = 1;
    return path;
}

QString CMainFrame::mfC_AskSavePath(CZNTDoc*, const QString& folder, const QString& name, int& format)
{
    // 0 stands for a cancelled dialog; a file chosen there gets 1 to 4, the place of its filter in
    // the list below. A type handler gives its own number, and without one a path handler's file
    // counts as 1.
    format = 0;
    QString start = folder;
    if (start.isEmpty()) {
        start = kal::platform::progDir();
        CZNTRegistry().mfb_ReadString(QStringLiteral("SerializeFileDir"), start, 260);
    }
    QDir().mkpath(start);
    if (mfn_AskSavePath) {
        format = mfn_AskSaveType ? mfn_AskSaveType() : 1;
        return mfn_AskSavePath(start, name);
    }
    // The current format first, then the two earlier ones, then all files.
    const QStringList filters{QStringLiteral("Файлы программы  (*.kal)"),
                              LoadString(13291) + QStringLiteral(" (*.kal)"),
                              LoadString(13330) + QStringLiteral(" (*.kal)"), QStringLiteral("Все файлы (*.*)")};
    QFileDialog dialog(this, QString(), start + QLatin1Char('/') + name);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.front());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Three of the filters share the pattern *.kal and differ only in their text, so the format is
    // known from the filter's whole text. The third has index 2 and gives 3; a text not found
    // gives -1 + 1 = 0, which is raised to 1.
    format = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (format < 1)
        format = 1;
    QString path = dialog.selectedFiles().front();
    // A bare name gets the extension unless the filter for all files was chosen: plan becomes
    // plan.kal, while plan.old keeps its own.
    if (format != 4 && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".kal");
    return path;
}

bool CMainFrame::mfb_WriteProgram(CZNTDoc* doc, const QString& path)
{
    // Without a handler the answer is false, so the caller sees the program as not written.
    return mfn_WriteProgram && mfn_WriteProgram(doc, path);
}

void CMainFrame::mf_ProgramSaved(const QString& path)
{
    CZNTRegistry().mfb_WriteString(QStringLiteral("SerializeFileDir"), QFileInfo(path).absolutePath());
}

// ---------------------------------------------------------------- frames

void CMainFrame::mf_SetFrameTitle(CZNTDoc* doc, const QString& title)
{
    // A sub-sheet's window keeps its own "Sub FBD (Fnn)": the document's
    // title names the main sheet.
    for (QMdiSubWindow* sub : mp_MdiArea->subWindowList()) {
        const auto* frame = qobject_cast<CChildFrame*>(sub);
        // The property holds the document's address and is only compared, not followed. Windows of
        // other documents fail the test, and so do sub-sheets, whose window id is above 0.
        if (sub->property("document").value<void*>() == doc && !(frame && frame->mfi_GetWndId() > 0))
            sub->setWindowTitle(title);
    }
}

void CMainFrame::mf_EnableMenuEntry(int position, bool enabled)
{
    // Positions count the menus shown only with a program.
    mf_MakeProgramMenus();
    // Positions count from 0 over the complete bar, so 1 is Edit and 10 is Help. A position
    // outside the bar is ignored.
    const QList<QAction*> menus = menuBar()->actions();
    if (position >= 0 && position < menus.size())
        menus[position]->setEnabled(enabled);
}

void CMainFrame::mf_EnableSchematicClose(bool enabled)
{
    // Other windows are passed over: the cast gives null for a window that is no CChildFrame.
    for (QMdiSubWindow* sub : mp_MdiArea->subWindowList())
        if (auto* frame = qobject_cast<CChildFrame*>(sub); frame && frame->mfb_IsSchematic())
            frame->mf_EnableClose(enabled);
}
