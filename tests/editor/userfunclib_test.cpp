// The user-function library through the real window: registering a function
// of the program, placing it from the user-function palette, export and
// import, with the registration dialog driven like a person would.
#include "editorshell.h"

#include "appstate/zntapp.h"
#include "../userfunc/bmpfiles.h"

#include "appstate/commandids.h"
#include "app/userfunclibui.h"
#include "common/paintedtexts.h"
#include "common/stateguard.h"
#include "common/testservices.h"
#include "model/fbdbaserect.h"
#include "model/services.h"
#include "model/userfunc.h"
#include "platform/codepage.h"
#include "platform/profile.h"
#include "userfunc/catalogue.h"
#include "userfunc/ui/bmpselectdlg.h"
#include "userfunc/ui/userfuncregdlg.h"
#include "userfunc/userdib.h"
#include "userfunc/usericon.h"
#include "placingpressfound.h"

#include <QComboBox>
#include <functional>
#include <memory>
#include <utility>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

namespace {

// The program's own library services with the export and import file
// dialogs answered by the test.
class ScriptedFileDialogs : public CZNTUserFuncLibUi {
public:
    using CZNTUserFuncLibUi::CZNTUserFuncLibUi;
    // With no exportPath set the answer is an empty string, so a test that exports has to set the
    // callback first. The arguments are handed on, which lets a test check the name it is offered
    // as well as choose the path.
    QString mfC_AskExportPath(const QString& initialName, const QString& folder) override
    {
        return exportPath ? exportPath(initialName, folder) : QString();
    }
    QString mfC_AskImportPath(const QString& folder) override { return importPath ? importPath(folder) : QString(); }

    // Both callbacks run later, inside the export or import command, so whatever they capture by
    // reference (a temporary folder, as a rule) must still exist when the command is given.
    std::function<QString(const QString& initialName, const QString& folder)> exportPath;
    std::function<QString(const QString& folder)> importPath;
};

// Runs the real window with its user-function services replaced for the length of a test.
// placePump makes a block, registerAt takes it through the registration dialog, and libFile and
// catalogue read back what reached the disk.
class UserFuncLib : public EditorShell {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the next lines need the main frame and its services.
        EditorShell::SetUp();
        library = std::make_unique<ScriptedFileDialogs>(shell.mfpC_MainFrame());
        // The services hold a bare pointer; the fixture's unique_ptr owns the object. The former
        // pointer is kept for TearDown and for the tests that want the program's own file dialogs.
        saved = std::exchange(shell.mfr_Services().mp_UserFuncLib, library.get());
    }
    // Members are destroyed after TearDown, so the bare pointer has to be put back here or it
    // would outlive the object it points to. A test that has already restored it loses nothing by
    // the second assignment.
    void TearDown() override { shell.mfr_Services().mp_UserFuncLib = saved; }

    std::unique_ptr<ScriptedFileDialogs> library;
    CZNTUserFuncLibServices* saved = nullptr;

    QString libFile(const QString& name) const { return theApp().userFuncDir() + "/" + name; }
    // Reads one key of the catalogue. Keys carry the entry's number at their end: Button2 and
    // InputPin2 belong to the second function.
    QByteArray catalogue(const char* key) const
    {
        return kal::platform::ReadProfileString(libFile("UserFunc.inf"), "Button Info", key, "<none>", 4096);
    }

    // A new user function with 3 bit and 2 word inputs and one bit output,
    // placed with the new-function tool at `at`.
    CZNTUserFunc* placePump(QPoint at)
    {
        // The answers must be in place before the command and the click below, since the dialog
        // opens during them.
        whenDialog([](QDialog* d) {
            // These counts come back in later checks: 3 bit inputs, 2 word inputs, 1 bit output
            // and 0 word outputs are expected in the function file, in the catalogue's pin keys
            // and on a block placed from the library.
            d->findChild<QSpinBox*>("IDC_8433")->setValue(3);
            d->findChild<QSpinBox*>("IDC_8443")->setValue(2);
            d->findChild<QSpinBox*>("IDC_8436")->setValue(1);
            d->findChild<QSpinBox*>("IDC_8445")->setValue(0);
            d->accept();
        });
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::NewUserFunc); // the bar's new-function button
        click(at);
        // The block is found by its place, as a test may hold several functions. For a press at
        // (150, 100) from the frame's corner the point (170, 120) must lie in the block's
        // rectangle. If no function covers it the result is null, which callers have to check.
        CZNTUserFunc* found = nullptr;
        for (const auto& e : *fbd()->mf_GetBlockItemsMap()) {
            auto* uf = dynamic_cast<CZNTUserFunc*>(e.value);
            // Blocks of other kinds fail the cast and get an empty rectangle, so that the null
            // pointer is not used; the test below looks at uf first.
            const DocRect r = uf ? uf->mfC_GetRect() : DocRect{};
            if (uf && r.left <= at.x() + 20 && at.x() + 20 <= r.right && r.top <= at.y() + 20 && at.y() + 20 <= r.bottom)
                found = uf;
        }
        return found;
    }

    // "Register" from the context menu over the block, with `fill` acting
    // on the registration dialog.
    void registerAt(QPoint at, std::function<void(QDialog*)> fill)
    {
        // A right click goes to the main sheet's window, which becomes the active one.
        shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
        // The menu belongs to the caller and owns the action found in it, so it has to live until
        // trigger() has returned.
        std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client(at)));
        // A failed ASSERT leaves this helper but not the test that called it, so the test's later
        // checks then fail as well.
        ASSERT_TRUE(menu);
        QAction* reg = menu->findChild<QAction*>("ID_33133");
        ASSERT_TRUE(reg && reg->isEnabled());
        // The watcher is started before the trigger because trigger() returns only when the dialog
        // has closed. For the same reason `fill` must end in an accept that goes through or in a
        // reject. Once registerAt returns, the registration is over and its results can be read.
        whenRegistrationDialog(std::move(fill));
        reg->trigger();
    }
    // Acts on the registration dialog once it is up.
    static void whenRegistrationDialog(std::function<void(QDialog*)> act)
    {
        // The timer has no parent and must outlive this call, so it is made on the heap and
        // deletes itself after its one use.
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll, act] {
            // The timer fires in the dialog's own event loop. As long as no modal window is up, or
            // a different one is, the tick does nothing and the next one looks again.
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dlg || dlg->objectName() != QLatin1String("IDD_2041"))
                return;
            // Stopped before `act` runs: typing or a message inside `act` may process events, and
            // a running timer would then start `act` a second time on the same dialog.
            poll->stop();
            // A deferred delete, since this lambda and its copy of `act` live in the timer's
            // connection and are still in use on the next line.
            poll->deleteLater();
            act(dlg);
        });
        poll->start();
    }
    static QPoint centre(const CZNTUserFunc* uf)
    {
        const DocRect r = uf->mfC_GetRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // For a name that is expected to be accepted. A refused one leaves the dialog open, and the
    // trigger in registerAt would not return.
    static void nameIt(QDialog* d, const QString& name)
    {

        d->findChild<QLineEdit*>("IDC_8452")->setText(name);
        d->accept();
    }
};

