/*
 * Holds a Boolean expression as text, in which digits 0 to 3 are the inputs, 4 is the block itself
 * and the signs ! * + ^ are the operators. From it come the gate icon and the readable monitor
 * text with real device names. When a wire it uses is deleted, the expression is set aside as
 * pending, and reconnecting such an input brings it back. The block owns the rule objects in
 * mC_Rules and deletes them before taking new ones and in its destructor.
 */
#include "blocks/logic/funcbool.h"

#include "blocks/logic/blockidentity.h"
#include "blocks/logic/boolformula.h"
#include "blocks/logic/booltrace.h"
#include "blocks/logic/fbdservices.h"
#include "blocks/logic/logicsources.h"
#include "blocks/logic/paramedit.h"
#include "blocks/logic/pintable.h"
#include "model/doc.h"
#include "model/pin.h"
#include "platform/codepage.h"
#include "platform/collections.h"
#include "synthesis/rule.h"

using kal::platform::Archive;
using namespace kal::logic;

KAL_IMPLEMENT_SERIAL(CZNTFuncBool, CZNTBlockItem, 0)

namespace {

constexpr ZNTPinLayout kBoolPins[] = {{0, 6, 0, PIN_BIT_IN},
                                {0, 18, 0, PIN_BIT_IN},
                                {0, 30, 0, PIN_BIT_IN},
                                {0, 42, 0, PIN_BIT_IN},
                                {36, 24, 1, PIN_BIT_OUT}};

// An expression longer than any buffer it goes into is damaged.
void CheckStoredExpression(const QByteArray& expression)
{
    // A length equal to the limit still passes. Serialize calls this before it assigns, so a
    // refused record leaves the block's expression and rules as they were.
    if (expression.size() > kMaxBoolExpression)
        throw kal::platform::ArchiveError(kal::platform::ArchiveError::Generic);
}

} // namespace

CZNTFuncBool::CZNTFuncBool()
{
    SetLogicBlockIdentity(this, "BOOLEAN", 1);
}

CZNTFuncBool::CZNTFuncBool(QPoint position, unsigned blockNo, CZNTDoc* doc) : CZNTBlockItem(position, 36, 48, doc)
{
    SetLogicBlockIdentity(this, "BOOLEAN", blockNo);
    mf_CreatePins();
}

CZNTFuncBool::~CZNTFuncBool()
{
    mf_DeleteRules();
}

void CZNTFuncBool::mf_DeleteRules()
{
    // Deleting the objects leaves dead pointers in the list; clearing it lets the destructor run
    // this again without deleting twice.
    qDeleteAll(mC_Rules);
    mC_Rules.clear();
}

void CZNTFuncBool::mf_CreatePins()
{
    CreatePinsFromTable(this, kBoolPins);
}

void CZNTFuncBool::Serialize(Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    if (ar.IsStoring()) {
        ar << mC_LogicalExp;
        kal::platform::SerializeObjectArray(ar, mC_Rules);
        return;
    }
    QByteArray expression;
    ar >> expression;
    CheckStoredExpression(expression);
    mC_LogicalExp = expression;
    // The gate name is not in the record, so it is worked out from the expression just read.
    mf_UpdateIconName();
    mf_DeleteRules();
    kal::platform::SerializeObjectArray(ar, mC_Rules);
}

void CZNTFuncBool::mf_DrawIcon(ZNTPaintContext& dc)
{
    // The picture is the one of the gate the expression amounts to.
    const QByteArray own = mC_IconName;
    // The gate's name stands in for the block's own only during the base-class drawing, then the
    // own name is put back.
    mC_IconName = mC_IconLogicalName;
    CZNTBlockItem::mf_DrawIcon(dc);
    mC_IconName = own;
}

