/*
 * Builds a read-only window of a controller's diagnosis from one table of rows and one of lamps.
 * The constructor first turns the diagnosis into twenty texts, then creates the row widgets and
 * the GSM group, and last applies the series, which fills in the texts and decides what is greyed,
 * hidden or lit. That order is needed, because the last step uses the texts, the labels and the
 * group made before it. The row table, the texts and the label arrays share one index, so a row's
 * position ties its caption, value and rule together.
 */
#include "online/controllerdiagdlg.h"

#include "linkbox/plcdiagnosis.h"
#include "model/helpbutton.h"
#include "platform/codepage.h"
#include "platform/strings.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// How a row follows the controller series: always shown, greyed and empty on
// the first series, or hidden there.
enum class SeriesRule { Always, SecondEnabled, SecondShown };

// `control` and `labelControl` are the numbers in the object names of the value and the caption; a
// `labelControl` of 0 leaves the caption unnamed. `label` is UTF-8.
struct DiagRow {
    int control;
    int labelControl;
    const char* label;
    SeriesRule rule;
};

// Positions in kRows, and so also in mC_Values, counted from 0. A row inserted above them in the
// table shifts both.
constexpr int kBlocksRow = 10;
constexpr int kCopyProtectRow = 18;

// In the dialog's order, top to bottom.
constexpr std::array<DiagRow, 20> kRows = {{
    {8191, 0, "Версия", SeriesRule::Always},
    {8192, 0, "Входные клеммы", SeriesRule::Always},
    {8193, 0, "Аналоговые входы", SeriesRule::Always},
    {8194, 0, "Выходные клеммы", SeriesRule::Always},
    {8195, 0, "Тип входа", SeriesRule::Always},
    {8199, 0, "Код ошибки", SeriesRule::Always},
    {8200, 0, "Рабочее состояние", SeriesRule::Always},
    {8203, 0, "Запись программы", SeriesRule::Always},
    {8202, 0, "Состояние часов", SeriesRule::Always},
    {8267, 0, "Используемая память", SeriesRule::Always},
    {8268, 8374, "Использованные блоки", SeriesRule::Always},
    {8269, 8524, "Макс. время сканирования (ms)", SeriesRule::SecondEnabled},
    {8272, 8525, "Мин. время сканирования (ms)", SeriesRule::SecondEnabled},
    {8273, 8526, "Текущее время сканирования (ms)", SeriesRule::SecondEnabled},
    {8197, 8527, "Ошибка CME", SeriesRule::SecondEnabled},
    {8190, 8528, "Ошибка CMS", SeriesRule::SecondEnabled},
    {8196, 8529, "Уровень сигнала (%)", SeriesRule::SecondEnabled},
    {8274, 8534, "Ошибка выделенного ComPort ", SeriesRule::SecondEnabled},
    {8275, 8535, "Копирование на кассетную память", SeriesRule::SecondShown},
    {8276, 8536, "Имя программного файла", SeriesRule::SecondShown},
}};

// `bit` is a position in the GSM status word and not the lamp's index: lamps 0 to 6 use bits 0 to
// 6, lamps 7 to 10 use bits 12 to 15. The two control numbers name the lamp and its caption.
struct Lamp {
    int bit;
    int control;
    int textControl;
    const char* text;
};

// The order gives the lamp index that mfb_LampLit expects and the place in the grid, top to
// bottom.
constexpr std::array<Lamp, 11> kLamps = {{
    {0, 8512, 8499, "Реакция модема GSM"},
    {1, 8513, 8500, "Успешное начало"},
    {2, 8514, 8501, "Установить PIN код"},
    {3, 8515, 8502, "Регистрация в сети завершена"},
    {4, 8516, 8503, "Ошибка GSM CME"},
    {5, 8517, 8504, "Ошибка GSM CMS"},
    {6, 8518, 8505, "Успешный удаленный доступ "},
    {12, 8519, 8506, "Отсылка или повтор SMS"},
    {13, 8520, 8507, "Ожидание отправки SMS"},
    {14, 8521, 8508, "Неудачная попытка отправить SMS"},
    {15, 8522, 8510, "Неудачная попытка отправить SMS из-за ошибок установки"},
}};