// Reads the same value on a host of either byte order and needs no alignment. The array must hold
// at least at + 4 bytes; nothing here checks that.
qint32 le32At(const QByteArray& b, int at) { return qFromLittleEndian<qint32>(b.constData() + at); }

} // namespace

// One registration has to show in four places that must agree: the function's file, its catalogue
// entry, the block in the program and the palette.
TEST_F(UserFuncLib, RegisteringPumpWritesItsFileItsEntryAndItsButton)
{
    // Positions are counted from the corner of the sheet's frame, so that they fall inside it
    // wherever the frame lies.
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    const QPoint at(base.left + 150, base.top + 100);
    CZNTUserFunc* pump = placePump(at);
    ASSERT_TRUE(pump);
    registerAt(centre(pump), [](QDialog* d) { nameIt(d, "Pump"); });

    QFile ruf(libFile("Pump.ruf"));
    ASSERT_TRUE(ruf.open(QIODevice::ReadOnly));
    const QByteArray head = ruf.read(70);
    // Six 32-bit values fill bytes 0 to 23 of the file.
    const std::vector<qint32> counts{le32At(head, 0), le32At(head, 4), le32At(head, 8), le32At(head, 12),
                                     le32At(head, 16), le32At(head, 20)};
    // The order is bit inputs, bit outputs, word inputs, word outputs, which differs from the
    // order in which placePump fills its dialog: 3, 1, 2, 0. The 350 that follows twice is also
    // what the catalogue keeps as Version1.
    EXPECT_EQ(counts, (std::vector<qint32>{3, 1, 2, 0, 350, 350}));
    // Offset 24 comes straight after the six values. The 5 agrees with 3 bit plus 2 word inputs;
    // the 1 at offset 46 agrees with the single output.
    EXPECT_EQ(qFromLittleEndian<quint16>(head.constData() + 24), 5);
    EXPECT_EQ(qFromLittleEndian<quint16>(head.constData() + 26 + 20), 1);

    // Values are compared as text, the way the catalogue stores them. The loop names the key in
    // its message, so a failure tells which entry differs.
    const std::pair<const char*, QByteArray> keys[] = {
        {"Button Count", "1"},   {"Button1", "Pump"},     {"Controller Type1", "1"}, {"Version1", "350"},
        {"InputPin1", "3"},      {"OutputPin1", "1"},     {"WordInputPin1", "2"},    {"WordOutputPin1", "0"},
        {"BitmapOn1", "NULL"},   {"BitmapOff1", "NULL"},
    };
    for (const auto& [key, value] : keys)
        EXPECT_EQ(catalogue(key), value) << key;
    // Entry and sheet must carry the same time text. The registration dialog's list marks a
    // function with "#" when both its name and this time match the library.
    EXPECT_EQ(catalogue("Button Time1"), fbd()->mfpC_GetFBDWindow(int(pump->mfui_GetDeviceNo()))->mfC_GetWndName());
    EXPECT_EQ(pump->mfC_GetIconName(), QByteArray("Pump"));
    EXPECT_TRUE(pump->mfb_IsRegdFunc());
    const auto& items = shell.mfpC_MainFrame()->mfC_UserFuncItems();
    ASSERT_FALSE(items.empty());
    // The last palette item is taken as the new one; with an empty palette rbegin() could not be
    // read, hence the ASSERT before it.
    EXPECT_EQ(items.rbegin()->second.mC_Name, QByteArray("Pump"));
}

