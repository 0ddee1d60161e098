#include "Event.h"

// Lives in a static, so it is constructed before main and destroyed at exit; nothing
// registers on it before testApp::setup. The last of the shared resources to be built, after
// the sounds (1004), and so the first to go at exit: see Shader.cpp.
ofEvent<ofEventArgs> Event::onSceneFinished __attribute__((init_priority(1005)));
