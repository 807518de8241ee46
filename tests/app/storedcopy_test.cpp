// What is written to the controller with its relocation copy comes back:
// Controller > Read gives the program as it was drawn, user functions and
// their sheets included, File > Open of the copy too, and a program saved
// and reopened unchanged still matches its copy.
#include "readbackshell.h"
#include "sheetcontent.h"

#include "app/childframe.h"
#include "app/mainframe.h"
#include "appstate/commandids.h"
#include "blocks/display/gsmsms.h"
#include "blocks/logic/delay.h"
#include "common/fbdwiring.h"
#include "common/savereopen.h"
#include "kinds/programheader.h"
#include "model/comment.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"
#include "model/smssettings.h"
#include "model/userfunc.h"
#include "online/relfileinfo.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

using namespace kal::app;
using namespace kal::testfakes;

namespace {

class StoredCopy : public ReadBackShell {
protected:
    int addUserFunc(QPoint at, int wnd = 0) { return PutUserFunc(shell, *fbd(), at, wnd); }
    void fillSheet(int wnd, const QByteArray& comment) { FillSheet(*fbd(), wnd, comment); }
    void write()
    {
        messages.clear();
        action(cmd::WriteToController)->trigger();
        ASSERT_TRUE(messages.ids().isEmpty()) << messages.ids().first();
    }
    QString copyPath() const
    {
        quint8 stamp[6];
        fbd()->mf_GetTimeStamp(stamp);
        return kal::platform::relDir() + QLatin1Char('/') + RelocationName(stamp);
    }
    // What the sheets hold, by sheet: their blocks' comments and their comment boxes' texts.
    QStringList sheetContents() const
    {
        QStringList contents;
        for (const auto& entry : fbd()->mf_GetFbdWndMap()) {
            QStringList held;
            for (const auto& item : *fbd()->mf_GetBlockItemsMap())
                if (item.value->mfi_GetWndId() == int(entry.key) && !item.value->mfC_GetComment().isEmpty())
                    held << QString::fromLatin1(item.value->mfC_GetComment());
            for (const auto& note : entry.value->mf_GetCommentMap())
                held << QString::fromLatin1(note.value->mfC_GetText());
            held.sort();
            contents << QString::number(entry.key) + QLatin1Char(':') + held.join(QLatin1Char(','));
        }
        contents.sort();
        return contents;
    }
};

} // namespace

// Two user functions, one of them holding a third, each sheet with a block
// and a comment box: Controller > Read brings back every sheet with what it
// held and its window as it was left, without a message, and so does
// File > Open of the stored copy.
TEST_F(StoredCopy, UserFunctionsComeBackWithTheirSheets)
{
    const int first = addUserFunc(QPoint(300, 100));
    const int second = addUserFunc(QPoint(300, 300));
    const int nested = addUserFunc(QPoint(250, 250), second);
    fillSheet(0, "main");
    fillSheet(first, "first");
    fillSheet(second, "second");
    fillSheet(nested, "nested");
    const QStringList written = sheetContents();
    ASSERT_EQ(written.size(), 4);
    for (int n : {first, second, nested})
        shell.mfpC_FbdFrame(n)->showNormal();
    shell.mfpC_FbdFrame(first)->close();
    shell.mfpC_FbdFrame(nested)->showMinimized();
    const std::vector<int> states{3, 2, 1}; // closed, shown, minimised
    const auto windowStates = [&] {
        std::vector<int> shown;
        for (int n : {first, second, nested})
            shown.push_back(shell.mfpC_FbdFrame(n) ? shell.mfpC_FbdFrame(n)->mfi_ShowState() : -1);
        return shown;
    };
    write();
    const QString copy = copyPath();
    ASSERT_TRUE(QFile::exists(copy));
    fbd()->SetModifiedFlag(false);
    shell.mfpC_Program()->mfpC_SchematicDoc()->SetModifiedFlag(false);
    shell.OnFileClose();

    action(cmd::ReadFromController)->trigger();
    EXPECT_TRUE(messages.ids().isEmpty()) << messages.ids().first();
    EXPECT_TRUE(shown.isEmpty()) << "the stored drawing matched";
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    EXPECT_EQ(sheetContents(), written);
    EXPECT_EQ(windowStates(), states);

    CloseTestProgram(shell);
    messages.clear();
    ASSERT_TRUE(shell.OpenDocumentFile(copy));
    EXPECT_TRUE(messages.ids().isEmpty()) << messages.ids().first();
    EXPECT_EQ(sheetContents(), written);
    EXPECT_EQ(windowStates(), states);
}