// Covers two different refusals: a name borne by another function is turned down outright, while a
// function's own name may be used again after a question.
TEST_F(UserFuncLib, TheRegistrationDialogRefusesNamesThatAreTaken)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    // The blocks stand 160 apart, far enough for placePump and the context menu to tell them from
    // each other.
    const QPoint a(base.left + 150, base.top + 100), b(base.left + 150, base.top + 260);
    CZNTUserFunc* first = placePump(a);
    CZNTUserFunc* second = placePump(b);
    ASSERT_TRUE(first && second) << ::testing::PrintToString(shownIds()) << fbd()->mf_GetBlockItemsMap()->GetCount();
    registerAt(centre(first), [](QDialog* d) { nameIt(d, "Pump"); });
    // Messages of the first registration must not count in the exact lists compared below.
    messages.clear();

    // The second, unnamed function cannot take a name the first one bears.
    registerAt(centre(second), [this](QDialog* d) {
        d->findChild<QLineEdit*>("IDC_8452")->setText("Pump");
        d->accept();
        // Checked while the dialog is still up: the refusal leaves it open, so the callback has to
        // close it with reject().
        EXPECT_EQ(messages.ids(), QList<unsigned>{61472});
        d->reject();
    });
    EXPECT_EQ(catalogue("Button Count"), QByteArray("1"));

    // Registering the first again under its own name asks first: No keeps
    // the dialog open, Yes replaces and keeps entry 1.
    messages.clear();
    // The answers are used in the order in which the messages come: OK for the missing name
    // (61460), No for the first question about replacing (61478), Yes for the second. Another
    // message in between would shift them all.
    messages.answer(kal::platform::IdOk);
    messages.answer(kal::platform::IdNo);
    messages.answer(kal::platform::IdYes);
    registerAt(centre(first), [](QDialog* d) {
        // The name cleared in its edit is no name, whatever the list held.
        auto* name = d->findChild<QLineEdit*>("IDC_8452");
        ASSERT_EQ(name->text(), QStringLiteral("Pump"));
        name->setFocus();
        name->selectAll();
        // Cleared with the keyboard, as a user would do it, and not by setting the text from code.
        QTest::keyClick(name, Qt::Key_Backspace);
        d->accept();
        // A dialog still visible after accept() has refused; that is how these tests tell a
        // refusal from success.
        EXPECT_TRUE(d->isVisible());
        name->setText("Pump");
        d->accept();
        EXPECT_TRUE(d->isVisible());
        // This accept takes the Yes and closes the dialog, so no reject follows.
        d->accept();
    });
    EXPECT_EQ(messages.ids(), (QList<unsigned>{61460, 61478, 61478}));
    // Still one entry: replacing wrote over it and did not add a second.
    EXPECT_EQ(catalogue("Button Count"), QByteArray("1"));
}

// Names the dialog refuses, typed as a user types them: a user signal's
// name, a function registered for the other series, and no name at all
// (cleared in the edit, where the list's old entry must not stand in).
TEST_F(UserFuncLib, TheRegistrationDialogRefusesSignalNamesOtherSeriesFunctionsAndNoName)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    CZNTUserFunc* pump = placePump({base.left + 150, base.top + 100});
    ASSERT_TRUE(pump);
    // The refusal of "Valve" depends on this: the program is of series 1, and the entry written
    // below has controller type 0.
    ASSERT_EQ(fbd()->mfi_Series(), 1);
    QDir().mkpath(theApp().userFuncDir());
    QFile inf(libFile("UserFunc.inf"));
    ASSERT_TRUE(inf.open(QIODevice::WriteOnly));
    // Written by hand, because registering from this program would give the entry the program's
    // own series.
    inf.write("[Button Info]\r\nButton Count=1\r\nButton1=Valve\r\nController Type1=0\r\n");
    inf.close();
    QFile ruf(libFile("Valve.ruf"));
    // An empty file will do: the test expects the name to be refused and does not place the
    // function.
    ASSERT_TRUE(ruf.open(QIODevice::WriteOnly));
    ruf.close();
    // Gives the program a user icon called "Lamp", the name typed in the first case.
    ASSERT_TRUE(fbd()->mfb_AddUserIcon("Lamp", new CZNTUserIcon(0)));

    struct Case {
        QString name; // typed into the name edit
        unsigned message;
        QString text; // the message as shown, where it takes an argument
    };
    // An empty text means that only the message number is compared. Where a text is given the
    // comparison is exact, down to the blank at its end.
    const Case cases[] = {
        {QStringLiteral("Lamp"), 61602, {}},
        {QStringLiteral("Valve"), 61701, QStringLiteral("Функция с таким именем уже имеется в RK ")},
        {QStringLiteral(""), 61460, {}},
    };
    // All cases run in one dialog, since each refusal leaves it open. Capturing the locals by
    // reference is sound because registerAt does not return before the dialog has closed.
    registerAt(centre(pump), [&](QDialog* d) {
        auto* name = d->findChild<QLineEdit*>("IDC_8452");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name.toStdString());
            messages.clear();
            name->setFocus();
            name->selectAll();
            QTest::keyClick(name, Qt::Key_Backspace);
            // For the empty name no key is sent, so the edit stays as the Backspace left it.
            QTest::keyClicks(name, c.name);
            d->accept();
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(messages.ids(), QList<unsigned>{c.message});
            // An EXPECT does not stop the test, so the list is checked again before its last
            // message is read.
            if (!c.text.isEmpty() && !messages.ids().isEmpty()) {
                EXPECT_EQ(messages.last().text, c.text);
            }
        }
        d->reject();
    });
    // The one entry is the Valve written above; none of the refused names was added.
    EXPECT_EQ(catalogue("Button Count"), QByteArray("1"));
}

