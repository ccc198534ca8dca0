#pragma once
// What the main menu dialog shares with its settings dialogs and pages: the reader connection
// with its index, the settings model and the open settings dialogs.
#include "stripetuner/InterfaceType.h"
#include "stripetuner/ReaderConfig.h"
#include "stripetuner/ReaderPort.h"

#include <windows.h>

#include <string>

namespace stripetuner {

class CBasicSettingsDlg;
class CAdvancedSettingsDlg;

// Messages to the main menu dialog.
const UINT WM_INTERFACE_DONE = WM_USER + 1001;
const UINT WM_BASIC_CLOSED = WM_USER + 1002;     // 0x7EA
const UINT WM_ADVANCED_CLOSED = WM_USER + 1003;  // 0x7EB
const UINT WM_NOTICE_DONE = WM_USER + 1004;
const UINT WM_RECONNECT = WM_USER + 1005;        // 0x7ED
const UINT WM_SHOW_INTERFACE = WM_USER + 1006;   // 0x7EE
// To the Quick Clone page: a device came or went.
const UINT WM_DEVICE_CHANGED = WM_APP + 1;

struct ReaderContext {
    ReaderPort* port = nullptr;  // owned by the main menu dialog
    int interfaceType = 0;
    int deviceIndex = -1;
    ReaderConfig config;
    // Whether the model holds the settings read whole from the reader now connected: the
    // settings dialogs show and send only such a model.
    bool modelRead = false;
    std::string firmwareText;
    HWND mainWindow = nullptr;
    CBasicSettingsDlg* basic = nullptr;
    CAdvancedSettingsDlg* advanced = nullptr;
};

// Said when the reader that answers on the connection is not the one the model was read from.
extern const char kAnotherReaderText[];

// Whether the version the port's open met is of another reader than the one the model was read
// from. An open that met no version tells of no other reader.
bool AnotherReaderOnPort(const ReaderContext& ctx);

// Asks the reader on the port for its version and makes it the connection's: the context's
// text, the port's firmware number and family, and the model's. False, with the context as it
// was, when no whole version came. `another` tells whether the version is of another reader than
// the one the context knew, whose settings dialogs then show another family's pages.
bool TakeConnectedVersion(ReaderContext& ctx, bool& another);

// Reads every setting of the reader on the open port into the model, then its version (the port
// may be closed afterwards). True when both came whole: the model is then the reader's and
// counts as read; otherwise it counts as unread, as whatever the reader holds is not known.
bool ReadBackConnectedReader(ReaderContext& ctx, bool& another);

}  // namespace stripetuner
