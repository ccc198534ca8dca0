#pragma once
// The model database: the selected model and its chain of base models, each from its own
// model file. A derived model overrides its base item by item.
#include "CModelInfo.h"
#include "services/IModelInfo.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CModelInfoManager : public IModelInfoManager {
public:
    bool GetValue(const std::string& path, char* value, size_t valueSize, char* option, size_t optionSize) override;
    bool GetItemInt(ModelItemId id, int* value, char* option, size_t optionSize) override;
    bool GetItemTextW(ModelItemId id, wchar_t* value, size_t valueCount, wchar_t* option, size_t optionCount) override;
    bool GetItemText(ModelItemId id, char* value, size_t valueSize, char* option, size_t optionSize) override;
    bool IsItemSupported(ModelItemId id) override;
    bool HasKey(const std::string& path) override;

    bool SelectModel(const std::wstring& model) override;
    bool IsModelAvailable(const wchar_t* model) override;
    bool GetValueString(const std::string& path, std::string& value, std::string* option) override;
    bool GetItemString(ModelItemId id, std::string& value, std::string* option) override;
    void SetModelFolder(const std::wstring& folder) override;
    bool LoadModel(const std::string& model) override;
    bool EnumerateModels(std::vector<std::string>& models) override;

    // The number of model files loaded for the selected model.
    size_t LoadedCount() const { return m_models.size(); }

private:
    template <class Read> bool ReadAlongChain(Read read);

    std::string m_selected;
    std::wstring m_folder;
    std::map<std::string, std::unique_ptr<CModelInfo>> m_models;
};
