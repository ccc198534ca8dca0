#pragma once
// The checks start-up makes before it touches the device: administrator rights and the one
// running instance per model.
#include <windows.h>
#include <string>

// Whether the process token holds the built-in Administrators group (S-1-5-32-544), whatever
// the group's attributes. The thread's token is asked first, the process token without one.
bool IsAdministrator();

// Creates the mutex "Global\<model>_UTILITY" owned: its handle, or null when it cannot be
// made or another instance holds it; the other instance's window (the one carrying the
// property "VQ_UTILITY_" + propertyModel) then comes to the foreground, or, while it has a
// dialog or a message box open, that popup.
HANDLE AcquireSingleInstance(const std::wstring& mutexModel, const std::wstring& propertyModel);
