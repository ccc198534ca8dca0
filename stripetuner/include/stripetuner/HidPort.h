#pragma once
// A USB HID reader (plain HID, or keyboard-emulating), reached through feature reports.
#include "stripetuner/ReaderPort.h"

#include <windows.h>

namespace stripetuner {

class HidPort : public ReaderPort {
public:
    explicit HidPort(int interfaceType);
    ~HidPort() override;

    bool GetFirmwareVersion(std::string& text) override;
    bool Open(int index) override;
    bool Connect(const std::wstring& path) override;
    bool Close() override;
    bool Transact(const uint8_t* command, size_t commandLength, uint8_t* reply, size_t& replyLength) override;
    int GetInterfaceType() const override { return m_type; }
    bool IsOpen() const override { return m_handle != INVALID_HANDLE_VALUE; }
    void GetName(std::wstring& text) const override { text = m_path; }

private:
    bool CollectOlder(uint8_t* reply, size_t capacity, size_t& received, uint8_t* report, size_t payload);
    bool CollectNewer(uint8_t* reply, size_t capacity, size_t& received, uint8_t* report, size_t payload);
    int m_type;
    int m_index = -1;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    std::wstring m_path;
    uint16_t m_productId = 0;
    void* m_preparsed = nullptr;
    uint16_t m_featureLength = 0;
};

// The interface type of a HID device by its ids: 3 or 5 for one of the maker's readers, else 0.
int HidReaderType(uint16_t vendorId, uint16_t productId);

}  // namespace stripetuner
