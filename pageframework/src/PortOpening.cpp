/*
 * Optionally selects a port, then tries to open it up to plan.tries times with pauses between, and
 * initialises it if the plan asks. The stop callback can end the wait early.
 */
#include "pageframework/PortOpening.h"

#include "CVQCEx.h"
#include "pageframework/PageClock.h"
#include "services/VQCommApi.h"

PortOpenOutcome OpenPortWithRetries(CVQCEx& comm, const PortOpenPlan& plan)
{
    if (!comm.Module()) {
        if (plan.lastOpenResult)
            *plan.lastOpenResult = VQC_E_NOT_BOUND;
        return PortOpenOutcome::NotSelected;
    }
    const VQCFunctionTable& fn = comm.Functions();
    if (plan.select) {
        // The calls work on a copy, so the plan's record stays unchanged.
        PortRecord port = *plan.select;
        if (fn.VQC_SetPort(&port) != VQC_OK || fn.VQC_GetPort(&port) != VQC_OK)
            return PortOpenOutcome::NotSelected;
    }
    for (int attempt = 0; attempt < plan.tries; ++attempt) {
        if (plan.stop && plan.stop())
            return PortOpenOutcome::NotOpened;
        const uint32_t r = comm.Open(plan.mode);
        // A port that is already open counts as success and is reported as VQC_OK.
        const bool open = r == VQC_OK || r == VQC_E_OPEN;
        if (plan.lastOpenResult)
            *plan.lastOpenResult = open ? VQC_OK : r;
        if (open) {
            if (!plan.initialise)
                return PortOpenOutcome::Opened;
            return fn.VQC_Initialize() == VQC_OK ? PortOpenOutcome::Opened : PortOpenOutcome::NotInitialised;
        }
        const bool last = attempt + 1 == plan.tries;
        // Ten tries make nine pauses, or ten with pauseAfterLast. Stop is asked again first, so a
        // cancelled wait does not sleep.
        if (plan.pauseMs && (!last || plan.pauseAfterLast)) {
            if (plan.stop && plan.stop())
                return PortOpenOutcome::NotOpened;
            PageClock().SleepMs(plan.pauseMs);
        }
    }
    return PortOpenOutcome::NotOpened;
}
