// A fake engine library for the registry's tests. Built once per engine library name with
// FAKE_<NAME> defined; every call is logged as "<lib> <operation> <args>" and answers a value
// that tells the caller which operation ran (100 + slot for engine objects).
#include "CallLog.h"
#include "services/IOutsideEngines.h"

#include <cstdint>
#include <cstring>

#if defined(FAKE_RAPIDCORE)
// LIB has to be a string literal, because the log calls join it to their format at compile time:
// LIB " 3 %u" becomes "Rapidcore 3 %u".
#define LIB "Rapidcore"
#elif defined(FAKE_GAUGECORE)
#define LIB "Gaugecore"
#elif defined(FAKE_PROBECORE)
#define LIB "Probecore"
#elif defined(FAKE_ANNEXCORE)
#define LIB "Annexcore"
#elif defined(FAKE_IDENTCORE)
#define LIB "Identcore"
#elif defined(FAKE_WARDCORE)
#define LIB "Wardcore"
#elif defined(FAKE_TAILORCORE)
#define LIB "Tailorcore"
#elif defined(FAKE_DIPCORE)
#define LIB "Dipcore"
#endif

// Slot arguments are uintptr_t, which is 64 bits wide in a 64-bit build, while %u reads an
// unsigned int. The cast keeps the two in step; a larger value is logged by its low 32 bits.
#define U(x) static_cast<unsigned>(x)

namespace {

// The part shared by the fakes that answer through an engine object: the destructor and the two
// callback slots. Base is the engine's interface, and the derived CFake adds its numbered slots.
// The answers 101 and 102 differ from the 201 and 202 of the exports with the same names, so a
// test can tell which way a callback call went.
template <class Base>
class CFakeBase : public Base {
public:
    // Logged so that a test can see the object go, after the line of Finalize.
    ~CFakeBase() override { FakeLog(LIB " destroyed"); }
    int RegisterCallback(ENGINE_CALLBACK cb, void* ctx) override { FakeLog(LIB " RegisterCallback %p %p", (void*)cb, ctx); return 101; }
    int UnregisterCallback() override { FakeLog(LIB " UnregisterCallback"); return 102; }
};

#if defined(FAKE_RAPIDCORE)
// Slot N logs its number and arguments and answers 100 + N. Keep the two numbers together when
// adding a slot, as the tests check both.
class CFake : public CFakeBase<IRapidcoreEngine> {
public:
    int Slot3(uintptr_t a) override { FakeLog(LIB " 3 %u", U(a)); return 103; }
    int Slot4(uintptr_t a, uintptr_t b) override { FakeLog(LIB " 4 %u %u", U(a), U(b)); return 104; }
    int Slot5(uintptr_t a) override { FakeLog(LIB " 5 %u", U(a)); return 105; }
    int Slot6(uintptr_t a, uintptr_t b, uintptr_t c) override { FakeLog(LIB " 6 %u %u %u", U(a), U(b), U(c)); return 106; }
    int Slot7(uintptr_t a, uintptr_t b, uintptr_t c) override { FakeLog(LIB " 7 %u %u %u", U(a), U(b), U(c)); return 107; }
};
#elif defined(FAKE_GAUGECORE)
class CFake : public CFakeBase<IGaugecoreEngine> {
public:
    int Slot3(uintptr_t a, uintptr_t b) override { FakeLog(LIB " 3 %u %u", U(a), U(b)); return 103; }
    int Slot4(uintptr_t a, uintptr_t b) override { FakeLog(LIB " 4 %u %u", U(a), U(b)); return 104; }
};
#elif defined(FAKE_PROBECORE)
// Thirteen slots, numbered from 3 to 15, so the answers run from 103 to 115.
class CFake : public CFakeBase<IProbecoreEngine> {
public:
    int Slot3() override { FakeLog(LIB " 3"); return 103; }
    int Slot4(uintptr_t a) override { FakeLog(LIB " 4 %u", U(a)); return 104; }
    int Slot5(uintptr_t a, uintptr_t b) override { FakeLog(LIB " 5 %u %u", U(a), U(b)); return 105; }
    int Slot6(uintptr_t a, uintptr_t b) override { FakeLog(LIB " 6 %u %u", U(a), U(b)); return 106; }
    int Slot7(uintptr_t a, uintptr_t b, uintptr_t c) override { FakeLog(LIB " 7 %u %u %u", U(a), U(b), U(c)); return 107; }
    int Slot8(uintptr_t a) override { FakeLog(LIB " 8 %u", U(a)); return 108; }
    int Slot9(uintptr_t a, uintptr_t b) override { FakeLog(LIB " 9 %u %u", U(a), U(b)); return 109; }
    int Slot10() override { FakeLog(LIB " 10"); return 110; }
    int Slot11(uintptr_t a) override { FakeLog(LIB " 11 %u", U(a)); return 111; }
    int Slot12(uintptr_t a, uintptr_t b) override { FakeLog(LIB " 12 %u %u", U(a), U(b)); return 112; }
    int Slot13(uintptr_t a, uintptr_t b) override { FakeLog(LIB " 13 %u %u", U(a), U(b)); return 113; }
    int Slot14(uintptr_t a, uintptr_t b) override { FakeLog(LIB " 14 %u %u", U(a), U(b)); return 114; }
    int Slot15(uintptr_t a) override { FakeLog(LIB " 15 %u", U(a)); return 115; }
};
#elif defined(FAKE_ANNEXCORE)
class CFake : public CFakeBase<IAnnexcoreEngine> {
public:
    int Slot3(uintptr_t a, uintptr_t b) override { FakeLog(LIB " 3 %u %u", U(a), U(b)); return 103; }
    int Slot4(uintptr_t a) override { FakeLog(LIB " 4 %u", U(a)); return 104; }
    int Slot5(uintptr_t a) override { FakeLog(LIB " 5 %u", U(a)); return 105; }
    // The six arguments are logged in the order they came in, so a call with 1 to 6 shows any
    // exchange.
    int Slot6(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e, uintptr_t f) override
    {
        FakeLog(LIB " 6 %u %u %u %u %u %u", U(a), U(b), U(c), U(d), U(e), U(f));
        return 106;
    }
};
#else
// The export engines' handle is a plain object.
class CFake {
public:
    // Serves only as a non-null handle whose end can be seen in the log; the exports below do not
    // read it.
    virtual ~CFake() { FakeLog(LIB " destroyed"); }
};
#endif

// True when FAKE_ENGINE_NULL_HANDLE holds any text. For a text longer than the buffer the function
// returns the size it would need, which is also above zero, so eight bytes are enough.
bool FailInitialize()
{
    char v[8];
    return GetEnvironmentVariableA("FAKE_ENGINE_NULL_HANDLE", v, sizeof v) > 0;
}

}  // namespace

