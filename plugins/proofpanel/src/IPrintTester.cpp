/*
 * Runs a print tester as a thread routine; null gives -9998, an exception -9999.
 */
#include "IPrintTester.h"

DWORD WINAPI PrintTesterJob(void* tester)
{
    if (!tester)
        return static_cast<DWORD>(-9998);
    try {
        return static_cast<DWORD>(static_cast<IPrintTester*>(tester)->Run());
    } catch (...) {
        return static_cast<DWORD>(-9999);
    }
}
