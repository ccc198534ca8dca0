#pragma once
// The application object: switches the skin on, runs the main menu dialog for the whole run and
// tidies up at the end.
#include <windows.h>

namespace stripetuner {

class CStripetunerApp {
public:
    // Runs the program; the exit code.
    int Run(HINSTANCE instance);

private:
    bool InitInstance();
    int ExitInstance();
};

}  // namespace stripetuner
