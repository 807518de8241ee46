// Find by comment compares the entry as typed: blanks around it count, so a
// comment that begins or ends with a blank can be found.
#include "editorshell.h"

#include "blocks/logic/gates.h"
#include "common/modaldialogs.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using kal::testfakes::Control;
using kal::testfakes::WhenDialogs;

class CommentSearchBlanks : public EditorShell {
protected:
    void find(const QString& text)
    {
        WhenDialogs({{"IDD_2028", [text](QDialog* d) {
                          auto* edit = Control<QLineEdit>(d, "IDC_8151");
                          edit->setFocus();
                          QTest::keyClicks(edit, text);
                          QTest::mouseClick(Control<QPushButton>(d, "IDC_8155"), Qt::LeftButton);
                      }}});
        shell.mfpC_MainFrame()->mf_OnCommand(32779);
    }
};

TEST_F(CommentSearchBlanks, BlanksAroundTheEntryAreSearchedWithIt)
{
    auto* plain = addBlock<CZNTFuncAnd>({150, 200});
    auto* padded = addBlock<CZNTFuncAnd>({250, 200});
    plain->mf_SetComment("Fan");
    padded->mf_SetComment(" fan");
    find(" FAN");
    EXPECT_EQ(view()->mfC_Selection(), std::vector<CZNTDrawObj*>{padded});
    EXPECT_TRUE(messages.shown().empty());
    find("fan ");
    EXPECT_TRUE(view()->mfC_Selection().empty());
    EXPECT_EQ(messages.ids(), QList<unsigned>{13093});
}

} // namespace
