// The user icon dialogs of the Tools menu through the real window: new user
// signals with their pictures on the palettes and in the program file, the
// dialogs' refusals, function pictures per icon set, and the preview box of
// the bitmap Open dialog.
#include "editorshell.h"

#include "../userfunc/bmpfiles.h"
#include "appstate/commandids.h"
#include "common/savereopen.h"
#include "common/testservices.h"
#include "model/accusiginfo.h"
#include "platform/strings.h"
#include "userfunc/ui/bmpselectdlg.h"
#include "userfunc/usericon.h"
#include "userfunc/usericonedit.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QToolButton>

#include <utility>

namespace {

// Drives the icon dialogs with the picture chooser replaced by a scripted one: a test sets
// mC_NextFile, then presses a load button, which gets that path instead of opening a file dialog.
class UserIconDialogs : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        saved = std::exchange(shell.mfr_Services().mp_PictureFiles, &pictures);
    }
    void TearDown() override
    {
        // The scripted chooser is a member of this fixture, so the shell must not keep a pointer
        // to it.
        shell.mfr_Services().mp_PictureFiles = saved;
    }

    // A picture file in the base folder.
    QString bmpFile(const QString& name, int width, int height, int bits = 8)
    {
        bmptest::Spec spec;
        spec.width = width;
        spec.height = height;
        spec.bits = bits;
        const QString path = home.path() + "/" + name;
        QFile f(path);
        // EXPECT, not ASSERT: the latter returns without a value and does not compile in a
        // function that returns a path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bmptest::makeBmp(spec));
        return path;
    }
    // The Tools menu's popup item, as a person picks it.
    QAction* toolsItem(int id) const
    {
        // The popup is known only by its visible title, trailing space included, and its items by
        // the object name "ID_" plus the command id. Null when either is not found, which
        // runDialog reports as a failure.
        for (QAction* top : shell.mfpC_MainFrame()->menuBar()->actions())
            if (QMenu* menu = top->menu())
                for (QAction* a : menu->actions())
                    if (a->menu() && a->menu()->title() == QStringLiteral("Значки, определяемые пользователем "))
                        for (QAction* item : a->menu()->actions())
                            if (item->objectName() == QStringLiteral("ID_%1").arg(id))
                                return item;
        return nullptr;
    }
    // Runs a Tools item with `act` on its dialog.
    void runDialog(int id, std::function<void(QDialog*)> act)
    {
        QAction* item = toolsItem(id);
        ASSERT_TRUE(item);
        // An action that is disabled ignores trigger(), and the dialog would never open; the
        // states are brought up to date first and then checked.
        shell.mfpC_MainFrame()->mf_UpdateCommandStates();
        ASSERT_TRUE(item->isEnabled());
        // Set before the trigger, because the dialog opens and closes inside it. Callers can
        // therefore capture locals by reference and read them on the next line.
        whenDialog(std::move(act));
        item->trigger();
    }
    static QComboBox* nameBox(QDialog* d) { return d->findChild<QComboBox*>("IDC_8118"); }
    static void push(QDialog* d, int id) { d->findChild<QAbstractButton*>(QStringLiteral("IDC_%1").arg(id))->click(); }
    // Only fills in the text, as typing does; it does not choose a row of the list.
    static void typeName(QDialog* d, const QString& name) { nameBox(d)->setEditText(name); }
    // Defines a new user signal by the dialog: name, kind, OFF picture, OK.
    void defineSignal(const QString& name, bool output, bool analog, const QString& offFile)
    {
        runDialog(cmd::UserSigIcons, [=, this](QDialog* d) {
            typeName(d, name);
            push(d, output ? 8051 : 8048);
            push(d, analog ? 8058 : 8054);
            // Must come before the press of 8063, which takes the path at once.
            mC_NextFile = offFile;
            push(d, 8063);
            d->accept();
            // A refused OK leaves the dialog open; closing it here lets the trigger return, and
            // the caller then sees the missing signal.
            if (d->isVisible())
                d->reject();
        });
    }
    // 0 when the program has no signal of that name.
    quint16 idOf(const char* name) const { return kal::userfunc::FindUserSignal(*fbd(), name); }

    ScriptedPictureFiles pictures;
    // A short name for the chooser's next answer. It refers into pictures and so has to stay
    // declared after it.
    QString& mC_NextFile = pictures.next;
    CZNTPictureFiles* saved = nullptr;
};

} // namespace