QString idName(int id)
{
    // Control 8191 becomes the object name "IDC_8191".
    return QStringLiteral("IDC_%1").arg(id);
}

// The framework's exchange keeps at most 64 characters of a value.
QString shown(const QString& text)
{
    // The leading space counts towards the 64, so 63 characters of the text itself remain at most.
    return (QLatin1Char(' ') + text).left(64);
}

QString usage(int used, int capacity)
{
    // 120 used of 200 is shown as " 120/200".
    return shown(QString::asprintf("%d/%d", used, capacity));
}

} // namespace

CZNTControllerDiagDlg::CZNTControllerDiagDlg(const CPLCDiagnosis& diagnosis, int gsmStatus, int series,
                                             QWidget* parent)
    : QDialog(parent), mi_GSMStatus(gsmStatus)
{
    setObjectName(QStringLiteral("IDD_1278"));
    setWindowTitle(QStringLiteral("Диагностика контроллера"));
    mf_BuildTexts(diagnosis);

    auto* grid = new QGridLayout;
    mf_BuildRows(grid);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("IDOK"));
    close->setDefault(true);
    kal::model::AddHelpButton(buttons, idName(8201), 0x20000 + 1278);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* columns = new QHBoxLayout;
    columns->addLayout(grid);
    // Aligned to the top, the group keeps its own height instead of stretching along the twenty
    // rows.
    columns->addWidget(mf_BuildGSMGroup(), 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    mf_ApplySeriesLayout(series);
}

// Fills mC_Values in the order of kRows: 0 to 8 from the first list, 9 and 10 as used/capacity
// pairs, 11 to 17 from the second list, then 18 and 19. A change in the order of kRows has to be
// made here too, as nothing but the position links a text to its row.
void CZNTControllerDiagDlg::mf_BuildTexts(const CPLCDiagnosis& d)
{
    const QString* texts[] = {&d.mC_Version,  &d.mC_Inputs,         &d.mC_AnalogInputs, &d.mC_Outputs,
                              &d.mC_InputType, &d.mC_Error,         &d.mC_RunState,     &d.mC_ProgramWrite,
                              &d.mC_ClockState};
    for (std::size_t i = 0; i < std::size(texts); ++i)
        mC_Values[i] = shown(*texts[i]);
    mC_Values[9] = usage(d.mi_UsedMemory, d.mi_MemoryCapacity);
    // A negative count of used blocks hides the blocks row, while 0 is a value to show. The text
    // is made in both cases.
    mb_ShowBlocks = d.mi_UsedBlocks >= 0 ? 1 : 0;
    mC_Values[kBlocksRow] = usage(d.mi_UsedBlocks, d.mi_BlockCapacity);
    // Seven texts for rows 11 to 17; the next index, 18, is the copy-protection row.
    const QString* secondSeries[] = {&d.mC_MaxScanTime, &d.mC_MinScanTime, &d.mC_CurScanTime,
                                     &d.mC_CMEError,    &d.mC_CMSError,    &d.mC_SignalLevel,
                                     &d.mC_DedicatedPortError};
    for (std::size_t i = 0; i < std::size(secondSeries); ++i)
        mC_Values[11 + i] = shown(*secondSeries[i]);
    // Both texts already begin with their space.
    mC_Values[kCopyProtectRow] = kal::platform::LoadString(d.mi_CopyProtection ? 61858 : 61951).left(64);
    // The name is held as CP1251 bytes, so it is decoded before the space is added and the length
    // is cut.
    mC_Values[19] = shown(kal::platform::fromCp1251(d.mC_ProgramName));
}

// The value labels stay empty here, since mf_ApplySeriesLayout decides which text each one gets.
void CZNTControllerDiagDlg::mf_BuildRows(QGridLayout* grid)
{
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const DiagRow& row = kRows[i];
        mp_Labels[i] = new QLabel(QString::fromUtf8(row.label), this);
        if (row.labelControl)
            mp_Labels[i]->setObjectName(idName(row.labelControl));
        mp_Values[i] = new QLabel(this);
        mp_Values[i]->setObjectName(idName(row.control));
        mp_Values[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        mp_Values[i]->setMinimumWidth(160);
        grid->addWidget(mp_Labels[i], int(i), 0);
        grid->addWidget(mp_Values[i], int(i), 1);
    }
}

