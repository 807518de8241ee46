#pragma once
// Result codes of the controller link. Callers show them through the
// application's message table, so the numbers are part of the interface.

namespace kal::link {

enum LinkError : int {
    LinkOk = 0,
    LinkPayloadTooLong = -1,     // payload above 250 bytes; nothing sent
    LinkCannotOpen = 256,        // device missing or held by another process
    LinkCannotSetup = 257,       // device is not a usable serial line
    LinkNoThread = 258,          // the port's I/O thread could not start
    LinkUnknownPort = 259,       // port name not recognised
    LinkAlreadyOpen = 260,       // the link object already holds a link
    LinkNoSlot = 261,            // all 32 link (or simulator) slots in use
    LinkNotOpen = 512,           // handle not open or out of range
    LinkCloseBusy = 513,         // handle is inside a transaction
    LinkOtherProcess = 515,      // handle belongs to another process
    LinkNoResponse = 768,        // no acknowledge byte / no reply in time
    LinkSendFailed = 769,        // output held, write failed, or did not leave
    LinkParityError = 770,
    LinkOverrunError = 771,
    LinkFramingError = 772,
    LinkHandleInvalid = 774,     // transaction on a closed or foreign handle
    LinkHandleBusy = 775,        // the handle already has a transaction running
    LinkBadReply = 776,          // malformed reply
    LinkReplyBroken = 777,       // reply broke off after it had begun
    LinkRefused = 779,           // the controller answered NAK
    LinkSumError = 780,          // 16-bit sum of a data reply does not match
};

} // namespace kal::link
