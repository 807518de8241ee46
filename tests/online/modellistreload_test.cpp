// A model file written while the serial-port dialog is open takes effect the
// next time the user opens the model list's drop-down.
#include "appstate/zntapp.h"
#include "common/appstateguard.h"
#include "common/scriptedmessages.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "online/gsmserialcomdlg.h"
#include "online/modelfiles.h"

#include <QComboBox>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A failed assertion in here only returns from this helper; the calling test goes on and notices
// through its own checks.
void WriteModelFile(kal::online::ModelFileKind kind, const QByteArray& models)
{
    QFile f(kal::online::CZNTModelFile(kind).mfs_Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is closed when f goes out of scope, so the text is on disk before the caller's next
    // step.
    f.write(";models\r\n[Modem]\r\n" + models);
}

} // namespace

TEST(ModelListReload, DropDownReadsTheFileAgain)
{
    struct Case {
        kal::online::ModelFileKind kind;
        int lineSelection;
        const char* list;
        bool byMouse;
    };
    // The selection decides which of the two lists the dialog works with, and each kind is tried
    // with a different way of opening the drop-down.
    const Case cases[] = {{kal::online::ModelFileKind::Modem, 1, "IDC_8462", false},
                          {kal::online::ModelFileKind::GSM, 2, "IDC_8463", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        AppStateGuard state;
        kal::testfakes::ScriptedMessages messages;
        CZNTProgram program = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
        ASSERT_TRUE(program);
        program.mp_Fbd->mf_SetSelection(c.lineSelection);
        // This must come before the dialog is built, as the list is first filled from it.
        WriteModelFile(c.kind, "1=\"Alpha\",\"ATZ\"\r\n");
        CZNTGSMSerialComDlg dialog(*program.mp_Fbd);
        dialog.show();
        auto* list = dialog.findChild<QComboBox*>(QLatin1String(c.list));
        ASSERT_TRUE(list);
        ASSERT_EQ(list->count(), 1);

        // The dialog is already showing, so the second model can reach the list only through a new
        // read.
        WriteModelFile(c.kind, "1=\"Alpha\",\"ATZ\"\r\n2=\"Beta\",\"ATZ0\"\r\n");
        // The click lands 5 pixels inside the right edge, on the arrow; F4 is Qt's key for opening
        // a combo box.
        if (c.byMouse)
            QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() - 5, list->height() / 2));
        else
            QTest::keyClick(list, Qt::Key_F4);
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->itemText(1), QStringLiteral("Beta"));
        list->hidePopup();
        dialog.reject();
    }
}
