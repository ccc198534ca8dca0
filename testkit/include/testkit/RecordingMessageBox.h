#pragma once
// A message box for tests: records every call and answers from a queue of answers
// (the default answer when the queue is empty). Nothing is shown.
#include "pageframework/IMessageBox.h"

#include <deque>
#include <string>
#include <vector>

namespace testkit {

class RecordingMessageBox : public IMessageBox {
public:
    struct Call {
        HWND owner;
        int type;
        std::wstring text;
        bool hasCaption;
        std::wstring caption;
    };

    int Show(HWND owner, int type, const wchar_t* text, const wchar_t* caption) override
    {
        calls.push_back(Call{owner, type, text ? text : L"", caption != nullptr, caption ? caption : L""});
        if (answers.empty())
            return defaultAnswer;
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<Call> calls;
    std::deque<int> answers;
    int defaultAnswer = IDOK;
};

} // namespace testkit
