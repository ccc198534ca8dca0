#pragma once
// The parsed command line of Devicedesk: options are '/' or '-', a letter and its value with
// no separator. Unknown letters and values are ignored; nothing is ever reported as wrong.
#include "services/ICommandLineInfo.h"

#include <string>

class CExtCommandLineInfo : public ICommandLineInfo {
public:
    CExtCommandLineInfo();

    bool GetParam(int id, wchar_t* buffer, unsigned long* inoutLen) override;
    int GetMode() override;

    // Called once per argument, flags without their leading '/' or '-'.
    void ParseParam(const wchar_t* param, bool isFlag, bool isLast);
    // Parses a whole command line (the program's name first, as GetCommandLineW gives it).
    void ParseCommandLine(const wchar_t* commandLine);

    int GetCallerKind() const { return m_callerKind; }
    bool GetBFlag() const { return m_bFlag; }
    const wchar_t* GetRText() const { return m_rText; }
    const std::wstring& GetCText() const { return m_cText; }
    // The F path as the command line gave it, also when it is longer than the
    // kSaveFilePathChars that GetParam gives of it.
    const std::wstring& GetSaveFilePathAsGiven() const { return m_fPathGiven; }

    static const size_t kSaveFilePathChars = 257;

private:
    int m_mode;
    wchar_t m_pText[260];
    wchar_t m_qText[260];
    wchar_t m_rText[260];
    wchar_t m_fPath[260];
    std::wstring m_fPathGiven;
    int m_callerKind;
    std::wstring m_cText;
    bool m_bFlag;
    std::wstring m_nText;
};