// Registered again under a new name with no picture chosen, a function takes
// the pictures of its old name along: they are written under the new name.
TEST_F(UserFuncLib, ARenamedFunctionsPicturesAreWrittenUnderItsNewName)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    CZNTUserFunc* pump = placePump({base.left + 150, base.top + 100});
    ASSERT_TRUE(pump);
    QString pictures[2];
    for (int state = 0; state < 2; ++state) {
        bmptest::Spec spec;
        spec.width = spec.height = 36;
        // The two patterns differ by one step at every pixel, for example 0 against 1 in the
        // corner, so the test notices if the two pictures are exchanged.
        spec.pixel = [state](int x, int y) { return (x + y + state) % 7; };
        pictures[state] = home.filePath(QStringLiteral("picture%1.bmp").arg(state));
        QFile f(pictures[state]);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bmptest::makeBmp(spec));
    }
    ScriptedPictureFiles files;
    QString& next = files.next;
    // This `saved` hides the fixture's member of the same name, which holds the library services
    // for TearDown and stays untouched.
    CZNTPictureFiles* saved = std::exchange(shell.mfr_Services().mp_PictureFiles, &files);
    registerAt(centre(pump), [&](QDialog* d) {
        d->findChild<QLineEdit*>("IDC_8452")->setText("Pump");
        // The path must be set before each click, because the click asks the scripted service for
        // a file at once.
        next = pictures[0];
        d->findChild<QPushButton*>("IDC_8441")->click();
        next = pictures[1];
        d->findChild<QPushButton*>("IDC_8442")->click();
        d->accept();
    });
    // Put back before the second registration, which chooses no picture; `files` is a local object
    // that the services must not keep.
    shell.mfr_Services().mp_PictureFiles = saved;
    // The cast gives null when there is no icon of that name and also when it is of another type,
    // so one ASSERT covers both.
    auto* icon = dynamic_cast<CZNTUserIcon*>(fbd()->mfpC_GetUserIcon("Pump"));
    ASSERT_TRUE(icon) << "the registered pictures are the function's icon";
    // Registering again reloads the palette, which gives every function a new
    // icon: the pictures are kept, not the icon.
    const QImage shown[2] = {icon->mfpC_GetStateDIB(0)->mfC_GetImage(), icon->mfpC_GetStateDIB(1)->mfC_GetImage()};

    registerAt(centre(pump), [](QDialog* d) { nameIt(d, "Pump2"); });
    for (int state = 0; state < 2; ++state) {
        // State 0 is the picture written as _OFF, state 1 the one written as _ON.
        const QString name = state == 0 ? QStringLiteral("Pump2_OFF.bmp") : QStringLiteral("Pump2_ON.bmp");
        QFile written(theApp().bitmapDir() + "/" + name);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << name.toStdString();
        CZNTUserDIB picture;
        // The file is decoded again at 36 by 36 so that the pixels are compared and not the bytes
        // of the file.
        ASSERT_TRUE(picture.mfb_LoadBmpBytes(written.readAll(), 36, 36));
        EXPECT_EQ(picture.mfC_GetImage(), shown[state]) << name.toStdString();
    }
}

// An entry marked "#" (the function matches its registration) keeps the
// mark only while its sheet's own lists agree with the program; otherwise
// the mark goes and three blanks go in at its first blank.
TEST_F(UserFuncLib, AMarkedEntryLosesItsMarkWhenItsSheetNoLongerAgrees)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    CZNTUserFunc* pump = placePump({base.left + 150, base.top + 100});
    ASSERT_TRUE(pump);
    registerAt(centre(pump), [](QDialog* d) { nameIt(d, "Pump"); });
    const int number = int(pump->mfui_GetDeviceNo());
    // The starting point: straight after registration the sheet agrees with the program, so a lost
    // mark later on comes from the change made below.
    ASSERT_TRUE(CZNTUserFuncRegDlg::mfb_IsSheetIntact(fbd(), number));
    // The text holds 8 blanks after the bracket and fits numbers of one digit. Without its mark it
    // becomes "(F01)", then 3 + 8 = 11 blanks, then "Pump", the spacing of an unmarked entry.
    const QByteArray marked = "# (F0" + QByteArray::number(number) + ")        Pump";
    // A new dialog is built for each call, since the constructor decides about the mark while it
    // fills the list. The dialog is not shown.
    auto firstEntry = [&] {
        ZNTUFRegRequest request;
        request.doc = fbd();
        request.choiceList = {marked};
        CZNTUserFuncRegDlg dlg(request);
        return dlg.findChild<QComboBox*>("IDC_8440")->itemText(0);
    };
    EXPECT_EQ(firstEntry(), QString::fromLatin1(marked));

    // A reference to the sheet's live map. Taking a block out here, while the program keeps it,
    // makes the two lists disagree.
    auto& own = fbd()->mfpC_GetFBDWindow(number)->mf_GetBlockItemsMap();
    ASSERT_FALSE(own.IsEmpty());
    const quint16 key = own.keys().front();
    CZNTBlockItem* kept = own.Lookup(key);
    own.RemoveKey(key);
    EXPECT_FALSE(CZNTUserFuncRegDlg::mfb_IsSheetIntact(fbd(), number));
    EXPECT_EQ(firstEntry(), QStringLiteral("(F0%1)           Pump").arg(number));
    // The same block goes back under the same key, so that the program is whole again when the
    // test ends.
    own.SetAt(key, kept);
}

