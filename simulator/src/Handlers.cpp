// The command families of the simulated device, in the order they are tried.
#include "simulator/SimDevice.h"

#include "handlers/Handlers.h"

namespace vqsim {

std::vector<std::unique_ptr<ICommandHandler>> MakeHandlers()
{
    std::vector<std::unique_ptr<ICommandHandler>> h;
    h.emplace_back(new TransmitStatusHandler());
    h.emplace_back(new IdentityHandler());
    h.emplace_back(new RealTimeStatusHandler());
    h.emplace_back(new PeripheralHandler());
    return h;
}

}  // namespace vqsim
