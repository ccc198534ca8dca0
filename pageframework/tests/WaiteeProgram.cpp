// Started by the wait-dialog tests: waits until the event named in VQ_WAITEE_EVENT is set
// (at most a minute), then ends.
#include <windows.h>

int main()
{
    wchar_t name[256] = L"";
    if (!::GetEnvironmentVariableW(L"VQ_WAITEE_EVENT", name, 256))
        return 2;
    HANDLE release = ::OpenEventW(SYNCHRONIZE, FALSE, name);
    if (!release)
        return 3;
    DWORD got = ::WaitForSingleObject(release, 60000);
    ::CloseHandle(release);
    return got == WAIT_OBJECT_0 ? 0 : 4;
}
