// The modem initialisation dialog's list file "Modem.ini" when it is there
// but cannot be read: the reason is shown and the file is left alone.
#include "programwindowtest.h"

#include "common/scriptedmessages.h"

#include "app/appshell.h"
#include "model/fbddoc.h"
#include "online/modeminitdlgs.h"
#include "platform/paths.h"
#include "shellstart.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Both the set-up and the clean-up go through this one path, so the entry the test makes is the
// entry TearDown removes.
QString modemIniPath() { return kal::platform::baseFile(u"Modem.ini"); }

class ModemListFile : public ProgramWindowTest {
protected:
    ModemListFile() : ProgramWindowTest(3) {}
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        // A known string in the document before the dialog opens. The test's last check expects
        // "ATZ" still in the edit field, so a failed read has not emptied or replaced it.
        doc()->mf_SetModemInitStr("ATZ");
        doc()->mf_SetModemDelay(4);
    }
    void TearDown() override
    {
        // The path may hold a plain file or a directory, and each call removes just its own kind:
        // QFile::remove leaves a directory alone, and rmdir takes only an empty directory.
        QFile::remove(modemIniPath());
        QDir().rmdir(modemIniPath());
        ProgramWindowTest::TearDown();
    }
    CFBDDoc* doc() const { return fbd(); }
    kal::testfakes::ScriptedMessages messages;
};

} // namespace

TEST_F(ModemListFile, AFileThatCannotBeReadIsReportedAndNothingChanges)
{
    // A directory with the file's name exists, yet cannot be opened as a file. That gives "there
    // but unreadable" without relying on file permissions, which a privileged user would bypass.
    ASSERT_TRUE(QDir().mkpath(modemIniPath()));
    CZNTModemInitDlg dlg(*doc());
    dlg.show();
    auto* choose = dlg.findChild<QAbstractButton*>("IDC_8239");
    ASSERT_TRUE(choose);
    QTest::mouseClick(choose, Qt::LeftButton);
    ASSERT_EQ(messages.shown().size(), 1u) << "the file error, no offer to replace it";
    EXPECT_NE(messages.last().stringId, 13252u);
    EXPECT_TRUE(QFileInfo(modemIniPath()).isDir());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.findChild<QLineEdit*>("IDC_8238")->text(), "ATZ");
}
