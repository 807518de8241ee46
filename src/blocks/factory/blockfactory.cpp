/*
 * Turns palette ids into drawing objects, finds the id behind an icon name, and supplies palette
 * texts and controller restrictions. Two constant tables, one for signals and one for blocks,
 * serve both creation and text lookup, so an id added there reaches both. Ids in neither table go
 * on to the user function id 20380 or to the user signals held by the document. The range tests
 * for input, output and analog signals and the series test use literal ids instead of the tables,
 * so they have to be kept in step by hand.
 */
#include "blocks/factory/blockfactory.h"

#include "kinds/blockkinds.h"
#include "platform/codepage.h"

#include "blocks/analog/analogoutput.h"
#include "blocks/analog/compare.h"
#include "blocks/analog/gain.h"
#include "blocks/analog/pid.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/analog/zonecompare.h"
#include "blocks/arith/addition.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/division.h"
#include "blocks/arith/multiplication.h"
#include "blocks/arith/subtraction.h"
#include "blocks/display/calldetect.h"
#include "blocks/display/display.h"
#include "blocks/display/gsmsms.h"
#include "blocks/display/rtc.h"
#include "blocks/display/smr.h"
#include "blocks/logic/alt.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "blocks/logic/setreset.h"
#include "blocks/logic/shift.h"
#include "model/accusiginfo.h"
#include "model/doc.h"
#include "model/sig.h"
#include "model/userfunc.h"
#include "platform/strings.h"

#include <map>

