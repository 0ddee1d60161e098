#include "ofMain.h"
#include "testApp.h"

int main() {
    // The empty root makes the executable's directory the working directory, so every asset
    // name opens next to the executable.
    ofSetDataPathRoot("");
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 450, 550, OF_WINDOW);
    // Never returns: the runner owns the app from here and ends the process itself.
    ofRunApp(new testApp());
    return 0;
}