QByteArray CZNTFuncBool::mfC_IconNameOf(const QByteArray& expression)
{
    // The left side tells whether the output is inverted, the right side which gate it is: 4=0*1
    // gives AND, !4=0*1 gives NAND. Without an equals sign the right side counts as empty and the
    // general name is used.
    const qsizetype eq = expression.indexOf('=');
    const QByteArray head = eq < 0 ? expression : expression.left(eq);
    const QByteArray body = eq < 0 ? QByteArray() : expression.mid(eq + 1);
    const bool negated = head.contains('!');
    if (body.isEmpty())
        return "BOOLEAN";
    // True when the operator occurs and no other one does; digits and brackets do not matter.
    // 0*1+2 fails for both * and +, and so ends as BOOLEAN.
    auto usesOnly = [&body](char op) {
        if (!body.contains(op))
            return false;
        for (char other : {'*', '+', '^', '!'})
            if (other != op && body.contains(other))
                return false;
        return true;
    };
    // True for a right side inverted as a whole, such as !0 or !(0). Together with an inverted
    // output the two cancel, so 4=!0 is NOT but !4=!0 is BOOLEAN.
    const bool wholly = body.startsWith('!') && (body.size() == 2 || (body.size() > 1 && body[1] == '(' && body.endsWith(')')));
    if (usesOnly('*'))
        return negated ? "NAND" : "AND";
    if (usesOnly('+'))
        return negated ? "NOR" : "OR";
    if (usesOnly('^'))
        return negated ? "BOOLEAN" : "XOR";
    if (usesOnly('!'))
        return (wholly != negated) ? "NOT" : "BOOLEAN";
    // A lone input passes straight through, so only an inverted output, as in !4=0, makes it a
    // NOT.
    if (body.size() == 1)
        return negated ? "NOT" : "BOOLEAN";
    return "BOOLEAN";
}

void CZNTFuncBool::mf_UpdateIconName()
{
    mC_IconLogicalName = mfC_IconNameOf(mC_LogicalExp);
}

QByteArray CZNTFuncBool::mfC_WrapMonitorText(const QByteArray& text)
{
    QByteArray out;
    // Cuts by bytes, which suits the single-byte code page of the operator words. 45 bytes give
    // lines of 20, 20 and 5; exactly 40 give two full lines and an empty third.
    const qsizetype pieces = text.size() / 20;
    for (qsizetype i = 0; i <= pieces; ++i) {
        if (i > 0)
            out += '\n';
        out += text.mid(i * 20, 20);
    }
    return out;
}

int CZNTFuncBool::mfi_OperatorStyle() const
{
    // A schematic copy asks its FBD partner.
    if (CZNTFbdServices* fbd = FbdServices(mp_Doc))
        return fbd->mfb_GetBoolOperator();
    if (CZNTFbdServices* fbd = FbdServices(mp_Doc ? mp_Doc->mfpC_GetPartnerDoc() : nullptr))
        return fbd->mfb_GetBoolOperator();
    // With no FBD services on either side the texts use words.
    return 1;
}

void CZNTFuncBool::mf_PrepareMonitorStr(int printing)
{
    // Printing leaves the last text standing; only the other calls clear and rebuild it.
    if (printing == 1)
        return;
    mC_MonitorText.clear();
    if (mC_LogicalExp.isEmpty())
        return;
    const bool words = mfi_OperatorStyle() == 1;
    int baseInputs = 0, baseOutputs = 0;
    if (mp_Doc)
        mp_Doc->mf_GetBaseIoCounts(baseInputs, baseOutputs);
    QByteArray inputs[4];
    for (int i = 0; i < 4; ++i) {
        unsigned letter = 0, number = 0;
        // An input without a known device is shown by its pin number, D0 to D3.
        inputs[i] = mfb_GetConnectDeviceInfo(i, letter, number)
            ? CZNTBlockItem::mf_GetDeviceName(letter, number, baseInputs, baseOutputs)
            : QByteArray("D") + char('0' + i);
    }
    auto word = [](const char16_t* text) { return kal::platform::toCp1251(QStringView(text)); };
    QByteArray text;
    // Each known character becomes one token followed by a space, and unknown ones are dropped.
    // With symbols and no wires, 4=0*!1 becomes the block's own name followed by = D0 * ! D1.
    for (char c : mC_LogicalExp) {
        QByteArray token;
        switch (c) {
        case '0': case '1': case '2': case '3': token = inputs[c - '0']; break;
        case '4': token = mf_GetDeviceName(); break;
        case '!': token = words ? word(u"НЕ") : QByteArray("!"); break;
        case '*': token = words ? word(u"И") : QByteArray("*"); break;
        case '+': token = words ? word(u"ИЛИ") : QByteArray("+"); break;
        case '^': token = words ? word(u"исключающее ИЛИ") : QByteArray("^"); break;
        case '(': case ')': case '=': token = QByteArray(1, c); break;
        default: continue;
        }
        text += token + ' ';
    }
    mC_MonitorText = mfC_WrapMonitorText(text);
}

bool CZNTFuncBool::mfb_InputHasSource(int pin) const
{
    return TraceBoolInputSource(this, pin);
}

