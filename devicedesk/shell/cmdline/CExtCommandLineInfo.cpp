/*
 * Turns a command line into stored option values and hands them out again. ParseCommandLine splits
 * the line and passes each argument to ParseParam, which picks a field by the option's first
 * letter; GetParam and GetMode then read those fields. Parsing adds to what is already stored: a
 * repeated option usually replaces its earlier value, while the b flag, once set, is not cleared.
 */
#include "CExtCommandLineInfo.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace {

// Longer values are cut to what their field keeps.
const size_t kTextChars = 258;

// The caller must keep maxChars below N, since the terminator goes to field[n]: 258 characters in
// a field of 260 put it at index 258.
template <size_t N>
void CopyCut(wchar_t (&field)[N], const wchar_t* value, size_t maxChars)
{
    size_t n = std::wcslen(value);
    if (n > maxChars)
        n = maxChars;
    std::wmemcpy(field, value, n);
    field[n] = L'\0';
}

// The whole value must match, in the same letter case, so "WDR5" or "opos" gives CALLER_NONE.
int CallerKind(const wchar_t* value)
{
    if (std::wcscmp(value, L"WDR") == 0) return CALLER_WDR;
    if (std::wcscmp(value, L"OPOS") == 0) return CALLER_OPOS;
    if (std::wcscmp(value, L"GlanceView") == 0) return CALLER_GLANCEVIEW;
    if (std::wcscmp(value, L"AutoReload") == 0) return CALLER_AUTORELOAD;
    return CALLER_NONE;
}

} // namespace

// The empty parentheses zero-fill the arrays, so GetParam finds empty texts until an option is
// parsed.
CExtCommandLineInfo::CExtCommandLineInfo()
    : m_mode(START_MODE_NORMAL), m_pText(), m_qText(), m_rText(), m_fPath(), m_callerKind(CALLER_NONE),
      m_bFlag(false)
{
}

int CExtCommandLineInfo::GetMode()
{
    return m_mode;
}

// On entry the length is the buffer's size in characters; for a text that isn't empty it leaves as
// the size needed with the terminator, whether or not the copy was made. An unknown id or empty
// text returns false and keeps the length.
bool CExtCommandLineInfo::GetParam(int id, wchar_t* buffer, unsigned long* inoutLen)
{
    if (!inoutLen)
        return false;
    // Never a write into a buffer that has no room at all.
    if (buffer && *inoutLen > 0)
        buffer[0] = L'\0';
    const wchar_t* text = nullptr;
    switch (id) {
    case PARAM_SAVE_FILE_PATH: text = m_fPath; break;
    case PARAM_PORT: text = m_pText; break;
    case PARAM_QUEUE: text = m_qText; break;
    case PARAM_DEVICE_NAME: text = m_nText.c_str(); break;
    default: return false;
    }
    size_t length = std::wcslen(text);
    if (length == 0)
        return false;
    bool copied = false;
    // Strictly less leaves room for the terminator: five characters need a length of at least 6.
    if (buffer && length < *inoutLen) {
        std::wmemcpy(buffer, text, length + 1);
        copied = true;
    }
    *inoutLen = (unsigned long)(length + 1);
    return copied;
}

void CExtCommandLineInfo::ParseParam(const wchar_t* param, bool isFlag, bool isLast)
{
    if (!isFlag || !param || param[0] == L'\0')
        return;
    const wchar_t letter = param[0];
    const wchar_t* value = param + 1;
    switch (letter) {
    case L'm':
        // The two WDR5 values must match in full, while the other modes go by their first letter
        // alone, so "WDR5X" ends in the normal mode.
        if (std::wcscmp(value, L"WDR5_LOGO") == 0)
            m_mode = START_MODE_WDR5_LOGO;
        else if (std::wcscmp(value, L"WDR5") == 0)
            m_mode = START_MODE_WDR5;
        else if (value[0] == L'L')
            m_mode = START_MODE_LOGO;
        else if (value[0] == L'S')
            m_mode = START_MODE_PRNCTRL;
        else if (value[0] == L'R')
            m_mode = START_MODE_REMOTE;
        else if (value[0] == L'F') {
            m_mode = START_MODE_SAVEFILE;
            // The path is kept in full here and cut in m_fPath; a later m option with another
            // letter changes the mode but leaves both.
            m_fPathGiven = value + 1;
            CopyCut(m_fPath, value + 1, kSaveFilePathChars);
        } else if (value[0] == L'C') {
            m_mode = START_MODE_COUPON;
            m_cText = value + 1;
        } else
            m_mode = START_MODE_NORMAL;
        break;
    case L'p':
        CopyCut(m_pText, value, kTextChars);
        break;
    case L'q':
        CopyCut(m_qText, value, kTextChars);
        break;
    case L'r':
        CopyCut(m_rText, value, kTextChars);
        break;
    case L'd':
        m_callerKind = CallerKind(value);
        break;
    case L'b':
        if (value[0] == L'M')
            m_bFlag = true;
        break;
    case L'n':
        if (value[0] == L'M')
            m_nText = value + 1;
        break;
    default:
        break;
    }
}

void CExtCommandLineInfo::ParseCommandLine(const wchar_t* commandLine)
{
    if (!commandLine)
        return;
    int count = 0;
    // The array and its strings are one allocation, released by the single LocalFree below, so
    // ParseParam has to copy what it keeps.
    wchar_t** args = CommandLineToArgvW(commandLine, &count);
    if (!args)
        return;
    for (int i = 1; i < count; ++i) {
        const wchar_t* param = args[i];
        // An empty quoted argument has only its terminator here, so it counts as no flag and is
        // ignored.
        bool isFlag = param[0] == L'/' || param[0] == L'-';
        ParseParam(isFlag ? param + 1 : param, isFlag, i + 1 == count);
    }
    LocalFree(args);
}
