/*
 * Brings a page's connection back, either when the port needs reopening or after the device
 * restarts. Both functions take the port record and the communication object from the page's host
 * block and answer a status number. The restart wait closes the port, lets a fixed time pass, then
 * tests the device repeatedly until it answers or the tries run out.
 */
#include "exportlayer/PluginPageServices.h"

#include "CVQCEx.h"
#include "PortOpening.h"
#include "pageframework/CommonFormView.h"
#include "pageframework/PageClock.h"
#include "services/HostDataBlock.h"

#include <cwchar>

namespace {

const uint32_t kStepMs = 500;
const int kNoController = -25;
const int kNotBack = -66;

bool IsNetworkPort(const PortRecord& port)
{
    // The terminator is compared too, so only exactly "NET" matches, in capitals.
    return std::wcsncmp(port.portKind, L"NET", 260) == 0;
}

void Report(CommProgressFn progress, double value, CCommonFormView& page)
{
    // The fraction is cut off: 48.67 is reported as 48.
    if (progress)
        progress(static_cast<uint32_t>(static_cast<int>(value)), &page.Runner());
}

} // namespace

int ReconnectIfNeeded(CCommonFormView& page, bool full)
{
    HostDataBlock* host = page.HostData();
    if (!host)
        return 0;
    const PortRecord& port = host->port;
    if (port.cmdLineC == 1 && port.recordType == 3) {
        CVQCEx* comm = host->comm;
        if (!comm)
            return 0;
        comm->Close();
        // The queue's port stays selected; it is opened without a pause or an initialise.
        uint32_t result = 0;
        PortOpenPlan plan;
        plan.mode = full ? 1 : 0;
        plan.initialise = false;
        // The plan keeps the address of result, which starts at 0 and is read back after the open.
        plan.lastOpenResult = &result;
        OpenPortWithRetries(*comm, plan);
        return static_cast<int>(result);
    }
    if (port.cmdLineC == 0 && IsNetworkPort(port) && full)
        return page.Reconnect(0);
    return 0;
}

int WaitForRestart(CCommonFormView& page, CommProgressFn progress, int start, int end)
{
    HostDataBlock* host = page.HostData();
    if (!page.Controller() || !host)
        return kNoController;
    CVQCEx* comm = host->comm;
    if (comm)
        comm->Close();

    // The page may change these values. As they stand, 15000 / 500 gives 30 steps, followed by 30
    // tries 2000 ms apart.
    uint32_t timeouts[3] = {15000, 30, 2000};
    page.GetResetWaitTimeouts(timeouts);
    // Whole-number halving: 10 to 91 gives 40, so the two stages cover 10 to 50 and 50 to 90.
    const int half = (end - start) / 2;
    const int steps = static_cast<int>(timeouts[0] / kStepMs);
    for (int i = 0; i < steps; ++i) {
        Report(progress, start + static_cast<double>(i) * half / steps, page);
        PageClock().SleepMs(kStepMs);
    }

    const int mid = start + half;
    const int tries = static_cast<int>(timeouts[1]);
    for (int i = 0; i < tries; ++i) {
        // The test comes before the sleep, so a device that is already back costs no further wait.
        if (comm && comm->Module() && comm->Functions().VQC_CommunicationTest(&host->port) == 0) {
            // Only -60 ends the wait here; after another result WaitReady decides the answer.
            if (page.Reconnect(1) == -60)
                return -60;
            return page.WaitReady();
        }
        Report(progress, mid + static_cast<double>(i) * half / tries, page);
        PageClock().SleepMs(timeouts[2]);
    }
    return kNotBack;
}
