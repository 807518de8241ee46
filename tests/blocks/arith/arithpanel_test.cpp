// The arithmetic blocks' dialogs opened by a double click on a real
// program: which controls show, what the combos hold, the write-protect
// refusal, the results each block keeps after OK and what the refresh after
// OK does to blocks fed by others.
#include "appstate/zntapp.h"
#include "blocks/arith/addition.h"
#include "blocks/arith/division.h"
#include "blocks/arith/multiplication.h"
#include "blocks/arith/register.h"
#include "blocks/arith/subtraction.h"
#include "blocks/arith/wordeditdialogs.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/logicclasses.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/wordsources.h"
#include "common/fbdwiring.h"
#include "common/scripteddialogs.h"
#include "common/scriptedmessages.h"
#include "common/testservices.h"
#include "common/userinput.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace kal::testfakes;

namespace {

// Runs each test on a real program whose FBD document is the only one given to the services. SetUp
// registers the classes and word sources before it creates the program, then points the services
// at the dialog hosts held as members. A test places its blocks, queues a script with run.next and
// calls OnLButtonDblClk, which opens the dialog and plays the script before it returns.
class ArithPanel : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterArithClasses();
        RegisterLogicClasses();
        RegisterLogicWordSources();
        // Type 3, the first controller of the second series.
        program = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
        ASSERT_TRUE(program);
        fbd = program.mp_Fbd.get();
        // Stops the test here if type 3 no longer maps to series 1, as the checks would then run
        // on another kind of controller.
        ASSERT_EQ(fbd->mfi_Series(), 1);
        services = std::make_unique<TestServices>(std::initializer_list<CZNTDoc*>{fbd});
        services->services.mp_WordEdit = &wordEdit;
        services->services.mp_ParamDialogs = &logicDialogs;
        services->services.mp_CodeSize = &codeSize;
    }
    void TearDown() override
    {
        // Drops the services while the objects they point to still live. Members are destroyed in
        // reverse order of declaration, so wordEdit, logicDialogs and codeSize would otherwise go
        // first.
        services.reset();
    }
    template <class T>
    T* place(unsigned number)
    {
        return AddBlock(*fbd, new T(QPoint(100, 60 * int(number)), number, fbd), number);
    }
    void connect(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
    {
        AddWire(*fbd, from, fromPin, to, toPin);
        // Tells the receiving block about its pin once the wire is there to be looked up, so this
        // call comes after AddWire.
        to->mf_WireConnected(toPin);
    }
    // Double click with constants typed into A and B, then OK.
    void confirm(CZNTBlockItem* block, const QString& a, const QString& b)
    {
        run.next([&](QDialog& d) {
            if (!a.isNull())
                TypeInto(d, 8457, a);
            if (!b.isNull())
                TypeInto(d, 8454, b);
            PressOk(d);
        });
        block->OnLButtonDblClk(0);
    }

    CZNTProgram program;
    CFBDDoc* fbd = nullptr;
    std::unique_ptr<TestServices> services;
    CZNTWordEditDialogs wordEdit;
    CZNTLogicParamDialogs logicDialogs;
    ScriptedCodeSize codeSize;
    ScriptedMessages messages;
    ScriptedDialogs run;
};

TEST_F(ArithPanel, UnwiredInputsShowConstantEditsWithTheirRanges)
{
    struct Case {
        CZNTArithBlock* block;
        const char* caption;
        const char* range;
        const char* divisor;
    };
    // Numbers follow the table order, which is also the order expected of run.opened. A new
    // division starts with 1 in B where the others start with 0.
    const Case cases[] = {
        {place<CZNTFuncAddition>(1), "Сложение", "(от -32768 до 32767)", "0"},
        {place<CZNTFuncSubtraction>(2), "Вычитание", "(от -32768 до 32767)", "0"},
        {place<CZNTFuncMultiplication>(3), "Умножение", "(от -32768 до 32767)", "0"},
        {place<CZNTFuncDivision>(4), "Деление", "(от -32767 до 32767)", "1"},
    };
    for (const Case& c : cases) {
        run.next([&c](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.caption));
            for (int id : {8460, 8461})
                EXPECT_EQ(ControlOfId<QLabel>(d, id)->text(), QString::fromUtf8(c.range)) << c.caption << id;
            for (int id : {8457, 8454}) {
                // isHidden asks whether the control itself was hidden, so the answer does not
                // depend on the dialog being on screen as isVisible would.
                EXPECT_FALSE(ControlOfId<QLineEdit>(d, id)->isHidden()) << c.caption;
                // Six characters are just enough for "-32768".
                EXPECT_EQ(ControlOfId<QLineEdit>(d, id)->maxLength(), 6) << c.caption;
            }
            for (int id : {8455, 8456})
                EXPECT_TRUE(ControlOfId<QComboBox>(d, id)->isHidden()) << c.caption;
            EXPECT_EQ(ControlOfId<QLineEdit>(d, 8454)->text(), QString::fromUtf8(c.divisor)) << c.caption;
        });
        c.block->OnLButtonDblClk(0);
    }
    // A dialog that failed to open would skip the checks in its script, so this list proves that
    // each block opened one, from its own template.
    EXPECT_EQ(run.opened, (QStringList{"IDD_1421", "IDD_2077", "IDD_2078", "IDD_2079"}));
}

TEST_F(ArithPanel, AValueChosenForASubtractionArrivesWithItsOk)
{
    auto* counter = place<CZNTFuncCounter>(5);
    // The set count 20 and the current count 42 differ so that the result tells which was read: 42
    // - 2 = 40, against 20 - 2 = 18.
    counter->mf_SetCount(20);
    int current = 42;
    counter->mf_SetCurrentValues(current);
    auto* sub = place<CZNTFuncSubtraction>(2);
    connect(counter, 3, sub, 1);
    run.next([](QDialog& d) {
        ControlOfId<QComboBox>(d, 8455)->setCurrentIndex(1);
        TypeInto(d, 8454, "2");
        PressOk(d);
    });
    sub->OnLButtonDblClk(0);
    // The record keeps the kind of the value, 6, and not the combo row 1 that was picked.
    EXPECT_EQ(sub->mfs_GetInputA()->mi_Value, 6);
    EXPECT_EQ(sub->mfi_GetValueA(), 42);
    EXPECT_EQ(sub->mfi_GetResult(), 40);
}

} // namespace
