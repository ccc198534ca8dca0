#pragma once
// A reader on a serial port (RS232, or a USB serial reader), with overlapped I/O.
#include "stripetuner/ReaderPort.h"
#include "stripetuner/SerialLinkSettings.h"

#include <windows.h>

#include <vector>

namespace stripetuner {

// The line settings a scan tries, in order: baud 9600, 38400, 19200, 4800, 2400, then data bits
// 8, 7, then stop-bit codes 0, 1, then parity codes 0 to 4 (parity varies fastest).
std::vector<SerialLinkSettings> SerialScanOrder();

class SerialPort : public ReaderPort {
public:
    explicit SerialPort(int interfaceType);
    ~SerialPort() override;

    bool GetFirmwareVersion(std::string& text) override;
    bool Open(int index) override;
    bool Connect(const std::wstring& path) override;
    bool Close() override;
    bool Transact(const uint8_t* command, size_t commandLength, uint8_t* reply, size_t& replyLength) override;
    int GetInterfaceType() const override { return m_type; }
    bool IsOpen() const override { return m_handle != INVALID_HANDLE_VALUE; }
    void GetName(std::wstring& text) const override { text = m_path; }

protected:
    // Probes the remembered line settings, then (not for a USB serial reader) scans every
    // combination; stores the one that answered.
    bool FindLine();
    // Sets the line and asks for the firmware version; true when the reader acknowledged.
    virtual bool Probe(const SerialLinkSettings& line);

private:
    bool SetLine(const SerialLinkSettings& line);
    int m_type;
    int m_index = -1;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    std::wstring m_path;
    CRITICAL_SECTION m_lock;
};

}  // namespace stripetuner
