/*
 * Pumps events up to 300 times, 10 ms apart (about three seconds), then checks once more.
 */
#include "WindowPump.h"

#include <chrono>
#include <thread>

#include "ofAppRunner.h"

bool pumpUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 300; i++) {
        ofAppProcessEvents();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}