void CZNTFuncBool::mf_WireConnected(int pin)
{
    // Only the four inputs count, and only once the new wire leads to a real source.
    if (pin < 0 || pin > 3 || !mfb_InputHasSource(pin))
        return;
    if (IsGeneratingCode(mp_Doc))
        return;
    // The pending expression returns only through an input it uses: with 4=0*1 set aside, a wire
    // to pin 2 changes nothing.
    if (mC_PendingExp.isEmpty() || !mC_PendingExp.contains(char('0' + pin)))
        return;
    mC_LogicalExp = mC_PendingExp;
    mf_PrepareMonitorStr(0);
    // The pending copy is dropped only after a text could be built; otherwise it stays for the
    // next connection.
    if (!mC_MonitorText.isEmpty()) {
        mC_PendingExp.clear();
        mf_UpdateIconName();
        mf_UpdatePartnerItem(0);
    }
}

void CZNTFuncBool::mf_WireDeleted(int pin)
{
    if (!mfb_IsFbdDoc() || IsGeneratingCode(mp_Doc))
        return;
    if (mC_LogicalExp.isEmpty() || pin < 0 || pin > 3 || !mC_LogicalExp.contains(char('0' + pin)))
        return;
    // mC_LogicalExp itself stays in place; only the icon and the monitor text go back to the blank
    // state until the wire returns.
    mC_PendingExp = mC_LogicalExp;
    mC_IconLogicalName = "BOOLEAN";
    mC_MonitorText.clear();
    mf_UpdatePartnerItem(0);
}

void CZNTFuncBool::mf_ResetAfterPaste()
{
    if (!mfb_IsFbdDoc())
        return;
    // Without an expression the general icon is the matching one, the same answer mfC_IconNameOf
    // gives for an empty text.
    mC_LogicalExp.clear();
    mC_MonitorText.clear();
    mC_IconLogicalName = "BOOLEAN";
    mf_DeleteRules();
}

void CZNTFuncBool::mf_UpdateReNumBlk()
{
    if (!mfb_IsFbdDoc())
        return;
    // The text contains device names, so it is rebuilt after renumbering, before the partner block
    // is updated.
    mf_PrepareMonitorStr(0);
    mf_UpdatePartnerItem(0);
}

void CZNTFuncBool::mf_Copy(const CZNTBlockItem* other)
{
    CZNTBlockItem::mf_Copy(other);
    // The rules are not copied: they are owned pointers, and sharing them would make two
    // destructors delete the same objects.
    if (const auto* o = dynamic_cast<const CZNTFuncBool*>(other)) {
        mC_LogicalExp = o->mC_LogicalExp;
        mC_IconLogicalName = o->mC_IconLogicalName;
    }
}

void CZNTFuncBool::mf_CopyFromWiz(const CWizBlockItem* item)
{
    CZNTBlockItem::mf_CopyFromWiz(item);
    ZNTSourceValues v;
    if (!ReadWiz(*this, item, v, 0))
        return;
    // An overlong text is passed over here instead of ending the copy, and the item's rules are
    // still taken over below.
    if (v.expression.size() <= kMaxBoolExpression)
        mC_LogicalExp = v.expression;
    mf_DeleteRules();
    mC_Rules += v.rules; // the item's own objects: the block owns them now
}

void CZNTFuncBool::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    CZNTBlockItem::mf_CopyFromMid(item, keep);
    ZNTSourceValues v;
    // A read-back text longer than the buffers is damaged: the block keeps
    // what it had.
    if (ReadMid(*this, item, v, 0) && v.expression.size() <= kMaxBoolExpression)
        mC_LogicalExp = v.expression;
    // Runs in either case, since the icon follows whichever expression now stands.
    mf_UpdateIconName();
}

bool CZNTFuncBool::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    const auto* o = dynamic_cast<const CZNTFuncBool*>(other);
    // Expressions are compared as text, so 0*1 and 1*0 count as different; the rules are not
    // compared.
    return o && CZNTBlockItem::mfb_IsEqual(other, flag) && mC_LogicalExp == o->mC_LogicalExp;
}

void CZNTFuncBool::OnLButtonDblClk(unsigned)
{
    ZNTParamEditRules rules;
    rules.dialogId = 2008;
    rules.refuseInSchematic = true;
    rules.skipUnchanged = true;
    rules.showsUsedMemory = true;
    // The operator style belongs to the document and not to the block, so it is handed to the
    // dialog beforehand and written back after OK. Reading may fall back to the partner document,
    // but writing goes only to the services of the block's own document.
    rules.beforeDialog = [this](ZNTParamDialogData& data) { data.boolOperator = mfi_OperatorStyle(); };
    rules.afterOk = [this](const ZNTParamDialogData& data) {
        if (CZNTFbdServices* fbd = FbdServices(mp_Doc))
            fbd->mf_SetBoolOperator(data.boolOperator);
    };
    RunOwnParamEdit(this, rules);
}