namespace kal::factory {
namespace {

// The icon string is both handed to the new CZNTSig and compared in mfi_GetPaletteIdOfIcon, so
// changing a spelling here also changes which names are found again.
struct SignalEntry {
    const char* icon;
    // A nonzero value replaces the number the caller passes: 20221 is created with number 6
    // whatever is asked for, while 20100 holds 0 and takes the caller's number.
    unsigned number; // 0: the caller's number
    unsigned text;
};

// The map is built on the first call and shared afterwards. It iterates in ascending id order, so
// of two entries with the same icon name the lower id would be found.
const std::map<int, SignalEntry>& signalTable()
{
    static const std::map<int, SignalEntry> table{
        {20100, {"BINARY OUTPUT", 0, 13013}}, {20101, {"OUTPUT S", 0, 13014}}, {20102, {"LIGHT", 0, 13015}},
        {20103, {"LED", 0, 13016}}, {20104, {"RELAY COIL", 0, 13017}}, {20105, {"MAGNETIC CONTACTOR", 0, 13018}},
        {20106, {"ELECTRO MAGNETIC BULB", 0, 13019}}, {20107, {"CYLINDER", 0, 13020}}, {20108, {"MOTOR", 0, 13021}},
        {20109, {"BUZZER", 0, 13022}}, {20110, {"VENTILATION FAN", 0, 13023}}, {20111, {"HEATER", 0, 13024}},
        {20112, {"ELECTRO MAGNETIC CLUTCH", 0, 13025}}, {20113, {"ASI CONTROL", 1, 13286}},
        {20114, {"ASI OUTPUT", 0, 13287}}, {20115, {"AUTO LCD LIGHT NOT ALLOWED", 2, 61496}},
        {20116, {"LCD LIGHT CONTROLLER", 3, 61497}}, {20117, {"DISPLAY FB CONTROLLER", 4, 61498}},
        {20200, {"BINARY INPUT AC", 0, 13001}}, {20201, {"BINARY INPUT DC", 0, 13265}},
        {20202, {"ANALOG INPUT DC", 0, 13266}}, {20203, {"ANALOG INPUT PT100", 0, 61969}},
        {20204, {"ANALOG INPUT TC", 0, 61970}}, {20205, {"METER", 0, 13012}}, {20206, {"INPUT S", 0, 13002}},
        {20207, {"TOGGLE SWITCH", 0, 13003}}, {20208, {"PUSH SWITCH", 0, 13004}}, {20209, {"LIMIT SENSOR", 0, 13005}},
        {20210, {"HOTLINE SENSOR", 0, 13006}}, {20211, {"HUMAN SENSOR", 0, 13007}}, {20212, {"RELAY POINT", 0, 13008}},
        {20213, {"ROTARY ENCODE", 0, 13009}}, {20214, {"PULSE GENERATOR", 0, 13010}}, {20215, {"BATTERY", 0, 13011}},
        {20216, {"CONTINUOUS ON", 1, 13147}}, {20217, {"CONTINUOUS OFF", 2, 13148}},
        {20218, {"1 SECOND CLOCK", 3, 13149}}, {20219, {"TIME SWITCH ERROR", 4, 13150}},
        {20220, {"SUMMER TIME STATUS", 5, 13267}}, {20221, {"ASI STATUS 1", 6, 13283}},
        {20222, {"ASI STATUS 2", 7, 13284}}, {20223, {"ASI INPUT", 0, 13285}}, {20224, {"ENTER KEY", 1, 13151}},
        {20225, {"ESC KEY", 2, 13152}}, {20226, {"+ KEY", 3, 13153}}, {20227, {"- KEY", 4, 13154}},
        {20228, {"UP KEY", 5, 13156}}, {20229, {"DOWN KEY", 6, 13157}}, {20230, {"RIGHT KEY", 7, 13158}},
        {20231, {"LEFT KEY", 8, 13159}}, {20232, {"INITIAL PULSE NORMAL OPEN", 8, 61488}},
        {20233, {"INITIAL PULSE NORMAL CLOSE", 9, 61489}}, {20234, {"CD ON", 12, 61492}},
        {20235, {"GSM NETWORK REGISTRATION", 13, 61493}}, {20236, {"REMOTE ACCESS", 14, 61494}},
        {20237, {"DCF77 DECODING ACTIVE", 10, 61955}}, {20238, {"DCF77 DECODING SUCCESSFUL", 11, 61956}},
        {20239, {"DCF77 DECODING UNSUCCESSFUL", 15, 61957}}, {20240, {"ANALOG INPUT ERROR FLAG", 0, 61971}},
        {20241, {"2DA POWER SUPPLY", 16, 61974}}};
    return table;
}

using BlockCreator = CZNTDrawObj* (*)(QPoint, unsigned, CZNTDoc*);

// A constructor has no address, so this wraps one in a plain function that fits BlockCreator. A
// class listed in the block table must derive from CZNTDrawObj and have a constructor taking
// position, number and document.
template <class Block>
CZNTDrawObj* make(QPoint position, unsigned number, CZNTDoc* doc)
{
    return new Block(position, number, doc);
}

// Both creation and mfb_HasCreator test the pointer, so an entry with a null creator would still
// have a palette text but create nothing.
struct BlockEntry {
    BlockCreator create; // NULL: the kind is not in the program yet
    unsigned text;
};

// One line per block kind of the function and logic palettes.
const std::map<int, BlockEntry>& blockTable()
{
    // The user function, 20380, is not listed because its constructor takes pin counts and a
    // height, which BlockCreator cannot carry.
    static const std::map<int, BlockEntry> table{
        {20300, {make<CZNTFuncBool>, 13026}}, {20301, {make<CZNTFuncSetReset>, 13027}},
        {20302, {make<CZNTFuncDelay>, 13028}}, {20303, {make<CZNTFuncOneShot>, 33155}},
        {20304, {make<CZNTFuncPulse>, 13030}}, {20305, {make<CZNTFuncAlt>, 13031}},
        {20306, {make<CZNTFuncCounter>, 13033}}, {20307, {make<CZNTFuncUDCounter>, 13264}}, {20308, {make<CZNTFuncFlicker>, 13032}},
        {20309, {make<CZNTFuncCompare>, 13034}}, {20310, {make<CZNTFuncRTC>, 13035}}, {20311, {make<CZNTFuncGain>, 13036}}, {20312, {make<CZNTFuncSchmitt>, 13043}},
        {20313, {make<CZNTFuncZoneCmp>, 13044}}, {20314, {make<CZNTFuncDisplay>, 13045}}, {20315, {make<CZNTFuncRetTimer>, 13048}},
        {20316, {make<CZNTFuncSpeedDetect>, 33165}}, {20317, {make<CZNTFuncPWM>, 33156}}, {20318, {make<CZNTFuncAddition>, 33149}},
        {20319, {make<CZNTFuncSubtraction>, 33159}}, {20320, {make<CZNTFuncMultiplication>, 33154}},
        {20321, {make<CZNTFuncDivision>, 33152}}, {20322, {make<CZNTFuncCalculation>, 33153}},
        {20323, {make<CZNTFuncShift>, 33157}}, {20324, {make<CZNTFuncGSMSMS>, 61600}},
        {20325, {make<CZNTFuncRandomOneShot>, 33141}}, {20326, {make<CZNTFuncDelayOneShot>, 33151}},
        {20327, {make<CZNTFuncDelayAlt>, 33150}}, {20328, {make<CZNTFuncAnalogOutput>, 61960}}, {20329, {make<CZNTFuncPID>, 61959}},
        {20330, {make<CZNTFnSMR>, 33216}}, {20331, {make<CZNTFnCallDetect>, 33217}}, {20400, {make<CZNTFuncAnd>, 13037}},
        {20401, {make<CZNTFuncOr>, 13038}}, {20402, {make<CZNTFuncNot>, 13039}}, {20403, {make<CZNTFuncXOr>, 13040}},
        {20404, {make<CZNTFuncNand>, 13041}}, {20405, {make<CZNTFuncNor>, 13042}}};
    return table;
}

} // namespace

// Signals are searched before block kinds. The user signals of a document are not searched, so a
// name that only they carry gives -1.
int mfi_GetPaletteIdOfIcon(const QByteArray& iconName)
{
    for (const auto& [id, entry] : signalTable())
        if (iconName == entry.icon)
            return id;
    // A kind without a palette name or with command 0 is skipped, so this loop cannot return 0 as
    // an id.
    for (const BlockKind& kind : ::BlockKinds())
        if (kind.paletteName && kind.paletteCommand && iconName == kind.paletteName)
            return kind.paletteCommand;
    return -1;
}

// The bounds are inclusive and match the first and last input entries of the signal table; an
// input added after 20241 needs the limit raised here.
bool mfb_IsInputSignalId(int id)
{
    return id >= 20200 && id <= 20241;
}

// Creation derives the kind of a signal from this test, so a table entry for an output outside the
// range would be created with kind 0, like an input.
bool mfb_IsOutputSignalId(int id)
{
    return id >= 20100 && id <= 20117;
}

// The built-in analog ids are the three analog inputs and the meter. The error flag 20240 is not
// one of them, although its icon name begins with ANALOG INPUT.
bool mfb_IsAnalogSignalId(const CZNTDoc* program, int id)
{
    if (id >= 20202 && id <= 20205)
        return true;
    const CZNTAccUSigInfo* info = program ? program->mfpC_GetAccUSigInfo(quint16(id)) : nullptr;
    // A user signal is analog when its flag is 1 and its kind is not 3. The range test keeps
    // built-in ids out whatever the document returns for them, so 20300 gives false.
    return !(id >= 20100 && id <= 20405) && info && info->mi_Kind != 3 && info->mi_Flag == 1;
}

// There is no document to ask, so an id known only as a user signal gives false here even though
// mfpC_CreatePaletteObject can create it.
bool mfb_HasCreator(int id)
{
    if (signalTable().count(id) || id == 20380)
        return true;
    const auto it = blockTable().find(id);
    return it != blockTable().end() && it->second.create;
}

// The first match decides, in the order signals, blocks, user function, user signals. The letter
// reaches only signals and the shape only the user function. The caller receives a plain new
// object to take over, and must expect null for an unknown id or for a user signal id without a
// document.
CZNTDrawObj* mfpC_CreatePaletteObject(int id, QPoint position, unsigned letter, unsigned number, CZNTDoc* doc,
                                      const ZNTUserFuncShape& uf)
{
    if (const auto it = signalTable().find(id); it != signalTable().end()) {
        const SignalEntry& e = it->second;
        const int kind = mfb_IsOutputSignalId(id) ? 1 : 0;
        // This is the same range as in mfb_IsAnalogSignalId, so the two must change together.
        const int deviceType = (id >= 20202 && id <= 20205) ? 1 : 0;
        return new CZNTSig(position, e.icon, letter, e.number ? e.number : number, deviceType, kind, doc);
    }
    if (const auto it = blockTable().find(id); it != blockTable().end())
        return it->second.create ? it->second.create(position, number, doc) : nullptr;
    if (id == 20380) {
        // The empty name selects both the constructor and the registered mark set below, so a
        // named block is marked 1 and an unnamed one 0.
        CZNTUserFunc* block = uf.registeredName.isEmpty()
            ? new CZNTUserFunc(position, int(number), uf.bitInputs, uf.wordInputs, uf.bitOutputs, uf.wordOutputs,
                               uf.height, doc)
            : new CZNTUserFunc(position, int(number), uf.bitInputs, uf.wordInputs, uf.bitOutputs, uf.wordOutputs,
                               uf.registeredName, uf.height, doc);
        block->mf_SetRegistered(uf.registeredName.isEmpty() ? 0 : 1);
        return block;
    }
    const CZNTAccUSigInfo* info = doc ? doc->mfpC_GetAccUSigInfo(quint16(id)) : nullptr;
    if (!info)
        return nullptr;
    // For a user signal the number is used as passed, and the document's entry supplies the device
    // type and kind that are computed from the id for built-in signals.
    return new CZNTSig(position, info->mC_Name, letter, number, info->mi_Flag, info->mi_Kind, doc);
}

unsigned mfui_SeriesRefusal(int id, int series, int controllerType)
{
    // Controller types 3 to 9 count as second series even when the series argument is 0.
    const bool second = series == 1 || (controllerType >= 3 && controllerType <= 9);
    // The condition groups as (type 2 or second series) ? 0 : 33055. For 20222 on series 0, type 2
    // gives 0 and type 1 gives 33055.
    if (id == 20113 || id == 20114 || (id >= 20221 && id <= 20223))
        return controllerType == 2 || second ? 0 : 33055;
    // Conversion, older-format saving, paste and drop refuse a block of a
    // second-series kind on the first series: its palette button does too.
    const BlockKind* kind = FindBlockKindByPaletteCommand(id);
    // The ranges cover signals, while blocks are restricted through their kind's secondSeries
    // mark. With series 0, 20232 is refused with 61504 on type 2 and allowed on type 3.
    const bool secondOnly = (id >= 20115 && id <= 20117) || (id >= 20232 && id <= 20239) || id == 20241
        || (kind && kind->secondSeries);
    return secondOnly && !second ? 61504 : 0;
}

QString mfC_GetPaletteText(const CZNTDoc* program, int id)
{
    using kal::platform::LoadString;
    if (const auto it = signalTable().find(id); it != signalTable().end())
        return LoadString(it->second.text);
    if (const auto it = blockTable().find(id); it != blockTable().end())
        return LoadString(it->second.text);
    // These ids have a text but no entry in the tables above, and three of them share text 13174.
    static const std::map<int, unsigned> controls{{8031, 13168}, {8032, 13169}, {8033, 13170}, {8034, 13171},
                                                  {8035, 61469}, {8112, 13174}, {8115, 13174}, {8179, 13174},
                                                  {8447, 61471}, {8448, 61470}, {32888, 13175}};
    if (const auto it = controls.find(id); it != controls.end())
        return LoadString(it->second);
    // User signal names are stored as code page 1251 bytes and need converting, unlike the texts
    // loaded by id.
    if (const CZNTAccUSigInfo* info = program ? program->mfpC_GetAccUSigInfo(quint16(id)) : nullptr)
        return kal::platform::fromCp1251(info->mC_Name);
    return {};
}

QString mfC_ToolTipText(const QString& text)
{
    QString tip = text;
    if (const qsizetype at = tip.indexOf(QLatin1Char('(')); at >= 0)
        tip = tip.left(at) + QStringLiteral("\r\n") + tip.mid(at);
    // The cut comes after the insertion, so the two line-break characters count towards the 63.
    // "Timer (on)" becomes "Timer ", the break, then "(on)"; the space before the bracket stays.
    return tip.left(63);
}

} // namespace kal::factory
