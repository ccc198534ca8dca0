#pragma once
// One JSON document whose top level is an object, read and changed by key paths: keys joined
// by slashes, walked from the top-level object ("PaperWidth/80mm/Standard/PrintableArea/val").
// Only JSON strings are values. Every failure is a result code; no exception leaves this class.
#include <picojson.h>

#include <cstddef>
#include <string>
#include <vector>

enum : int {
    JSON_OK            = 1,
    JSON_EMPTY_PATH    = -1,  // also: text that is not a JSON object (Parse)
    JSON_NOT_FOUND     = -2,  // a key missing or empty, or a non-object on the way
    JSON_WRONG_TYPE    = -3,
    JSON_EMPTY_DOC     = -4,
    JSON_REMOVED       = 0x7FFFFFFF,
};

class CJSONParser {
public:
    CJSONParser() {}
    virtual ~CJSONParser() {}

    // Reads and parses a whole file. A file that cannot be read, or is empty, leaves the
    // document as it was; text that does not parse leaves it empty.
    virtual bool LoadFile(const std::wstring& path);
    virtual int Parse(const std::vector<char>& text);
    // Compact text, members in key order, no terminating NUL.
    virtual int Serialize(std::vector<char>& out);
    virtual int GetString(const std::string& path, std::string& out);
    virtual int GetArraySize(const std::string& path, size_t& count);
    virtual int GetArrayItemString(const std::string& arrayPath, size_t index, const std::string& subPath, std::string& out);
    virtual int SetString(const std::string& path, const std::string& value);
    virtual int AddString(const std::string& path, const std::string& value);
    virtual int Remove(const std::string& path);

private:
    picojson::object m_document;
};
