#pragma once
// The part of every engine object that owns the connection to the device.
#include "comminterface/IVQComm.h"
#include "engine/ByteSeq.h"
#include "engine/Commander.h"
#include "engine/Parser.h"

#include <mutex>
#include <vector>

// Stored and cleared, never called.
typedef int(__stdcall* ENGINE_CALLBACK)(int event, void* context);

class IEngineBase {
public:
    virtual ~IEngineBase() {}
    virtual int RegisterCallback(ENGINE_CALLBACK callback, void* context) = 0;
    virtual int UnregisterCallback() = 0;
};

class IEngineComm {
public:
    virtual ~IEngineComm() {}
    virtual int Send(const ByteSeq& bytes, uint32_t timeoutMs) = 0;
    virtual int Receive(ByteSeq* out, uint32_t timeoutMs) = 0;
    virtual int Execute(ICommander* command, IParser* parser, uint32_t timeoutMs) = 0;
    virtual int IsSupport(ICommander* query, IParser* queryParser) = 0;
    virtual IVQCommEx* GetComm() = 0;
};

class CEngineBase : public IEngineBase, public IEngineComm {
public:
    explicit CEngineBase(IVQCommEx* comm);
    ~CEngineBase() override;

    int RegisterCallback(ENGINE_CALLBACK callback, void* context) override;
    int UnregisterCallback() override;

    int Send(const ByteSeq& bytes, uint32_t timeoutMs) override;
    int Receive(ByteSeq* out, uint32_t timeoutMs) override;
    int Execute(ICommander* command, IParser* parser, uint32_t timeoutMs) override;
    int IsSupport(ICommander* query, IParser* queryParser) override;
    IVQCommEx* GetComm() override { return m_comm; }

    int Exchange(const std::vector<ICommander*>& commands, const std::vector<IParser*>& parsers,
                 uint32_t timeoutMs);

    static int MapCommError(uint32_t commResult);

protected:
    int SendBytes(const ByteSeq& bytes, uint32_t* written, uint32_t timeoutMs);
    int ReceiveBytes(uint32_t timeoutMs);
    // Reads on after a reply that no parser took, appending to what came before: true when
    // more bytes arrived; false when the exchange's time from t0 is over and the device has
    // stopped sending, or a read failed.
    bool ReceiveMore(uint32_t t0, uint32_t timeoutMs);

    ByteSeq m_received;
    std::mutex m_lock;  // guards the callback and its context
    IVQCommEx* m_comm;
    ENGINE_CALLBACK m_callback;
    void* m_context;
    bool m_lastReadGaveBytes = false;  // the receive step's last Read returned bytes

private:
    CEngineBase(const CEngineBase&) = delete;
    CEngineBase& operator=(const CEngineBase&) = delete;
};
