/*
 * Starts the parameter block with the library's structures zeroed and each stamped with its size
 * and version.
 */
#include "imagebench/CProperty_1.h"

#include <cstring>

CProperty_1::CProperty_1() {
  memset(scan, 0, sizeof scan);
  memset(&micr, 0, sizeof micr);
  memset(&front, 0, sizeof front);
  memset(&back, 0, sizeof back);
  memset(behaviour, 0, sizeof behaviour);
  const uint32_t scanSize = KS_SCAN_STRUCT_SIZE, behaviourSize = KS_BEHAVIOUR_STRUCT_SIZE, v101 = KS_VERSION_101;
  // The scan and behaviour structures are plain byte arrays: size in bytes 0 to 3, version in
  // bytes 4 to 7.
  memcpy(scan, &scanSize, 4);
  memcpy(scan + 4, &v101, 4);
  micr.size = KS_MICR_STRUCT_SIZE;
  micr.version = KS_VERSION_101;
  front.size = back.size = KS_IMAGE_STRUCT_SIZE;
  front.version = back.version = KS_VERSION_100;
  memcpy(behaviour, &behaviourSize, 4);
  memcpy(behaviour + 4, &v101, 4);
}
