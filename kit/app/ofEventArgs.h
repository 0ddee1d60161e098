/*
 * Argument types carried by the core events; the input dispatch fills one before each raise.
 */
#pragma once

class ofEventArgs {};

class ofKeyEventArgs : public ofEventArgs {
public:
    int key = 0;
};

class ofMouseEventArgs : public ofEventArgs {
public:
    int x = 0;
    int y = 0;
    int button = 0;
};

class ofResizeEventArgs : public ofEventArgs {
public:
    int width = 0;
    int height = 0;
};
