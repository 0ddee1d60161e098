#pragma once
#include "ofNode.h"

// Every object placed in a fishing level.
class Node : public ofNode {
public:
    Node();
    ~Node() override;

    // Draws through the toolkit node's transform while visible; otherwise nothing.
    void draw();

    virtual void onDisabled();
    virtual void onEnabled();
    virtual void update();

    bool enabled;
    bool visible;
};
