// The command families of the simulated device, in the order they are tried.
#include "simulator/SimDevice.h"

#include "handlers/Handlers.h"

namespace vqsim {

// Builds the handler list that SimDevice walks for each command. The first handler to take bytes
// wins, so position decides between handlers that share a header.
std::vector<std::unique_ptr<ICommandHandler>> MakeHandlers()
{
    std::vector<std::unique_ptr<ICommandHandler>> h;
    h.emplace_back(new TransmitStatusHandler());
    h.emplace_back(new IdentityHandler());
    h.emplace_back(new RealTimeStatusHandler());
    h.emplace_back(new PeripheralHandler());
    h.emplace_back(new CutPaperHandler());
    h.emplace_back(new CheckReaderHandler());
    h.emplace_back(new PaperTypeHandler());
    h.emplace_back(new ReceiptEnhanceHandler());
    // Must stay ahead of UserSetupHandler: both serve GS ( E, and this one returns 0 for functions
    // other than 3 and 4.
    h.emplace_back(new MemorySwitchHandler());
    h.emplace_back(new UserSetupHandler());
    h.emplace_back(new ModelSpecificHandler());
    h.emplace_back(new MaintenanceCounterHandler());
    h.emplace_back(new TestPrintHandler());
    return h;
}

}  // namespace vqsim
