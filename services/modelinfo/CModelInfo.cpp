/*
 * Loads one model file into m_file and answers items from it, by path or by id, with ItemIdToPath
 * turning an id into a path. An item is an object with a string "val" and, if needed, a string
 * "opt". Until Load has succeeded, lookups find nothing.
 */
#include "CModelInfo.h"

#include "ModelItemPath.h"
#include "TextConvert.h"

bool CModelInfo::IsSafeModelName(const std::string& model)
{
    // Names come from devices and printer queues too: none may climb out of the model folder.
    return !model.empty() && model.find_first_of("\\/:") == std::string::npos &&
           model.find("..") == std::string::npos;
}

bool CModelInfo::Load(const std::wstring& folder, const std::string& model)
{
    if (!IsSafeModelName(model))
        return false;
    std::wstring name = Utf8ToWide(model);
    if (name.empty())
        return false;
    if (!m_file.LoadFile(folder + L"ModelInfo_" + name + L".json"))
        return false;
    m_model = model;
    std::string displayName;
    m_baseModel.clear();
    // The "opt" of the model name item names the base model; without one m_baseModel stays empty.
    GetItem(ITEM_MODEL_NAME, displayName, &m_baseModel);
    return true;
}

bool CModelInfo::ReadValue(const std::string& path, std::string& value, std::string* option)
{
    value.clear();
    if (m_file.GetString(path + "/val", value) != JSON_OK)
        return false;
    // A missing "opt" is no failure: option is just left empty.
    if (option) {
        option->clear();
        std::string text;
        if (m_file.GetString(path + "/opt", text) == JSON_OK)
            *option = text;
    }
    return true;
}

bool CModelInfo::GetValue(const std::string& path, std::string& value, std::string* option)
{
    value.clear();
    if (option)
        option->clear();
    return ReadValue(path, value, option);
}

bool CModelInfo::GetItem(ModelItemId id, std::string& value, std::string* option)
{
    value.clear();
    if (option)
        option->clear();
    // Without a default width in the file this stays empty, which fails only ids that need it.
    std::string defaultWidth;
    m_file.GetString("PaperWidth/Default/val", defaultWidth);
    std::string path;
    if (!ItemIdToPath(id, defaultWidth, path))
        return false;
    return ReadValue(path, value, option);
}

// JSON_WRONG_TYPE proves that a member exists, so an object counts as present too.
bool CModelInfo::HasPath(const std::string& path)
{
    std::string text;
    int result = m_file.GetString(path, text);
    return result == JSON_OK || result == JSON_WRONG_TYPE;
}
