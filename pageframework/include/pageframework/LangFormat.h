#pragma once
// Formats a language text with its arguments, printf style, safely: each conversion
// (%s, %d, %u, %x, %X, %c with the flags - + # 0, width and precision) takes the next argument; a
// conversion without an argument left, or a % that starts no conversion, prints as it
// stands; %% prints one %. Nothing is read from beyond the given arguments.
#include <cstdint>
#include <initializer_list>
#include <string>

class LangArg {
public:
    LangArg(const std::wstring& text) : isText_(true), text_(text) {}
    LangArg(const wchar_t* text) : isText_(true), text_(text ? text : L"") {}
    LangArg(int value) : number_(value) {}
    LangArg(unsigned value) : number_(value) {}
    LangArg(long value) : number_(value) {}
    LangArg(unsigned long value) : number_(static_cast<int64_t>(value)) {}
    LangArg(long long value) : number_(value) {}

    bool IsText() const { return isText_; }
    const std::wstring& Text() const { return text_; }
    int64_t Number() const { return number_; }

private:
    bool isText_ = false;
    std::wstring text_;
    int64_t number_ = 0;
};

std::wstring FormatLangText(const std::wstring& format, std::initializer_list<LangArg> args);
