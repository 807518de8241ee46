/*
 * Registers the analog and comparison classes under their names, and for four of them a reader
 * that hands a value to word inputs. Each reader gets a block and a kind number, returns the
 * matching value and reports through known whether the block offers that kind. registerValues
 * wraps it in the type check. RegisterAnalogClasses has to run before a document with these blocks
 * is loaded.
 */
#include "blocks/analog/register.h"

#include "blocks/analog/analogoutput.h"
#include "blocks/analog/compare.h"
#include "blocks/analog/gain.h"
#include "blocks/analog/pid.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/analog/zonecompare.h"
#include "blocks/arith/wordsource.h"
#include "kinds/typecodes.h"

namespace {

// A source's value of each kind it offers.
template <class Block>
void registerValues(unsigned type, qint32 (*read)(const Block&, int kind, bool& known))
{
    // False means the source has another class or lacks this kind. In the second case value has
    // been overwritten all the same, so the caller must go by the result.
    kal::arith::RegisterWordSource(type, [read](const CZNTBlockItem& source, int kind, qint32& value) {
        const auto* block = dynamic_cast<const Block*>(&source);
        if (!block)
            return false;
        bool known = true;
        value = read(*block, kind, known);
        return known;
    });
}

// Kind 20 is the set count, 21 the current count. The cast is there because mfs_GetSetCount is not
// const; the record is just read.
qint32 counterValue(const CZNTFuncUDCounter& block, int kind, bool& known)
{
    int count = 0;
    block.mf_GetCurrentValues(count);
    known = kind == 20 || kind == 21;
    return kind == 20 ? const_cast<CZNTFuncUDCounter&>(block).mfs_GetSetCount()->mi_Value : count;
}

qint32 speedValue(const CZNTFuncSpeedDetect& block, int kind, bool& known)
{
    // Kind 30 is the period, 31 the current period and 32 the speed. Other kinds also return the
    // speed, but with known false.
    known = kind >= 30 && kind <= 32;
    if (kind == 30)
        return qint32(block.mfui_GetPeriod());
    return qint32(kind == 31 ? block.mfui_GetCurrentPeriod() : block.mfui_GetCurrentSpeedValue());
}

qint32 pwmValue(const CZNTFuncPWM& block, int kind, bool& known)
{
    known = kind == 33 || kind == 34;
    return qint32(kind == 33 ? block.mfui_GetPeriod() : block.mfui_GetCurrentPeriod());
}

qint32 pidValue(const CZNTFuncPID& block, int kind, bool& known)
{
    int manipulated = 0, errorCode = 0;
    block.mf_GetCurrentValues(manipulated, errorCode);
    known = kind == 47 || kind == 48;
    return kind == 47 ? manipulated : errorCode;
}

} // namespace

void RegisterAnalogClasses()
{
    using kal::platform::registerClass;
    registerClass(KAL_CLASS(CZNTFuncCompare));
    registerClass(KAL_CLASS(CZNTFuncZoneCmp));
    registerClass(KAL_CLASS(CZNTFuncSchmitt));
    registerClass(KAL_CLASS(CZNTFuncGain));
    registerClass(KAL_CLASS(CZNTFuncAnalogOutput));
    registerClass(KAL_CLASS(CZNTFuncPID));
    registerClass(KAL_CLASS(CZNTFuncPWM));
    registerClass(KAL_CLASS(CZNTFuncSpeedDetect));
    registerClass(KAL_CLASS(CZNTFuncUDCounter));

    // The type code must belong to the class named in the template argument, or the cast in
    // registerValues fails and the source yields nothing.
    registerValues<CZNTFuncUDCounter>(TypeCode::UDCounter, counterValue);
    registerValues<CZNTFuncSpeedDetect>(TypeCode::SpeedDetect, speedValue);
    registerValues<CZNTFuncPWM>(TypeCode::PWM, pwmValue);
    registerValues<CZNTFuncPID>(TypeCode::PID, pidValue);
}
