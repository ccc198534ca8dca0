#pragma once
// The key path that a model item id names.
#include "services/IModelInfo.h"

#include <string>

// False when the id names no item. defaultWidth is the model file's "PaperWidth/Default"
// value, taken for a width without a name of its own (empty: the file has none).
bool ItemIdToPath(ModelItemId id, const std::string& defaultWidth, std::string& path);
