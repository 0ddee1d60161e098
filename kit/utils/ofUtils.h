#pragma once
#include <string>

// The leading number of a string by standard stream extraction: "1e1" reads 10, ".5" 0.5,
// "2x" 2, "3/1/2" 3; anything that does not begin with a number reads 0. Never throws.
// What the stream gives at the edges is what these give: out of range, the type's largest
// finite value with the sign (FLT_MAX, INT_MAX; never infinity); "nan" and "inf" are not
// numbers to a stream and read 0; a dangling exponent ("1e", "2e+") spoils the float, which
// reads 0 (ofToInt still reads the 1). The reading ignores the global locale.
float ofToFloat(const std::string& s);
int ofToInt(const std::string& s);

// Asset names resolve against the data root. The empty root means the executable's own
// directory (found through /proc/self/exe), which also becomes the working directory.
void ofSetDataPathRoot(const std::string& root);
std::string ofToDataPath(const std::string& path);
std::string ofGetExecutableDirectory();
