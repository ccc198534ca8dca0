#pragma once
// Puts a replacement in the import slot of a system function while it lives, so a test reaches
// a failure or a moment that the real function gives only by chance, or sees when it is called.
// The slot is this program's, or that of `module` (a DLL it has loaded) when one is given; only
// calls through that module's own imports meet the replacement.
#include <windows.h>

#include <cstring>

namespace testkit {

class ImportPatch {
public:
    ImportPatch(const char* dll, const char* function, void* replacement, HMODULE module = nullptr)
    {
        auto* base = reinterpret_cast<BYTE*>(module ? module : ::GetModuleHandleW(nullptr));
        auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d) {
            if (_stricmp(reinterpret_cast<const char*>(base + d->Name), dll) != 0) continue;
            auto* name = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
            auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
            for (; name->u1.AddressOfData; ++name, ++slot) {
                if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
                auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
                slot_ = reinterpret_cast<void**>(&slot->u1.Function);
                original_ = *slot_;
                Put(replacement);
                return;
            }
        }
    }
    ~ImportPatch()
    {
        if (slot_) Put(original_);
    }
    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;

    bool Patched() const { return slot_ != nullptr; }
    void* Original() const { return original_; }

private:
    void Put(void* function)
    {
        DWORD old = 0;
        ::VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &old);
        *slot_ = function;
        ::VirtualProtect(slot_, sizeof *slot_, old, &old);
    }

    void** slot_ = nullptr;
    void* original_ = nullptr;
};

}  // namespace testkit
