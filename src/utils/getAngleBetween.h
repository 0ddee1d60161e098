#pragma once
#include "ofVec3f.h"

// Signed angle in degrees from direction a to direction b, in [-180, +180]. Its size is the full
// angle between the two directions; n only gives the sign, negative when (a x b) . n < 0.
// A zero vector in either place gives +90.
float getAngleBetween(ofVec3f a, ofVec3f b, ofVec3f n);
