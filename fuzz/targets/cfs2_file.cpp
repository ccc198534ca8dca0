// A .cfs2 settings file of arbitrary bytes, read from disk as the program reads it. A file
// that reads, saved again and read back, gives the same fields, and the saved file carries every
// item that it must for the reader.
#include "FuzzCheck.h"
#include "StripeFields.h"

#include "stripetuner/ReaderConfig.h"
#include "stripetuner/ReaderUi.h"
#include "stripetuner/SettingsFile.h"

#include <string>

using namespace stripetuner;

// The program's question whether to make the security level irreversible, answered No
// (ReaderUi.cpp shows it in a Win32 dialog and is not built here).
bool stripetuner::AskYesNo(const std::string&)
{
    return false;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int family = data[0] % 3 == 0 ? kFamilyStandard : data[0] % 3 == 1 ? kFamilyValue : kFamilySecure;

    if (!fuzz::WriteTempFile(data + 1, size - 1))
        return 0;
    const std::wstring path = fuzz::Wide(fuzz::TempFile());

    ReaderConfig first;
    first.family = family;
    if (!LoadSettingsFile(first, path))
        return 0;
    Bytes file;
    if (!BuildSettingsFileBytes(first, true, file))
        return 0;
    ReaderConfig second;
    second.family = family;
    FUZZ_CHECK(ParseSettingsFileBytes(file.data(), file.size(), second), "a built file reads back");
    // The file is the 16 bytes of its header, then the packet.
    stripefuzz::SameFields(first, second, Bytes(file.begin() + 16, file.end()), stripefuzz::Packet::kFull);
    return 0;
}
