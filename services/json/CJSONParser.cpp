/*
 * Keeps a JSON object in memory as a picojson tree and answers path lookups and changes on it.
 * Parse and LoadFile fill m_document, the other calls reach into it through SplitPath,
 * WalkToParent and Find, and Serialize turns it back into text. A document without members counts
 * as no document: reading, changing and serializing then give JSON_EMPTY_DOC before the path is
 * looked at. The helpers hand around pointers into the tree itself, which lets a call change a
 * member in place; they hold only until that part of the tree changes.
 */
#include "CJSONParser.h"

#include <windows.h>

namespace {

// Cuts path at its first slash: "a/b/c" gives "a" and "b/c", "/b" gives an empty first, and "a/"
// gives the same as "a", which is why one trailing slash is tolerated. Both outputs must be other
// strings than path, since first is written before rest is cut from path.
void SplitPath(const std::string& path, std::string& first, std::string& rest)
{
    size_t slash = path.find('/');
    if (slash == std::string::npos) {
        first = path;
        rest.clear();
    } else {
        first = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
}

// Walks path from object, up to the object that holds the last key. JSON_OK with parent and
// key set; JSON_NOT_FOUND for an empty key, a missing key or a non-object on the way.
int WalkToParent(picojson::object& object, const std::string& path, picojson::object*& parent, std::string& key)
{
    picojson::object* current = &object;
    std::string rest = path;
    for (;;) {
        std::string first, next;
        SplitPath(rest, first, next);
        if (first.empty())
            return JSON_NOT_FOUND;
        // The last key is not looked up here. Find and Remove each check for it themselves.
        if (next.empty()) {
            parent = current;
            key = first;
            return JSON_OK;
        }
        auto it = current->find(first);
        if (it == current->end() || !it->second.is<picojson::object>())
            return JSON_NOT_FOUND;
        // Steps down by pointer, not by copy, so the parent handed back is the live object and
        // erasing from it changes the document.
        current = &it->second.get<picojson::object>();
        rest = next;
    }
}

// The member that path names, or a failure code.
int Find(picojson::object& object, const std::string& path, picojson::value*& member)
{
    picojson::object* parent = nullptr;
    std::string key;
    int result = WalkToParent(object, path, parent, key);
    if (result != JSON_OK)
        return result;
    auto it = parent->find(key);
    if (it == parent->end())
        return JSON_NOT_FOUND;
    member = &it->second;
    return JSON_OK;
}

// Shared by GetString and GetArrayItemString. The empty path is caught here because Find would
// report it as JSON_NOT_FOUND. out is written only on success, so the callers clear it beforehand.
int GetStringIn(picojson::object& object, const std::string& path, std::string& out)
{
    if (path.empty())
        return JSON_EMPTY_PATH;
    picojson::value* member = nullptr;
    int result = Find(object, path, member);
    if (result != JSON_OK)
        return result;
    if (!member->is<std::string>())
        return JSON_WRONG_TYPE;
    out = member->get<std::string>();
    return JSON_OK;
}

// Has no check of its own for an empty path, which therefore ends as JSON_NOT_FOUND from the walk.
int FindArray(picojson::object& object, const std::string& path, picojson::array*& array)
{
    picojson::value* member = nullptr;
    int result = Find(object, path, member);
    if (result != JSON_OK)
        return result;
    if (!member->is<picojson::array>())
        return JSON_WRONG_TYPE;
    array = &member->get<picojson::array>();
    return JSON_OK;
}

// picojson reports type errors and a lack of memory by exceptions; none leaves the parser.
template <class Operation>
int NoThrow(Operation operation)
{
    // A failed allocation thus also reaches the caller as JSON_WRONG_TYPE.
    try {
        return operation();
    } catch (...) {
        return JSON_WRONG_TYPE;
    }
}

} // namespace

bool CJSONParser::LoadFile(const std::wstring& path)
{
    // Sharing for reading only makes the open fail while someone else holds the file open for
    // writing.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    // Sizes from 1 to 0x7FFFFFFE pass, so the casts to size_t and DWORD below lose nothing.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < 0x7FFFFFFF;
    std::vector<char> text;
    if (ok) {
        // Caught on the spot, so that the handle is still closed when memory runs out.
        try {
            text.resize((size_t)size.QuadPart);
        } catch (...) {
            ok = false;
        }
    }
    DWORD got = 0;
    ok = ok && ReadFile(file, text.data(), (DWORD)text.size(), &got, nullptr) && got == text.size();
    CloseHandle(file);
    // The && keeps Parse, which empties the document first, from running after a failed read.
    return ok && Parse(text) == JSON_OK;
}

int CJSONParser::Parse(const std::vector<char>& text)
{
    // Cleared before anything can fail, so a refusal never leaves the previous document behind.
    m_document.clear();
    if (text.empty())
        return JSON_EMPTY_PATH;
    try {
        picojson::value root;
        std::string error;
        picojson::parse(root, text.begin(), text.end(), &error);
        // Well-formed text whose top level is not an object is no document either.
        if (!error.empty() || !root.is<picojson::object>())
            return JSON_EMPTY_PATH;
        // Swapping takes over the parsed tree without copying it.
        m_document.swap(root.get<picojson::object>());
        return JSON_OK;
    } catch (...) {
        m_document.clear();
        return JSON_EMPTY_PATH;
    }
}

// out is empty after every failure. An empty document gives a code, not the text "{}".
int CJSONParser::Serialize(std::vector<char>& out)
{
    out.clear();
    if (m_document.empty())
        return JSON_EMPTY_DOC;
    try {
        // The value is built from a copy of the whole tree, so this step can run out of memory.
        std::string text = picojson::value(m_document).serialize();
        out.assign(text.begin(), text.end());
        return JSON_OK;
    } catch (...) {
        out.clear();
        return JSON_EMPTY_DOC;
    }
}

// Has its own catch in place of NoThrow, because a copy that throws must also leave out empty.
int CJSONParser::GetString(const std::string& path, std::string& out)
{
    out.clear();
    if (m_document.empty())
        return JSON_EMPTY_DOC;
    try {
        return GetStringIn(m_document, path, out);
    } catch (...) {
        out.clear();
        return JSON_WRONG_TYPE;
    }
}

// count is 0 after every failure, but also for an empty array; only the result code tells them
// apart.
int CJSONParser::GetArraySize(const std::string& path, size_t& count)
{
    count = 0;
    if (m_document.empty())
        return JSON_EMPTY_DOC;
    try {
        picojson::array* array = nullptr;
        int result = FindArray(m_document, path, array);
        if (result == JSON_OK)
            count = array->size();
        return result;
    } catch (...) {
        count = 0;
        return JSON_WRONG_TYPE;
    }
}

// Makes two walks: arrayPath from the top-level object to the array, then subPath from the element
// at index. In {"items":[{"n":"one"}]} the arguments "items", 0 and "n" give "one".
int CJSONParser::GetArrayItemString(const std::string& arrayPath, size_t index, const std::string& subPath, std::string& out)
{
    if (m_document.empty())
        return JSON_EMPTY_DOC;
    return NoThrow([&]() -> int {
        picojson::array* array = nullptr;
        int result = FindArray(m_document, arrayPath, array);
        if (result != JSON_OK)
            return result;
        // An index beyond the array names nothing; an element that is not an object has the
        // wrong type. Neither writes out.
        if (index >= array->size())
            return JSON_NOT_FOUND;
        picojson::value& element = (*array)[index];
        if (!element.is<picojson::object>())
            return JSON_WRONG_TYPE;
        // The element is read as a document of its own, as GetString reads this one: out is
        // cleared, and an element without members is an empty document.
        picojson::object& item = element.get<picojson::object>();
        out.clear();
        if (item.empty())
            return JSON_EMPTY_DOC;
        return GetStringIn(item, subPath, out);
    });
}

int CJSONParser::SetString(const std::string& path, const std::string& value)
{
    if (m_document.empty())
        return JSON_EMPTY_DOC;
    if (path.empty())
        return JSON_EMPTY_PATH;
    return NoThrow([&]() -> int {
        picojson::value* member = nullptr;
        int result = Find(m_document, path, member);
        if (result != JSON_OK)
            return result;
        if (!member->is<std::string>())
            return JSON_WRONG_TYPE;
        // Assigns to the string inside the tree, so no parent has to be written back.
        member->get<std::string>() = value;
        return JSON_OK;
    });
}

// Follows existing objects to the first missing key and hangs the new member there. An empty
// document is refused, so the first member has to come from Parse.
int CJSONParser::AddString(const std::string& path, const std::string& value)
{
    if (m_document.empty())
        return JSON_EMPTY_DOC;
    if (path.empty())
        return JSON_EMPTY_PATH;
    return NoThrow([&]() -> int {
        picojson::object* current = &m_document;
        std::string rest = path;
        for (;;) {
            std::string first, next;
            SplitPath(rest, first, next);
            if (first.empty())
                return JSON_NOT_FOUND;
            auto it = current->find(first);
            if (it != current->end()) {
                // Never replaces a member; goes on only through objects.
                if (next.empty() || !it->second.is<picojson::object>())
                    return JSON_NOT_FOUND;
                current = &it->second.get<picojson::object>();
                rest = next;
                continue;
            }
            // First missing key: the rest of the path becomes nested objects ending in the string.
            std::vector<std::string> keys{first};
            // The whole remainder is split before the tree is touched, so an empty key anywhere in
            // it refuses the path with the document unchanged.
            while (!next.empty()) {
                SplitPath(next, first, rest);
                if (first.empty())
                    return JSON_NOT_FOUND;
                keys.push_back(first);
                next = rest;
            }
            picojson::value member{value};
            // Wraps from the innermost key outwards. For keys c, d and value "y", member goes from
            // "y" to {"d":"y"}, which is then stored under c. A single key skips the loop.
            for (size_t i = keys.size() - 1; i > 0; --i) {
                picojson::object holder;
                holder[keys[i]] = member;
                member = picojson::value(holder);
            }
            (*current)[keys[0]] = member;
            return JSON_OK;
        }
    });
}

// The parent stays even when it loses its last member: removing "a/b" from {"a":{"b":"x"}} leaves
// {"a":{}}, which is still a document. Success is JSON_REMOVED, so a caller that compares with
// JSON_OK would miss it.
int CJSONParser::Remove(const std::string& path)
{
    if (m_document.empty())
        return JSON_EMPTY_DOC;
    if (path.empty())
        return JSON_EMPTY_PATH;
    return NoThrow([&]() -> int {
        picojson::object* parent = nullptr;
        std::string key;
        int result = WalkToParent(m_document, path, parent, key);
        if (result != JSON_OK)
            return result;
        if (parent->erase(key) == 0)
            return JSON_NOT_FOUND;
        return JSON_REMOVED;
    });
}
