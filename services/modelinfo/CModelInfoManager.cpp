/*
 * Answers item queries for the selected model from its own file first and then from the files of
 * its base models. LoadModel fills m_models with the whole chain and sets m_selected;
 * ReadAlongChain follows that chain anew for each lookup. The getters pass it a lookup and hand
 * the text over as a string, in a zero-filled buffer or as an int. SetModelFolder has to come
 * before loading or enumerating, since m_folder is put in front of the file names.
 */
#include "CModelInfoManager.h"

#include "TextConvert.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

// Copies text with its NUL when it fits in size units; the buffer is already zero-filled.
template <class Char>
bool CopyIfFits(const std::basic_string<Char>& text, Char* buffer, size_t size)
{
    // Equal sizes fail too, as the NUL needs a unit of its own: "80mm" needs a buffer of 5. A text
    // is never cut short.
    if (text.size() >= size)
        return false;
    std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(Char));
    return true;
}

// The buffer rule: nothing happens without a value buffer; both buffers are zero-filled; each
// text, converted, is copied only when it fits with its NUL, and one that does not fit makes
// the result false.
template <class Char, class Read, class Convert>
bool ReadIntoBuffers(Read read, Convert convert, Char* value, size_t valueSize, Char* option, size_t optionSize)
{
    if (!value || valueSize == 0)
        return false;
    std::memset(value, 0, valueSize * sizeof(Char));
    if (option)
        std::memset(option, 0, optionSize * sizeof(Char));
    std::string text, opt;
    // A failed lookup leaves both buffers zero-filled.
    if (!read(text, option ? &opt : nullptr))
        return false;
    // Each text is copied on its own, so a false result caused by a short option buffer can still
    // come with a filled value.
    bool ok = CopyIfFits(convert(text), value, valueSize);
    if (option && !CopyIfFits(convert(opt), option, optionSize))
        ok = false;
    return ok;
}

} // namespace

// Tries read on the selected model and then on each base until one succeeds, so the entry nearest
// to the selected model wins. If A is based on B, an item missing in A is taken from B.
template <class Read>
bool CModelInfoManager::ReadAlongChain(Read read)
{
    if (m_models.empty())
        return false;
    std::string name = m_selected;
    // Bounded by the number of loaded models, because base names may form a ring: with A based on
    // B and B on A, the walk ends after two steps.
    for (size_t step = 0; step < m_models.size(); ++step) {
        auto it = m_models.find(name);
        // An empty base name is never a key of m_models, so the end of the chain is noticed here.
        if (it == m_models.end())
            return false;
        if (read(*it->second))
            return true;
        name = it->second->GetBaseModelName();
    }
    return false;
}

bool CModelInfoManager::GetValueString(const std::string& path, std::string& value, std::string* option)
{
    value.clear();
    if (option)
        option->clear();
    return ReadAlongChain([&](CModelInfo& model) { return model.GetValue(path, value, option); });
}

bool CModelInfoManager::GetItemString(ModelItemId id, std::string& value, std::string* option)
{
    value.clear();
    if (option)
        option->clear();
    return ReadAlongChain([&](CModelInfo& model) { return model.GetItem(id, value, option); });
}

bool CModelInfoManager::HasKey(const std::string& path)
{
    return ReadAlongChain([&](CModelInfo& model) { return model.HasPath(path); });
}

bool CModelInfoManager::GetValue(const std::string& path, char* value, size_t valueSize, char* option, size_t optionSize)
{
    return ReadIntoBuffers(
        [&](std::string& text, std::string* opt) { return GetValueString(path, text, opt); },
        [](const std::string& text) { return text; }, value, valueSize, option, optionSize);
}

bool CModelInfoManager::GetItemText(ModelItemId id, char* value, size_t valueSize, char* option, size_t optionSize)
{
    return ReadIntoBuffers(
        [&](std::string& text, std::string* opt) { return GetItemString(id, text, opt); },
        [](const std::string& text) { return text; }, value, valueSize, option, optionSize);
}

