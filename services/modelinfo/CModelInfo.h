#pragma once
// One loaded model file "ModelInfo_<model>.json" and the name of its base model.
#include "CJSONParser.h"
#include "services/IModelInfo.h"

#include <string>

class CModelInfo {
public:
    virtual ~CModelInfo() {}
    // folder ends with a backslash. A name that could leave the folder does not load.
    virtual bool Load(const std::wstring& folder, const std::string& model);
    // The item at path: its "val" into value, its "opt" into option when given.
    virtual bool GetValue(const std::string& path, std::string& value, std::string* option);
    virtual bool GetItem(ModelItemId id, std::string& value, std::string* option);

    std::string GetBaseModelName() const { return m_baseModel; }
    std::string GetModelName() const { return m_model; }
    // Whether the path itself names a string or a member of another type.
    bool HasPath(const std::string& path);

    // True for a model name that makes a plain file name in the model folder.
    static bool IsSafeModelName(const std::string& model);

private:
    bool ReadValue(const std::string& path, std::string& value, std::string* option);

    std::string m_model;
    std::string m_baseModel;
    CJSONParser m_file;
};
