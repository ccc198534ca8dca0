// Stand-in for the maker's NV-graphics test-print library: prints NV graphics and NV bit
// images registered in the device, cuts and selects the sheet, by writing the device's
// commands through the communication object it was initialised with.
#include "pixelcore/PixelcoreApi.h"

#include "CVQCEx.h"

#include <vector>

namespace {

const uint32_t kWriteTimeoutMs = 5000;
// Each operation reports its own progress: started, then done once the device took it.
const uint32_t kProgressStarted = 0;
const uint32_t kProgressDone = 100;

class CPixelcore {
public:
    explicit CPixelcore(CVQCEx* comm) : m_comm(comm) {}

    int RegisterCallback(PIXEL_CALLBACK callback, void* context)
    {
        if (!callback)
            return PIXEL_E_ARGUMENT;
        m_callback = callback;
        m_context = context;
        return PIXEL_OK;
    }
    int UnregisterCallback()
    {
        m_callback = nullptr;
        m_context = nullptr;
        return PIXEL_OK;
    }

    // GS ( L function 69: print the NV graphics of the entry's key codes at the given scale.
    int PrintGraphics(const PixelLogoEntry* entry, uint32_t scaleX, uint32_t scaleY)
    {
        if (!entry || !ValidKeyCode(entry->keyCode1) || !ValidKeyCode(entry->keyCode2) || !ValidScale(scaleX) ||
            !ValidScale(scaleY))
            return PIXEL_E_ARGUMENT;
        return Send({0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, entry->keyCode1, entry->keyCode2,
                     static_cast<uint8_t>(scaleX), static_cast<uint8_t>(scaleY)});
    }
    // FS p n m: print NV bit image n.
    int PrintBitImage(uint32_t number, uint32_t mode)
    {
        if (number < 1 || number > 255 || mode > 3)
            return PIXEL_E_ARGUMENT;
        return Send({0x1C, 0x70, static_cast<uint8_t>(number), static_cast<uint8_t>(mode)});
    }
    // GS V 66 n: feed n dots and cut partially.
    int PartialCut(uint32_t feed)
    {
        if (feed > 255)
            return PIXEL_E_ARGUMENT;
        return Send({0x1D, 0x56, 0x42, static_cast<uint8_t>(feed)});
    }
    // ESC c 0 n: the sheet to print on.
    int SelectSheet(uint32_t sheet)
    {
        if (sheet > 255)
            return PIXEL_E_ARGUMENT;
        return Send({0x1B, 0x63, 0x30, static_cast<uint8_t>(sheet)});
    }

private:
    static bool ValidKeyCode(uint8_t code) { return code >= 32 && code <= 126; }
    static bool ValidScale(uint32_t scale) { return scale == 1 || scale == 2; }

    int Send(const std::vector<uint8_t>& bytes)
    {
        IVQCommEx* comm = m_comm ? m_comm->CommEx() : nullptr;
        if (!comm)
            return PIXEL_E_NO_HANDLE;
        Progress(kProgressStarted);
        uint32_t written = 0;
        uint32_t r = comm->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written, kWriteTimeoutMs);
        if (r != 0 || written != bytes.size())
            return PIXEL_E_COMM;
        Progress(kProgressDone);
        return PIXEL_OK;
    }
    void Progress(uint32_t percent) const
    {
        if (m_callback)
            m_callback(percent, m_context);
    }

    CVQCEx* m_comm;
    PIXEL_CALLBACK m_callback = nullptr;
    void* m_context = nullptr;
};

CPixelcore* From(void* handle)
{
    return static_cast<CPixelcore*>(handle);
}

}  // namespace

extern "C" {

__stdcall void* Initialize(CVQCEx* comm)
{
    if (!comm)
        return nullptr;
    try {
        return new CPixelcore(comm);
    } catch (...) {
        return nullptr;
    }
}

__stdcall void Finalize(void** handle)
{
    if (handle && *handle) {
        delete From(*handle);
        *handle = nullptr;
    }
}

__stdcall int RegisterCallback(void* handle, PIXEL_CALLBACK callback, void* context)
{
    return handle ? From(handle)->RegisterCallback(callback, context) : PIXEL_E_NO_HANDLE;
}

__stdcall int UnregisterCallback(void* handle)
{
    return handle ? From(handle)->UnregisterCallback() : PIXEL_E_NO_HANDLE;
}

__stdcall int TestPrintNVG(void* handle, uint32_t, const PixelLogoEntry* entry, uint32_t scaleX, uint32_t,
                           uint32_t scaleY, uint32_t)
{
    try {
        return handle ? From(handle)->PrintGraphics(entry, scaleX, scaleY) : PIXEL_E_NO_HANDLE;
    } catch (...) {
        return PIXEL_E_COMM;
    }
}

__stdcall int SendPartialCut(void* handle)
{
    try {
        return handle ? From(handle)->PartialCut(0) : PIXEL_E_NO_HANDLE;
    } catch (...) {
        return PIXEL_E_COMM;
    }
}

__stdcall int TestPrintNVBI(void* handle, uint32_t number, uint32_t mode)
{
    try {
        return handle ? From(handle)->PrintBitImage(number, mode) : PIXEL_E_NO_HANDLE;
    } catch (...) {
        return PIXEL_E_COMM;
    }
}

__stdcall int ExTestPrintNVG(void* handle, const PixelLogoEntry* entry, uint32_t scaleX, uint32_t scaleY)
{
    try {
        return handle ? From(handle)->PrintGraphics(entry, scaleX, scaleY) : PIXEL_E_NO_HANDLE;
    } catch (...) {
        return PIXEL_E_COMM;
    }
}

__stdcall int ExSendPartialCut(void* handle, uint32_t feed)
{
    try {
        return handle ? From(handle)->PartialCut(feed) : PIXEL_E_NO_HANDLE;
    } catch (...) {
        return PIXEL_E_COMM;
    }
}

__stdcall int ExSelectSheet(void* handle, uint32_t sheet)
{
    try {
        return handle ? From(handle)->SelectSheet(sheet) : PIXEL_E_NO_HANDLE;
    } catch (...) {
        return PIXEL_E_COMM;
    }
}

}
