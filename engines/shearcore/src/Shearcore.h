#pragma once
// The cut-paper and check-paper engine: GS ( G paper functions, the check read, FS c,
// ESC c 0 and FF, over the engine's own connection to the device.
#include "engine/EngineBase.h"
#include "shearcore/IShearcore.h"

class CShearcore : public IShearcore, public CEngineBase {
public:
    explicit CShearcore(IVQCommEx* comm);
    ~CShearcore() override;

    int RegisterCallback(ENGINE_CALLBACK callback, void* context) override;
    int UnregisterCallback() override;

    int GetFn32Value(uint8_t* value) override;
    int SetFn48Value(uint8_t value) override;
    int ReadCheck(uint8_t mode, CheckReadResult* out) override;
    int Reserved(uint32_t arg) override;
    int SendCheckPaperC() override;
    int SelectSheet(uint8_t sheet) override;
    int SendFn81() override;
    int SendFn82() override;
    int SendFn83() override;
    int SendFn84() override;
    int SetFn85Value(uint8_t value) override;
    int SelectPaperType(uint8_t type) override;
    int SendFormFeed() override;
    int SetReadMode(int mode) override;

    uint8_t ReadMode() const { return m_readMode; }

private:
    // One GS ( G command with a single data byte and no reply.
    int SendCutPaperFunction(uint8_t function, uint8_t value);
    int ReadCheckFsA(uint8_t mode, CheckReadResult* out);
    int ReadCheckGsG(uint8_t mode, CheckReadResult* out);

    uint8_t m_readMode;
};
