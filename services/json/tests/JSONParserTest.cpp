/*
 * Checks CJSONParser through its public calls: how key paths are walked, which code each failure
 * gives, and what becomes of the outputs and the document. Small helpers turn literals into byte
 * vectors and back and write files to the temp folder, and the Document fixture starts its tests
 * from a freshly parsed object. Several tests put a marker into an output first, so that a cleared
 * output can be told from an untouched one.
 */
#include "CJSONParser.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// Carries no terminating NUL, so "" becomes an empty vector.
std::vector<char> Text(const std::string& s) { return std::vector<char>(s.begin(), s.end()); }

// Drops the result code: a refused Serialize clears its output and shows up here as an empty
// string.
std::string Serialized(CJSONParser& json)
{
    std::vector<char> out;
    json.Serialize(out);
    return std::string(out.begin(), out.end());
}

// D: an object with one member a, an object holding the string member b of value x.
class Document : public ::testing::Test {
protected:
    // A failed assertion in SetUp keeps the test body from running on a document that was not
    // parsed.
    void SetUp() override { ASSERT_EQ(JSON_OK, d.Parse(Text(R"({"a":{"b":"x"}})"))); }
    CJSONParser d;
};

// The process id keeps test runs that overlap from sharing a file. GetTempPathW ends its result
// with a backslash, so name can follow directly.
std::wstring TempFile(const wchar_t* name)
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + name + std::to_wstring(GetCurrentProcessId()) + L".json";
}

// CREATE_ALWAYS truncates, so writing "" leaves a file of zero bytes. The handle allows no sharing
// and must be closed before LoadFile opens the file. A failed assertion leaves only this function,
// not the calling test.
void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD written = 0;
    WriteFile(h, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    CloseHandle(h);
}

} // namespace

// "a/b/" works because nothing follows the slash after b, while "a/b//" leaves "/" to be looked up
// below b, which is a string and no object. "a" names an object, hence the wrong type. "/" is not
// an empty path but one with an empty first key.
TEST_F(Document, GetStringWalksKeyPaths)
{
    struct Case { const char* path; int result; const char* out; };
    const Case cases[] = {
        {"a/b", JSON_OK, "x"},
        {"a/b/", JSON_OK, "x"},
        {"/a/b", JSON_NOT_FOUND, ""},
        {"a//b", JSON_NOT_FOUND, ""},
        {"a/b//", JSON_NOT_FOUND, ""},
        {"a/c", JSON_NOT_FOUND, ""},
        {"A/b", JSON_NOT_FOUND, ""},
        {"a", JSON_WRONG_TYPE, ""},
        {"a/b/c", JSON_NOT_FOUND, ""},
        {"", JSON_EMPTY_PATH, ""},
        {"/", JSON_NOT_FOUND, ""},
    };
    for (const Case& c : cases) {
        // The marker must be gone in every case, failures included.
        std::string out = "stale";
        EXPECT_EQ(c.result, d.GetString(c.path, out)) << c.path;
        EXPECT_EQ(c.out, out) << c.path;
    }
}

// Numbers, booleans, null and arrays are found but not converted: 180 is refused where "180" is
// returned. An empty string is a value like others, so e succeeds with empty text.
TEST(JSONParser, OnlyStringsAreValues)
{
    CJSONParser json;
    ASSERT_EQ(JSON_OK, json.Parse(Text(R"({"n":180,"t":true,"z":null,"l":[1],"e":"","s":"180"})")));
    std::string out;
    for (const char* path : {"n", "t", "z", "l"})
        EXPECT_EQ(JSON_WRONG_TYPE, json.GetString(path, out)) << path;
    EXPECT_EQ(JSON_OK, json.GetString("e", out));
    EXPECT_EQ("", out);
    EXPECT_EQ(JSON_OK, json.GetString("s", out));
    EXPECT_EQ("180", out);
}

// Even the empty path gives JSON_EMPTY_DOC here, which pins the order of the checks. The values
// put into count and text show that these outputs are reset.
TEST(JSONParser, EmptyDocumentAnswersMinusFourEverywhere)
{
    CJSONParser json;
    std::string out;
    size_t count = 9;
    std::vector<char> text{'x'};
    EXPECT_EQ(JSON_EMPTY_DOC, json.GetString("a", out));
    EXPECT_EQ(JSON_EMPTY_DOC, json.GetString("", out));
    EXPECT_EQ(JSON_EMPTY_DOC, json.GetArraySize("a", count));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(JSON_EMPTY_DOC, json.GetArrayItemString("a", 0, "b", out));
    EXPECT_EQ(JSON_EMPTY_DOC, json.SetString("a", "v"));
    EXPECT_EQ(JSON_EMPTY_DOC, json.AddString("a", "v"));
    EXPECT_EQ(JSON_EMPTY_DOC, json.Remove("a"));
    EXPECT_EQ(JSON_EMPTY_DOC, json.Serialize(text));
    EXPECT_TRUE(text.empty());

    // "{}" parses, yet it has no members, so lookups still treat the document as empty.
    ASSERT_EQ(JSON_OK, json.Parse(Text("{}")));
    EXPECT_EQ(JSON_EMPTY_DOC, json.GetString("a", out));
}

