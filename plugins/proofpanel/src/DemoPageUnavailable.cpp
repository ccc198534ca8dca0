// Builds without the web client open no demo page.
#include "ScanDeviceTester.h"

bool OpenDeviceDemoPage(const std::wstring&)
{
    return false;
}