QWidget* CZNTControllerDiagDlg::mf_BuildGSMGroup()
{
    auto* group = new QGroupBox(QStringLiteral("GSM"), this);
    group->setObjectName(idName(8497));
    auto* lamps = new QGridLayout(group);
    auto* status = new QLabel(QStringLiteral("Статус:"), group);
    status->setObjectName(idName(8498));
    // The status caption takes grid row 0 across both columns, which is why lamp i goes into row i
    // + 1.
    lamps->addWidget(status, 0, 0, 1, 2);
    for (std::size_t i = 0; i < kLamps.size(); ++i) {
        mp_Lamps[i] = new QLabel(group);
        mp_Lamps[i]->setObjectName(idName(kLamps[i].control));
        // The fixed size keeps an unlit lamp, which has no pixmap, as large as a lit one.
        mp_Lamps[i]->setFixedSize(14, 11);
        mp_Lamps[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
        auto* text = new QLabel(QString::fromUtf8(kLamps[i].text), group);
        text->setObjectName(idName(kLamps[i].textControl));
        lamps->addWidget(mp_Lamps[i], int(i) + 1, 0);
        lamps->addWidget(text, int(i) + 1, 1);
    }
    // Kept so that the whole group can be greyed by one call: Qt disables the children of a
    // disabled widget with it.
    mp_GSMGroup = group;
    return group;
}

void CZNTControllerDiagDlg::mf_ApplySeriesLayout(int series)
{
    // Series 0 is the first series and any other value counts as the second. With 0 the row
    // "Ошибка CME" stays in its place, greyed and empty, while "Имя программного файла" is hidden.
    const bool second = series != 0;
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        QString text = mC_Values[i];
        if (kRows[i].rule == SeriesRule::SecondEnabled) {
            if (!second)
                text.clear();
            mp_Values[i]->setEnabled(second);
            mp_Labels[i]->setEnabled(second);
        } else if (kRows[i].rule == SeriesRule::SecondShown) {
            mp_Values[i]->setVisible(second);
            mp_Labels[i]->setVisible(second);
        }
        mp_Values[i]->setText(text);
    }
    // The blocks row has the rule Always, so the loop leaves its visibility alone and this flag
    // decides it on both series.
    mp_Values[kBlocksRow]->setVisible(mb_ShowBlocks != 0);
    mp_Labels[kBlocksRow]->setVisible(mb_ShowBlocks != 0);
    mp_GSMGroup->setEnabled(second);
    // The lamps stay dark on the first series. Without this return a status word of 0 would light
    // lamp 0, which is lit by a clear bit.
    if (!second)
        return;
    QPixmap check; // drawn once, for the first lit lamp
    for (std::size_t i = 0; i < kLamps.size(); ++i) {
        if (!mfb_LampLit(mi_GSMStatus, int(i)))
            continue;
        if (check.isNull())
            check = mfC_CheckPicture();
        mp_Lamps[i]->setPixmap(check);
    }
}

bool CZNTControllerDiagDlg::mfb_LampLit(int gsmStatus, int lamp)
{
    // For the word 0x1000, lamp 7 reads bit 12 and is lit; lamp 0 is lit as well, because bit 0 is
    // clear.
    const bool set = (gsmStatus >> kLamps[std::size_t(lamp)].bit) & 1;
    return lamp == 0 ? !set : set;
}

QPixmap CZNTControllerDiagDlg::mfC_CheckPicture()
{
    QPixmap picture(14, 11);
    // The transparent ground lets the lamp's own background show around the mark.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawPolyline(QPolygon({QPoint(2, 5), QPoint(5, 9), QPoint(12, 1)}));
    // Painting is finished before the pixmap is returned, while the painter object still exists.
    painter.end();
    return picture;
}