// Mixes broken text with sound JSON whose top level is an array, a string or a number; Parse gives
// the same code for both kinds.
TEST(JSONParser, ParseRefusesBadTextAndEmptiesTheDocument)
{
    const char* bad[] = {"", "{\"a\":", "{\"a\" 1}", "[1,2]", "\"text\"", "42", "nonsense"};
    for (const char* text : bad) {
        CJSONParser json;
        // A good document goes in first, so that JSON_EMPTY_DOC below proves that the refused text
        // removed it.
        ASSERT_EQ(JSON_OK, json.Parse(Text(R"({"a":"x"})")));
        EXPECT_EQ(JSON_EMPTY_PATH, json.Parse(Text(text))) << text;
        std::string out;
        EXPECT_EQ(JSON_EMPTY_DOC, json.GetString("a", out)) << text;
    }
}

// The steps build on each other: the document loaded first must outlive the empty and the missing
// file and is lost to the broken one.
TEST(JSONParser, LoadFileReadsUtf8AndKeepsTheDocumentWhenNothingIsRead)
{
    CJSONParser json;
    std::wstring path = TempFile(L"json_load_");
    // The bytes C3 A4 are one character in UTF-8 and must come back unconverted.
    WriteBytes(path, "{\"name\":{\"val\":\"K\xC3\xA4ufer\"}}");
    ASSERT_TRUE(json.LoadFile(path));
    std::string out;
    EXPECT_EQ(JSON_OK, json.GetString("name/val", out));
    EXPECT_EQ("K\xC3\xA4ufer", out);

    WriteBytes(path, "");
    EXPECT_FALSE(json.LoadFile(path));              // zero bytes: not parsed
    EXPECT_EQ(JSON_OK, json.GetString("name/val", out));
    EXPECT_FALSE(json.LoadFile(path + L".missing"));
    EXPECT_EQ(JSON_OK, json.GetString("name/val", out));

    WriteBytes(path, "{ broken");
    EXPECT_FALSE(json.LoadFile(path));              // parsed and refused: empty
    EXPECT_EQ(JSON_EMPTY_DOC, json.GetString("name/val", out));
    DeleteFileW(path.c_str());
}

// The final text shows that the three refused calls changed nothing and that a/z was not created.
TEST_F(Document, SetStringReplacesOnlyExistingStrings)
{
    EXPECT_EQ(JSON_OK, d.SetString("a/b", "y"));
    EXPECT_EQ(JSON_WRONG_TYPE, d.SetString("a", "y"));
    EXPECT_EQ(JSON_NOT_FOUND, d.SetString("a/z", "y"));
    EXPECT_EQ(JSON_EMPTY_PATH, d.SetString("", "y"));
    EXPECT_EQ(R"({"a":{"b":"y"}})", Serialized(d));
}

// "a/c/d" needs c as a new object. "a/b" and "a" exist already and are refused, whatever their
// type.
TEST_F(Document, AddStringCreatesMissingMembersAndNeverReplaces)
{
    EXPECT_EQ(JSON_OK, d.AddString("a/c/d", "y"));
    EXPECT_EQ(R"({"a":{"b":"x","c":{"d":"y"}}})", Serialized(d));
    EXPECT_EQ(JSON_NOT_FOUND, d.AddString("a/b", "z"));
    EXPECT_EQ(JSON_NOT_FOUND, d.AddString("a", "z"));
    EXPECT_EQ(JSON_NOT_FOUND, d.AddString("a/b/c", "z"));   // through a string
    EXPECT_EQ(JSON_NOT_FOUND, d.AddString("a//e", "z"));
    EXPECT_EQ(JSON_NOT_FOUND, d.AddString("a/e//f", "z"));  // empty key after the first missing one
    EXPECT_EQ(JSON_EMPTY_PATH, d.AddString("", "z"));
    // One trailing slash adds nothing, so the key is "top". The text below also proves that the
    // refused calls left no trace.
    EXPECT_EQ(JSON_OK, d.AddString("top/", "t"));
    EXPECT_EQ(R"({"a":{"b":"x","c":{"d":"y"}},"top":"t"})", Serialized(d));
}

