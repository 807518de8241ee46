// The speed detection block's parameter and current-speed dialogs on a
// write-protected controller: a double click on the block in the real
// window, keys typed into the edits and the buttons clicked.
#include "blocks/analog/speeddetect.h"
#include "common/modaldialogs.h"
#include "placeddialogs.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class SpeedDetectionDialogs : public analogdialogs::BlockDialogShell {
};

// Write-protected controller data: OK shows 13347 and the dialog stays open;
// the current-speed dialog refuses its write the same way and stays open.
TEST_F(SpeedDetectionDialogs, WriteProtectedDataRefused)
{
    auto* b = addBlock<CZNTFuncSpeedDetect>({200, 200});
    const analogdialogs::ProtectedWrite script = {"IDD_1418", 8465, "300", "IDC_8466", "IDD_2075", 8472, "12", "IDC_8473"};
    analogdialogs::ExpectBothRefused(writeWhileProtected(b, script));
    EXPECT_EQ(b->mfui_GetPeriod(), 100u);
    EXPECT_EQ(b->mfui_GetCurrentSpeedValue(), 0u);
}

} // namespace