// Places the function once from a good file, then tries with the file gone and with a broken one;
// both tries must leave the program as it was.
TEST_F(UserFuncLib, PlacingARegisteredFunctionBuildsItFromItsFile)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    const QPoint a(base.left + 150, base.top + 100);
    CZNTUserFunc* pump = placePump(a);
    ASSERT_TRUE(pump);
    registerAt(centre(pump), [](QDialog* d) { nameIt(d, "Pump"); });
    const auto& items = shell.mfpC_MainFrame()->mfC_UserFuncItems();
    ASSERT_FALSE(items.empty());
    const int pumpId = items.rbegin()->second.mw_CommandId;

    // Placing and clicking are meant for the main sheet, so it is made active before the tool is
    // armed, here and before each later try.
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    arm(pumpId);
    click({base.left + 150, base.top + 260});
    // The first function has number 1, so the placed one is known by number 2, and its sheet must
    // exist under that same number.
    CZNTUserFunc* placed = nullptr;
    for (const auto& e : *fbd()->mf_GetBlockItemsMap())
        if (auto* uf = dynamic_cast<CZNTUserFunc*>(e.value); uf && uf->mfui_GetDeviceNo() == 2)
            placed = uf;
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->mfC_GetIconName(), QByteArray("Pump"));
    // No dialog is answered in this placing, so the counts 3, 2 and 1 can only come from the
    // function's file.
    EXPECT_EQ(placed->mfi_GetBitInputCount(), 3);
    EXPECT_EQ(placed->mfi_GetWordInputCount(), 2);
    EXPECT_EQ(placed->mfi_GetBitOutputCount(), 1);
    EXPECT_TRUE(fbd()->mfpC_GetFBDWindow(2));
    EXPECT_EQ(fbd()->mfr_ProgramData().mi_FileVersion, 350);

    // A missing function file and a damaged one place nothing.
    const int blocks = fbd()->mf_GetBlockItemsMap()->GetCount();
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    arm(pumpId);
    // Removed after arming: the palette button is still there and the loss is met only when the
    // block is placed.
    QFile::remove(libFile("Pump.ruf"));
    click({base.left + 150, base.top + 400});
    ASSERT_FALSE(shownIds().empty());
    EXPECT_EQ(shownIds().back(), 61702u);
    {
        QFile damaged(libFile("Pump.ruf"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        // Ten bytes do not even fill the 24 bytes of counts at the head of a function file.
        damaged.write(QByteArray(10, '\x7f'));
    }
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    arm(pumpId);
    click({base.left + 150, base.top + 400});
    ASSERT_FALSE(shownIds().empty());
    // A damaged file has its own message, apart from 61702 for a missing one. Import answers with
    // the same 61941 when it is given something that is not a function file.
    EXPECT_EQ(shownIds().back(), 61941u);
    EXPECT_EQ(fbd()->mf_GetBlockItemsMap()->GetCount(), blocks);
}

// A registered function pressed onto the sheet is only shown while the
// button is held: its block and its own sheet join the program at the
// release, as one step.
TEST_F(UserFuncLib, ARegisteredFunctionJoinsTheProgramAtTheRelease)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    CZNTUserFunc* pump = placePump({base.left + 150, base.top + 100});
    ASSERT_TRUE(pump);
    registerAt(centre(pump), [](QDialog* d) { nameIt(d, "Pump"); });
    const auto& items = shell.mfpC_MainFrame()->mfC_UserFuncItems();
    ASSERT_FALSE(items.empty());
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    arm(items.rbegin()->second.mw_CommandId);
    // Cleared after the registration, so that the flag checked after the release can only come
    // from the placing.
    fbd()->SetModifiedFlag(false);
    // Made before the press, as it has to know the program's state from before it; it is asked
    // while the button is still held.
    const kal::testfakes::PlacingPressFound found(*fbd(), *view());
    const QPoint at(base.left + 150, base.top + 260);
    press(at);
    // Moved a little with the button down, and released at the same point, so the checks in
    // between fall into the middle of a drag.
    moveTo(at + QPoint(3, 2));
    found.mf_ExpectKept();
    EXPECT_FALSE(fbd()->mfpC_GetFBDWindow(2)) << "the function's sheet was made at the press";
    release(at + QPoint(3, 2));
    ASSERT_TRUE(fbd()->mfpC_GetFBDWindow(2));
    // User-function blocks are numbered from 9900: the first function has that id and this one the
    // next.
    ASSERT_TRUE(fbd()->mfpC_GetBlockItem(9901));
    EXPECT_EQ(fbd()->mfpC_GetBlockItem(9901)->mfC_GetIconName(), QByteArray("Pump"));
    EXPECT_TRUE(fbd()->IsModified());
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    // The view asked is the main sheet's, which was made active again just before; the placing is
    // undone from there.
    ASSERT_TRUE(view()->mfb_CanEditUndo());
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditUndo);
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(9901));
    // A single Undo takes the new block away and leaves the earlier function, which shows that the
    // placing is one step.
    EXPECT_TRUE(fbd()->mfpC_GetBlockItem(pump->mfi_GetId())) << "Undo took more than the placing";
}

