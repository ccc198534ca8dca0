// Stripetuner: the configuration program of Zentra magnetic-stripe readers.
#include "StripetunerApp.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    stripetuner::CStripetunerApp app;
    return app.Run(instance);
}
