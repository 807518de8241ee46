// Saving a program for the older controller software: the save dialog, the
// folders it leaves behind, and what a program gives up to fit the older
// formats, checked through File Save and Save As of the real main window.
#include "editorshell.h"

#include "appstate/zntapp.h"
#include "blocks/analog/compare.h"
#include "blocks/display/rtc.h"
#include "editor/zntview.h"
#include "model/compareinput.h"
#include "model/controldisplay.h"
#include "model/hmidoc.h"
#include "model/sig.h"
#include "platform/paths.h"
#include "common/savereopen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

#include <initializer_list>

namespace {

// Counts the paint events a widget gets.
class EfsPaintCounter : public QObject {
public:
    explicit EfsPaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QByteArray efsFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Clicks the file dialog's Save button.
void efsPressSave(QDialog* d)
{
    auto* box = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QAbstractButton* save = box ? box->buttons().value(0) : nullptr;
    if (box)
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QDialogButtonBox::AcceptRole)
                save = b;
    if (save && save->isEnabled())
        QTest::mouseClick(save, Qt::LeftButton);
    if (d->isVisible())
        d->accept(); // the dialog's own accept reads the typed name
}

// Saves from the Save As dialog: the file type picked in its list's popup,
// opened with F4 and stepped with `keys`, and `path` typed over the name.
void efsSaveAsType(QDialog* d, std::initializer_list<Qt::Key> keys, const QString& path)
{
    auto* combo = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!combo || !name) {
        d->reject();
        FAIL() << "no type list or name line";
    }
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_F4); // opens the popup
    EXPECT_TRUE(combo->view()->isVisible());
    for (const Qt::Key key : keys)
        QTest::keyClick(combo->view(), key);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, path);
    efsPressSave(d);
    if (d->isVisible()) {
        ADD_FAILURE() << "dialog still open, type " << combo->currentIndex() << " name "
                      << name->text().toStdString();
        d->reject();
    }
}

} // namespace

class EarlierFormatSave : public EditorShell {
protected:
    void SetUp() override
    {
        ms_ControllerType = type();
        m_Before = QDir::currentPath();
        EditorShell::SetUp();
        ASSERT_TRUE(outside.isValid());
    }
    void TearDown() override
    {
        QDir::setCurrent(m_Before);
        ms_ControllerType = 3;
    }
    virtual int type() const { return 3; }

    CHMIDoc* hmi() const { return static_cast<CHMIDoc*>(shell.mfpC_Program()->mfpC_SchematicDoc()); }
    CZNTView* schematicView() const { return qobject_cast<CZNTView*>(shell.mfpC_SchematicFrame()->widget()); }
    // Save As, the dialog answered with `path` and file type `type`.
    bool saveAs(const QString& path, int type)
    {
        return SaveAsVersion(shell, path, type);
    }
    QString file(const char* name) const { return home.filePath(QString::fromLatin1(name)); }
    CZNTSig* addSignal(unsigned letter, unsigned number, QPoint at)
    {
        auto* sig = new CZNTSig(at, "INPUT S", letter, number, 0, 0, fbd());
        const int id = fbd()->mfi_CreateBlockItemsId(letter, number);
        sig->mf_SetId(id);
        sig->mf_SetWndId(0);
        sig->mf_CreatePins();
        EXPECT_TRUE(fbd()->mf_AddBlockItem(id, sig));
        return sig;
    }
    static int firstPin(CZNTBlockItem* b, int pinType)
    {
        for (int i = 0; i < b->mfi_GetNoOfPins(); ++i)
            if (b->mfpC_GetPinObj(i)->mfi_GetPinType() == pinType)
                return i;
        return -1;
    }
    bool holds(CZNTDoc* doc, int id) const { return doc->mfpC_GetBlockItem(id) != nullptr; }

    QTemporaryDir outside;
    QString m_Before;
};

