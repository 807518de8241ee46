#include "model/messages.h"

namespace kal::model {
namespace {

class SilentMessages final : public CZNTMessageService {
public:
    int mfi_Show(unsigned, const QStringList&, MsgType type) override { return affirmative(type); }
    int mfi_ShowText(const QString&, MsgType type) override { return affirmative(type); }
    void mf_ShowTimed(const QString&) override {}

private:
    static int affirmative(MsgType type)
    {
        return type == MsgType::YesNoQuestion || type == MsgType::YesNoCancelQuestion ? IDYES : IDOK;
    }
};

SilentMessages g_silent;
CZNTMessageService* g_service = nullptr;

} // namespace

CZNTMessageService& messages()
{
    return g_service ? *g_service : g_silent;
}

void setMessageService(CZNTMessageService* service)
{
    g_service = service;
}

} // namespace kal::model
