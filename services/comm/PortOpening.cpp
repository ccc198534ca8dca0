/*
 * Runs a port-opening plan against the library: optional selection, repeated opens, optional
 * initialise. Each way out passes through Ended, which hands the deciding answer to the caller.
 * The library functions are called straight from the table, which is why the module is checked
 * first.
 */
#include "PortOpening.h"

#include "CVQCEx.h"
#include "services/VQCommApi.h"

#include <windows.h>

namespace {

PortOpenOutcome Ended(const PortOpenPlan& plan, PortOpenOutcome outcome, uint32_t answer)
{
    if (plan.result)
        *plan.result = answer;
    return outcome;
}

}  // namespace

PortOpenOutcome OpenPortWithRetries(CVQCEx& comm, const PortOpenPlan& plan)
{
    if (!comm.Module()) {
        if (plan.lastOpenResult)
            *plan.lastOpenResult = VQC_E_NOT_BOUND;
        return Ended(plan, PortOpenOutcome::NotSelected, VQC_E_NOT_BOUND);
    }
    const VQCFunctionTable& fn = comm.Functions();
    if (plan.select) {
        // Works on a copy, because the library writes the completed record into it and the plan's
        // own record is const.
        PortRecord port = *plan.select;
        uint32_t r = fn.VQC_SetPort(&port);
        if (r == VQC_OK)
            r = fn.VQC_GetPort(&port);
        if (r != VQC_OK)
            return Ended(plan, PortOpenOutcome::NotSelected, r);
        if (plan.selected)
            *plan.selected = port;
    }
    // The answer when no open is tried, because stop() was true at once or tries is 0.
    uint32_t last = VQC_E_COMM;
    for (int attempt = 0; attempt < plan.tries; ++attempt) {
        if (plan.stop && plan.stop())
            return Ended(plan, PortOpenOutcome::NotOpened, last);
        const uint32_t r = comm.Open(plan.mode);
        const bool open = r == VQC_OK || r == VQC_E_OPEN;
        last = open ? VQC_OK : r;
        if (plan.lastOpenResult)
            *plan.lastOpenResult = last;
        if (open) {
            if (!plan.initialise)
                return Ended(plan, PortOpenOutcome::Opened, VQC_OK);
            // If this fails the port stays open; closing it is left to the caller.
            const uint32_t init = fn.VQC_Initialize();
            return Ended(plan, init == VQC_OK ? PortOpenOutcome::Opened : PortOpenOutcome::NotInitialised, init);
        }
        // With tries = 3 and pauseAfterLast false, the pauses follow attempts 0 and 1 but not 2.
        const bool lastTry = attempt + 1 == plan.tries;
        if (plan.pauseMs && (!lastTry || plan.pauseAfterLast)) {
            // Asked again here, so a stop during the open does not have to wait out the pause.
            if (plan.stop && plan.stop())
                return Ended(plan, PortOpenOutcome::NotOpened, last);
            if (plan.sleep)
                plan.sleep(plan.pauseMs);
            else
                ::Sleep(plan.pauseMs);
        }
    }
    return Ended(plan, PortOpenOutcome::NotOpened, last);
}
