#pragma once
// The communication library's 48 functions as the communication object keeps them, in the
// order the plug-ins read them in place.
#include "services/VQCommApi.h"

#include <cstddef>

struct VQCFunctionTable {
#define VQC_TABLE_FIELD(name, params) PFN_VQC_##name VQC_##name;
    VQC_FUNCTION_LIST(VQC_TABLE_FIELD)
#undef VQC_TABLE_FIELD
};

static_assert(sizeof(void*) == 4, "a 32-bit layout");
static_assert(sizeof(VQCFunctionTable) == 48 * 4, "48 function pointers");
// Offsets in the table; the object holds it from byte 8 on.
static_assert(offsetof(VQCFunctionTable, VQC_EnumPort) == 0, "EnumPort");
static_assert(offsetof(VQCFunctionTable, VQC_SetPort) == 20 - 8, "SetPort");
static_assert(offsetof(VQCFunctionTable, VQC_GetPort) == 24 - 8, "GetPort");
static_assert(offsetof(VQCFunctionTable, VQC_Open) == 32 - 8, "Open");
static_assert(offsetof(VQCFunctionTable, VQC_Initialize) == 60 - 8, "Initialize");
static_assert(offsetof(VQCFunctionTable, VQC_CommunicationTest) == 80 - 8, "CommunicationTest");
static_assert(offsetof(VQCFunctionTable, VQC_EnumDevPort) == 84 - 8, "EnumDevPort");
static_assert(offsetof(VQCFunctionTable, VQC_GetDeviceName) == 108 - 8, "GetDeviceName");
static_assert(offsetof(VQCFunctionTable, VQC_GetPortName) == 112 - 8, "GetPortName");
static_assert(offsetof(VQCFunctionTable, VQC_Terminate) == 120 - 8, "Terminate");
static_assert(offsetof(VQCFunctionTable, VQC_IsSupported) == 172 - 8, "IsSupported");
static_assert(offsetof(VQCFunctionTable, VQC_SetCaller) == 192 - 8, "SetCaller");
static_assert(offsetof(VQCFunctionTable, VQC_GetCaller) == 196 - 8, "GetCaller");
