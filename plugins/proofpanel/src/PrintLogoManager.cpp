/*
 * Drives a DLL through function pointers looked up at run time, with one handle standing for a
 * usable session. Load fills the pointers and opens the handle, Print sends the entries through it
 * one at a time, and Unload closes it before the DLL goes. Either everything is bound and the
 * handle is set, or all of it is null, so the handle alone tells whether printing is possible.
 */
#include "PrintLogoManager.h"

#include "CVQCEx.h"

namespace {

const int kLoadFailed = -9999;
const int kNoEntries = -5000;
const int kNotLoaded = -5002;
const uint8_t kFormFeed = 0x0C;

// One form feed, written whole; a port that took nothing, or refused it, leaves the sheet in.
bool EjectSheet(CVQCEx* comm)
{
    uint32_t written = 0;
    return comm->CommEx()->Write(&kFormFeed, 1, &written, 0xFFFFFFFF) == 0 && written == 1;
}

template <class T>
bool Bind(HMODULE module, const char* name, T& out)
{
    out = reinterpret_cast<T>(::GetProcAddress(module, name));
    return out != nullptr;
}

} // namespace

CPrintLogoManager::~CPrintLogoManager()
{
    Unload();
}

void CPrintLogoManager::Clear()
{
    // The communication object, callback, context and destination are left alone, so values set
    // before Load survive the Unload it begins with.
    module_ = nullptr;
    initialize_ = nullptr;
    finalize_ = nullptr;
    registerCallback_ = nullptr;
    unregisterCallback_ = nullptr;
    testPrintNVG_ = nullptr;
    sendPartialCut_ = nullptr;
    testPrintNVBI_ = nullptr;
    exTestPrintNVG_ = nullptr;
    exSendPartialCut_ = nullptr;
    exSelectSheet_ = nullptr;
    handle_ = nullptr;
}

int CPrintLogoManager::Load()
{
    Unload();
    module_ = ::LoadLibraryW(L"PIXELCORE.dll");
    if (!module_)
        return kLoadFailed;
    // The chain stops at the first export not found; initialize_ is then not called and handle_
    // stays null.
    bool bound = Bind(module_, "Initialize", initialize_) && Bind(module_, "Finalize", finalize_) &&
                 Bind(module_, "RegisterCallback", registerCallback_) &&
                 Bind(module_, "UnregisterCallback", unregisterCallback_) &&
                 Bind(module_, "TestPrintNVG", testPrintNVG_) && Bind(module_, "SendPartialCut", sendPartialCut_) &&
                 Bind(module_, "TestPrintNVBI", testPrintNVBI_) && Bind(module_, "ExTestPrintNVG", exTestPrintNVG_) &&
                 Bind(module_, "ExSendPartialCut", exSendPartialCut_) &&
                 Bind(module_, "ExSelectSheet", exSelectSheet_);
    if (bound)
        handle_ = initialize_(comm_);
    // Catches a failed binding as well as a failed initialisation, since Unload has already nulled
    // handle_. Clear then drops the pointers into the freed module.
    if (!handle_) {
        ::FreeLibrary(module_);
        Clear();
        return kLoadFailed;
    }
    if (callback_)
        registerCallback_(handle_, reinterpret_cast<PIXEL_CALLBACK>(callback_), context_);
    return 1;
}

int CPrintLogoManager::Print(const uint8_t* entries, int32_t count)
{
    if (!entries || count < 1)
        return kNoEntries;
    if (!handle_)
        return kNotLoaded;
    if (count > kMaxLogos)
        count = kMaxLogos;
    int result = 1;
    for (int32_t i = 0; i < count; ++i) {
        // Each call prints one entry, so a sheet can be ejected between logos and a failure stops
        // the run there. Entries are 16 bytes apart: the third, i = 2, starts at byte 32.
        result = testPrintNVG_(handle_, 0, reinterpret_cast<const PixelLogoEntry*>(entries + 16 * i), 1, 0, 1, 0);
        if (result != 1)
            return result;
        if (destination_ != 1 && comm_ && !EjectSheet(comm_))
            return PIXEL_E_COMM;
    }
    // A print whose cut did not reach the device is not done.
    if (destination_ == 1) {
        // Reached only when each print gave 1, so a failed run is left uncut.
        const int cut = sendPartialCut_(handle_);
        if (cut != PIXEL_OK)
            return cut;
    }
    return result;
}

void CPrintLogoManager::Unload()
{
    // The order matters: both calls run code inside the DLL, so they must come before FreeLibrary.
    // Clear makes a second Unload, such as the destructor's, do nothing.
    if (handle_) {
        unregisterCallback_(handle_);
        finalize_(&handle_);
    }
    if (module_)
        ::FreeLibrary(module_);
    Clear();
}