// The real save dialog: where it opens, what it offers, and the folders it
// leaves behind when cancelled and when a file is chosen.
TEST_F(EarlierFormatSave, SaveDialogOffersTheFormatsAndKeepsTheFolders)
{
    shell.mfpC_MainFrame()->mfn_AskSavePath = {};
    shell.mfpC_MainFrame()->mfn_AskSaveType = {};
    QDir::setCurrent(outside.path());
    const QString prog = kal::platform::progDir();
    QDir(prog).removeRecursively();

    // No folder stored yet: the program folder, made when missing.
    QString dirInDialog;
    QStringList filters;
    QString selected, suffix;
    bool saveMode = false, confirms = false;
    whenDialog([&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        if (!fd) {
            d->reject();
            FAIL();
        }
        dirInDialog = fd->directory().absolutePath();
        filters = fd->nameFilters();
        selected = fd->selectedNameFilter();
        suffix = fd->defaultSuffix();
        saveMode = fd->acceptMode() == QFileDialog::AcceptSave;
        confirms = !fd->testOption(QFileDialog::DontConfirmOverwrite);
        fd->reject();
    });
    EXPECT_FALSE(shell.OnFileSaveAs());
    EXPECT_TRUE(QDir(prog).exists());
    EXPECT_EQ(QDir(dirInDialog).canonicalPath().toStdString(), QDir(prog).canonicalPath().toStdString());
    EXPECT_TRUE(saveMode);
    EXPECT_TRUE(confirms);
    EXPECT_TRUE(suffix.isEmpty());
    ASSERT_EQ(filters.size(), 4);
    EXPECT_TRUE(filters[0].startsWith(QStringLiteral("Файлы программы"))) << filters[0].toStdString();
    EXPECT_TRUE(filters[0].contains(QStringLiteral("*.kal")));
    EXPECT_TRUE(filters[1].startsWith(QStringLiteral("Version V1.**"))) << filters[1].toStdString();
    EXPECT_TRUE(filters[1].contains(QStringLiteral("(*.kal)")));
    EXPECT_TRUE(filters[2].startsWith(QStringLiteral("Version V1.50"))) << filters[2].toStdString();
    EXPECT_TRUE(filters[2].contains(QStringLiteral("(*.kal)")));
    EXPECT_TRUE(filters[3].contains(QStringLiteral("*.*"))) << filters[3].toStdString();
    EXPECT_EQ(selected, filters.value(0));
    EXPECT_EQ(QDir::currentPath().toStdString(), outside.path().toStdString());
    QString stored;
    EXPECT_FALSE(CZNTRegistry().mfb_ReadString(QStringLiteral("SerializeFileDir"), stored, 260)) << stored.toStdString();

    // A stored folder is where the dialog opens; the chosen file's folder is
    // stored for the next time; the third type ("Version V1.50") picked in
    // the list's popup with the keys.
    const QString stor = file("stored");
    QDir().mkpath(stor);
    QDir().mkpath(file("out"));
    ASSERT_TRUE(CZNTRegistry().mfb_WriteString(QStringLiteral("SerializeFileDir"), stor));
    const QString target = file("out/older.kal");
    whenDialog([&](QDialog* d) {
        dirInDialog = qobject_cast<QFileDialog*>(d)->directory().absolutePath();
        efsSaveAsType(d, {Qt::Key_Down, Qt::Key_Down}, target);
    });
    EXPECT_TRUE(shell.OnFileSaveAs());
    EXPECT_EQ(QDir(dirInDialog).canonicalPath().toStdString(), QDir(stor).canonicalPath().toStdString());
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(fbd()->mi_SaveFormat, 3);
    EXPECT_EQ(QDir::currentPath().toStdString(), outside.path().toStdString());
    ASSERT_TRUE(CZNTRegistry().mfb_ReadString(QStringLiteral("SerializeFileDir"), stored, 260));
    EXPECT_EQ(QDir(stored).canonicalPath(), QDir(file("out")).canonicalPath());
    ASSERT_GE(shell.mfC_RecentFiles().count(), 1);
    EXPECT_EQ(QFileInfo(shell.mfC_RecentFiles().at(0)).canonicalFilePath(), QFileInfo(target).canonicalFilePath());

    // The fourth type, all files, writes the current format.
    const QString all = file("out/all.kal");
    whenDialog([&](QDialog* d) { efsSaveAsType(d, {Qt::Key_End}, all); });
    EXPECT_TRUE(shell.OnFileSaveAs());
    EXPECT_TRUE(QFile::exists(all));
    EXPECT_EQ(fbd()->mi_SaveFormat, 1);
}

