/*
 * Turns error codes of the link and of program decoding into string ids and shows them as error
 * messages. The two kinds differ for an unknown code: a link error falls back to a general text
 * that includes the code, a decode error shows nothing.
 */
#include "online/errormessages.h"

#include "platform/messageservice.h"

#include <map>

unsigned mfui_CommErrorStringId(int code)
{
    // Built once, at the first call. A gap in the codes, such as 773, takes the fallback id.
    static const std::map<int, unsigned> ids{
        {256, 13103}, {257, 13104}, {258, 13105}, {259, 13207}, {260, 13209}, {261, 13208}, {512, 13106},
        {513, 13107}, {514, 13108}, {515, 13109}, {768, 13210}, {769, 13110}, {770, 13121}, {771, 13111},
        {772, 13112}, {774, 13113}, {775, 13114}, {776, 13115}, {777, 13116}, {778, 13117}, {779, 13118},
        {780, 13119}};
    const auto it = ids.find(code);
    return it == ids.end() ? 13226 : it->second;
}

void ShowCommError(int code, const QString& portLabel)
{
    const unsigned id = mfui_CommErrorStringId(code);
    // Only these two codes name the port; without a label they use the plain message below.
    if ((code == 256 || code == 257) && !portLabel.isEmpty()) {
        kal::platform::ShowMessageAbout(id, portLabel, kal::platform::MessageIcon::Error);
        return;
    }
    kal::platform::ShowMessage(id, kal::platform::MessageIcon::Error, kal::platform::MessageButtons::Ok,
                               id == 13226 ? QString::number(code) : QString());
}

unsigned mfui_DecodeErrorStringId(int code)
{
    switch (code) {
    case 10: return 13205;
    case 11: return 13206;
    case 15: return 13346;
    // The program's inputs and outputs fit no controller type of its series:
    // said like an unsupported program rather than dropping the read unseen.
    case -1: return 13346;
    default: return 0;
    }
}

void ShowDecodeError(int code)
{
    // Id 0, as for code 12, ends here without a message.
    if (const unsigned id = mfui_DecodeErrorStringId(code))
        kal::platform::ShowMessage(id, kal::platform::MessageIcon::Error);
}