// Both sizes count wchar_t units, not bytes, and the fit is checked on the converted text.
bool CModelInfoManager::GetItemTextW(ModelItemId id, wchar_t* value, size_t valueCount, wchar_t* option, size_t optionCount)
{
    return ReadIntoBuffers(
        [&](std::string& text, std::string* opt) { return GetItemString(id, text, opt); },
        [](const std::string& text) { return Utf8ToWide(text); }, value, valueCount, option, optionCount);
}

// value may be null when only the option is wanted. A failed lookup leaves *value untouched, but
// an option that does not fit gives false after *value has been set.
bool CModelInfoManager::GetItemInt(ModelItemId id, int* value, char* option, size_t optionSize)
{
    if (option)
        std::memset(option, 0, optionSize);
    std::string text, opt;
    if (!GetItemString(id, text, option ? &opt : nullptr))
        return false;
    // strtol stops at the first character that is no digit: "80mm" gives 80, and text that does
    // not begin with a number gives 0.
    if (value)
        *value = (int)std::strtol(text.c_str(), nullptr, 10);
    if (option && !CopyIfFits(opt, option, optionSize))
        return false;
    return true;
}

bool CModelInfoManager::IsItemSupported(ModelItemId id)
{
    // Keeps the lower 16 bits of id and puts the flag in place of the upper half, so a mode or
    // font given there is dropped.
    const ModelItemId supportId = (id & 0xFFFF) | (ITEM_FLAG_SUPPORT << 16);
    std::string value;
    if (GetItemString(supportId, value, nullptr))
        return value == "1";
    return GetItemString(id, value, nullptr);
}

// Models already loaded stay; the new folder counts from the next load on.
void CModelInfoManager::SetModelFolder(const std::wstring& folder)
{
    m_folder = folder;
}

// Loads model and its bases, each stored under its own name. It is all or nothing: if one file of
// the chain does not load, nothing stays loaded or selected, and lookups fail until a later call
// succeeds. The previous selection is given up at the start, even for an empty name.
bool CModelInfoManager::LoadModel(const std::string& model)
{
    m_models.clear();
    m_selected.clear();
    if (model.empty())
        return false;
    std::string current = model;
    // A chain that comes back to a model already loaded ends there.
    while (m_models.find(current) == m_models.end()) {
        std::unique_ptr<CModelInfo> info(new CModelInfo);
        if (!info->Load(m_folder, current)) {
            m_models.clear();
            return false;
        }
        // Read before the move below, after which info is null.
        std::string base = info->GetBaseModelName();
        m_models[current] = std::move(info);
        if (base.empty())
            break;
        current = base;
    }
    m_selected = model;
    return true;
}

bool CModelInfoManager::SelectModel(const std::wstring& model)
{
    if (model.empty())
        return false;
    return LoadModel(WideToUtf8(model));
}

// Lists the models whose file loads. False means that the search could not start; a folder without
// model files gives true and an empty list.
bool CModelInfoManager::EnumerateModels(std::vector<std::string>& models)
{
    models.clear();
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((m_folder + L"*.*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    static const std::wstring prefix = L"ModelInfo_";
    do {
        std::wstring name = entry.cFileName;
        // The comparison respects case, so a file ending in ".JSON" is passed over.
        size_t dot = name.find_last_of(L'.');
        if (dot == std::wstring::npos || name.compare(dot, std::wstring::npos, L".json") != 0)
            continue;
        std::wstring base = name.substr(0, dot);
        if (base.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::string model = WideToUtf8(base.substr(prefix.size()));
        // A separate object, so that enumerating leaves the selected model alone. Only the file's
        // own support item is asked, not that of a base, and a model without one is listed.
        CModelInfo info;
        if (!info.Load(m_folder, model))
            continue;
        std::string support;
        if (info.GetItem(ITEM_SUPPORT, support, nullptr) && support == "0")
            continue;
        models.push_back(model);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return true;
}

// Goes through the folder and loads the files again on each call, so it sees files added since.
// The name must match in case as well.
bool CModelInfoManager::IsModelAvailable(const wchar_t* model)
{
    if (!model)
        return false;
    std::vector<std::string> models;
    if (!EnumerateModels(models))
        return false;
    for (const std::string& name : models)
        if (Utf8ToWide(name) == model)
            return true;
    return false;
}
