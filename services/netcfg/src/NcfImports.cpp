// Making the module's own code callable when another program loaded the executable as a module.
//
// Devicedesk.exe exports the NCF functions for other programs. On Windows, a program that loads
// an executable as a module gets it relocated and its imports bound (only its start-up code does
// not run), so all this finds the work done. Wine does neither for an executable: when the
// program's own base is taken the image sits elsewhere with every absolute address still pointing
// at the base it was linked for, and every call through the import table would jump to an import
// name's offset. So each exported function first prepares the module it lives in, once:
//
// 1. find where the module really sits and its state word, by code that holds no absolute
//    address (two small assembly functions read the link-time offsets beside their own code);
// 2. when the module is not at the base its absolute addresses were linked for, apply its base
//    relocations, finding ntdll's calls by a hash of their names: until then no global, string or
//    table of the module may be touched, and this part is compiled so that the compiler emits no
//    such reference, no run-time library call and no jump table;
// 3. bind the import table when it is unbound, and run the start-up code's fix-up of imported
//    data.
//
// The first caller does it; a caller arriving meanwhile waits until it is done. An image that was
// moved but carries no relocations cannot be prepared: every call then fails, none crashes.
#include "netcfg/NcfImports.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

extern "C" IMAGE_DOS_HEADER __ImageBase;
// The run-time library's fix-up of data imported from DLLs, which the start-up code runs.
extern "C" void _pei386_runtime_relocator(void);

// The preparation's state. Read and written only at the address that ncf_LoadedBase() and
// ncf_StateRva() give, which is right wherever the module sits.
extern "C" volatile LONG ncf_moduleState;
volatile LONG ncf_moduleState = 0;

// The module's base as loaded, and the offset of ncf_moduleState in it: each reads a
// link-time offset stored beside its own code (an image-relative value, which needs no
// relocation) through the address of that code found at run time.
extern "C" __attribute__((naked, noinline)) uint8_t* ncf_LoadedBase()
{
    asm("call 1f\n"
        "1:\n"
        "  popl %eax\n"
        "  subl 2f-1b(%eax), %eax\n"
        "  ret\n"
        "  .p2align 2\n"
        "2:\n"
        "  .rva 1b\n");
}

extern "C" __attribute__((naked, noinline)) uint32_t ncf_StateRva()
{
    asm("call 1f\n"
        "1:\n"
        "  popl %eax\n"
        "  movl 2f-1b(%eax), %eax\n"
        "  ret\n"
        "  .p2align 2\n"
        "2:\n"
        "  .rva _ncf_moduleState\n");
}

