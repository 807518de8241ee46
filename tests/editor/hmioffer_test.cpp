// The offer of the LCD picture when a run starts and the program has a
// display block.
#include "hmishell.h"

#include "model/services.h"
#include "model/speclcdimg.h"

namespace {
// A block the offer counts as a display block.
class DisplayLike : public CZNTBlockItem {
public:
    DisplayLike(QPoint at, unsigned, CZNTDoc* doc) : CZNTBlockItem(at, 36, 36, doc) {}
    unsigned IsA() const override { return 315; }
};
} // namespace

// The question answered as the test says, counting how often it came.
class ScriptedOffer : public CZNTSchematicServices {
public:
    int mfi_AskInsertSpecLCDImg(bool& dontShow) override
    {
        ++asked;
        dontShow = tick;
        return answer;
    }
    void mf_OpenObjectContent(CZNTOle*, bool) override {}
    int asked = 0;
    int answer = 0;
    bool tick = false;
};

class HmiOffer : public HmiShell {
protected:
    void SetUp() override
    {
        HmiShell::SetUp();
        services.mp_Schematic = &offer;
        hmi()->mf_SetServices(&services);
    }
    ScriptedOffer offer;
    CZNTServices services;
};

TEST_F(HmiOffer, TheQuestionComesOnceTheBoxIsTickedAndYesInserts)
{
    int& asked = offer.asked;
    int& answer = offer.answer;
    bool& tick = offer.tick;
    hmi()->mf_OfferSpecLCDImg();
    EXPECT_EQ(asked, 0); // no display block
    auto* block = addBlock<DisplayLike>(QPoint(100, 100));
    ASSERT_TRUE(block);
    tick = true;
    hmi()->mf_OfferSpecLCDImg();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(hmi()->mfpC_GetSpecLCDImg(), nullptr);
    hmi()->mf_OfferSpecLCDImg();
    EXPECT_EQ(asked, 1); // not asked again, the No stands
    EXPECT_EQ(hmi()->mfpC_GetSpecLCDImg(), nullptr);

    hmi()->mb_LCDAskDone = 0;
    answer = 1;
    tick = false;
    hmi()->mf_OfferSpecLCDImg();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(hmi()->mfpC_GetSpecLCDImg());
}
