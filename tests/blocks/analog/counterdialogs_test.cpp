// The up/down counter's parameter and current-count dialogs on a
// write-protected controller: a double click on the block in the real
// window, keys typed into the edits and the buttons clicked.
#include "blocks/analog/speeddetect.h"
#include "common/fbdwiring.h"
#include "common/modaldialogs.h"
#include "placeddialogs.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class UpDownCounterDialogs : public analogdialogs::BlockDialogShell {
protected:
    CZNTFuncUDCounter* counterAt(QPoint at) { return addBlock<CZNTFuncUDCounter>(at); }
};

// Write-protected controller data: OK shows 13347 and the dialog stays open;
// the current-count dialog refuses its write the same way.
TEST_F(UpDownCounterDialogs, WriteProtectedDataRefused)
{
    CZNTFuncUDCounter* b = counterAt({200, 200});
    const analogdialogs::ProtectedWrite script = {"IDD_1340", 8272, "9", "IDC_1105", "IDD_1354", 8310, "12", "IDC_8379"};
    analogdialogs::ExpectBothRefused(writeWhileProtected(b, script));
    EXPECT_EQ(b->mfs_GetSetCount()->mi_Value, 0);
    int count = -1;
    b->mf_GetCurrentValues(count);
    EXPECT_EQ(count, 0);
}

} // namespace
