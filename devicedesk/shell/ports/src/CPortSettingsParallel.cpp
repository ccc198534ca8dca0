/*
 * Builds the parallel port page on CPortSettingsVPD, which adds the tool button.
 */
#include "ports/CPortSettingsParallel.h"

#include "ports/ports_res.h"

CPortSettingsParallel::CPortSettingsParallel() : CPortSettingsVPD(IDD_PORT_PARALLEL, IDC_LPT_PORTS) {}
