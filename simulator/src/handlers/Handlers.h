#pragma once
// Declarations of every command family's handler; one file per family in this folder.
#include "simulator/CommandHandler.h"

namespace vqsim {

// GS r 1 (status byte) and GS r 81 (status text).
class TransmitStatusHandler : public ICommandHandler {
public:
    size_t Take(const uint8_t* bytes, size_t size, SimDevice& device) override;
};

// GS I n: identity texts (model, serial number, firmware, product id).
class IdentityHandler : public ICommandHandler {
public:
    size_t Take(const uint8_t* bytes, size_t size, SimDevice& device) override;
};

// GS g 0 / GS g 2: maintenance counters (reset, read).
class MaintenanceCounterHandler : public ICommandHandler {
public:
    size_t Take(const uint8_t* bytes, size_t size, SimDevice& device) override;
};

// DLE EOT n: real-time status bytes.
class RealTimeStatusHandler : public ICommandHandler {
public:
    size_t Take(const uint8_t* bytes, size_t size, SimDevice& device) override;
    bool WorksInSettingMode() const override { return true; }
};

// GS ( p: the barcode reader on the peripheral port.
class PeripheralHandler : public ICommandHandler {
public:
    size_t Take(const uint8_t* bytes, size_t size, SimDevice& device) override;
};

// GS ( G: paper handling, function 32's value, the check read of function 60, sheet selection.
class CutPaperHandler : public ICommandHandler {
public:
    size_t Take(const uint8_t* bytes, size_t size, SimDevice& device) override;
};

// FS a, FS b, FS c and the FS ( f set-up of the check reader; FS a 0 reads a queued check.
class CheckReaderHandler : public ICommandHandler {
public:
    size_t Take(const uint8_t* bytes, size_t size, SimDevice& device) override;
};

// ESC c 0 n: paper type selection.
class PaperTypeHandler : public ICommandHandler {
public:
    size_t Take(const uint8_t* bytes, size_t size, SimDevice& device) override;
};

// FS ( E: top and bottom logos and the extended logo settings.
class ReceiptEnhanceHandler : public ICommandHandler {
public:
    size_t Take(const uint8_t* bytes, size_t size, SimDevice& device) override;
};

class SimState;

// GS ( E: the user-setting mode, customize values and SP values.
class UserSetupHandler : public ICommandHandler {
public:
    size_t Take(const uint8_t* bytes, size_t size, SimDevice& device) override;
    bool WorksInSettingMode() const override { return true; }
    static bool InMode(SimState& state);
};

// GS ( E functions 3 and 4: memory switches. Tried before UserSetupHandler.
class MemorySwitchHandler : public ICommandHandler {
public:
    size_t Take(const uint8_t* bytes, size_t size, SimDevice& device) override;
    bool WorksInSettingMode() const override { return true; }
};

// GS ( A: the device's own test print, after which it restarts.
class TestPrintHandler : public ICommandHandler {
public:
    size_t Take(const uint8_t* bytes, size_t size, SimDevice& device) override;
};

// GS ( z: the print start position and the model-specific block.
class ModelSpecificHandler : public ICommandHandler {
public:
    size_t Take(const uint8_t* bytes, size_t size, SimDevice& device) override;
};

}  // namespace vqsim
