/*
 * Keeps the port data, start options, folders, feature switches and shared service objects in one
 * flat record that page controllers and plug-ins work from. Code built separately finds a field by
 * its byte offset, so the compile-time checks after the struct pin the total size and many of the
 * offsets, and a change that moves a pinned field stops the build. Texts lie inline as 260-unit
 * arrays. The service objects and the lock are plain pointers, which the block itself neither
 * creates nor frees.
 */
#pragma once
// The block of host data inside the application object, handed by address to every page
// controller and plug-in. Plug-ins read it in place: its byte layout is fixed.
#include "services/PortRecord.h"

#include <cstddef>
#include <cstdint>

// The block stores only pointers to these types, so declarations are enough and users of this
// header need not pull in the Windows headers for the critical section.
struct _RTL_CRITICAL_SECTION;
class CVQCEx;
class IPluginDataMgr;
class IEngineManager;

#pragma pack(push, 4)
// Packing of 4 caps the alignment of members, so a build with another default packing still gives
// the same offsets. It does not reach inside PortRecord, whose header is included before the push.
struct HostDataBlock {
    int32_t langId;
    wchar_t langCode[260];
    int32_t interfaceType;         // 1 COM, 2 LPT, 3 USB, 4 NET, 5 BT, 6 a port of the r option, 0 none
    // Held by value and spanning offsets 528 to 6292, so a PortRecord that grows shifts every
    // field after it.
    PortRecord port;
    int32_t startMode;
    wchar_t portOption[260];
    wchar_t queueOption[260];
    wchar_t remotePortOption[260];
    int32_t callerKind;
    int32_t dpi;
    // Fills 7864 to 8428. A new field carved out of a reserved run must shrink that run by the
    // same number of bytes.
    uint8_t reserved1[564];
    int32_t printableArea80;
    int32_t paperWidthCode;        // always 6
    uint8_t reserved2[532];
    CVQCEx* comm;
    IPluginDataMgr* pluginDataMgr;
    wchar_t programFolder[260];
    wchar_t tempFolder[260];
    wchar_t dataFolder[260];
    wchar_t languageFolder[260];
    wchar_t saveFilePath[260];
    uint8_t reserved3[520];
    // A pointer, because a critical section must not be copied or moved: holders of the block have
    // to lock the one object.
    _RTL_CRITICAL_SECTION* jobLock;
    int32_t enableFlexibleFont;
    int32_t enableFontA;
    int32_t enableFontB;
    int32_t enableIfSelect;
    int32_t autoKeycodeNumbering;
    int32_t supportWM;
    int32_t supportARP;
    int32_t enableBtSearch;
    uint8_t reserved4[12];
    int32_t function6Supported;
    int32_t saveFileModeFlag1;
    int32_t saveFileModeFlag2;
    int32_t reserved5;
    int32_t supportedInterfaces[5];
    int32_t defaultInterface;
    uint8_t reserved6[24];
    uint8_t reserved7[4];          // always 0; the status pane reads its first byte
    int32_t productId;
    IEngineManager* engineManager;
    int32_t reserved8;             // always 3
    int32_t reserved9;             // always 3
    uint8_t reserved10[264];
};
#pragma pack(pop)

// Pointers count as 4 bytes in the offsets below; comm at 8968 and pluginDataMgr at 8972 show it.
static_assert(sizeof(void*) == 4, "32-bit layout");
// The 264 reserved bytes at the end start at 12228, and 12228 + 264 = 12492.
static_assert(sizeof(HostDataBlock) == 12492, "HostDataBlock size");
static_assert(offsetof(HostDataBlock, langCode) == 4, "langCode");
static_assert(offsetof(HostDataBlock, interfaceType) == 524, "interfaceType");
static_assert(offsetof(HostDataBlock, port) == 528, "port");
static_assert(offsetof(HostDataBlock, startMode) == 6292, "startMode");
static_assert(offsetof(HostDataBlock, portOption) == 6296, "portOption");
static_assert(offsetof(HostDataBlock, queueOption) == 6816, "queueOption");
static_assert(offsetof(HostDataBlock, remotePortOption) == 7336, "remotePortOption");
static_assert(offsetof(HostDataBlock, callerKind) == 7856, "callerKind");
static_assert(offsetof(HostDataBlock, dpi) == 7860, "dpi");
static_assert(offsetof(HostDataBlock, printableArea80) == 8428, "printableArea80");
static_assert(offsetof(HostDataBlock, paperWidthCode) == 8432, "paperWidthCode");
static_assert(offsetof(HostDataBlock, comm) == 8968, "comm");
static_assert(offsetof(HostDataBlock, pluginDataMgr) == 8972, "pluginDataMgr");
static_assert(offsetof(HostDataBlock, programFolder) == 8976, "programFolder");
static_assert(offsetof(HostDataBlock, tempFolder) == 9496, "tempFolder");
static_assert(offsetof(HostDataBlock, dataFolder) == 10016, "dataFolder");
static_assert(offsetof(HostDataBlock, languageFolder) == 10536, "languageFolder");
static_assert(offsetof(HostDataBlock, saveFilePath) == 11056, "saveFilePath");
static_assert(offsetof(HostDataBlock, jobLock) == 12096, "jobLock");
// enableFontA, enableFontB, enableIfSelect and autoKeycodeNumbering, at 12104 to 12116, have no
// check of their own. Swapping two of them still compiles, so keep their order by hand.
static_assert(offsetof(HostDataBlock, enableFlexibleFont) == 12100, "enableFlexibleFont");
static_assert(offsetof(HostDataBlock, supportWM) == 12120, "supportWM");
static_assert(offsetof(HostDataBlock, supportARP) == 12124, "supportARP");
static_assert(offsetof(HostDataBlock, enableBtSearch) == 12128, "enableBtSearch");
static_assert(offsetof(HostDataBlock, function6Supported) == 12144, "function6Supported");
static_assert(offsetof(HostDataBlock, saveFileModeFlag2) == 12152, "saveFileModeFlag2");
static_assert(offsetof(HostDataBlock, supportedInterfaces) == 12160, "supportedInterfaces");
static_assert(offsetof(HostDataBlock, defaultInterface) == 12180, "defaultInterface");
static_assert(offsetof(HostDataBlock, reserved7) == 12208, "status pane byte");
static_assert(offsetof(HostDataBlock, productId) == 12212, "productId");
static_assert(offsetof(HostDataBlock, engineManager) == 12216, "engineManager");
static_assert(offsetof(HostDataBlock, reserved8) == 12220, "reserved 3");
