#pragma once
// A new program (File New, controller type 3) whose services run the real
// timer dialogs offscreen, answered by a script, with a scripted controller
// link and the messages and success notices recorded.
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/logicfakes.h"
#include "common/fbdwiring.h"
#include "common/scripteddialogs.h"
#include "common/scriptedmessages.h"
#include "common/stateguard.h"
#include "common/testservices.h"
#include "common/userinput.h"
#include "appstate/runstate.h"
#include "appstate/zntapp.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/programfile.h"
#include "model/paramset.h"
#include "platform/codepage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace kal::testfakes {

class TimerRigNotices : public CZNTNotices {
public:
    void mf_ShowTimedNotice(const QString& text) override { texts << text; }
    QStringList texts;
};

class TimerRig : public ::testing::Test {
protected:
    void SetUp() override
    {
        services.mp_RunState = &runState;
        services.mp_ParamDialogs = &paramDialogs;
        services.mp_OnlineLink = &link;
        services.mp_Notices = &notices;
        services.mp_CodeSize = &codeSize;
        program = CZNTProgramFile::mfC_NewProgram(&services, 3);
        ASSERT_TRUE(program);
        ASSERT_EQ(program.mp_Fbd->mfi_Series(), 1);
    }
    void TearDown() override { program.mf_Close(); }

    CFBDDoc& fbd() { return *program.mp_Fbd; }
    CHMIDoc& hmi() { return *program.mp_Hmi; }

    // Block number `number` on the main sheet, with its schematic partner.
    template <class Block>
    Block* add(unsigned number, QPoint at = QPoint(200, 200))
    {
        auto* block = AddBlock(fbd(), new Block(at, number, &fbd()), number);
        auto* partner = new Block(at, number, &hmi());
        partner->mf_SetId(block->mfi_GetId());
        partner->mf_Copy(block);
        hmi().mf_AddBlockItem(block->mfi_GetId(), partner);
        fbd().SetModifiedFlag(false);
        hmi().SetModifiedFlag(false);
        return block;
    }
    template <class Block>
    Block* partnerOf(Block* block)
    {
        return static_cast<Block*>(hmi().mfpC_GetBlockItem(block->mfi_GetId()));
    }
    void online(bool on) { runState.mf_SetSimulating(on); }
    // The program moved to type 3 of the second series or type 1 of the
    // first, as the controller-type command leaves it.
    void series(int s) { fbd().mf_SetTargetPLC(s ? 3 : 1); }
    std::vector<unsigned> shownIds() const
    {
        std::vector<unsigned> ids;
        for (const auto& m : messages.shown())
            ids.push_back(m.stringId);
        return ids;
    }

    StateGuard guard;
    ScriptedMessages messages;
    CZNTRunState runState;
    CZNTServices services;
    CZNTLogicParamDialogs paramDialogs;
    ScriptedDialogs scripted;
    FakeLink link;
    TimerRigNotices notices;
    ScriptedCodeSize codeSize;
    CZNTProgram program;
};

inline QString EditText(QDialog& d, int id)
{
    auto* e = ControlOfId<QLineEdit>(d, id);
    return e ? e->text() : QString("<none>");
}
inline int SliderPos(QDialog& d, int id)
{
    auto* s = ControlOfId<QSlider>(d, id);
    return s ? s->value() : -1;
}
// The slider moved by the keys, as a hand on the keyboard moves it.
inline void SlideTo(QDialog& d, int id, int value)
{
    auto* s = ControlOfId<QSlider>(d, id);
    PressKey(s, Qt::Key_Home);
    PressKey(s, Qt::Key_Right, value);
}
// Every control of the dialog with an id in [from, to] that is visible.
inline int VisibleInRange(QDialog& d, int from, int to)
{
    int n = 0;
    for (int id = from; id <= to; ++id)
        if (auto* w = d.findChild<QWidget*>(QStringLiteral("IDC_%1").arg(id)); w && w->isVisible())
            ++n;
    return n;
}

} // namespace kal::testfakes
