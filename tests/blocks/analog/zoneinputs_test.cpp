// The zone compare block on a real program: its record in the file, and the
// display mode its names take when retentive timers of both modes feed it
// (that of the timer on the variable value A).
#include "analogprogram.h"
#include "appstate/zntapp.h"
#include "blocks/analog/zonecompare.h"
#include "blocks/analog/register.h"
#include "blocks/arith/register.h"
#include "blocks/logic/logicclasses.h"
#include "blocks/logic/rettimer.h"
#include "common/fbdwiring.h"
#include "model/fbddoc.h"
#include "model/pin.h"
#include "model/programfile.h"
#include "model/register.h"
#include "platform/archive.h"
#include "platform/codepage.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace kal::testfakes;

namespace {

// The analog blocks' program, with blocks placed under the next number and
// wired from their word output (else their bit output).
class ZoneInputs : public AnalogProgram {
protected:
    template <class T>
    T* place(T* block)
    {
        return add(block);
    }
    void wire(CZNTBlockItem* from, CZNTBlockItem* to, int toPin)
    {
        int out = PinOfType(from, PIN_WORD_OUT);
        if (out < 0)
            out = PinOfType(from, PIN_BIT_OUT);
        AnalogProgram::wire(from, out, to, toPin);
    }
};

TEST_F(ZoneInputs, FileKeepsRecordsAndOptionAndTheNamesFollowTheTimerOnA)
{
    auto* zone = place(new CZNTFuncZoneCmp(QPoint(300, 300), 0, fbd));
    auto* hours = place(new CZNTFuncRetTimer(QPoint(100, 300), 0, fbd));
    auto* minutes = place(new CZNTFuncRetTimer(QPoint(100, 400), 0, fbd));
    minutes->mf_SetTimeUnit(1);
    wire(hours, zone, 1);
    wire(minutes, zone, 2);
    zone->mfs_GetInput(1)->mi_Value = 18;
    zone->mfs_GetInput(2)->mi_Value = 18;
    *zone->mfs_GetInput(3) = {0, 0, 77};
    zone->mf_SetOption(1);
    zone->mfps_GetInputA();
    zone->mfps_GetInputB();
    zone->mfps_GetInputC();
    zone->mf_PrepareMonitorStr(0);
    EXPECT_EQ(kal::platform::fromCp1251(zone->mfC_GetMonitorText()),
              QString::fromUtf8("Дата: SetHour\nМаленький: SetHour\nБольшой: 77"));

    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        kal::platform::Archive out(&buffer, kal::platform::Archive::Mode::Store);
        out.setFormat({350, 350, false});
        zone->Serialize(out);
    }
    const char* tail = bytes.constData() + bytes.size() - 40;
    const qint32 words[10] = {'B', qint32(hours->mfui_GetDeviceNo()), 18, 'B', qint32(minutes->mfui_GetDeviceNo()), 18, 0, 0, 77, 1};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(qFromLittleEndian<qint32>(tail + 4 * i), words[i]) << i;
}

} // namespace
