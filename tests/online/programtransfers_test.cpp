// Writing a program to a controller on COM1 as the write command drives it:
// what a cancelled or copy-less write leaves behind, and the messages of
// code generation.
#include "onlinefixture.h"

#include "common/stateguard.h"
#include "common/testhome.h"

#include "forge/memoryuse.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "online/plcaccess.h"
#include "online/relfileinfo.h"
#include "platform/strings.h"

#include <QDir>

using kal::platform::MessageIcon;

namespace programtransfers {

// Writes a new program to the controller on COM1 and looks at what is left in four places: the
// controller's memory, the document, the folder of *.REL copies and the notices shown. The tests
// go through write(), which opens an access object for the document's own controller type and
// returns the result of the transfer. What the user would choose is set beforehand in ui. The last
// test needs no controller and only matches code generation errors with their messages.
class TimedNotices : public CZNTNotices {
public:
    QStringList texts;
    void mf_ShowTimedNotice(const QString& text) override { texts << text; }
};

} // namespace programtransfers

namespace {

class ProgramTransferTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        ASSERT_TRUE(home.isValid());
        // The services are filled in before the program is made, since it receives them at
        // creation.
        services.mp_Notices = &notices;
        services.mp_CodeSize = &codeSize;
        program = CZNTProgramFile::mfC_NewProgram(&services);
        ASSERT_TRUE(program);
        theApp().mb_ProgramOpen = 1;
    }
    void TearDown() override
    {
        // Closed while the services and the base fixture it works with are still there.
        program.mf_Close();
        OnlineTest::TearDown();
    }

    CFBDDoc& doc() { return *program.mp_Fbd; }
    QString relFolder() const { return CZNTRelFileInfo().mfC_Folder(); }
    QStringList relCopies() const
    {
        return QDir(relFolder()).entryList({QStringLiteral("*.REL")}, QDir::Files, QDir::Name);
    }
    int countOf(const QString& name) const
    {
        // The result of the read is ignored; starting from -1 keeps a count never filled in apart
        // from a true 0.
        int count = -1;
        CZNTRelFileInfo().mfb_ReadCount(name, count);
        return count;
    }
    int write()
    {
        CZNTPLCAccess access(QStringLiteral("COM1"), &ui, doc().mfi_ControllerType());
        return access.mfi_WriteToPLC(&doc());
    }
    int framesOf(char command) const
    {
        int n = 0;
        // The size is tested first, so an empty frame is passed over without reading its first
        // byte.
        for (const QByteArray& f : controller->frames())
            n += f.size() > 0 && f[0] == command;
        return n;
    }

    StateGuard guard;
    TestHome home;
    programtransfers::TimedNotices notices;
    kal::forge::CodeSizeEstimate codeSize;
    CZNTServices services;
    // Declared after the services, so it is destroyed before them.
    CZNTProgram program;
};

} // namespace

TEST_F(ProgramTransferTest, CancelledOptionsLeaveControllerDocumentAndCopiesAlone)
{
    ui.optionsOk = false;
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(ui.optionAsks, 1);
    EXPECT_EQ(framesOf(0x21), 0);
    std::array<quint8, 6> stamp{};
    doc().mf_GetTimeStamp(stamp.data());
    // A new document starts with a zero stamp, so zeros here mean the cancelled write gave it
    // none.
    EXPECT_EQ(stamp, (std::array<quint8, 6>{}));
    EXPECT_TRUE(relCopies().isEmpty());
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(notices.texts.isEmpty());
}

TEST_F(ProgramTransferTest, WithoutACopyTheControllerGetsNoStampAndTheReplacedCopyLosesAReference)
{
    const std::uint8_t old[6] = {0, 0, 0, 0, 0, 9};
    controller->setMemory(kal::link::HEADER_STAMP, QByteArray(reinterpret_cast<const char*>(old), 6));
    // The copy's file name is derived from the stamp in the controller; that is how the write
    // finds which copy it replaces.
    const QString oldName = RelocationName(old);
    CZNTRelFileInfo rel;
    {
        QFile f(QDir(rel.mfC_Folder()).filePath(oldName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // With two references, losing one leaves 1, so the copy itself must stay in the folder.
    rel.mf_WriteCount(oldName, 2);

    ui.relocation = 0;
    EXPECT_EQ(write(), 1);
    EXPECT_EQ(controller->memory(kal::link::HEADER_STAMP, 6), QByteArray(6, '\0'));
    EXPECT_EQ(relCopies(), QStringList{oldName});
    EXPECT_EQ(countOf(oldName), 1);
    EXPECT_EQ(notices.texts, QStringList{kal::platform::LoadString(13195)});
    EXPECT_TRUE(messages.shown().empty());
    // The flag stays 0 even though the write itself returned 1.
    EXPECT_EQ(doc().mfr_ProgramData().mb_ProgramWritten.load(), 0);
}

TEST(ProgramTransferMessages, CodeGenerationErrorsHaveTheirMessages)
{
    struct Case {
        int code;
        unsigned id;
        QString argument;
    } encode[] = {{100, 13178, {}},   {101, 13177, {}},   {102, 13219, {}}, {103, 13220, "64"},
                  {104, 13221, "50"}, {105, 13222, {}},   {106, 13223, {}}, {107, 13224, {}},
                  {108, 13179, {}},   {109, 13180, {}},   {110, 61526, "64"}, {1, 0, {}}, {111, 0, {}}};
    for (const Case& c : encode) {
        // Made anew for each code, so the size check below counts the messages of this code alone.
        kal::testfakes::ScriptedMessages messages;
        CZNTPLCAccess::ShowEncodeError(c.code);
        if (!c.id) {
            EXPECT_TRUE(messages.shown().empty()) << c.code;
            // Leaves before last() is called, as there is no message to look at.
            continue;
        }
        ASSERT_EQ(messages.shown().size(), 1u) << c.code;
        EXPECT_EQ(messages.last().stringId, c.id) << c.code;
        EXPECT_EQ(messages.last().icon, MessageIcon::Error) << c.code;
        if (!c.argument.isEmpty()) {
            // Only the number put into the text is looked for, so the wording around it may
            // change.
            EXPECT_TRUE(messages.last().text.contains(c.argument)) << c.code;
        }
    }
}
