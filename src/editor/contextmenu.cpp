// The editing context menu of both editors: clipboard and editing
// commands, and the two insert submenus, whose titles and graying say
// where a chosen function goes: at the menu point, into the wire there, or
// in place of the selected block.
#include "editor/zntview.h"

#include "appstate/commandids.h"
#include "blocks/factory/blockfactory.h"
#include "editor/editorhost.h"
#include "editor/editstate.h"
#include "editor/fbdview.h"
#include "editor/insertmenus.h"
#include "kinds/blockkinds.h"
#include "kinds/typecodes.h"
#include "model/doc.h"
#include "model/fbdbaserect.h"
#include "model/fbdhost.h"
#include "model/fbdwnd.h"
#include "platform/strings.h"

#include <QMenu>

using kal::platform::LoadString;
namespace cmd = kal::app::cmd;

namespace {


struct Entry {
    int id;
    const char* text;
};

const Entry kFunctionsAtoG[] = {
    {33149, "Сложение"}, {13031, "Замена"}, {61960, "Аналоговый выход"}, {13026, "Логический"},
    {33153, "Вычисление"}, {33217, "Определение вызова"}, {13034, "Сравнить"}, {13033, "Счетчик"},
    {13028, "Задержка"}, {33150, "Замена с задержкой "}, {33151, "Задержка однократного исполнения"},
    {13045, "Отобразить"}, {33152, "Деление"}, {13032, "Мерцание"}, {13036, "Коэффициент усиления"},
    {33166, "GSM SMS"}};
const Entry kFunctionsHtoZ[] = {
    {13048, "Счетчик моточасов"}, {33154, "Умножение"}, {33155, "Однократное исполнение"}, {61959, "PID"},
    {13030, "Импульс"}, {33156, "Модуляция ширины импульса"}, {33141, "Произвольное однократное исполнение"},
    {13043, "Триггер Шмидта"}, {13027, "Установить/Сбросить"}, {33157, "Сдвиг"}, {33216, "SMR"},
    {33165, "Выявление скорости"}, {33159, "Вычитание"}, {13035, "Реле времени"}, {13264, "Реверсивный счетчик"},
    {13044, "Сравнение зон"}};
const int kFirstSeriesFunctions[] = {13031, 13026, 13034, 13033, 13028, 13045, 13032, 13036,
                                     13048, 33155, 13030, 13043, 13027, 13035, 13264, 13044};
const Entry kGates[] = {{13037, "И"}, {13038, "ИЛИ"}, {13040, "исключающее ИЛИ"},
                        {13039, "НЕ"}, {13041, "И-НЕ"}, {13042, "ИЛИ-НЕ"}};

QAction* addCommand(QMenu* menu, int id, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    action->setObjectName(QStringLiteral("ID_%1").arg(id));
    return action;
}

// A function or gate item: greyed while the program has no such block.
QAction* addBlockCommand(QMenu* menu, int id, const QString& text)
{
    QAction* action = addCommand(menu, id, text);
    action->setEnabled(kal::factory::mfb_HasCreator(CFBDView::mfi_PaletteIdOfInsertCommand(id)));
    return action;
}

} // namespace

namespace kal::editor {

namespace {

void fillFunctionMenu(QMenu* functions, int series, const QString& firstTitle, const QString& secondTitle)
{
    functions->clear();
    if (series == 0) {
        for (int id : kFirstSeriesFunctions)
            addBlockCommand(functions, id, LoadString(unsigned(id)));
        return;
    }
    QMenu* first = functions->addMenu(firstTitle);
    for (const Entry& e : kFunctionsAtoG)
        addBlockCommand(first, e.id, QString::fromUtf8(e.text));
    QMenu* second = functions->addMenu(secondTitle);
    for (const Entry& e : kFunctionsHtoZ)
        addBlockCommand(second, e.id, QString::fromUtf8(e.text));
}

} // namespace

void mf_FillFunctionMenu(QMenu* functions, int series)
{
    fillFunctionMenu(functions, series, QStringLiteral("Функция (А - G)"), QStringLiteral("Функция (H - Z)"));
}

void mf_BringIntoSeriesForm(QMenu* functions, int series)
{
    const qsizetype items = functions->actions().size();
    if (series == 0 && items < 3)
        fillFunctionMenu(functions, 0, {}, {});
    else if (series != 0 && items > 3)
        fillFunctionMenu(functions, series, QStringLiteral("Функции (от A до G)"), QStringLiteral("Функции (от H до Z)"));
}

void mf_FillGateMenu(QMenu* gates)
{
    gates->clear();
    for (const Entry& e : kGates)
        addBlockCommand(gates, e.id, QString::fromUtf8(e.text));
}

} // namespace kal::editor

bool IsFunctionBlock(const CZNTDrawObj* obj)
{
    return obj && IsFunctionBlockKind(int(obj->IsA()));
}

