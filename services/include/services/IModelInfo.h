#pragma once
// Read-only values of the selected printer model and of its base models, from the model files
// "ModelInfo_<model>.json". An item lies at a key path (keys joined by slashes); its value at
// "val" and its option at "opt" below it. Items are also named by 32-bit item ids.
// One object answers both interfaces; callers never free it.
// Slot order is part of the contract with the plug-ins: keep declaration order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef uint32_t ModelItemId;

// Item keys. The key of an id is bits 8-15 kept in place; when those are zero, bits 0-7;
// when those are zero too, bits 16-31. The other bits are the fields of the key's path.
enum : ModelItemId {
    ITEM_MODEL_NAME            = 0x0001, // bits 16-31 = 1: the DLE DC4 variant
    ITEM_DEVICE_ID             = 0x0002,
    ITEM_DPI                   = 0x0003,
    ITEM_NV_GRAPHICS           = 0x0004, // bits 16-31 = 1: the image variant
    ITEM_GROUP_PRINTABLE_AREA  = 0x0100, // width in bits 0-7, mode in bits 16-23
    ITEM_GROUP_COLUMN          = 0x0200, // width, mode, font in bits 24-31
    ITEM_GROUP_DEVICE_INFO     = 0x0300,
    ITEM_GROUP_COUNTER         = 0x0400, // unit in bits 0-7, 1 in bits 16-23, counter in 24-31
    ITEM_GROUP_WEB_PRINT       = 0x0500,
    ITEM_GROUP_NETWORK_PRINTER = 0x0600,
    ITEM_SUPPORT               = 0xF0010000,
};

// Values of bits 16-31.
enum : uint32_t {
    ITEM_FLAG_SUPPORT       = 0xF001, // the item's "Support" key
    ITEM_FLAG_CHECK_COMMAND = 0xF002, // the check command of the device-information group
};

class IModelInfo {
public:
    virtual ~IModelInfo() {}
    // Buffer reads: false for a null or zero-size value buffer, else the buffers are zero-filled
    // and a text is copied only when it fits with its NUL.
    virtual bool GetValue(const std::string& path, char* value, size_t valueSize, char* option, size_t optionSize) = 0;
    virtual bool GetItemInt(ModelItemId id, int* value, char* option, size_t optionSize) = 0;
    virtual bool GetItemTextW(ModelItemId id, wchar_t* value, size_t valueCount, wchar_t* option, size_t optionCount) = 0;
    virtual bool GetItemText(ModelItemId id, char* value, size_t valueSize, char* option, size_t optionSize) = 0;
    virtual bool IsItemSupported(ModelItemId id) = 0;
    virtual bool HasKey(const std::string& path) = 0;
};

class IModelInfoManager : public IModelInfo {
public:
    virtual bool SelectModel(const std::wstring& model) = 0;
    virtual bool IsModelAvailable(const wchar_t* model) = 0;
    virtual bool GetValueString(const std::string& path, std::string& value, std::string* option) = 0;
    virtual bool GetItemString(ModelItemId id, std::string& value, std::string* option) = 0;
    // The folder of the model files, with its trailing backslash.
    virtual void SetModelFolder(const std::wstring& folder) = 0;
    virtual bool LoadModel(const std::string& model) = 0;
    virtual bool EnumerateModels(std::vector<std::string>& models) = 0;
};