// A function registered without pictures has none under its name: in its
// own program and placed in a new one it shows the gray picture, and its
// name stands where its comment would.
TEST_F(UserFuncLib, AFunctionWithoutPicturesShowsTheGrayPictureAndItsName)
{
    // The icon painter replaced below is a static member and its replacement refers to a local
    // list, so it must not stay in place once the test has ended.
    StateGuard guard;
    std::vector<QByteArray> pictures;
    // The former painter is copied into `draw` before the assignment, so the replacement notes the
    // name and passes the call on to it. If none was set the answer is false.
    CZNTDoc::ms_SystemIconPainter = [&pictures, draw = CZNTDoc::ms_SystemIconPainter](QPainter* p, const QByteArray& name, int state,
                                                                                       int set, QPoint at, QSize size) {
        pictures.push_back(name);
        return draw && draw(p, name, state, set, at, size);
    };
    // Draws the block once and returns copies of the picture names and texts, so a later call that
    // clears the list leaves earlier results alone.
    const auto drawing = [&pictures](CZNTBlockItem* block) {
        pictures.clear();
        const QStringList texts = kal::testfakes::PaintedTexts([block](QPainter& painter) {
            ZNTPaintContext dc;
            dc.painter = &painter;
            block->mf_Draw(dc);
        });
        return std::pair{pictures, texts};
    };
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    CZNTUserFunc* pump = placePump({base.left + 150, base.top + 100});
    ASSERT_TRUE(pump);
    registerAt(centre(pump), [](QDialog* d) { nameIt(d, "Pump"); });
    ASSERT_EQ(pump->mfC_GetIconName(), QByteArray("Pump"));
    const auto [ownPictures, ownTexts] = drawing(pump);
    // A block may draw more than one picture; the gray one only has to be among them.
    EXPECT_NE(std::find(ownPictures.begin(), ownPictures.end(), QByteArray("GRAY BITMAP")), ownPictures.end()) << "in its program";
    EXPECT_TRUE(ownTexts.contains(QStringLiteral("Pump"))) << ownTexts.join(QLatin1Char('|')).toStdString();

    // Both documents are marked unchanged so that closing has no changes to ask about.
    fbd()->SetModifiedFlag(false);
    shell.mfpC_Program()->mfpC_SchematicDoc()->SetModifiedFlag(false);
    shell.OnFileClose();
    shell.OnFileNew();
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    // The new program has not met the function yet; it reaches it through the library's palette,
    // which is opened before its items are read.
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::SelectUser);
    const auto& items = shell.mfpC_MainFrame()->mfC_UserFuncItems();
    ASSERT_FALSE(items.empty());
    arm(items.rbegin()->second.mw_CommandId);
    click({base.left + 150, base.top + 260});
    CZNTUserFunc* placed = nullptr;
    // The new program holds a single user function, so whichever one is found is the one just
    // placed.
    for (const auto& e : *fbd()->mf_GetBlockItemsMap())
        if (auto* uf = dynamic_cast<CZNTUserFunc*>(e.value))
            placed = uf;
    ASSERT_TRUE(placed);
    const auto [newPictures, newTexts] = drawing(placed);
    EXPECT_NE(std::find(newPictures.begin(), newPictures.end(), QByteArray("GRAY BITMAP")), newPictures.end()) << "in a new program";
    EXPECT_TRUE(newTexts.contains(QStringLiteral("Pump"))) << newTexts.join(QLatin1Char('|')).toStdString();
}

TEST_F(UserFuncLib, ExportAndImportCarryAFunctionBetweenLibraries)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    const QPoint a(base.left + 150, base.top + 100);
    CZNTUserFunc* pump = placePump(a);
    ASSERT_TRUE(pump);
    registerAt(centre(pump), [](QDialog* d) { nameIt(d, "Pump"); });
    // Stands for the place where libraries are exchanged; the folder and its files go when the
    // test ends.
    QTemporaryDir exchange;
    // The offered name is "Pump" but the answer is another one. The exported function then goes by
    // the name of the chosen file, which the info file must show.
    library->exportPath = [&](const QString& initial, const QString&) {
        EXPECT_EQ(initial, QStringLiteral("Pump"));
        return exchange.path() + "/Valve.ruf";
    };
    // Export works on the item selected in the document. It is set directly here, in place of a
    // click on the palette button.
    fbd()->mf_SetSelectedItemName(QStringLiteral("Pump"));
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::ExportUserFunc);
    ASSERT_FALSE(shownIds().empty());
    EXPECT_EQ(shownIds().back(), 61950u);
    EXPECT_TRUE(QFile::exists(exchange.path() + "/Valve.ruf"));
    // The list of exported functions is written next to the exported file, in the folder chosen
    // for it.
    const QString exported = exchange.path() + "/Export_File_Info.inf";
    EXPECT_EQ(kal::platform::ReadProfileString(exported, "Exported Userfunc Info", "File Count", "", 100), "1");
    EXPECT_EQ(kal::platform::ReadProfileString(exported, "Exported Userfunc Info", "File Name1", "", 100), "Valve");

    // Importing Valve adds it to the library with the counts of its record.
    library->importPath = [&](const QString&) { return exchange.path() + "/Valve.ruf"; };
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::ImportUserFunc);
    ASSERT_FALSE(shownIds().empty());
    EXPECT_EQ(shownIds().back(), 61954u);
    // Pump stays entry 1 and the import becomes entry 2, although both files hold the same
    // function; the file name makes the difference.
    EXPECT_EQ(catalogue("Button Count"), QByteArray("2"));
    EXPECT_EQ(catalogue("Button2"), QByteArray("Valve"));
    EXPECT_EQ(catalogue("InputPin2"), QByteArray("3"));
    EXPECT_EQ(catalogue("WordInputPin2"), QByteArray("2"));
    EXPECT_EQ(catalogue("BitmapOn2"), QByteArray("NULL"));
    EXPECT_TRUE(QFile::exists(libFile("Valve.ruf")));

    // A file that is not a function file is refused and changes nothing.
    QFile text(exchange.path() + "/Pump.txt");
    // The file exists but is empty, so the refusal is about its content or kind and not about a
    // missing file.
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    library->importPath = [&](const QString&) { return exchange.path() + "/Pump.txt"; };
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::ImportUserFunc);
    EXPECT_EQ(shownIds().back(), 61941u);
    EXPECT_EQ(catalogue("Button Count"), QByteArray("2"));
}



