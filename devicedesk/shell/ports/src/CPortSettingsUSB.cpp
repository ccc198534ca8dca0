/*
 * Builds the USB port page directly on CPortSettingsBase, without a tool button.
 */
#include "ports/CPortSettingsUSB.h"

#include "ports/ports_res.h"

CPortSettingsUSB::CPortSettingsUSB() : CPortSettingsBase(IDD_PORT_USB, IDC_USB_PORTS) {}
