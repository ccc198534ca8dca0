// Start-up of the application object in this process, for what the machine the tests run on
// cannot give the program itself: a user without administrator rights. The program's
// AppInfo.ini, model file and communication library lie beside this test, whose folder is the
// program folder of the application.
#include "shellapp/CVQUtilApp.h"
#include "testkit/CommSandbox.h"
#include "testkit/OtherWindows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

const wchar_t kUtilityName[] = L"VQ-K710 Utility";
const wchar_t kMutexName[] = L"Global\\VQ-K710_UTILITY";

bool NotAdministrator()
{
    return false;
}

bool MutexExists()
{
    HANDLE mutex = ::OpenMutexW(SYNCHRONIZE, FALSE, kMutexName);
    if (!mutex)
        return false;
    ::CloseHandle(mutex);
    return true;
}

// Answers every dialog of this process until stopped: the text of each, and whether the
// single-instance mutex was held while the first one showed.
class DialogAnswerer {
public:
    DialogAnswerer()
        : thread_([this] {
              while (!stop_) {
                  HWND box = testkit::WaitForWindow(L"#32770", nullptr, ::GetCurrentProcessId(), 200);
                  if (!box)
                      continue;
                  if (texts_.empty()) {
                      mutexWhileShown_ = MutexExists();
                      wchar_t caption[128] = L"";
                      ::GetWindowTextW(box, caption, 128);
                      firstCaption_ = caption;
                  }
                  std::wstring text;
                  for (const std::wstring& t : testkit::ChildTexts(box))
                      if (t.size() > text.size())
                          text = t;
                  texts_.push_back(text);
                  // A message box's OK, else a dialog's Cancel.
                  if (!testkit::ClickChildButton(box, IDOK))
                      testkit::ClickChildButton(box, IDCANCEL);
                  for (int i = 0; i < 100 && ::IsWindow(box) && ::IsWindowVisible(box); ++i)
                      ::Sleep(50);
              }
          })
    {
    }
    ~DialogAnswerer() { Stop(); }
    void Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    const std::vector<std::wstring>& Texts() const { return texts_; }
    bool MutexWhileShown() const { return mutexWhileShown_; }
    const std::wstring& FirstCaption() const { return firstCaption_; }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::wstring> texts_;
    bool mutexWhileShown_ = false;
    std::wstring firstCaption_;
    std::thread thread_;
};

}  // namespace

TEST(StartUp, WithoutAdministratorRightsEndsWithTheMessageBeforeAnyPort)
{
    vqtest::CommSandbox sandbox;
    CVQUtilApp app;
    app.SetCommandLine(L"Devicedesk.exe");
    app.SetAdministratorCheck(NotAdministrator);
    DialogAnswerer answerer;
    BOOL started = app.InitInstance();
    void* comm = reinterpret_cast<void*>(1);
    app.RequestInterface(REQ_COMM, &comm);
    int code = app.ExitInstance();
    answerer.Stop();

    EXPECT_FALSE(started);
    EXPECT_EQ(1, code);
    EXPECT_EQ(std::vector<std::wstring>{L"You must have Administrator rights to run this software."},
              answerer.Texts());
    EXPECT_EQ(kUtilityName, answerer.FirstCaption());
    // The one instance was claimed before the test and is given back.
    EXPECT_TRUE(answerer.MutexWhileShown());
    EXPECT_FALSE(MutexExists());
    // No communication object, no port, not a single call of the library.
    EXPECT_EQ(nullptr, comm);
    EXPECT_EQ(0x80000000u, app.StartupPortResult());
    EXPECT_EQ(L'\0', app.HostData().port.portName[0]);
    EXPECT_TRUE(sandbox.ReadWireLog().empty());
}
