#pragma once
// The application's interface for service requests. Pages reach it through the main frame's
// message 0x8064 (wParam the request id, lParam the address of the caller's pointer).
#include <cstdint>

enum RequestId : int {
    REQ_COMM               = 1,   // IVQCommEx view of the communication object (null without one)
    REQ_COMMAND_LINE       = 2,   // ICommandLineInfo
    REQ_MESSAGE_BOX        = 3,   // IMessageBox
    REQ_ENGINE_MANAGER     = 4,   // IEngineManager
    REQ_APP_INFO           = 5,   // IAppInfo
    REQ_MODEL_INFO_MANAGER = 6,   // IModelInfoManager
    REQ_MODEL_INFO         = 7,   // the same object as 6, as IModelInfo
    REQ_PLUGIN_DATA_MGR    = 8,   // IPluginDataMgr
    REQ_CONNECTION_INFO    = 9,   // address of the interface type; the PortRecord follows it
    REQ_LOCALIZE_MANAGER   = 10,  // ILocalizeManager
    REQ_CONNECTION_MANAGER = 11,  // IConnectionManager
    REQ_REQUEST_APP        = 12,  // IRequestApp
    REQ_UNSAVED_EDITS      = 13,  // IUnsavedEdits of the plug-in data store (8)
};

const unsigned WM_UTIL_REQUEST_INTERFACE = 0x8064;

class IRequestApp {
public:
    virtual ~IRequestApp() {}
    // Always 0. Writes *out for ids 1 to 13 with a non-null out; otherwise leaves it alone.
    virtual int RequestInterface(int id, void** out) = 0;
    // Has no effect; 0.
    virtual int ReservedRequest(uint32_t a, uint32_t b) = 0;
};
