// Binding of the module's own imports when the loader left them unbound.
//
// Devicedesk.exe exports the NCF functions for other programs. A program that loads an
// executable as a module gets it mapped and relocated, but the loader binds no imports of an
// executable and runs none of its start-up code: every call through the import table would jump
// to an import name's offset. So each exported function first makes sure the import table of
// the module it lives in is bound, finding the loader's own functions in ntdll through the
// process block, with no call through the import table and no run-time library call (this file
// is compiled so that the compiler emits none either) until the table is bound.
#include "netcfg/NcfImports.h"

#include <windows.h>

#include <intrin.h>

#include <cstddef>
#include <cstdint>

extern "C" IMAGE_DOS_HEADER __ImageBase;
// The run-time library's fix-up of data imported from DLLs, which the start-up code runs.
extern "C" void _pei386_runtime_relocator(void);

namespace ncf {

namespace {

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
typedef BOOL(WINAPI* VirtualProtectFn)(void* address, SIZE_T size, DWORD protection, DWORD* old);

// Offsets in the 32-bit process and loader blocks.
const unsigned long kTebProcessBlock = 0x30;
const unsigned long kPebLoaderData = 0x0C;
const unsigned long kLoaderInLoadOrder = 0x0C;
const int kNameMax = 260;

bool g_bound = false;

const uint8_t* Rva(const void* base, DWORD rva)
{
    return static_cast<const uint8_t*>(base) + rva;
}

const IMAGE_NT_HEADERS* Headers(const void* base)
{
    const auto* dos = static_cast<const IMAGE_DOS_HEADER*>(base);
    return reinterpret_cast<const IMAGE_NT_HEADERS*>(Rva(base, DWORD(dos->e_lfanew)));
}

wchar_t Lower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c;
}

bool SameText(const char* a, const char* b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// The base of a module already loaded, by file name (any case).
void* LoadedModule(const wchar_t* name)
{
    const auto* peb = reinterpret_cast<const uint8_t*>(__readfsdword(kTebProcessBlock));
    const auto* loader = *reinterpret_cast<const uint8_t* const*>(peb + kPebLoaderData);
    const auto* head = reinterpret_cast<const LIST_ENTRY*>(loader + kLoaderInLoadOrder);
    for (const LIST_ENTRY* e = head->Flink; e != head; e = e->Flink) {
        const auto* m = reinterpret_cast<const LoaderEntry*>(e);
        const auto* text = static_cast<const wchar_t*>(m->baseName.buffer);
        const int n = m->baseName.length / int(sizeof(wchar_t));
        int i = 0;
        while (i < n && name[i] && Lower(text[i]) == Lower(name[i])) ++i;
        if (i == n && !name[i]) return m->base;
    }
    return nullptr;
}

// An export of ntdll by name (ntdll forwards none of the ones used here).
void* NtdllExport(const void* ntdll, const char* name)
{
    const IMAGE_DATA_DIRECTORY& dir = Headers(ntdll)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(Rva(ntdll, dir.VirtualAddress));
    const auto* names = reinterpret_cast<const DWORD*>(Rva(ntdll, exports->AddressOfNames));
    const auto* ordinals = reinterpret_cast<const WORD*>(Rva(ntdll, exports->AddressOfNameOrdinals));
    const auto* functions = reinterpret_cast<const DWORD*>(Rva(ntdll, exports->AddressOfFunctions));
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        if (SameText(reinterpret_cast<const char*>(Rva(ntdll, names[i])), name))
            return const_cast<uint8_t*>(Rva(ntdll, functions[ordinals[i]]));
    }
    return nullptr;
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

void BindAll(uint8_t* base, const IMAGE_IMPORT_DESCRIPTOR* d, LdrLoadDllFn load, LdrGetProcedureAddressFn find,
             VirtualProtectFn protect)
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
        if (load(nullptr, nullptr, &name, &module) < 0 || !module) continue;  // what needs it stays unusable
        const DWORD lookup = d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk;
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(Rva(base, lookup));
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        size_t count = 0;
        while (names[count].u1.AddressOfData) ++count;
        DWORD old = 0;
        const bool writable = protect(slots, count * sizeof *slots, PAGE_READWRITE, &old) != FALSE;
        for (size_t i = 0; i < count; ++i) {
            void* address = nullptr;
            const DWORD entry = names[i].u1.AddressOfData;
            if (IMAGE_SNAP_BY_ORDINAL32(entry)) {
                find(module, nullptr, IMAGE_ORDINAL32(entry), &address);
            } else {
                const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(Rva(base, entry));
                CountedString function = Counted(reinterpret_cast<const char*>(byName->Name));
                find(module, &function, 0, &address);
            }
            if (address) slots[i].u1.Function = reinterpret_cast<DWORD>(address);
        }
        if (writable) protect(slots, count * sizeof *slots, old, &old);
    }
}

}  // namespace

void BindImports()
{
    if (g_bound) return;
    g_bound = true;
    auto* base = reinterpret_cast<uint8_t*>(&__ImageBase);
    const IMAGE_DATA_DIRECTORY& dir = Headers(base)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress) return;
    const auto* imports = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(Rva(base, dir.VirtualAddress));
    if (!Unbound(base, imports)) return;  // started as a program, or a DLL: the loader bound it

    void* ntdll = LoadedModule(L"ntdll.dll");
    if (!ntdll) return;
    auto load = reinterpret_cast<LdrLoadDllFn>(NtdllExport(ntdll, "LdrLoadDll"));
    auto find = reinterpret_cast<LdrGetProcedureAddressFn>(NtdllExport(ntdll, "LdrGetProcedureAddress"));
    if (!load || !find) return;
    static wchar_t kernelName[] = L"kernel32.dll";
    CountedString kernel{USHORT(sizeof kernelName - sizeof(wchar_t)), USHORT(sizeof kernelName), kernelName};
    void* kernel32 = nullptr;
    void* protect = nullptr;
    CountedString protectName = Counted("VirtualProtect");
    if (load(nullptr, nullptr, &kernel, &kernel32) < 0 || find(kernel32, &protectName, 0, &protect) < 0)
        return;
    BindAll(base, imports, load, find, reinterpret_cast<VirtualProtectFn>(protect));
    // Now that the table is bound, the start-up code's fix-up of imported data can run.
    _pei386_runtime_relocator();
}

}  // namespace ncf
