// The parameter block that holds every value the scanner test program passes to the scanner
// library: the library and device handles, the library's settings structures, and the scan
// settings translated from the user's configuration.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "korstm/KsApi.h"

#pragma pack(push, 1)
// One behaviour setting of three bytes. Under the one-byte packing an array of these has no gaps,
// so entry n starts 3 * n bytes after the first.
struct CBehaviourEntry {
  uint8_t enabled = 1;
  uint8_t action = 0x22;
  uint8_t value = 0;
};

// One block is shared by reference among the scan, MICR, option and image classes that CApp owns,
// so a value stored through one of them is seen by the others. The layout is fixed byte by byte:
// packing adds no padding, and a field added, resized or moved shifts those after it.
struct CProperty_1 {
  CProperty_1();

  uint32_t reserved0 = 0;
  HMODULE module = nullptr;
  int32_t device = 0;  // greater than 0 while open
  // This array and the behaviour array have no initializer here, so their starting contents depend
  // on the constructor.
  uint8_t scan[KS_SCAN_STRUCT_SIZE];
  KsMicrInfo micr;
  KsImageInfo front;
  KsImageInfo back;
  uint8_t behaviour[KS_BEHAVIOUR_STRUCT_SIZE];
  // A character, not a number: '0' is nonzero, so compare it with '0' or '1' rather than testing
  // it for truth.
  char media = '0';             // '0' check, '1' card
  uint8_t imageType = 0;
  uint8_t rgbBits = 24;         // 24, 8 or 1
  uint8_t irBits = 8;           // 8 or 1
  uint8_t reserved2323 = 0;
  uint16_t resolution = 200;    // dpi
  uint8_t micrFont = 0;         // 1 CMC7, 0 E13B
  uint8_t saveMicr = 0;
  uint8_t clearSpaces = 0;
  // Explicit filler for bytes 2329 to 2331, which puts the transaction number at 2332.
  uint8_t reserved2329[3] = {0, 0, 0};
  uint32_t transaction = 0;     // of the last scan event
  uint8_t reserved2336[3] = {0, 0, 0};
  // Five entries of 3 bytes fill offsets 2339 to 2353, so the next byte is at 2354.
  CBehaviourEntry entries[5];
  uint8_t behaviourByte8 = 1;
  uint8_t unused2355 = 0x22;
  uint8_t unused2356 = 1;
  uint8_t behaviourByte38 = 0;
  uint8_t behaviourByte42 = 0;
  uint8_t documents = 0;
};
#pragma pack(pop)

// With 8-byte pointers the module handle would push the device handle from offset 8 to 12.
static_assert(sizeof(void*) == 4, "the parameter block is laid out for 32-bit programs");
static_assert(sizeof(CBehaviourEntry) == 3, "behaviour entry");
static_assert(sizeof(CProperty_1) == 2360, "parameter block size");
// The offsets are checked as well as the size, because swapping two fields of equal size would
// leave the total at 2360.
static_assert(offsetof(CProperty_1, module) == 4, "module handle");
static_assert(offsetof(CProperty_1, device) == 8, "device handle");
static_assert(offsetof(CProperty_1, scan) == 12, "scan structure");
static_assert(offsetof(CProperty_1, micr) == 307, "MICR structure");
static_assert(offsetof(CProperty_1, front) == 2198, "front image structure");
static_assert(offsetof(CProperty_1, back) == 2237, "back image structure");
static_assert(offsetof(CProperty_1, behaviour) == 2276, "behaviour structure");
static_assert(offsetof(CProperty_1, media) == 2319, "media");
static_assert(offsetof(CProperty_1, imageType) == 2320, "image type");
static_assert(offsetof(CProperty_1, rgbBits) == 2321, "RGB bits");
static_assert(offsetof(CProperty_1, irBits) == 2322, "IR bits");
static_assert(offsetof(CProperty_1, resolution) == 2324, "resolution");
static_assert(offsetof(CProperty_1, micrFont) == 2326, "MICR font");
static_assert(offsetof(CProperty_1, saveMicr) == 2327, "save MICR");
static_assert(offsetof(CProperty_1, clearSpaces) == 2328, "clear spaces");
static_assert(offsetof(CProperty_1, transaction) == 2332, "transaction number");
static_assert(offsetof(CProperty_1, entries) == 2339, "behaviour entries");
static_assert(offsetof(CProperty_1, behaviourByte8) == 2354, "behaviour byte 8");
static_assert(offsetof(CProperty_1, unused2355) == 2355, "unused byte");
static_assert(offsetof(CProperty_1, behaviourByte38) == 2357, "behaviour byte 38");
static_assert(offsetof(CProperty_1, behaviourByte42) == 2358, "behaviour byte 42");
static_assert(offsetof(CProperty_1, documents) == 2359, "number of documents");
