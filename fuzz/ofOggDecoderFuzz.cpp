// Sound files are assets anyone can replace: whatever the bytes, decoding either yields a whole
// sound or refuses with a reason, and never crashes, hangs or leaks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ofOggDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ofDecodedSound sound;
    std::string error;
    bool ok = ofOggDecoder::decode(data, size, sound, error);
    if (!ok && error.empty()) {
        std::abort();   // a refusal always says why
    }
    if (ok && (sound.samples.empty() || (sound.channels != 1 && sound.channels != 2) ||
               sound.samples.size() % size_t(sound.channels) != 0)) {
        std::abort();
    }
    return 0;
}
