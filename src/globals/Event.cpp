#include "Event.h"

// Lives in a static, so it is constructed before main and destroyed at exit; nothing
// registers on it before testApp::setup.
ofEvent<ofEventArgs> Event::onSceneFinished;
