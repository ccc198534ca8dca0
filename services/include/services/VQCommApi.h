#pragma once
// The functions of the communication library VQComm.dll: stdcall, exported under their plain
// names. The library's function table holds them in this order; the four callback functions
// follow it.
#include <cstdint>

#include "comminterface/IVQComm.h"
#include "services/PortRecord.h"

// Notes on the functions whose records go both ways:
// - VQC_CommunicationTest: when the device answers, the tested port becomes the selected one
//   (what VQC_GetPort hands back next) and the record gets the device's name.
// - VQC_GetStatus: the communication state of the device behind the open port (CommState.h).

// Further communication results of the library.
constexpr uint32_t VQC_E_COMM          = 0x80000001u; // port not open, no such port, device gone
constexpr uint32_t VQC_E_OPEN          = 0x80000002u; // open refused: the port is already open
constexpr uint32_t VQC_E_SMALL_BUFFER  = 0x80000008u; // more records than offered (the count says how many)
constexpr uint32_t VQC_E_NOT_SUPPORTED = 0x8000000Eu; // the library cannot do this here

// The device's status reports: type 1 the automatic status word, type 2 the detail status
// word (data points at the word), type 999 the connection is lost (data null).
constexpr uint32_t VQC_RAW_STATUS_AUTO   = 1;
constexpr uint32_t VQC_RAW_STATUS_DETAIL = 2;
constexpr uint32_t VQC_RAW_STATUS_LOST   = 999;

typedef uint32_t(__stdcall* VQC_STATUS_PROC)(uint32_t status, uint32_t context);
typedef uint32_t(__stdcall* VQC_RAWSTATUS_PROC)(uint32_t type, const int32_t* data, void* context);
typedef uint32_t(__stdcall* VQC_DEVSTATE_PROC)(uint32_t state, void* context);
typedef uint32_t(__stdcall* VQC_BATSTATUS_PROC)(uint32_t word, void* context);

#define VQC_FUNCTION_LIST(X)                                                                      \
    X(EnumPort, (PortRecord** array, uint32_t count, uint32_t* countOut, uint32_t flag))           \
    X(AddPort, (const PortRecord* record))                                                         \
    X(RemovePort, (const PortRecord* record))                                                      \
    X(SetPort, (const PortRecord* record))                                                         \
    X(GetPort, (PortRecord* record))                                                               \
    X(PortSetting, (PortRecord* record))                                                           \
    X(Open, (uint32_t mode))                                                                       \
    X(Close, ())                                                                                   \
    X(Lock, ())                                                                                    \
    X(Unlock, ())                                                                                  \
    X(Read, (uint8_t* buffer, uint32_t size, uint32_t* got, uint32_t timeoutMs))                   \
    X(Write, (const uint8_t* buffer, uint32_t size, uint32_t* written, uint32_t timeoutMs))        \
    X(GetStatus, (uint32_t* status))                                                               \
    X(Initialize, ())                                                                              \
    X(Purge, ())                                                                                   \
    X(Reset, ())                                                                                   \
    X(RegisterStatusProc, (VQC_STATUS_PROC proc, uint32_t context))                                \
    X(UnregisterStatusProc, ())                                                                    \
    X(CommunicationTest, (PortRecord* record))                                                     \
    X(EnumDevPort, (const wchar_t* kind, PortRecord** array, uint32_t capacity, uint32_t* needed)) \
    X(Backup, (const wchar_t* file))                                                               \
    X(Restore, (const wchar_t* file))                                                              \
    X(FileCheck, (const wchar_t* file))                                                            \
    X(SetDisableOffOffline, ())                                                                    \
    X(SetResponseACK, (uint32_t value))                                                            \
    X(GetDeviceName, (char* name160))                                                              \
    X(GetPortName, (const PortRecord* record, wchar_t* out, uint32_t capacity))                    \
    X(SetFlowCtrlForced, (uint32_t value))                                                         \
    X(Terminate, ())                                                                               \
    X(GetSerialNumber, (char* out160))                                                             \
    X(GetAccessVersion, (uint32_t* version))                                                       \
    X(FindPort, (PortRecord* record))                                                              \
    X(RegisterDeviceStateCallback, (VQC_DEVSTATE_PROC proc, void* context))                        \
    X(UnregisterDeviceStateCallback, ())                                                           \
    X(RecoverySending, ())                                                                         \
    X(ReopenPort, ())                                                                              \
    X(GetFirmVersion, (char* out160))                                                              \
    X(SetModelType, (uint32_t type))                                                               \
    X(IsWatermarkSupported, (uint32_t* out))                                                       \
    X(IsARPSupported, (uint32_t* out))                                                             \
    X(SetPortConnector, (uint32_t value))                                                          \
    X(IsSupported, (uint32_t feature, uint32_t* out))                                              \
    X(IsPortConnectorEnabled, (uint32_t* out))                                                     \
    X(RegisterBatStatusProc, (VQC_BATSTATUS_PROC proc, void* context))                             \
    X(UnregisterBatStatusProc, ())                                                                 \
    X(IsEnableCommand, (uint32_t command, uint32_t* out))                                          \
    X(SetCaller, (uint32_t caller))                                                                \
    X(GetCaller, (uint32_t* caller))

#define VQC_CALLBACK_FUNCTION_LIST(X)                                                             \
    X(RegistRawStatusCallBack, (VQC_RAWSTATUS_PROC proc, void* context))                           \
    X(UnregistRawStatusCallback, ())                                                               \
    X(RegistReciveDataCallBack, (uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5)) \
    X(UnregistReciveDataCallBack, (uint32_t a1))

// PFN_VQC_<name>: the type of each function.
#define VQC_DECLARE_PFN(name, params) typedef uint32_t(__stdcall* PFN_VQC_##name) params;
VQC_FUNCTION_LIST(VQC_DECLARE_PFN)
VQC_CALLBACK_FUNCTION_LIST(VQC_DECLARE_PFN)
#undef VQC_DECLARE_PFN