namespace ncf {

namespace {

const LONG kUnprepared = 0;
const LONG kPreparing = 1;
const LONG kPrepared = 2;
const LONG kUnusable = 3;

struct CountedString {  // UNICODE_STRING and ANSI_STRING
    USHORT length;
    USHORT maximumLength;
    void* buffer;
};

// The leading fields of the loader's module entry (in load order).
struct LoaderEntry {
    LIST_ENTRY inLoadOrder;
    LIST_ENTRY inMemoryOrder;
    LIST_ENTRY inInitializationOrder;
    void* base;
    void* entryPoint;
    ULONG size;
    CountedString fullName;
    CountedString baseName;
};

typedef LONG(NTAPI* LdrLoadDllFn)(const wchar_t* path, ULONG* flags, CountedString* name, void** base);
typedef LONG(NTAPI* LdrGetProcedureAddressFn)(void* base, CountedString* name, ULONG ordinal, void** address);
typedef LONG(NTAPI* NtProtectVirtualMemoryFn)(HANDLE process, void** address, SIZE_T* size, ULONG protection,
                                              ULONG* old);
typedef LONG(NTAPI* NtFlushInstructionCacheFn)(HANDLE process, void* address, SIZE_T size);
typedef LONG(NTAPI* NtYieldExecutionFn)();

// The loader's calls that the preparation needs, all in ntdll.
struct Ntdll {
    LdrLoadDllFn load;
    LdrGetProcedureAddressFn find;
    NtProtectVirtualMemoryFn protect;
    NtFlushInstructionCacheFn flush;
    NtYieldExecutionFn yield;
};

// Offsets in the 32-bit process and loader blocks.
const unsigned long kTebProcessBlock = 0x30;
const unsigned long kPebLoaderData = 0x0C;
const unsigned long kLoaderInLoadOrder = 0x0C;
const int kNameMax = 260;
const uint32_t kPageSize = 0x1000;
// The most pages made writable at once: a relocation block's values lie on at most three (its
// offsets reach 0xFFF past a start that need not be a page's); one library's import slots on
// sixteen hold some sixteen thousand functions.
const uint32_t kMostPages = 16;

// Names are compared by a hash that the compiler works out, so that no string of this module is
// needed before it is relocated (FNV-1a over the names in lower case).
const uint32_t kHashStart = 2166136261u;
const uint32_t kHashFactor = 16777619u;

constexpr uint32_t HashStep(uint32_t hash, uint32_t c)
{
    return (hash ^ (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c)) * kHashFactor;
}

constexpr uint32_t NameHash(const char* name, uint32_t hash = kHashStart)
{
    return *name ? NameHash(name + 1, HashStep(hash, static_cast<unsigned char>(*name))) : hash;
}

constexpr uint32_t kNtdllHash = NameHash("ntdll.dll");
constexpr uint32_t kLdrLoadDllHash = NameHash("LdrLoadDll");
constexpr uint32_t kLdrGetProcedureAddressHash = NameHash("LdrGetProcedureAddress");
constexpr uint32_t kNtProtectVirtualMemoryHash = NameHash("NtProtectVirtualMemory");
constexpr uint32_t kNtFlushInstructionCacheHash = NameHash("NtFlushInstructionCache");
constexpr uint32_t kNtYieldExecutionHash = NameHash("NtYieldExecution");

HANDLE ThisProcess()
{
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
}

const uint8_t* Rva(const void* base, DWORD rva)
{
    return static_cast<const uint8_t*>(base) + rva;
}

const IMAGE_NT_HEADERS* Headers(const void* base)
{
    const auto* dos = static_cast<const IMAGE_DOS_HEADER*>(base);
    return reinterpret_cast<const IMAGE_NT_HEADERS*>(Rva(base, DWORD(dos->e_lfanew)));
}

// The base of a module already loaded, by the hash of its file name.
void* LoadedModule(uint32_t nameHash)
{
    const uint8_t* peb = nullptr;
    asm("movl %%fs:%c1, %0" : "=r"(peb) : "i"(kTebProcessBlock));
    const auto* loader = *reinterpret_cast<const uint8_t* const*>(peb + kPebLoaderData);
    const auto* head = reinterpret_cast<const LIST_ENTRY*>(loader + kLoaderInLoadOrder);
    for (const LIST_ENTRY* e = head->Flink; e != head; e = e->Flink) {
        const auto* m = reinterpret_cast<const LoaderEntry*>(e);
        const auto* text = static_cast<const wchar_t*>(m->baseName.buffer);
        const int n = m->baseName.length / int(sizeof(wchar_t));
        uint32_t hash = kHashStart;
        for (int i = 0; i < n; ++i) hash = HashStep(hash, text[i]);
        if (hash == nameHash) return m->base;
    }
    return nullptr;
}

// An export of ntdll by the hash of its name (ntdll forwards none of the ones used here).
void* NtdllExport(const void* ntdll, uint32_t nameHash)
{
    const IMAGE_DATA_DIRECTORY& dir = Headers(ntdll)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(Rva(ntdll, dir.VirtualAddress));
    const auto* names = reinterpret_cast<const DWORD*>(Rva(ntdll, exports->AddressOfNames));
    const auto* ordinals = reinterpret_cast<const WORD*>(Rva(ntdll, exports->AddressOfNameOrdinals));
    const auto* functions = reinterpret_cast<const DWORD*>(Rva(ntdll, exports->AddressOfFunctions));
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        const auto* name = Rva(ntdll, names[i]);
        uint32_t hash = kHashStart;
        while (*name) hash = HashStep(hash, *name++);
        if (hash == nameHash) return const_cast<uint8_t*>(Rva(ntdll, functions[ordinals[i]]));
    }
    return nullptr;
}

bool FindNtdll(Ntdll& nt)
{
    const void* ntdll = LoadedModule(kNtdllHash);
    if (!ntdll) return false;
    nt.load = reinterpret_cast<LdrLoadDllFn>(NtdllExport(ntdll, kLdrLoadDllHash));
    nt.find = reinterpret_cast<LdrGetProcedureAddressFn>(NtdllExport(ntdll, kLdrGetProcedureAddressHash));
    nt.protect = reinterpret_cast<NtProtectVirtualMemoryFn>(NtdllExport(ntdll, kNtProtectVirtualMemoryHash));
    nt.flush = reinterpret_cast<NtFlushInstructionCacheFn>(NtdllExport(ntdll, kNtFlushInstructionCacheHash));
    nt.yield = reinterpret_cast<NtYieldExecutionFn>(NtdllExport(ntdll, kNtYieldExecutionHash));
    return nt.load && nt.find && nt.protect && nt.flush && nt.yield;
}

// NtProtectVirtualMemory rounds its arguments in place: it gets copies.
bool Protect(const Ntdll& nt, void* address, SIZE_T size, ULONG protection, ULONG* old)
{
    void* at = address;
    SIZE_T n = size;
    return nt.protect(ThisProcess(), &at, &n, protection, old) >= 0;
}

// Makes each page of [from, from + size) writable on its own, runs `write()` and gives each page
// back its own protection: the pages may lie in sections of different protections (code, data,
// read-only data), and one call over them all would give every page the first one's. False,
// with nothing written and every page as it was, when a page could not be made writable.
template <typename Write>
bool WithPagesWritable(const Ntdll& nt, uint8_t* from, SIZE_T size, Write write)
{
    const uintptr_t first = reinterpret_cast<uintptr_t>(from) & ~uintptr_t(kPageSize - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(from) + size;
    const uint32_t pages = uint32_t((end - first + kPageSize - 1) / kPageSize);
    if (pages > kMostPages) return false;
    ULONG old[kMostPages];
    uint32_t made = 0;
    while (made < pages &&
           Protect(nt, reinterpret_cast<void*>(first + made * kPageSize), kPageSize, PAGE_EXECUTE_READWRITE, &old[made]))
        ++made;
    const bool writable = made == pages;
    if (writable) write();
    while (made > 0) {
        --made;
        ULONG was = 0;
        Protect(nt, reinterpret_cast<void*>(first + made * kPageSize), kPageSize, old[made], &was);
    }
    return writable;
}

// Walks the base relocation blocks; `visit(block, entries, count)` for each, false stops.
// False when a block does not fit the directory.
template <typename Visit>
bool EachRelocationBlock(const uint8_t* base, const IMAGE_DATA_DIRECTORY& dir, Visit visit)
{
    DWORD at = 0;
    while (at + sizeof(IMAGE_BASE_RELOCATION) <= dir.Size) {
        const auto* block = reinterpret_cast<const IMAGE_BASE_RELOCATION*>(Rva(base, dir.VirtualAddress + at));
        if (block->SizeOfBlock < sizeof *block || block->SizeOfBlock > dir.Size - at) return false;
        const auto* entries = reinterpret_cast<const WORD*>(block + 1);
        if (!visit(block, entries, (block->SizeOfBlock - sizeof *block) / sizeof(WORD))) return false;
        at += block->SizeOfBlock;
    }
    return true;
}

// Moves every absolute address of the module by `delta`. Every entry is checked before the
// first is applied, so that a module with relocations it cannot apply is left as it was.
bool ApplyRelocations(uint8_t* base, uint32_t delta, const Ntdll& nt)
{
    const IMAGE_NT_HEADERS* headers = Headers(base);
    if (headers->FileHeader.Characteristics & IMAGE_FILE_RELOCS_STRIPPED) return false;
    const IMAGE_DATA_DIRECTORY& dir = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC];
    if (!dir.VirtualAddress || dir.Size < sizeof(IMAGE_BASE_RELOCATION)) return false;
    const DWORD imageSize = headers->OptionalHeader.SizeOfImage;
    const bool known = EachRelocationBlock(base, dir, [&](const IMAGE_BASE_RELOCATION* block, const WORD* entries,
                                                          DWORD count) {
        for (DWORD i = 0; i < count; ++i) {
            const WORD type = WORD(entries[i] >> 12);
            const DWORD offset = block->VirtualAddress + (entries[i] & 0xFFF);
            if (type == IMAGE_REL_BASED_ABSOLUTE) continue;
            if (type != IMAGE_REL_BASED_HIGHLOW || offset > imageSize - sizeof(uint32_t)) return false;
        }
        return true;
    });
    if (!known) return false;
    return EachRelocationBlock(base, dir, [&](const IMAGE_BASE_RELOCATION* block, const WORD* entries, DWORD count) {
        uint8_t* page = base + block->VirtualAddress;
        // The block's values reach from its start to the end of its last one (which may lie on
        // the next page).
        bool any = false;
        DWORD last = 0;
        for (DWORD i = 0; i < count; ++i) {
            if ((entries[i] >> 12) != IMAGE_REL_BASED_HIGHLOW) continue;
            any = true;
            if (DWORD(entries[i] & 0xFFF) > last) last = entries[i] & 0xFFF;
        }
        if (!any) return true;
        return WithPagesWritable(nt, page, last + sizeof(uint32_t), [&] {
            for (DWORD i = 0; i < count; ++i) {
                if ((entries[i] >> 12) != IMAGE_REL_BASED_HIGHLOW) continue;
                auto* value = reinterpret_cast<uint32_t*>(page + (entries[i] & 0xFFF));
                *value += delta;
            }
        });
    });
}

CountedString Counted(const char* text)
{
    USHORT n = 0;
    while (text[n]) ++n;
    return CountedString{n, USHORT(n + 1), const_cast<char*>(text)};
}

// Whether the first import of the module still holds the offset of its name.
bool Unbound(const uint8_t* base, const IMAGE_IMPORT_DESCRIPTOR* d)
{
    for (; d->Name; ++d) {
        if (!d->OriginalFirstThunk || !d->FirstThunk) continue;
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(Rva(base, d->OriginalFirstThunk));
        const auto* slots = reinterpret_cast<const IMAGE_THUNK_DATA*>(Rva(base, d->FirstThunk));
        return names->u1.AddressOfData != 0 && slots->u1.Function == names->u1.AddressOfData;
    }
    return false;
}

// False when a table could not be made writable.
bool BindAll(uint8_t* base, const IMAGE_IMPORT_DESCRIPTOR* d, const Ntdll& nt)
{
    for (; d->Name; ++d) {
        const char* dll = reinterpret_cast<const char*>(Rva(base, d->Name));
        wchar_t wide[kNameMax + 1];
        int n = 0;
        while (dll[n] && n < kNameMax) {
            wide[n] = wchar_t(static_cast<unsigned char>(dll[n]));
            ++n;
        }
        wide[n] = 0;
        CountedString name{USHORT(n * sizeof(wchar_t)), USHORT((n + 1) * sizeof(wchar_t)), wide};
        void* module = nullptr;
        if (nt.load(nullptr, nullptr, &name, &module) < 0 || !module) continue;  // what needs it stays unusable
        const DWORD lookup = d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk;
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(Rva(base, lookup));
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        size_t count = 0;
        while (names[count].u1.AddressOfData) ++count;
        const bool written = WithPagesWritable(nt, reinterpret_cast<uint8_t*>(slots), count * sizeof *slots, [&] {
            for (size_t i = 0; i < count; ++i) {
                void* address = nullptr;
                const DWORD entry = names[i].u1.AddressOfData;
                if (IMAGE_SNAP_BY_ORDINAL32(entry)) {
                    nt.find(module, nullptr, IMAGE_ORDINAL32(entry), &address);
                } else {
                    const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(Rva(base, entry));
                    CountedString function = Counted(reinterpret_cast<const char*>(byName->Name));
                    nt.find(module, &function, 0, &address);
                }
                if (address) slots[i].u1.Function = reinterpret_cast<DWORD>(address);
            }
        });
        if (!written) return false;
    }
    return true;
}

// The base that the module's absolute addresses point at now: the linked one until the
// relocations are applied. Not inlined, so that its address is read where it is called.
__attribute__((noinline, noipa)) uint32_t AddressedBase()
{
    return reinterpret_cast<uint32_t>(&__ImageBase);
}

// After the relocations: binds the import table when the loader left it unbound. Not inlined,
// so that none of its absolute addresses is taken before the relocations are applied. False when
// the table could not be written.
__attribute__((noinline, noipa)) bool BindTable(uint8_t* base, const Ntdll& nt)
{
    const IMAGE_DATA_DIRECTORY& dir = Headers(base)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress) return true;
    const auto* imports = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(Rva(base, dir.VirtualAddress));
    if (!Unbound(base, imports)) return true;  // started as a program, a DLL, or on Windows: the loader bound it
    if (!BindAll(base, imports, nt)) return false;
    // Now that the table is bound, the start-up code's fix-up of imported data can run.
    _pei386_runtime_relocator();
    return true;
}

