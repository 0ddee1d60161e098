// Sound files are assets anyone can replace: whatever the bytes, decoding either yields a whole
// sound or refuses with a reason, and never crashes, hangs or leaks.
//
// Every Ogg page carries a checksum, so almost any mutation of a page makes libogg drop it and
// the decoder refuses at its first step. The mutator therefore gives every whole page it finds
// its checksum again, and most inputs reach the decoder's walk over streams and links, its checks
// on formats and lengths, and vorbisfile's reading. A few mutations are left as they come, so
// damaged pages are still tried. The inputs the fuzzer keeps are thereby files as a player could
// make them: a finding replays as it is, in the game too.
#include <ogg/ogg.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ofOggDecoder.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

const size_t pageHeaderSize = 27;   // up to the count of lacing values

// The length of the page starting at `p`, or 0 if no whole page starts there.
size_t pageLength(const uint8_t* data, size_t size, size_t p) {
    if (size - p < pageHeaderSize || std::memcmp(data + p, "OggS", 4) != 0) {
        return 0;
    }
    size_t segments = data[p + 26];
    size_t length = pageHeaderSize + segments;
    if (size - p < length) {
        return 0;
    }
    for (size_t s = 0; s < segments; ++s) {
        length += data[p + pageHeaderSize + s];
    }
    return size - p < length ? 0 : length;
}

// Gives each whole page its checksum again; bytes between pages are left as they are.
void resealPages(uint8_t* data, size_t size) {
    size_t p = 0;
    while (p < size) {
        size_t length = pageLength(data, size, p);
        if (length == 0) {
            ++p;
            continue;
        }
        size_t header = pageHeaderSize + data[p + 26];
        ogg_page page = {data + p, long(header), data + p + header, long(length - header)};
        ogg_page_checksum_set(&page);
        p += length;
    }
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    const unsigned leftDamaged = 8;   // one mutation in this many keeps its broken checksums
    if (seed % leftDamaged != 0) {
        resealPages(data, size);
    }
    return size;
}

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
    // No sound longer than ten minutes, at a rate past what devices play or of more bytes than
    // the limit is held, whatever its pages claim.
    const size_t maxFrames = size_t(ofOggDecoder::maxSeconds) * size_t(sound.sampleRate);
    if (ok && (sound.sampleRate > ofOggDecoder::maxSampleRate ||
               sound.samples.size() / size_t(sound.channels) > maxFrames ||
               sound.samples.size() * sizeof(int16_t) > ofOggDecoder::maxBytes)) {
        std::abort();
    }
    return 0;
}
