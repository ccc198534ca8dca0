// Stand-in for the maker's device-management engine. Nothing in the suite asks for it; its
// operations answer "not supported".
#include "outsidekit/DeviceExchange.h"
#include "outsidekit/EngineExports.h"

using namespace outside;

namespace {
class CWardcore : public COutsideCallback {
public:
    explicit CWardcore(IVQCommEx*) {}
};
int Answer(void* h) { return h ? OUT_E_NOT_SUPPORTED : OUT_E_NO_COMM; }
}  // namespace

OUTSIDE_ENGINE_EXPORTS(CWardcore)

extern "C" {
__stdcall int InitializeDM(void* h) { return Answer(h); }
__stdcall int GetStatus(void* h, uint32_t) { return Answer(h); }
__stdcall int ModeIn(void* h) { return Answer(h); }
__stdcall int ModeOut(void* h) { return Answer(h); }
__stdcall int SetMemorySwitch(void* h, uint32_t, uint32_t) { return Answer(h); }
__stdcall int GetCommand(void* h, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { return Answer(h); }
__stdcall int RunTest(void* h, uint32_t, uint32_t, uint32_t) { return Answer(h); }
}
