#pragma once
#include <functional>

// Runs the window system's rounds of events (ofAppProcessEvents) until the condition holds or a
// few seconds have passed; returns whether it holds.
bool pumpUntil(const std::function<bool()>& condition);
