#pragma once
// The reader as a USB HID device: commands arrive in feature reports, the answer is read back in
// feature reports of the same length (report id 0, then the payload).
#include "zentra/ZentraReader.h"

#include <deque>

namespace zentra {

class ZentraHidDevice {
public:
    ZentraHidDevice(ZentraReader& reader, uint16_t vendorId, uint16_t productId, bool olderGeneration,
                    size_t featureReportLength = 9)
        : vendorId(vendorId), productId(productId), olderGeneration(olderGeneration),
          featureReportLength(featureReportLength), m_reader(reader) {}

    // A set-feature report of featureReportLength bytes.
    bool SetFeature(const uint8_t* report, size_t length);
    // A get-feature report: the next answer bytes, or an empty report (all zero; for the older
    // generation 0x15 followed by zeros).
    bool GetFeature(uint8_t* report, size_t length);

    uint16_t vendorId;
    uint16_t productId;
    bool olderGeneration;
    size_t featureReportLength;
    int failSetFeatures = 0;  // the next n set-feature calls fail

private:
    ZentraReader& m_reader;
    Bytes m_command;
    std::deque<uint8_t> m_answer;
};

}  // namespace zentra