bool Prepare(uint8_t* base, const Ntdll& nt)
{
    const uint32_t addressed = AddressedBase();
    const uint32_t loaded = reinterpret_cast<uint32_t>(base);
    if (addressed != loaded) {
        if (!ApplyRelocations(base, loaded - addressed, nt)) return false;
        nt.flush(ThisProcess(), base, Headers(base)->OptionalHeader.SizeOfImage);
    }
    return BindTable(base, nt);
}

}  // namespace

bool RelocateImage(uint8_t* base, uint32_t delta)
{
    Ntdll nt;
    return FindNtdll(nt) && ApplyRelocations(base, delta, nt);
}

bool BindImports()
{
    uint8_t* base = ncf_LoadedBase();
    volatile LONG* state = reinterpret_cast<volatile LONG*>(base + ncf_StateRva());
    LONG now = __atomic_load_n(state, __ATOMIC_ACQUIRE);
    if (now == kPrepared) return true;
    if (now == kUnusable) return false;
    Ntdll nt;
    if (!FindNtdll(nt)) return false;
    LONG expected = kUnprepared;
    if (__atomic_compare_exchange_n(state, &expected, kPreparing, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
        const bool ready = Prepare(base, nt);
        __atomic_store_n(state, ready ? kPrepared : kUnusable, __ATOMIC_RELEASE);
        return ready;
    }
    while ((now = __atomic_load_n(state, __ATOMIC_ACQUIRE)) == kPreparing) nt.yield();
    return now == kPrepared;
}

}  // namespace ncf