extern "C" {

// Makes the object that serves as the handle of the other exports; it belongs to the caller until
// Finalize.
__stdcall void* Initialize(void* initArg)
{
    // Logs only whether an argument came, since its address would change from run to run. It
    // stands before the failure check, so a refused start leaves its line too.
    FakeLog(LIB " Initialize %s", initArg ? "arg" : "null");
    if (FailInitialize())
        return nullptr;
    // Finalize casts the void pointer back to CFake, so the pointer must be stored as exactly that
    // type.
    return static_cast<void*>(new CFake());
}

// Takes the address of the handle so that it can set it to null. A second call with the same
// variable, or one with a null handle, then only logs its line.
__stdcall void Finalize(void** handle)
{
    FakeLog(LIB " Finalize");
    if (handle && *handle) {
        delete static_cast<CFake*>(*handle);
        *handle = nullptr;
    }
}

// The library's own callback export. It answers 201, where the engine object's slot answers 101.
__stdcall int RegisterCallback(void* h, ENGINE_CALLBACK cb, void* ctx)
{
    FakeLog(LIB " export RegisterCallback %p", ctx);
    return 201;
}

#if !defined(FAKE_NO_OPTIONAL) || defined(FAKE_IDENTCORE) || defined(FAKE_WARDCORE) || \
    defined(FAKE_TAILORCORE) || defined(FAKE_DIPCORE)
// FAKE_NO_OPTIONAL leaves this export out only for the engines that work through an object. The
// four named above keep it, so that their incomplete build lacks just the one export left out in
// their own section.
__stdcall int UnregisterCallback(void* h)
{
    FakeLog(LIB " export UnregisterCallback");
    return 202;
}
#endif

#if defined(FAKE_IDENTCORE)
// Except for GetValueLength and GetValue, which answer 1, the exports of this engine answer a
// number of their own from 301 up.
__stdcall int GetJOSNParser(void*, uint32_t a, uint32_t b) { FakeLog(LIB " GetJOSNParser %u %u", a, b); return 301; }
__stdcall int Load(void*, int option) { FakeLog(LIB " Load %d", option); return 302; }
__stdcall int Unload(void*) { FakeLog(LIB " Unload"); return 303; }
__stdcall int IsLoad(void*) { FakeLog(LIB " IsLoad"); return 304; }
// Gives the length of the text in FAKE_ENGINE_VALUE, or 0 when the variable is missing or empty.
// The key is logged by its given length, so a wrong length shows as a cut key. A test's text
// should have at most 63 characters, as the buffer holds 64 with the NUL.
__stdcall int GetValueLength(void*, const char* key, uint32_t n, uint32_t* length)
{
    FakeLog(LIB " GetValueLength %.*s %u", (int)n, key, n);
    char value[64];
    if (!GetEnvironmentVariableA("FAKE_ENGINE_VALUE", value, sizeof value))
        value[0] = 0;
    *length = static_cast<uint32_t>(std::strlen(value));
    return 1;
}
// Answers with the text of FAKE_ENGINE_VALUE whatever the key is, so a test sets the variable
// before each read.
__stdcall int GetValue(void*, const char* key, uint32_t n, char* buffer, uint32_t size)
{
    FakeLog(LIB " GetValue %.*s %u %u", (int)n, key, n, size);
    char value[64];
    if (!GetEnvironmentVariableA("FAKE_ENGINE_VALUE", value, sizeof value))
        value[0] = 0;
    // Copies the text without a NUL and at most `size` bytes: "12abc" into 16 bytes writes 5 and
    // leaves the other 11 as they were.
    std::memcpy(buffer, value, std::strlen(value) < size ? std::strlen(value) : size);
    return 1;
}
// Key and value are both printed by the lengths passed in: "a/b" with 3 and "xyz" with 3 give "a/b
// xyz", and a shorter length would cut the text in the log.
__stdcall int SetValue(void*, const char* key, uint32_t n, const char* v, uint32_t vn, uint32_t c)
{
    FakeLog(LIB " SetValue %.*s %.*s %u", (int)n, key, (int)vn, v, c);
    return 306;
}
__stdcall int SetDeviceInfo(void*, uint32_t a) { FakeLog(LIB " SetDeviceInfo %u", a); return 307; }
__stdcall int ModeIn(void*) { FakeLog(LIB " ModeIn"); return 308; }
__stdcall int ModeOut(void*) { FakeLog(LIB " ModeOut"); return 309; }
#ifndef FAKE_NO_OPTIONAL
// The one export missing from this engine's incomplete build.
__stdcall int GetCommand(void*, uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f)
{
    FakeLog(LIB " GetCommand %u %u %u %u %u %u", a, b, c, d, e, f);
    return 310;
}
#endif
__stdcall int SetBlockData(void*, const char* a, uint32_t an, const char* b, uint32_t bn, uint32_t c, uint32_t d, uint32_t e)
{
    FakeLog(LIB " SetBlockData %.*s %.*s %u %u %u", (int)an, a, (int)bn, b, c, d, e);
    return 311;
}
// The option is logged as it arrives, so a test can see what the manager made of its own last
// argument.
__stdcall int GetBlockData(void*, const char* a, uint32_t an, const char* b, uint32_t bn, uint32_t c, uint32_t d, uint32_t e, int option)
{
    FakeLog(LIB " GetBlockData %.*s %.*s %u %u %u %d", (int)an, a, (int)bn, b, c, d, e, option);
    return 312;
}
__stdcall int DeleteBlockData(void*, const char* a, uint32_t an, const char* b, uint32_t bn)
{
    FakeLog(LIB " DeleteBlockData %.*s %.*s", (int)an, a, (int)bn, b);
    return 313;
}
__stdcall int GetBlockDataInfo(void*, uint32_t a) { FakeLog(LIB " GetBlockDataInfo %u", a); return 314; }
#elif defined(FAKE_WARDCORE)
// The answers run from 301 to 307 in the order of the functions, with RunTest, the last, absent
// from the incomplete build.
__stdcall int InitializeDM(void*) { FakeLog(LIB " InitializeDM"); return 301; }
__stdcall int GetStatus(void*, uint32_t a) { FakeLog(LIB " GetStatus %u", a); return 302; }
__stdcall int ModeIn(void*) { FakeLog(LIB " ModeIn"); return 303; }
__stdcall int ModeOut(void*) { FakeLog(LIB " ModeOut"); return 304; }
__stdcall int SetMemorySwitch(void*, uint32_t a, uint32_t b) { FakeLog(LIB " SetMemorySwitch %u %u", a, b); return 305; }
__stdcall int GetCommand(void*, uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e)
{
    FakeLog(LIB " GetCommand %u %u %u %u %u", a, b, c, d, e);
    return 306;
}
#ifndef FAKE_NO_OPTIONAL
__stdcall int RunTest(void*, uint32_t a, uint32_t b, uint32_t c) { FakeLog(LIB " RunTest %u %u %u", a, b, c); return 307; }
#endif
#elif defined(FAKE_TAILORCORE)
__stdcall int ModeIn(void*) { FakeLog(LIB " ModeIn"); return 301; }
__stdcall int ModeOut(void*) { FakeLog(LIB " ModeOut"); return 302; }
// Logs whether entries came and how many there are; the entries themselves are not read.
__stdcall int Set(void*, const void* e, uint32_t n) { FakeLog(LIB " Set %s %u", e ? "entries" : "null", n); return 303; }
__stdcall int SetSP(void*, const void* e, uint32_t n) { FakeLog(LIB " SetSP %s %u", e ? "entries" : "null", n); return 304; }
// Writes a fixed 500, so that a test can check that its variable was reached. GetSP writes 7
// instead, which tells the two apart.
__stdcall int Get(void*, uint8_t number, uint16_t* v) { FakeLog(LIB " Get %u", number); if (v) *v = 500; return 305; }
__stdcall int GetSP(void*, uint8_t number, uint16_t* v) { FakeLog(LIB " GetSP %u", number); if (v) *v = 7; return 306; }
__stdcall int IsSupport(void*, uint8_t number) { FakeLog(LIB " IsSupport %u", number); return 307; }
__stdcall int IsSupportSP(void*, uint8_t number) { FakeLog(LIB " IsSupportSP %u", number); return 308; }
// Prints the value with %d, so a negative one keeps its sign. Nothing is written to `out` or
// `size`.
__stdcall int GetCommand(void*, uint8_t type, uint8_t number, int16_t value, uint8_t* out, uint32_t* size)
{
    FakeLog(LIB " GetCommand %u %u %d %s", type, number, value, out ? "buffer" : "null");
    return 309;
}
#ifndef FAKE_NO_OPTIONAL
// Writes 12 when given a pointer. Without this export the registry has to refuse the library.
__stdcall int GetPrintStartPosition(void*, int* p) { FakeLog(LIB " GetPrintStartPosition"); if (p) *p = 12; return 310; }
#endif
#elif defined(FAKE_DIPCORE)
__stdcall int ModeIn(void*) { FakeLog(LIB " ModeIn"); return 301; }
__stdcall int ModeOut(void*) { FakeLog(LIB " ModeOut"); return 302; }
__stdcall int Set(void*, const void* r, uint32_t n) { FakeLog(LIB " Set %s %u", r ? "records" : "null", n); return 303; }
// Leaves `bits` unwritten, so a test can check the call but not the content.
__stdcall int Get(void*, uint8_t number, uint8_t* bits) { FakeLog(LIB " Get %u", number); return 304; }
#ifndef FAKE_NO_OPTIONAL
// Logs only type and count: type 3 with 8 bytes gives "GetCommand 3 8".
__stdcall int GetCommand(void*, uint8_t type, const uint8_t* data, uint32_t count, uint8_t* out, uint32_t* size)
{
    FakeLog(LIB " GetCommand %u %u", type, count);
    return 305;
}
#endif
#endif

}  // extern "C"
