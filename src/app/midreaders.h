#pragma once
// Blocks built from a program read back copy the controller's values from
// the decoded objects, and blocks made by the wizard from its items, through
// the readers code generation gives.
#include "blocks/arith/decodedwords.h"
#include "blocks/display/decodedmessages.h"
#include "blocks/logic/logicsources.h"
#include "model/decodedids.h"

struct CZNTServices;

namespace kal::app {

// The reader of decoded objects and wizard items for every block kind: the
// logic and analog blocks' values, the word blocks' inputs and formula, the
// display and messaging blocks' records, and every decoded object's id. The program's services hold it in
// each of those roles.
class MidSourceReader : public CZNTLogicSourceReader,
                        public CZNTDecodedWordReader,
                        public CZNTDecodedMessageReader,
                        public CZNTDecodedIds {
public:
    int mfi_GetObjectId(const CMidBlockItem* item) override;
    bool mfb_ReadMid(const CMidBlockItem* item, ZNTSourceValues& out) override;
    bool mfb_ReadWiz(const CWizBlockItem* item, ZNTSourceValues& out) override;
    bool mfb_ReadWords(const CMidBlockItem* item, kal::arith::ZNTDecodedWords& out) override;
    bool mfb_ReadDisplay(const CMidBlockItem* item, ZNTDecodedDisplay& out) override;
    bool mfb_ReadCallDetect(const CMidBlockItem* item, ZNTDecodedCallDetect& out) override;
    bool mfb_ReadSmr(const CMidBlockItem* item, ZNTDecodedSmr& out) override;
    bool mfb_ReadSms(const CMidBlockItem* item, ZNTDecodedSms& out) override;
    bool mfb_ReadTimeSwitch(const CMidBlockItem* item, ZNTDecodedTimeSwitch& out) override;

    // Makes this the reader of every block kind in `services`.
    void mf_Serve(CZNTServices& services);
};

} // namespace kal::app
