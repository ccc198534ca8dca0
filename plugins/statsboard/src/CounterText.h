#pragma once
// The texts of maintenance counters: plain unsigned decimal, and the paper-feed counter in
// kilometres from its value in dots at the model's resolution.
#include <cstdint>
#include <string>

std::wstring CounterText(uint32_t value);
// t = 254 / dpi * (value * 30) truncated; m = t / 1000 / 10; "m / 1000 . m % 1000 (3 digits)".
std::wstring FeedKilometresText(uint32_t value, uint32_t dpi);
