// Whether a signal with a user icon may enter the program: the icon needs a
// picture, and a user signal of the palette must keep its kind and device
// type.
#include "fakes.h"

#include "model/fbddoc.h"
#include "model/register.h"
#include "model/usericonbase.h"

#include <gtest/gtest.h>

namespace {

// A user icon with a picture for its OFF state only.
class PictureIcon : public CZNTUserIconBase {
public:
    explicit PictureIcon(int kind) : kind(kind) {}
    int mfi_GetKind() const override { return kind; }
    bool mfb_HasState(int state) const override { return state == 0; }
    bool mfb_RemoveState(int) override { return false; }
    bool mfb_HasAnyPicture() const override { return true; }
    bool mfb_Draw(QPainter*, int, int, int state) const override { return state == 0; }
    QImage mfC_GetImage(int) const override { return {}; }
    int kind;
};

class UserSig : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        saved = CZNTDoc::ms_SystemIconPainter;
        // The built-in pictures: only the plain input.
        CZNTDoc::ms_SystemIconPainter = [](QPainter*, const QByteArray& name, int, int, QPoint, QSize) {
            return name == "BINARY INPUT DC";
        };
        doc.mfb_AddUserIcon("Valve", new PictureIcon(0));
        doc.mfb_AddAccUSigInfo(20500, 0, 0, "Valve");
        doc.mfb_AddUserIcon("Level", new PictureIcon(0));
        doc.mfb_AddAccUSigInfo(20501, 0, 1, "Level");
        doc.mfb_AddUserIcon("Lamp", new PictureIcon(1));
        doc.mfb_AddAccUSigInfo(20502, 1, 0, "Lamp");
        doc.mfb_AddUserIcon("PUMP", new PictureIcon(0));
        doc.mfb_AddAccUSigInfo(20503, 1, 0, "Pump");
    }
    void TearDown() override
    {
        CZNTDoc::ms_SystemIconPainter = saved;
    }
    FakeMessages messages;
    // The program the user signals belong to.
    CFBDDoc doc;
    decltype(CZNTDoc::ms_SystemIconPainter) saved;
};

TEST_F(UserSig, PictureKindAndDeviceTypeDecide)
{
    struct Case {
        const char* icon;
        int deviceType, kind; // kind 0 input, 1 output
        bool valid;
    };
    const Case cases[] = {
        {"BINARY INPUT DC", 0, 0, true}, // built-in picture, not a palette signal
        {"Valve", 0, 0, true},
        {"PUMP", 0, 0, false},           // palette entry "Pump", an output: names match without regard to case
        {"Valve", 0, 1, false},          // registered as an input
        {"Valve", 1, 0, false},          // registered as a bit signal
        {"Level", 1, 0, true},
        {"Lamp", 0, 1, true},
        {"Lamp", 0, 0, false},
        {"GONE", 0, 0, false},           // no picture at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        messages.shown.clear();
        CZNTSig sig(QPoint(0, 0), c.icon, c.kind == 0 ? 'I' : 'O', 1, c.deviceType, c.kind, &doc);
        EXPECT_EQ(doc.mfb_IsValidUserSig(&sig), c.valid);
        if (c.valid) {
            EXPECT_TRUE(messages.shown.empty());
        } else {
            EXPECT_EQ(messages.shown, std::vector<unsigned>{13155});
            EXPECT_EQ(messages.lastArgs, QStringList{QString::fromLatin1(c.icon)});
        }
    }
}

} // namespace
