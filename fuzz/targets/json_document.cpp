// A JSON document of arbitrary text, and key paths into it. A document with members writes a
// text that is not empty, an empty one writes nothing and says so; parsed, written and parsed
// again it gives the same text; the path operations on it keep it a document that writes and
// reads.
#include "FuzzCheck.h"

#include "CJSONParser.h"
#include "ModelItemPath.h"

#include <picojson.h>

#include <string>

namespace {

std::string Text(const std::vector<char>& v)
{
    return std::string(v.begin(), v.end());
}

// Whether the JSON library itself reads the text as an object with at least one member.
bool HasMembers(const std::string& text)
{
    picojson::value root;
    std::string error;
    picojson::parse(root, text.begin(), text.end(), &error);
    return error.empty() && root.is<picojson::object>() && !root.get<picojson::object>().empty();
}

// What a document writes: its text when it has members, nothing (and the empty-document result)
// when it has none.
void WritesAsItHolds(CJSONParser& json, bool members, std::vector<char>& written)
{
    const int result = json.Serialize(written);
    if (members) {
        FUZZ_CHECK(result == JSON_OK, "a document with members writes");
        FUZZ_CHECK(written.size() >= 2 && written.front() == '{' && written.back() == '}',
                   "a document with members writes an object");
    } else {
        FUZZ_CHECK(result == JSON_EMPTY_DOC && written.empty(), "an empty document writes nothing");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The document, then after a NUL a key path and, after a tab, a value (a model file as it
    // is makes a document with an empty path).
    const std::string all(reinterpret_cast<const char*>(data), size);
    const size_t nul = all.find('\0');
    const std::string body = all.substr(0, nul);
    const std::string tail = nul == std::string::npos ? std::string() : all.substr(nul + 1);
    const size_t tab = tail.find('\t');
    const std::string path = tail.substr(0, tab);
    const std::string value = tab == std::string::npos ? std::string() : tail.substr(tab + 1);

    CJSONParser json;
    if (json.Parse(std::vector<char>(body.begin(), body.end())) != JSON_OK)
        return 0;
    std::vector<char> written;
    WritesAsItHolds(json, HasMembers(body), written);
    if (!written.empty()) {
        CJSONParser again;
        FUZZ_CHECK(again.Parse(written) == JSON_OK, "written text parses");
        std::vector<char> twice;
        FUZZ_CHECK(again.Serialize(twice) == JSON_OK, "and writes again");
        FUZZ_CHECK(Text(twice) == Text(written), "parsed, written and parsed again: the same text");
    }

    std::string out;
    size_t count = 0;
    json.GetString(path, out);
    json.GetArraySize(path, count);
    const size_t slash = path.rfind('/');
    json.GetArrayItemString(path.substr(0, slash == std::string::npos ? 0 : slash), value.size(),
                            slash == std::string::npos ? path : path.substr(slash + 1), out);
    // The model items' paths: ids from the value's bytes, four at a time, with the value as
    // the file's default paper width.
    for (size_t i = 0; i + 4 <= value.size() && i < 64; i += 4) {
        const ModelItemId id = static_cast<ModelItemId>(static_cast<uint8_t>(value[i]) << 24 |
                                                         static_cast<uint8_t>(value[i + 1]) << 16 |
                                                         static_cast<uint8_t>(value[i + 2]) << 8 |
                                                         static_cast<uint8_t>(value[i + 3]));
        std::string itemPath;
        if (ItemIdToPath(id, value, itemPath))
            json.GetString(itemPath, out);
    }

    switch (value.empty() ? 0 : value[0] % 3) {
    case 0: json.SetString(path, value); break;
    case 1: json.AddString(path, value); break;
    default: json.Remove(path); break;
    }
    std::vector<char> changed;
    if (json.Serialize(changed) == JSON_OK) {
        FUZZ_CHECK(!changed.empty(), "a changed document that writes writes a text");
        CJSONParser reread;
        FUZZ_CHECK(reread.Parse(changed) == JSON_OK, "a changed document still parses");
        std::vector<char> twice;
        reread.Serialize(twice);
        FUZZ_CHECK(Text(twice) == Text(changed), "a changed document writes the same after reading");
    }
    return 0;
}
