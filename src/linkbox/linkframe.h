#pragma once
// Request frames and reply checks of the controller's serial protocol.
//
// A request frame is STX, payload length n (1..250), the payload, ETX and the
// 16-bit sum of the payload bytes, low byte first: n + 5 bytes. Every reply
// begins with the acknowledge byte "!" and then carries, per piece, either a
// one-byte acknowledge body (ACK/NAK) or a data body framed like a request.
#include <QByteArray>

#include <cstdint>

namespace kal::link {

inline constexpr std::uint8_t STX = 0x02;
inline constexpr std::uint8_t ETX = 0x03;
inline constexpr std::uint8_t ACK = 0x06;
inline constexpr std::uint8_t NAK = 0x15;
inline constexpr std::uint8_t ACKNOWLEDGE_BYTE = '!';
inline constexpr std::uint8_t REPEAT_BYTE = '?';
inline constexpr int MAX_PAYLOAD = 250;
inline constexpr int LINK_BUFFER_SIZE = 640; // frame, reply and last-frame buffers

// Called after every chunk of reply bytes: (payload sent, bytes so far, count
// so far, expected length, which it may raise). 0 to go on, else a result code.
using LinkProgressCheck = int (*)(const std::uint8_t* payload, const std::uint8_t* reply, int count,
                                  int* expected);
// Called once the expected bytes are in: checks them and copies the data to
// the destination, never more than `destinationSize` bytes. 0 when good.
using LinkCompletionCheck = int (*)(const std::uint8_t* reply, int count, void* destination,
                                    int destinationSize);

// One piece of a request to the serial link layer.
struct LinkPiece {
    int payloadLength = 0;
    const std::uint8_t* payload = nullptr;
    LinkCompletionCheck completion = nullptr;
    LinkProgressCheck progress = nullptr;
    int expectedLength = 0; // reply bytes expected, framing included
    void* destination = nullptr;
    int destinationSize = 0; // room at the destination; a reply never writes past it
};

// 16-bit sum of the bytes, carries dropped.
std::uint16_t LinkSum(const std::uint8_t* bytes, int count);

// Builds the request frame of the payload; an empty array when the payload is
// empty or longer than 250 bytes.
QByteArray LinkBuildFrame(const QByteArray& payload);

// The reply checks of the command layer.
extern "C" {
int CheckAckReply(const std::uint8_t* payload, const std::uint8_t* reply, int count, int* expected);
int AcceptAckReply(const std::uint8_t* reply, int count, void* destination, int destinationSize);
int CheckDataReply(const std::uint8_t* payload, const std::uint8_t* reply, int count, int* expected);
int AcceptDataReply(const std::uint8_t* reply, int count, void* destination, int destinationSize);
}

} // namespace kal::link