// Removing a/b leaves a as an empty object, so the document still has a member and a second try
// gives JSON_NOT_FOUND. Only removing a empties it.
TEST_F(Document, RemoveErasesAMemberWithEverythingItHolds)
{
    EXPECT_EQ(JSON_REMOVED, d.Remove("a/b"));
    EXPECT_EQ(JSON_NOT_FOUND, d.Remove("a/b"));
    EXPECT_EQ(JSON_NOT_FOUND, d.Remove("a//b"));
    EXPECT_EQ(JSON_EMPTY_PATH, d.Remove(""));
    EXPECT_EQ(JSON_REMOVED, d.Remove("a"));
    std::string out;
    EXPECT_EQ(JSON_EMPTY_DOC, d.GetString("a", out));   // its last member gone: empty
    EXPECT_EQ(JSON_EMPTY_DOC, d.AddString("a", "x"));
}

// The order comes from the map under picojson::object: z, b and a go in, a, b and z come out. The
// whitespace of the input is not kept.
TEST(JSONParser, SerializeWritesCompactTextInKeyOrder)
{
    CJSONParser json;
    ASSERT_EQ(JSON_OK, json.Parse(Text("{\n  \"z\" : \"1\"\n}\n")));
    ASSERT_EQ(JSON_OK, json.AddString("b", "2"));
    ASSERT_EQ(JSON_OK, json.AddString("a", "3"));
    std::vector<char> out;
    EXPECT_EQ(JSON_OK, json.Serialize(out));
    EXPECT_EQ(R"({"a":"3","b":"2","z":"1"})", std::string(out.begin(), out.end()));
}

// items holds two objects and a plain string, so index 2 has the wrong type and index 3 is the
// first beyond the end.
TEST(JSONParser, ArraysAreCountedAndTheirObjectsRead)
{
    CJSONParser json;
    ASSERT_EQ(JSON_OK, json.Parse(Text(R"({"list":{"items":[{"n":"one"},{"n":"two","m":{"k":"v"}},"plain"]},"s":"x"})")));
    size_t count = 7;
    EXPECT_EQ(JSON_OK, json.GetArraySize("list/items", count));
    EXPECT_EQ(3u, count);
    EXPECT_EQ(JSON_WRONG_TYPE, json.GetArraySize("s", count));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(JSON_NOT_FOUND, json.GetArraySize("list/none", count));
    // Unlike for GetString, an empty path is just an empty first key here.
    EXPECT_EQ(JSON_NOT_FOUND, json.GetArraySize("", count));

    std::string out;
    EXPECT_EQ(JSON_OK, json.GetArrayItemString("list/items", 0, "n", out));
    EXPECT_EQ("one", out);
    EXPECT_EQ(JSON_OK, json.GetArrayItemString("list/items", 1, "m/k", out));
    EXPECT_EQ("v", out);
    // The failures below arise before an element is read, so out must keep its text.
    out = "kept";
    EXPECT_EQ(JSON_NOT_FOUND, json.GetArrayItemString("list/items", 3, "n", out));
    EXPECT_EQ(JSON_WRONG_TYPE, json.GetArrayItemString("list/items", 2, "n", out));
    EXPECT_EQ(JSON_WRONG_TYPE, json.GetArrayItemString("s", 0, "n", out));
    EXPECT_EQ("kept", out);
}

// Once the element is known to be an object, out is cleared and the codes are those of GetString.
TEST(JSONParser, ArrayElementIsReadLikeADocumentOfItsOwn)
{
    CJSONParser json;
    ASSERT_EQ(JSON_OK, json.Parse(Text(R"({"items":[{"n":"one","o":{}},{}]})")));
    struct Case {
        size_t index;
        const char* subPath;
        int result;
        const char* out;
    } cases[] = {
        {0, "n", JSON_OK, "one"},
        {0, "x", JSON_NOT_FOUND, ""},   // the element's lookup clears out
        {0, "o", JSON_WRONG_TYPE, ""},
        {0, "", JSON_EMPTY_PATH, ""},
        {1, "n", JSON_EMPTY_DOC, ""},  // an element without members
    };
    for (const Case& c : cases) {
        std::string out = "kept";
        EXPECT_EQ(c.result, json.GetArrayItemString("items", c.index, c.subPath, out)) << c.index << " " << c.subPath;
        EXPECT_EQ(c.out, out) << c.index << " " << c.subPath;
    }
}