// A function imported under a file name longer than a name can be typed:
// placed and registered again, its whole name stands in the dialog, and OK
// asks about the library's entry of that name instead of making a new one.
TEST_F(UserFuncLib, AnImportedLongNameIsRegisteredWhole)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    CZNTUserFunc* pump = placePump({base.left + 150, base.top + 100});
    ASSERT_TRUE(pump);
    registerAt(centre(pump), [](QDialog* d) { nameIt(d, "Pump"); });
    QTemporaryDir exchange;
    // Nineteen letters, more than the name edit lets a user type.
    const QString longName = QStringLiteral("ConveyorBeltControl");
    // Renaming the copy is enough to get a long name into the library, since import takes the
    // function's name from its file.
    ASSERT_TRUE(QFile::copy(libFile("Pump.ruf"), exchange.path() + "/" + longName + ".ruf"));
    library->importPath = [&](const QString&) { return exchange.path() + "/" + longName + ".ruf"; };
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::ImportUserFunc);
    ASSERT_EQ(catalogue("Button2"), longName.toLatin1());
    // Read after the import, when the last palette item is the imported function.
    const int conveyorId = shell.mfpC_MainFrame()->mfC_UserFuncItems().rbegin()->second.mw_CommandId;

    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    arm(conveyorId);
    const QPoint at(base.left + 150, base.top + 300);
    click(at);
    CZNTUserFunc* placed = nullptr;
    // Looked for by name, because the program also holds the first function.
    for (const auto& e : *fbd()->mf_GetBlockItemsMap())
        if (auto* uf = dynamic_cast<CZNTUserFunc*>(e.value); uf && uf->mfC_GetIconName() == longName.toLatin1())
            placed = uf;
    ASSERT_TRUE(placed) << ::testing::PrintToString(shownIds());

    messages.clear();
    // With No the library's entry stays and so does the dialog, which is why the callback closes
    // it with reject().
    messages.answer(kal::platform::IdNo);
    QString shown;
    registerAt(centre(placed), [&](QDialog* d) {
        auto* name = d->findChild<QLineEdit*>("IDC_8452");
        shown = name->text();
        // Typing still stops at the limit.
        name->setFocus();
        // Moves the cursor to the end and drops any selection; a selected text would be replaced
        // by the X and would hide whether the limit holds.
        name->end(false);
        QTest::keyClick(name, Qt::Key_X);
        EXPECT_EQ(name->text(), shown);
        d->accept();
        EXPECT_TRUE(d->isVisible());
        d->reject();
    });
    EXPECT_EQ(shown, longName);
    // The question 61478 shows that the whole name was compared. A shortened one would not match
    // the entry and would be taken as a new function.
    EXPECT_EQ(messages.ids(), QList<unsigned>{61478});
    EXPECT_EQ(catalogue("Button Count"), QByteArray("2"));
}

// The program's own export dialog: a name typed without its extension is
// taken as a function file, so the set can be imported again.
TEST_F(UserFuncLib, ANameTypedInTheExportDialogBecomesAFunctionFile)
{
    // The program's own services go back in, so that the real file dialog opens. TearDown sets the
    // same pointer again.
    shell.mfr_Services().mp_UserFuncLib = saved;
    // Nothing has been registered in this test, so the library's folder may not exist yet.
    QDir().mkpath(theApp().userFuncDir());
    QFile pump(libFile("Pump.ruf"));
    ASSERT_TRUE(pump.open(QIODevice::WriteOnly));
    // Not a function record, yet the export is expected to succeed.
    pump.write("function");
    pump.close();
    QTemporaryDir exchange;
    QString title;
    whenDialog([&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_TRUE(fd);
        title = fd->windowTitle();
        // The folder comes first because the name selected next is given without a path.
        fd->setDirectory(exchange.path());
        fd->selectFile(QStringLiteral("Valve"));
        // accept() is protected in QFileDialog, so it is called by its name through the
        // meta-object.
        QMetaObject::invokeMethod(fd, "accept");
    });
    fbd()->mf_SetSelectedItemName(QStringLiteral("Pump"));
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::ExportUserFunc);
    EXPECT_EQ(title, QStringLiteral("Export Registered User Func"));
    // Only "Valve" was typed; the .ruf at the end has to come from the dialog.
    EXPECT_TRUE(QFile::exists(exchange.path() + "/Valve.ruf"));
    ASSERT_FALSE(shownIds().empty());
    EXPECT_EQ(shownIds().back(), 61950u);
}

// The program's own import dialog: a name typed without its extension finds
// the function file of that name.
TEST_F(UserFuncLib, ANameTypedInTheImportDialogFindsTheFunctionFile)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    CZNTUserFunc* pump = placePump({base.left + 150, base.top + 100});
    ASSERT_TRUE(pump);
    registerAt(centre(pump), [](QDialog* d) { nameIt(d, "Pump"); });
    QTemporaryDir exchange;
    // The first half uses the scripted answer to make a real function file; the program's own
    // dialogs return only for the import.
    library->exportPath = [&](const QString&, const QString&) { return exchange.path() + "/Valve.ruf"; };
    fbd()->mf_SetSelectedItemName(QStringLiteral("Pump"));
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::ExportUserFunc);
    ASSERT_TRUE(QFile::exists(exchange.path() + "/Valve.ruf"));

    shell.mfr_Services().mp_UserFuncLib = saved;
    QString chosen;
    whenDialog([&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_TRUE(fd);
        fd->setDirectory(exchange.path());
        fd->selectFile(QStringLiteral("Valve"));
        // value(0) gives an empty string if nothing is selected, so the test then goes on to the
        // reject and fails in its checks.
        chosen = fd->selectedFiles().value(0);
        // Without the extension the dialog would only say the file is missing.
        if (chosen.endsWith(QStringLiteral(".ruf")))
            QMetaObject::invokeMethod(fd, "accept");
        else
            fd->reject();
    });
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::ImportUserFunc);
    EXPECT_EQ(QFileInfo(chosen).fileName(), QStringLiteral("Valve.ruf"));
    ASSERT_FALSE(shownIds().empty());
    EXPECT_EQ(shownIds().back(), 61954u);
    EXPECT_EQ(catalogue("Button2"), QByteArray("Valve"));
}

