#pragma once
// The network-configuration functions that Devicedesk exports for other programs: find the
// maker's network printers and read and change the settings of their network interface.
// Every function is stdcall and returns a signed 32-bit result (NCF_OK or an NCF_ERR_ value).
// Callers start Windows Sockets with NCFStartup first and end it with NCFCleanup.
// Not reentrant: one call at a time in a process.
#include "services/NcfTypes.h"

#include <cstdint>

#ifdef _WIN32
#define NCFAPI __stdcall
#else
#define NCFAPI
#endif

extern "C" {

// Library and settings.
int32_t NCFAPI NCFStartup();
int32_t NCFAPI NCFCleanup();
int32_t NCFAPI NCFGetVersion();
int32_t NCFAPI NCFGetLastError();
int32_t NCFAPI NCFGetMaxTimeout();
int32_t NCFAPI NCFSetMaxTimeout(int32_t seconds);
int32_t NCFAPI NCFGetMaxRetry();
int32_t NCFAPI NCFSetMaxRetry(int32_t count);

// Discovery and interface information.
int32_t NCFAPI NCFListUp(uint32_t addressFilter, int32_t waitSeconds);
int32_t NCFAPI NCFGetNIC(int32_t index, NcfNicInfo* info);
int32_t NCFAPI NCFGetNICInfo(uint32_t address, NcfNicInfo* info);

// Network settings.
int32_t NCFAPI NCFGetSettingsByIP(uint32_t address, NcfTcpIpSettings* tcpip, NcfWirelessSettings* wireless);
int32_t NCFAPI NCFGetSettingsByMAC(const uint8_t* mac, uint32_t address, NcfTcpIpSettings* tcpip,
                                   NcfWirelessSettings* wireless, uint32_t* responder);
int32_t NCFAPI NCFSetSettingsByIP(uint32_t address, const NcfTcpIpSettings* tcpip,
                                  const NcfWirelessSettings* wireless, const char* password);
int32_t NCFAPI NCFSetSettingsByMAC(const uint8_t* mac, uint32_t address, const NcfTcpIpSettings* tcpip,
                                   const NcfWirelessSettings* wireless, const char* password);
int32_t NCFAPI NCFInitByIP(uint32_t address, const char* password);
int32_t NCFAPI NCFInitByMAC(const uint8_t* mac, uint32_t address, const char* password);
int32_t NCFAPI NCFChangePasswd(uint32_t address, const char* oldPassword, const char* newPassword);
int32_t NCFAPI NCFGetWiFiStatus(uint32_t address, NcfWiFiStatus* status);

// Texts and DNS.
int32_t NCFAPI NCFGetLocation(uint32_t address, char* location256);
int32_t NCFAPI NCFGetAdmin(uint32_t address, char* admin256);
int32_t NCFAPI NCFSetLocation(uint32_t address, const char* location, const char* password);
int32_t NCFAPI NCFSetAdmin(uint32_t address, const char* admin, const char* password);
int32_t NCFAPI NCFSetAdminLocation(uint32_t address, const char* admin, const char* location,
                                   const char* password);
int32_t NCFAPI NCFGetDNS(uint32_t address, NcfDnsSettings* dns);
int32_t NCFAPI NCFSetDNS(uint32_t address, const NcfDnsSettings* dns, const char* password);

// Printer-side controls and the self-test request.
int32_t NCFAPI NCFGetASB(uint32_t address, uint8_t* asb12);
int32_t NCFAPI NCFReset(uint32_t address);
int32_t NCFAPI NCFClearBuffer(uint32_t address);
int32_t NCFAPI NCFGetBufferSize(uint32_t address, uint32_t* first, uint32_t* second);
int32_t NCFAPI NCFForceSend(uint32_t address, int32_t dataByte);
int32_t NCFAPI NCFClearTimeout(uint32_t address);
int32_t NCFAPI NCFGetConnectionIP(uint32_t address, uint32_t* connection);
int32_t NCFAPI NCFSelfTest(uint32_t address, int32_t valueByte);

}  // extern "C"