// What "Version V1.50" takes from a second-series program, and the state
// it leaves: sensors wired on stay in their slots without their wires, the
// schematic loses them and its time switches, control displays go, no view
// can undo into the old program, the display manager starts empty, and
// word inputs whose source is gone become constants.
TEST_F(EarlierFormatSave, VersionV150DropsTheSecondSeries)
{
    CZNTBlockItem* pt100 = placeInSlot(20203, 'I', 1);
    ASSERT_TRUE(pt100);
    ASSERT_EQ(pt100->mfC_GetIconName(), QByteArray("ANALOG INPUT PT100"));
    CZNTBlockItem* cmp = placeFromPalette(20309, {250, 150});
    ASSERT_TRUE(cmp);
    CZNTBlockItem* rtc = placeFromPalette(20310, {250, 280});
    ASSERT_TRUE(rtc);
    auto* lost = dynamic_cast<CZNTFuncCompare*>(placeFromPalette(20309, {250, 420}));
    ASSERT_TRUE(lost);
    const int wordIn = firstPin(cmp, PIN_WORD_IN);
    ASSERT_GE(wordIn, 0);
    dragWire(pt100, 0, cmp, wordIn);
    ASSERT_EQ(fbd()->mfi_GetConnectObjCount(0), 1);
    auto* fed = dynamic_cast<CZNTFuncCompare*>(cmp);
    ASSERT_TRUE(fed);
    EXPECT_EQ(fed->mfps_GetInputA()->mi_SourceType, 'I');
    *lost->mfps_GetInputB() = _compareInput{'B', 99, 0};
    // Their partners in the schematic.
    auto* sensorCopy = new CZNTSig(QPoint(40, 40), "ANALOG INPUT PT100", 'I', 1, 1, 0, hmi());
    sensorCopy->mf_SetId(pt100->mfi_GetId());
    ASSERT_TRUE(hmi()->mf_AddBlockItem(pt100->mfi_GetId(), sensorCopy));
    auto* rtcCopy = new CZNTFuncRTC(QPoint(200, 40), rtc->mfui_GetDeviceNo(), hmi());
    rtcCopy->mf_SetId(rtc->mfi_GetId());
    rtcCopy->mf_CreatePins();
    ASSERT_TRUE(hmi()->mf_AddBlockItem(rtc->mfi_GetId(), rtcCopy));
    auto hmiSensor = [this] {
        CZNTBlockItem* s = hmi()->mfpC_GetBlockItem('I', 1);
        return s ? s->mfC_GetIconName() : QByteArray();
    };
    EXPECT_EQ(hmiSensor(), QByteArray("ANALOG INPUT PT100"));
    ASSERT_TRUE(holds(hmi(), rtc->mfi_GetId()));

    auto* cd = new CZNTControlDisplay(QPoint(0, 0), 1, fbd());
    const int cdId = fbd()->mfi_CreateBlockItemsId(cd->mfui_GetDeviceLetter(), cd->mfui_GetDeviceNo());
    cd->mf_SetId(cdId);
    cd->mf_SetWndId(CFBDDoc::kDispManagerWndId);
    ASSERT_TRUE(fbd()->mf_AddBlockItem(cdId, cd));
    ZNTDispManagerTable& table = fbd()->mf_GetDispManagerTable();
    table.mi_RowCount = 1;
    table.mC_Settings[0] = 1;
    table.mC_Settings[1] = 9;
    table.mC_Settings[2] = 2;
    if (table.mC_Rows.empty())
        table.mC_Rows.resize(ZNTDispManagerTable::kMaxRows);
    table.mC_Rows[0].mi_Used = 1;
    table.mC_Rows[0].mi_CDPNum = 1;

    const QPoint at = cmp->mfC_GetIconRect().TopLeft() + QPoint(5, 5);
    drag(at, at + QPoint(16, 16));
    ASSERT_TRUE(view()->mfb_CanEditUndo());
    const int cmpId = cmp->mfi_GetId(), rtcId = rtc->mfi_GetId(), ptId = pt100->mfi_GetId();

    QApplication::processEvents();
    EfsPaintCounter fbdPaints(port()), hmiPaints(schematicView()->viewport());
    messages.answer(kal::platform::IdYes);
    EXPECT_TRUE(saveAs(file("v150.kal"), 3));
    QApplication::processEvents();

    EXPECT_TRUE(shownIds() == std::vector<unsigned>{61534});
    ASSERT_TRUE(slotOf('I', 1));
    ASSERT_TRUE(slotOf('I', 1)->mfpC_GetItem());
    EXPECT_EQ(slotOf('I', 1)->mfpC_GetItem()->mfi_GetId(), ptId);
    EXPECT_EQ(fed->mfps_GetInputA()->mi_SourceType, 0);
    EXPECT_TRUE(holds(fbd(), cmpId));
    EXPECT_NE(hmiSensor(), QByteArray("ANALOG INPUT PT100"));
    EXPECT_TRUE(holds(fbd(), rtcId));
    EXPECT_FALSE(holds(hmi(), rtcId));
    EXPECT_FALSE(holds(fbd(), cdId));
    EXPECT_FALSE(view()->mfb_CanEditUndo());
    EXPECT_FALSE(schematicView()->mfb_CanEditUndo());
    EXPECT_EQ(table.mi_RowCount, 0);
    EXPECT_EQ(table.mC_Settings[0], 0);
    EXPECT_EQ(table.mC_Settings[1], 4);
    EXPECT_EQ(table.mC_Settings[2], 1);
    EXPECT_EQ(table.mC_Settings[9], 0);
    EXPECT_EQ(table.mC_Settings[10], 0);
    EXPECT_EQ(table.mC_Settings[11], 0); // a cleared table starts its grid anew
    for (const ZNTDispManagerRow& row : table.mC_Rows)
        EXPECT_EQ(row, ZNTDispManagerRow{});
    EXPECT_EQ(lost->mfps_GetInputB()->mi_SourceType, 0);
    EXPECT_GT(fbdPaints.paints, 0);
    EXPECT_GT(hmiPaints.paints, 0);
    EXPECT_EQ(fbd()->mui_TargetPLC, 0u);
}

