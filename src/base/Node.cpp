/*
 * Nodes start enabled and visible; draw skips hidden ones, hooks do nothing.
 */
#include "base/Node.h"

Node::Node() : enabled(true), visible(true) {}

Node::~Node() {}

void Node::draw() {
    if (!visible) {
        return;
    }
    ofNode::draw();
}

void Node::onDisabled() {}

void Node::onEnabled() {}

void Node::update() {}