// A function named in Cyrillic goes the whole way a person takes it:
// registered, found again on the palette of a new program by the User
// button, placed by its palette button, simulated, exported and imported.
TEST_F(UserFuncLib, ACyrillicNamedFunctionIsPlacedFromThePaletteSimulatedAndExported)
{
    const QString name = QStringLiteral("Пуск3");
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    CZNTUserFunc* pump = placePump({base.left + 150, base.top + 100});
    ASSERT_TRUE(pump);
    registerAt(centre(pump), [name](QDialog* d) { nameIt(d, name); });
    // The catalogue keeps the name in code page 1251, while the file on disk is found by the
    // Unicode name.
    EXPECT_EQ(catalogue("Button1"), kal::platform::toCp1251(name));
    ASSERT_TRUE(QFile::exists(libFile(name + ".ruf")));

    messages.answer(kal::platform::IdNo); // the changed program is not kept
    shell.OnFileNew();
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    CMainFrame* frame = shell.mfpC_MainFrame();
    auto* user = frame->findChild<QToolButton*>(QStringLiteral("IDC_8035"));
    ASSERT_TRUE(user && user->isVisible());
    QTest::mouseClick(user, Qt::LeftButton);
    ASSERT_TRUE(frame->mfb_IsUserFuncPaletteShown());
    const auto& items = frame->mfC_UserFuncItems();
    // One item: the library on disk has filled the palette of the new program, which does not hold
    // the function itself.
    ASSERT_EQ(items.size(), 1u);
    const int id = items.begin()->second.mw_CommandId;
    // Palette buttons are named after their command id, which is how a palette item leads to its
    // widget.
    auto* button = frame->findChild<QToolButton*>(QStringLiteral("IDC_%1").arg(id));
    ASSERT_TRUE(button && button->isVisible());
    EXPECT_TRUE(button->isEnabled() && button->window()->isEnabled());
    EXPECT_TRUE(button->toolTip().contains(name)) << button->toolTip().toStdString();

    // The click on the button arms the tool, so nothing else is done before the sheet is clicked.
    QTest::mouseClick(button, Qt::LeftButton);
    // Read anew, since the sheet now belongs to another program.
    const DocRect newBase = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    click({newBase.left + 150, newBase.top + 120});
    CZNTUserFunc* placed = nullptr;
    for (const auto& e : *fbd()->mf_GetBlockItemsMap())
        if (auto* uf = dynamic_cast<CZNTUserFunc*>(e.value))
            placed = uf;
    ASSERT_TRUE(placed) << ::testing::PrintToString(shownIds());
    EXPECT_EQ(placed->mfC_GetIconName(), kal::platform::toCp1251(name));
    EXPECT_EQ(placed->mfi_GetBitInputCount(), 3);
    // A function that comes from the library counts as registered from the start.
    EXPECT_TRUE(placed->mfb_IsRegdFunc());

    messages.clear();
    frame->mfpC_Action(cmd::Simulation)->trigger(); // simulation
    EXPECT_TRUE(RunStateOf(shell).mfb_IsSimulating()) << ::testing::PrintToString(shownIds());
    // The same action starts and stops: the first trigger must leave the simulation running, the
    // second must end it before the export.
    frame->mfpC_Action(cmd::Simulation)->trigger();
    ASSERT_FALSE(RunStateOf(shell).mfb_IsSimulating());

    // Export under the name offered, then import it back under another name:
    // the palette shows the imported function at once.
    QTemporaryDir exchange;
    library->exportPath = [&](const QString& initial, const QString&) {
        EXPECT_EQ(initial, name);
        return exchange.path() + "/" + initial + ".ruf";
    };
    // The button is looked up again and not reached by the earlier pointer, which would be of no
    // use if the palette had been rebuilt. Its click also selects the function for the export, so
    // no name is set by hand.
    QTest::mouseClick(frame->findChild<QToolButton*>(QStringLiteral("IDC_%1").arg(id)), Qt::LeftButton);
    frame->mf_OnCommand(cmd::ExportUserFunc);
    ASSERT_FALSE(shownIds().empty());
    EXPECT_EQ(shownIds().back(), 61950u);
    EXPECT_TRUE(QFile::exists(exchange.path() + "/" + name + ".ruf"));
    EXPECT_EQ(kal::platform::ReadProfileString(exchange.path() + "/Export_File_Info.inf", "Exported Userfunc Info",
                                               "File Name1", "", 100),
              kal::platform::toCp1251(name));

    const QString second = QStringLiteral("Стоп");
    ASSERT_TRUE(QFile::copy(exchange.path() + "/" + name + ".ruf", exchange.path() + "/" + second + ".ruf"));
    library->importPath = [&](const QString&) { return exchange.path() + "/" + second + ".ruf"; };
    // The user palette is hidden first; otherwise its being shown after the import would prove
    // nothing.
    frame->mf_OnCommand(cmd::SelectIn);
    ASSERT_FALSE(frame->mfb_IsUserFuncPaletteShown());
    frame->mf_OnCommand(cmd::ImportUserFunc);
    EXPECT_EQ(shownIds().back(), 61954u);
    EXPECT_TRUE(frame->mfb_IsUserFuncPaletteShown());
    ASSERT_EQ(frame->mfC_UserFuncItems().size(), 2u);
    EXPECT_EQ(frame->mfC_UserFuncItems().rbegin()->second.mC_Name, kal::platform::toCp1251(second));
    // The item alone is not enough: a button for it must exist too.
    EXPECT_TRUE(frame->findChild<QToolButton*>(
        QStringLiteral("IDC_%1").arg(frame->mfC_UserFuncItems().rbegin()->second.mw_CommandId)));
}