// The 12-input, 8-output controller (first series).
class EarlierFormatSave12x8 : public EarlierFormatSave {
protected:
    int type() const override { return 2; }
};

// A program written as "Version V1.50" with nothing to convert carries no
// format mark; special signals added afterwards are asked about on the
// next Save: No writes nothing, Yes converts and writes version 200.
TEST_F(EarlierFormatSave12x8, PlainSaveAsksAboutSpecialSignalsAddedAfterAnOlderFormat)
{
    const QString path = file("p.kal");
    ASSERT_TRUE(saveAs(path, 3));
    EXPECT_FALSE(hmi()->mfb_GetLoadedV101());
    EXPECT_FALSE(hmi()->mfb_GetLoadedV200());
    EXPECT_EQ(fbd()->mi_SaveFormat, 3);
    const int m6 = addSignal('M', 6, {300, 300})->mfi_GetId();
    fbd()->SetModifiedFlag(true);
    const QByteArray before = efsFileBytes(path);
    QDir::setCurrent(outside.path());

    messages.clear();
    messages.answer(kal::platform::IdNo);
    EXPECT_FALSE(shell.OnFileSave());
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(efsFileBytes(path), before);
    EXPECT_TRUE(holds(fbd(), m6));
    EXPECT_EQ(fbd()->mi_SaveFormat, 3);
    EXPECT_EQ(QDir::currentPath().toStdString(), outside.path().toStdString());

    messages.clear();
    messages.answer(kal::platform::IdYes);
    messages.answer(kal::platform::IdYes);
    EXPECT_TRUE(shell.OnFileSave());
    EXPECT_EQ(messages.ids().size(), 2);
    EXPECT_EQ(messages.ids().value(1), 33052u);
    EXPECT_FALSE(holds(fbd(), m6));
    EXPECT_NE(efsFileBytes(path), before);
    EXPECT_EQ(fbd()->mi_SaveFormat, 3);
    EXPECT_TRUE(hmi()->mfb_GetLoadedV200());
    EXPECT_FALSE(hmi()->mfb_GetLoadedV101());
    EXPECT_EQ(QDir::currentPath().toStdString(), outside.path().toStdString());
}