TEST_F(UserIconDialogs, ANewInputSignalIsAPaletteButtonPlacedOnASlotAndKeptThroughSaveAndOpen)
{
    // The picture is 30 by 20 on purpose, a size that is not the one it is stored in.
    defineSignal("Lamp", false, false, bmpFile("lamp.bmp", 30, 20));
    const quint16 id = idOf("Lamp");
    ASSERT_GE(id, 20501);
    auto* icon = dynamic_cast<CZNTUserIcon*>(fbd()->mfpC_GetUserIcon("Lamp"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->mfi_GetKind(), 0);
    // The 30 pixels of the file have become 24. Only the OFF picture was loaded, so state 0 is
    // filled and state 1 stays empty.
    EXPECT_EQ(icon->mfpC_GetStateDIB(0)->mfs_GetHeader().width, 24);
    EXPECT_FALSE(icon->mfpC_GetStateDIB(1));
    const auto& inputs = shell.mfpC_MainFrame()->mfC_InputItems();
    ASSERT_FALSE(inputs.empty());
    // The new signal comes last among the input items.
    EXPECT_EQ(inputs.rbegin()->second.mw_CommandId, id);
    // The palette page moved to its end: the new button is on it.
    bool shown = false;
    // A palette button carries its command id in its object name, so the page is searched by
    // "IDC_" plus the id.
    for (QToolButton* b : shell.mfpC_MainFrame()->mfC_PageButtons(ZNTPaletteBar::Input))
        shown = shown || b->objectName() == QStringLiteral("IDC_%1").arg(id);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(fbd()->IsModified());

    arm(id);
    click(slotCentre('I', 1));
    CZNTBlockItem* placed = slotOf('I', 1)->mfpC_GetItem();
    ASSERT_TRUE(placed && !placed->mfb_IsVacantSig());
    EXPECT_EQ(placed->mfC_GetIconName(), QByteArray("Lamp"));

    const QString path = home.path() + "/lamp.kal";
    // The program is closed and read back, so the icon and block pointers taken above are no
    // longer used; everything below is looked up again.
    ASSERT_TRUE(SaveCloseAndReopen(shell, path));
    EXPECT_EQ(idOf("Lamp"), id);
    const auto& reopened = shell.mfpC_MainFrame()->mfC_InputItems();
    ASSERT_FALSE(reopened.empty());
    EXPECT_EQ(reopened.rbegin()->second.mw_CommandId, id);
    EXPECT_TRUE(fbd()->mfpC_GetUserIcon("Lamp"));
}

TEST_F(UserIconDialogs, TheSignalDialogRefusesWhatCannotBeASignal)
{
    const QString picture = bmpFile("p.bmp", 24, 24);
    // An analog output is not offered: the dialog stays and nothing is made.
    bool stayed = false;
    // 8051 chooses output and 8058 analog. Name and picture are both given, so the combination is
    // the one thing left to refuse.
    runDialog(cmd::UserSigIcons, [&](QDialog* d) {
        typeName(d, "Valve");
        push(d, 8051);
        push(d, 8058);
        mC_NextFile = picture;
        push(d, 8063);
        d->accept();
        stayed = d->isVisible();
        d->reject();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages.ids(), QList<unsigned>{13188});
    EXPECT_EQ(idOf("Valve"), 0);

    // Without a picture: 13069; without a name: 13070 before any file dialog.
    messages.clear();
    runDialog(cmd::UserSigIcons, [&](QDialog* d) {
        // An empty path stands for a file dialog that was cancelled. The name is still empty at
        // the press, which gives the first message; the OK after typing it gives the second.
        mC_NextFile = QString();
        push(d, 8063);
        typeName(d, "Bare");
        d->accept();
        d->reject();
    });
    EXPECT_EQ(messages.ids(), (QList<unsigned>{13070, 13069}));

    // A file that is not a ".bmp" is refused by its name.
    messages.clear();
    // The copy holds a proper bitmap, so only its extension can be the cause of the refusal.
    QFile::copy(picture, home.path() + "/p.png");
    runDialog(cmd::UserSigIcons, [&](QDialog* d) {
        typeName(d, "Png");
        mC_NextFile = home.path() + "/p.png";
        push(d, 8063);
        d->reject();
    });
    EXPECT_EQ(messages.ids(), QList<unsigned>{13065});

    // The name of a registered user function is not a signal's.
    messages.clear();
    // The function is registered by hand: an entry in the catalogue plus its file, which may be
    // empty here.
    QDir().mkpath(theApp().userFuncDir());
    QFile inf(theApp().userFuncDir() + "/UserFunc.inf");
    ASSERT_TRUE(inf.open(QIODevice::WriteOnly));
    inf.write("[Button Info]\r\nButton Count=1\r\nButton1=Pump\r\nController Type1=1\r\n");
    // Closing writes out the buffered text before the dialog's check reads the file.
    inf.close();
    QFile ruf(theApp().userFuncDir() + "/Pump.ruf");
    ASSERT_TRUE(ruf.open(QIODevice::WriteOnly));
    ruf.close();
    runDialog(cmd::UserSigIcons, [&](QDialog* d) {
        typeName(d, "Pump");
        mC_NextFile = picture;
        push(d, 8063);
        d->accept();
        d->reject();
    });
    EXPECT_EQ(messages.ids(), QList<unsigned>{61601});
    EXPECT_EQ(idOf("Pump"), 0);

    // With 100 user icons a new signal is refused and the dialog cancelled.
    messages.clear();
    // The icons F0 to F99 are of kind 2, function pictures and not signals, yet they count towards
    // the limit.
    for (int i = 0; i < kal::userfunc::kMaxUserIcons; ++i)
        fbd()->mfb_AddUserIcon("F" + QByteArray::number(i), new CZNTUserIcon(2));
    // No reject() here, unlike the cases above: the dialog has to close by itself. The variable
    // still holds true from the first case, so the check below needs the value set in this run.
    runDialog(cmd::UserSigIcons, [&](QDialog* d) {
        typeName(d, "Many");
        mC_NextFile = picture;
        push(d, 8063);
        d->accept();
        stayed = d->isVisible();
    });
    EXPECT_FALSE(stayed);
    ASSERT_EQ(messages.ids(), QList<unsigned>{13211});
    EXPECT_TRUE(messages.last().text.contains("100"));
    EXPECT_EQ(idOf("Many"), 0);
}

TEST_F(UserIconDialogs, AnExistingSignalKeepsItsPicturesOnCancelAndCannotBeDeletedWhileUsed)
{
    defineSignal("Horn", false, false, bmpFile("horn.bmp", 24, 24));
    const quint16 id = idOf("Horn");
    ASSERT_TRUE(id);
    // Kept as a pointer: after Cancel the icon must hold this very picture object, not an equal
    // copy.
    const CZNTUserDIB* own = dynamic_cast<CZNTUserIcon*>(fbd()->mfpC_GetUserIcon("Horn"))->mfpC_GetStateDIB(0);

    // Selecting it shows its kind with the kind buttons locked; a picture
    // loaded and then cancelled leaves its own picture alone.
    bool locked = false;
    runDialog(cmd::UserSigIcons, [&](QDialog* d) {
        nameBox(d)->setCurrentIndex(nameBox(d)->findText("Horn"));
        // setCurrentIndex() does not emit activated(), which Qt sends only for a choice by the
        // user, so the test sends it itself.
        Q_EMIT nameBox(d)->activated(nameBox(d)->currentIndex());
        // Locked means both: the input button cannot be pressed, yet it is the one checked.
        locked = !d->findChild<QRadioButton*>("IDC_8048")->isEnabled()
                 && d->findChild<QRadioButton*>("IDC_8048")->isChecked();
        mC_NextFile = bmpFile("other.bmp", 24, 24);
        push(d, 8063);
        d->reject();
    });
    EXPECT_TRUE(locked);
    EXPECT_EQ(dynamic_cast<CZNTUserIcon*>(fbd()->mfpC_GetUserIcon("Horn"))->mfpC_GetStateDIB(0), own);

    // Used on the diagram: Delete names the window that uses it.
    arm(id);
    click(slotCentre('I', 2));
    ASSERT_TRUE(slotOf('I', 2)->mfpC_GetItem());
    messages.clear();
    runDialog(cmd::UserSigIcons, [&](QDialog* d) {
        // Typed in lower case on purpose: Delete must still find "Horn".
        typeName(d, "horn");
        push(d, 8128);
        d->reject();
    });
    // The text goes on after the string 13074, so its start is compared, and the signal must have
    // kept its id.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith(kal::platform::LoadString(13074)));
    EXPECT_EQ(idOf("Horn"), id);

    // Unused, Delete after Yes removes icon, entry and button.
    CZNTBlockItem* placed = slotOf('I', 2)->mfpC_GetItem();
    // The block is removed as a person would do it, by selecting it and using the Delete command
    // of the Edit menu.
    view()->mfi_SelectObj(placed, false);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditDelete);
    // The delete that follows needs an icon no longer used, in this document or in its partner.
    for (CZNTDoc* doc : {static_cast<CZNTDoc*>(fbd()), fbd()->mfpC_GetPartnerDoc()})
        ASSERT_FALSE(kal::userfunc::IsIconUsedBy(doc, "Horn"));
    messages.clear();
    // The answer is queued beforehand, since the question comes up while the Delete button is
    // being pressed.
    messages.answer(kal::platform::IdYes);
    runDialog(cmd::UserSigIcons, [&](QDialog* d) {
        typeName(d, "Horn");
        push(d, 8128);
        // Guards against rejecting a dialog that the deletion has already closed.
        if (d->isVisible())
            d->reject();
    });
    EXPECT_EQ(messages.ids(), QList<unsigned>{13073});
    EXPECT_EQ(idOf("Horn"), 0);
    EXPECT_FALSE(fbd()->mfpC_GetUserIcon("Horn"));
    // The id itself must be gone from the input palette, wherever its item stood.
    for (const auto& [index, entry] : shell.mfpC_MainFrame()->mfC_InputItems())
        EXPECT_NE(entry.mw_CommandId, id);
}

TEST_F(UserIconDialogs, FunctionPicturesGoIntoTheStatesOfTheirIconSetAtTheFunctionsSize)
{
    // The text is the function's name in the dialog's list, iconName the key its icon has in the
    // program. firstState is where the icon set's pair of pictures begins: 0 for the technical
    // set, 2 for the shaped one.
    struct Case {
        int command;
        const char* text;
        const char* iconName;
        int firstState, width, height;
    };
    const Case cases[] = {
        {cmd::UserFuncIconsTechnical, "Реле времени", "REAL TIME CLOCK", 0, 48, 36},
        {cmd::UserFuncIconsShaped, "НЕ", "NOT", 2, 36, 48},
        {cmd::UserFuncIconsShaped, "Реверсивный счетчик", "UP DOWN COUNTER", 2, 36, 60},
    };
    // At 40 by 40 it matches none of the sizes below, so each case shows that the picture was
    // resized.
    const QString picture = bmpFile("f.bmp", 40, 40);
    for (const Case& c : cases) {
        int offered = 0;
        runDialog(c.command, [&](QDialog* d) {
            auto* box = d->findChild<QComboBox*>("IDC_8089");
            offered = box->count();
            box->setCurrentIndex(box->findText(QString::fromUtf8(c.text)));
            mC_NextFile = picture;
            // This button loads the second picture of the pair: for the shaped set state 3 is
            // filled and state 2 stays empty.
            push(d, 8182);
            d->accept();
        });
        EXPECT_EQ(offered, 36) << c.text; // controller type 3 is of the second series
        auto* icon = dynamic_cast<CZNTUserIcon*>(fbd()->mfpC_GetUserIcon(c.iconName));
        ASSERT_TRUE(icon) << c.text;
        EXPECT_EQ(icon->mfi_GetKind(), 2);
        EXPECT_FALSE(icon->mfpC_GetStateDIB(c.firstState));
        const CZNTUserDIB* on = icon->mfpC_GetStateDIB(c.firstState + 1);
        ASSERT_TRUE(on) << c.text;
        EXPECT_EQ(QSize(on->mfs_GetHeader().width, on->mfs_GetHeader().height), QSize(c.width, c.height)) << c.text;
    }
    // The list for 0 is shorter than the one the dialog offered above, 24 rows against 36.
    EXPECT_EQ(kal::userfunc::FuncIconRows(0).size(), 24u);
    // Loading without a chosen function is refused.
    messages.clear();
    // Nothing is chosen in the list: the press of the load button and the OK after it leave two
    // refusals, compared in order.
    runDialog(cmd::UserFuncIconsTechnical, [&](QDialog* d) {
        push(d, 8181);
        d->accept();
        d->reject();
    });
    EXPECT_EQ(messages.ids(), (QList<unsigned>{13071, 13064}));
}

// A picture larger than the 44 by 44 box shrinks by one factor for both sides; a smaller one is
// not enlarged. Then it is centred. 200 by 100 is scaled by 44/200 to 44 by 22, and (44 - 22) / 2
// puts its top at 11; 16 by 16 keeps its size and starts at (44 - 16) / 2 = 14.
TEST(BmpPreview, PicturesFitTheBoxKeepingTheirShape)
{
    struct Case {
        QSize picture;
        QRect placed;
    };
    const Case cases[] = {
        {{16, 16}, {14, 14, 16, 16}}, // natural size, centred
        {{200, 100}, {0, 11, 44, 22}},
        {{100, 200}, {11, 0, 22, 44}},
        {{44, 44}, {0, 0, 44, 44}},
        {{44, 10}, {0, 17, 44, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CZNTBmpPreview::mfs_Placement({44, 44}, c.picture), c.placed) << c.picture.width();
    // A file that cannot be read reports false and leaves the preview empty.
    CZNTBmpPreview preview;
    EXPECT_FALSE(preview.mfb_LoadFile("/nonexistent/x.bmp"));
    EXPECT_FALSE(preview.mfb_HasPicture());
}

// The dialog is never shown: the test emits the file dialog's own signals, which is enough to
// drive the preview.
TEST(BmpSelect, ThePreviewFollowsTheChosenFileAndEmptiesOnAFolderChange)
{
    QTemporaryDir dir;
    bmptest::Spec spec;
    spec.width = 16;
    spec.height = 16;
    const QString path = dir.path() + "/a.bmp";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bmptest::makeBmp(spec));
    // The dialog reads the file by its path, so the buffered bytes have to be on disk first.
    f.close();
    CZNTBmpSelectDlg dlg(dir.path(), "*.bmp");
    ASSERT_TRUE(dlg.mfpC_Preview());
    Q_EMIT dlg.currentChanged(path);
    EXPECT_TRUE(dlg.mfpC_Preview()->mfb_HasPicture());
    EXPECT_EQ(dlg.mfpC_Preview()->mfC_FileName(), path);
    Q_EMIT dlg.directoryEntered(QDir::tempPath());
    EXPECT_FALSE(dlg.mfpC_Preview()->mfb_HasPicture());
    // With the preview switched off, the same file that was shown a moment ago is not loaded
    // again.
    dlg.mb_Preview = false;
    Q_EMIT dlg.currentChanged(path);
    EXPECT_FALSE(dlg.mfpC_Preview()->mfb_HasPicture());
}
