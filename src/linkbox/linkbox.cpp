/*
 * Opens a link to a serial port, a modem line or the simulator, and carries the requests of the
 * other commands over it. A payload is wrapped in one link piece with the checks its reply must
 * pass; a failed transaction is recorded as the link error and returned as -1. The shared state is
 * mi_Port, -1 while closed, and mb_Simulator, which selects the route. Open has to succeed before
 * any request, and Close must come before another Open.
 */
#include "linkbox/linkbox.h"

#include "forge/decode.h"
#include "forge/encode.h"
#include "linkbox/linkerrors.h"
#include "linkbox/linkframe.h"
#include "linkbox/linksimulator.h"
#include "linkbox/seriallink.h"
#include "platform/messageservice.h"

#include <atomic>
#include <mutex>

using namespace kal::link;

namespace kal::link {
namespace {

bool isComPort(const QString& name)
{
    const int index = LinkPortIndex(name);
    return index >= 0 && index < MODEM_PORT;
}

// A request of one piece: the payload and how its reply is checked.
LinkPiece requestPiece(const QByteArray& payload, LinkCompletionCheck completion, LinkProgressCheck progress,
                       int expectedLength)
{
    // The piece only points at the payload's bytes, so the payload must outlive the transaction.
    LinkPiece piece;
    piece.payloadLength = int(payload.size());
    piece.payload = reinterpret_cast<const std::uint8_t*>(payload.constData());
    piece.completion = completion;
    piece.progress = progress;
    piece.expectedLength = expectedLength;
    return piece;
}

} // namespace

} // namespace kal::link

std::uint16_t CLinkbox::mui_PLCPassword = 0xFFFF;

CLinkbox::CLinkbox() : mp_Encode(std::make_unique<CEncode>()), mp_Decode(std::make_unique<CDecode>()) {}

// The link is not closed here: callers close it first.
CLinkbox::~CLinkbox() = default;

int CLinkbox::Open(const QString& portName)
{
    return Open(portName, NO_LINE_HANDLE, 9600);
}

// A serial port name is matched first, then "sim1" in any case, and only then does a line handle
// select the modem. Any other name is shown in a message and refused.
int CLinkbox::Open(const QString& portName, int lineHandle, unsigned baud)
{
    if (mi_Port != -1)
        return LinkAlreadyOpen;
    mb_Simulator = 0;
    QString name;
    if (isComPort(portName))
        name = portName;
    else if (portName.compare(QLatin1String("sim1"), Qt::CaseInsensitive) == 0) {
        CLinkSimulator* simulator = LinkSimulator();
        mb_Simulator = 1;
        mi_Port = simulator ? simulator->SimOpen() : -1;
        if (mi_Port < 0) {
            mi_Port = -1;
            mb_Simulator = 0;
            return LinkNoSlot;
        }
        return 0;
    } else if (lineHandle != NO_LINE_HANDLE)
        name = QStringLiteral("MODEM");
    else {
        kal::platform::ShowMessageText(QStringLiteral("PortName = %1").arg(portName));
        return LinkUnknownPort;
    }
    const int result = LinkOpen(name, lineHandle, baud);
    // LinkOpen answers with a port number up to 255 or an error code above it.
    if (result > 255)
        return result;
    mi_Port = result;
    return 0;
}

// The simulator route forgets its port even if the release fails. The serial route keeps mi_Port
// on an error, so Close can be called again.
int CLinkbox::Close()
{
    if (mi_Port == -1)
        return LinkNotOpen;
    if (mb_Simulator) {
        CLinkSimulator* simulator = LinkSimulator();
        const int released = simulator ? simulator->SimClose(mi_Port) : 0;
        mi_Port = -1;
        mb_Simulator = 0;
        return released ? 0 : LinkNotOpen;
    }
    const int result = LinkClose(mi_Port);
    if (result == 0)
        mi_Port = -1;
    return result;
}

void CLinkbox::SetUSHORTValue(std::uint16_t value, std::uint8_t* bytes)
{
    bytes[0] = std::uint8_t(value & 0xFF);
    bytes[1] = std::uint8_t(value >> 8);
}

// Joins two bytes, low byte first, as a signed word: FF FF gives -1.
int CLinkbox::Get2byteData(const std::uint8_t* bytes)
{
    return std::int16_t(std::uint16_t(bytes[0] | (bytes[1] << 8)));
}

void CLinkbox::SetPLCdevices(tagPLCDev* devices, int letter, int first, int count)
{
    for (int i = 0; i < count; ++i)
        devices[i] = tagPLCDev{letter, first + i};
}

int CLinkbox::mfi_SimResult(int result)
{
    // The simulator gave the call no turn: a link failure without an answer.
    if (result == -1)
        SetCommError(LinkNoResponse);
    return result;
}

bool CLinkbox::mfb_Closed()
{
    if (mi_Port != -1)
        return false;
    SetCommError(LinkHandleInvalid);
    return true;
}

int CLinkbox::mfi_SendCommand(const QByteArray& payload)
{
    const LinkPiece piece = requestPiece(payload, AcceptAckReply, CheckAckReply, 1);
    return mfi_LinkResult(LinkTransact(mi_Port, 1, &piece));
}

// expectedLength is the length of the whole reply, destinationSize that of the data alone: 9 and 2
// for one word.
int CLinkbox::mfi_SendDataRequest(const QByteArray& payload, int expectedLength, void* destination,
                                  int destinationSize)
{
    LinkPiece piece = requestPiece(payload, AcceptDataReply, CheckDataReply, expectedLength);
    piece.destination = destination;
    piece.destinationSize = destinationSize;
    return mfi_LinkResult(LinkTransact(mi_Port, 1, &piece));
}

int CLinkbox::mfi_LinkResult(int result)
{
    if (result == 0)
        return 0;
    SetCommError(result);
    return -1;
}
