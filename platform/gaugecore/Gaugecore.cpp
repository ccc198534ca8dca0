// Stand-in for the maker's printer-status engine. Nothing in the suite asks for it; its
// operations answer "not supported".
#include "outsidekit/DeviceExchange.h"
#include "outsidekit/EngineExports.h"
#include "services/IOutsideEngines.h"

using namespace outside;

namespace {
class CGaugecore : public IGaugecoreEngine {
public:
    explicit CGaugecore(IVQCommEx*) {}
    int RegisterCallback(ENGINE_CALLBACK callback, void* context) override { return m_callback.RegisterCallback(callback, context); }
    int UnregisterCallback() override { return m_callback.UnregisterCallback(); }
    int Slot3(uintptr_t, uintptr_t) override { return OUT_E_NOT_SUPPORTED; }
    int Slot4(uintptr_t, uintptr_t) override { return OUT_E_NOT_SUPPORTED; }

private:
    COutsideCallback m_callback;
};
}  // namespace

OUTSIDE_ENGINE_EXPORTS(CGaugecore)
