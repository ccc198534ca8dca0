/*
 * Connects a hook driver device to a simulated reader's keyboard port, all within the process.
 * Control requests go from SimHookDriver to the device, which reaches the port through
 * KeyboardPortLink. One fixed handle value stands for every successful open, and a count tracks
 * how many are outstanding.
 */
#include "SimHookDriver.h"

namespace zentra {

namespace {
HANDLE const kHookHandle = reinterpret_cast<HANDLE>(0x7A110);
}

// False when the port queued nothing, and also when its first byte is not 0xFA; that byte has then
// been taken from the queue.
bool KeyboardPortLink::SendByte(uint8_t b) {
    m_port.FromHost(b);
    if (!m_port.HasByteForHost()) return false;
    // The acknowledgement is the first byte queued after the byte went out.
    return m_port.TakeByteForHost() == 0xFA;
}

bool KeyboardPortLink::ReceiveByte(uint8_t& b) {
    if (!m_port.HasByteForHost()) return false;
    b = m_port.TakeByteForHost();
    return true;
}

HANDLE SimHookDriver::Open(const wchar_t* path, DWORD, DWORD, DWORD, DWORD) {
    opens.push_back(path);
    if (installed && _wcsicmp(path, L"\\\\.\\tallowgate") == 0) {
        ++openHandles;
        return kHookHandle;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
}

BOOL SimHookDriver::Control(HANDLE h, DWORD code, const void* input, DWORD inputSize, void* output, DWORD outputSize,
                            DWORD* bytesReturned) {
    if (h != kHookHandle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Starts at zero so that the caller gets a defined count even if the device sets none.
    uint32_t returned = 0;
    bool ok = device.Control(code, input, inputSize, output, outputSize, &returned);
    if (bytesReturned) *bytesReturned = returned;
    if (!ok) SetLastError(ERROR_INVALID_FUNCTION);
    return ok ? TRUE : FALSE;
}

void SimHookDriver::Close(HANDLE h) {
    if (h == kHookHandle) --openHandles;
}

}  // namespace zentra