// Written, saved, closed and reopened unchanged: the program still matches
// its copy. The next write keeps the stamp and the copy and leaves the
// program unmodified, so Close asks nothing.
TEST_F(StoredCopy, AProgramReopenedUnchangedMatchesItsCopy)
{
    QTemporaryDir dir;
    const int number = addUserFunc(QPoint(300, 100));
    fillSheet(0, "main");
    fillSheet(number, "inner");
    for (int n = 0; n < 12; ++n)
        ASSERT_TRUE(NewBlock<CZNTFuncDelay>(*fbd(), QPoint(100 + 60 * (n % 4), 400 + 60 * (n / 4))));
    write();
    const QString copy = copyPath();
    const QString path = dir.filePath(QStringLiteral("pump.kal"));
    ASSERT_TRUE(SaveCloseAndReopen(shell, path));

    write();
    EXPECT_EQ(copyPath(), copy) << "the same stamp";
    EXPECT_EQ(QDir(kal::platform::relDir()).entryList({QStringLiteral("*.REL")}), QStringList{QFileInfo(copy).fileName()});
    EXPECT_FALSE(fbd()->IsModified());
    EXPECT_FALSE(shell.mfpC_Program()->mfpC_SchematicDoc()->IsModified());
    messages.clear();
    shell.OnFileClose();
    EXPECT_FALSE(shell.mfb_IsProgramOpen());
    EXPECT_TRUE(messages.ids().isEmpty()) << "no save question";
}

// The SMS numbers are the program's settings, not its blocks': numbers
// changed after the write are written again under the same stamp, and a
// read with the stored copy takes the controller's numbers, a removed one
// too; the block still sends to the destination it had. Written again, the
// controller's program stays as it was.
TEST_F(StoredCopy, SmsNumbersChangedSinceTheCopyComeBackAsTheControllerHasThem)
{
    struct Case {
        const char* change;
        int destination; // the block's choice
        std::function<void(ZNTSmsSettings&)> edit;
    } cases[] = {
        {"second removed", 1, [](ZNTSmsSettings& s) { s.mC_Dest[1] = ZNTSmsDestination{}; }},
        {"first removed", 2, [](ZNTSmsSettings& s) { s.mC_Dest[0] = ZNTSmsDestination{}; }},
        {"second changed", 2, [](ZNTSmsSettings& s) { s.mC_Dest[1].mC_Phone = "4940111"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        QDir(kal::platform::relDir()).removeRecursively();
        newSecondSeriesProgram();
        ZNTSmsSettings& sms = fbd()->mfC_GetSmsSettings();
        sms.mC_MobileNo = "+4915100001";
        sms.mC_Dest[0].mC_Phone = "+4915112345";
        sms.mC_Dest[1].mC_Phone = "4930678";
        sms.mC_Dest[1].mi_Gateway = 1;
        auto* block = NewBlock<CZNTFuncGSMSMS>(*fbd(), QPoint(300, 200));
        ASSERT_TRUE(block);
        block->mf_SelectDestination(c.destination);
        block->mf_UpdateAllSMSBlocks();
        write();
        const QString copy = copyPath();

        // What the settings dialog's OK does with the numbers.
        sms.mC_MobileNo.clear();
        c.edit(sms);
        block->mf_UpdateAllSMSBlocks();
        const ZNTSmsSettings changed = sms;
        const int sentTo = block->mfi_ForgeCheckedItem();
        write();
        ASSERT_EQ(copyPath(), copy) << "the blocks are those of the copy";
        const QByteArray inController = controller->memory(0, controller->word(19));
        CloseTestProgram(shell);

        action(cmd::ReadFromController)->trigger();
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
        EXPECT_TRUE(shown.isEmpty()) << "read with the stored drawing";
        const ZNTSmsSettings& read = fbd()->mfC_GetSmsSettings();
        EXPECT_EQ(read.mC_MobileNo, QByteArray());
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(read.mC_Dest[size_t(n)].mC_Phone, changed.mC_Dest[size_t(n)].mC_Phone) << n;
            EXPECT_EQ(read.mC_Dest[size_t(n)].mi_Gateway, changed.mC_Dest[size_t(n)].mi_Gateway) << n;
        }
        auto* readBlock = dynamic_cast<CZNTFuncGSMSMS*>(fbd()->mfpC_GetBlockItem('B', 1));
        ASSERT_TRUE(readBlock);
        EXPECT_EQ(readBlock->mfi_ForgeCheckedItem(), sentTo);
        write();
        EXPECT_EQ(controller->memory(0, controller->word(19)).toHex().toStdString(), inController.toHex().toStdString());
    }
}