QMenu* CZNTView::mfpC_CreateContextMenu(QPoint docPoint, CZNTDrawObj* hit)
{
    mC_MenuPoint = docPoint;
    mb_InsertOnWire = 0;
    mb_ChangeFunction = 0;
    mb_InsertAtMenuPoint = 1;
    mf_SetCursor(ZNTCursor::Arrow);
    mr_Edit.mf_PutDownTool();
    // The tool is put down with the menu, whatever is chosen from it; the
    // new user function's button comes up with its tool.
    if (CZNTEditorHost* host = mfp_EditorHost()) {
        host->mf_SetUserFuncBarButton(kNewUserFuncButton, false);
        host->mf_RefreshCommandStates();
    }
    const int series = mp_Doc ? mp_Doc->mfi_Series() : 0;

    // No parent: a menu its caller still holds when the view goes (a command
    // closed the program) is the caller's to free, and one freed unshown
    // leaves nothing in the window's tree. Its choices reach this view only
    // while the view lives.
    auto* menu = new QMenu;
    menu->setObjectName(QStringLiteral("IDR_1381"));
    addCommand(menu, cmd::EditCut, QStringLiteral("Вырезать"));
    addCommand(menu, cmd::EditCopy, QStringLiteral("Копировать"));
    addCommand(menu, cmd::EditPaste, QStringLiteral("Вставить"));
    addCommand(menu, cmd::EditDelete, QStringLiteral("Удалить"));
    addCommand(menu, cmd::EditSelectAll, QStringLiteral("Выделите всё"));
    menu->addSeparator();
    addCommand(menu, cmd::OpenParams, QStringLiteral("Открыть диалог назначения параметров"));
    addCommand(menu, cmd::ChangeCurrentValue, QStringLiteral("Открыть диалог изменения текущего значения"));
    addCommand(menu, cmd::Registration, QStringLiteral("Регистрация"));
    menu->addSeparator();
    addCommand(menu, cmd::OptGrid, QStringLiteral("Сетка"));
    addCommand(menu, cmd::OptShowGrid, QStringLiteral("Показать сетку"));
    menu->addSeparator();
    addCommand(menu, cmd::Comment, QStringLiteral("Комментарий"));
    addCommand(menu, cmd::MakeUserFunc, QStringLiteral("Создать функцию пользователя"));
    QMenu* functions = menu->addMenu(LoadString(13290));
    functions->setObjectName(QStringLiteral("InsertFunction"));
    QMenu* logic = menu->addMenu(LoadString(13289));
    logic->setObjectName(QStringLiteral("InsertLogic"));
    kal::editor::mf_FillGateMenu(logic);
    kal::editor::mf_FillFunctionMenu(functions, series);
    QAction* image = addCommand(menu, cmd::ImportImageAtMenu, QStringLiteral("Импортировать изображение"));
    QAction* ungroup = addCommand(menu, cmd::Ungroup, QStringLiteral("Разгруппировать"));
    if (!mC_SelectionList.empty()) {
        image->setText(LoadString(61464));
        image->setData(cmd::ExportImageAtMenu);
        image->setObjectName(QStringLiteral("ID_61464"));
    }

    bool gray = false;
    const std::size_t count = mC_SelectionList.size();
    if (!hit) {
        gray = count > 1;
    } else if (hit->IsA() == TypeCode::Connect) {
        mb_InsertOnWire = 1;
    } else if (IsFunctionBlock(hit) && count == 1) {
        functions->setTitle(LoadString(13311));
        logic->setTitle(LoadString(13312));
        mb_ChangeFunction = 1;
    } else if (!(IsFunctionBlock(hit) && count == 0)) {
        gray = true;
    }
    if (mp_Doc && mp_Doc->IsA() == TypeCode::FbdDoc) {
        CZNTFbdHost* host = mfpC_FbdHostOf(mp_Doc);
        CFBDWnd* sheet = host ? host->mfpC_GetFbdWnd(mfi_GetCurWndId()) : nullptr;
        if (sheet && sheet->mfpC_GetBaseRect()) {
            const DocRect frame = sheet->mfpC_GetBaseRect()->mfC_GetRect();
            if (docPoint.x() < 20 || docPoint.x() > frame.right - 16 || docPoint.y() > frame.bottom - 21) {
                gray = true;
                mb_InsertAtMenuPoint = 0;
            }
        }
    }
    if (!CZNTDoc::mfb_IsEditMode())
        gray = true;
    functions->setEnabled(!gray);
    logic->setEnabled(!gray);

    // Every other item follows its command's state; a choice goes through
    // the main window to the active view. Ungrouping acts on the selection,
    // so it stays offered when the click took an image; while a program
    // runs the main window greys the image commands.
    for (QAction* action : menu->actions()) {
        const int id = action->data().toInt();
        if (id == 0)
            continue;
        bool checked = false;
        action->setEnabled(mfb_IsCommandEnabled(id, checked));
        if (id == cmd::OptGrid || id == cmd::OptShowGrid) {
            action->setCheckable(true);
            action->setChecked(checked);
        }
    }
    if (!CZNTDoc::mfb_IsEditMode()) {
        if (image->data().toInt() == cmd::ImportImageAtMenu)
            image->setEnabled(false);
        ungroup->setEnabled(false);
    }
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
        if (CZNTEditorHost* host = mfp_EditorHost(); host && action->data().toInt())
            host->mf_RunCommand(action->data().toInt());
    });
    return menu;
}
