/*
 * Runs a device tester as a thread routine; null gives -9998, an exception -9999.
 */
#include "IDeviceTester.h"

DWORD WINAPI DeviceTesterJob(void* tester)
{
    if (!tester)
        return static_cast<DWORD>(-9998);
    try {
        return static_cast<DWORD>(static_cast<IDeviceTester*>(tester)->Run());
    } catch (...) {
        return static_cast<DWORD>(-9999);
    }
}
