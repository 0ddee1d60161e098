#pragma once
#include "ofEvent.h"
#include "ofEventArgs.h"

class Event {
public:
    // Raised by the current scene when it is done.
    static ofEvent<ofEventArgs> onSceneFinished;
};
