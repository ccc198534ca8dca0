#include "ReaderContext.h"

#include "AppUi.h"
#include "stripetuner/FirmwareInfo.h"
#include "stripetuner/ReaderFlows.h"

namespace stripetuner {

namespace {
// A reader on the keyboard port takes a moment after a read of all settings before it answers
// the version.
const unsigned kKeyboardPortPause = 800;
}  // namespace

const char kAnotherReaderText[] =
    "Another reader answers on this connection now. Its settings have not been read: please open the settings "
    "again to read them.";

bool AnotherReaderOnPort(const ReaderContext& ctx) {
    return ctx.port && !ctx.port->firmwareText.empty() && ctx.port->firmwareText != ctx.firmwareText;
}

bool TakeConnectedVersion(ReaderContext& ctx, bool& another) {
    another = false;
    std::string text;
    if (!ctx.port || !ctx.port->GetFirmwareVersion(text)) return false;
    another = text != ctx.firmwareText;
    ctx.firmwareText = text;
    ctx.port->firmwareNumber = ParseFirmwareVersion(text);
    ctx.port->family = FamilyFromFirmwareText(text);
    // A first connection reads the settings before the version text that names the family:
    // the model learns both here, so that the pages show what the reader's family allows.
    ctx.config.family = ctx.port->family;
    ctx.config.firmware = ctx.port->firmwareNumber;
    return true;
}

bool ReadBackConnectedReader(ReaderContext& ctx, bool& another) {
    another = false;
    ctx.modelRead = false;
    if (!ReadAllSettings(ctx.config, ctx.port)) return false;
    if (ctx.port->GetInterfaceType() == kIfPs2Keyboard) AppWait(kKeyboardPortPause);
    ctx.modelRead = TakeConnectedVersion(ctx, another);
    return ctx.modelRead;
}

}  // namespace stripetuner
