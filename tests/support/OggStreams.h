#pragma once
#include <cstdint>
#include <vector>

// Puts Ogg streams of one logical stream each (as OggWriter makes them) together in one file:
// one after the other (a chain) or page by page in one link (multiplexed). Every stream gets the
// serial of its place, 1 for the first, as streams that share a file must differ.
class OggStreams {
public:
    typedef std::vector<unsigned char> Bytes;

    static std::vector<Bytes> pagesWithSerial(const Bytes& stream, long serial);
    static Bytes chain(const Bytes& first, const Bytes& second);
    // Both start pages lead, as a multiplexed link requires; then the streams' pages take turns.
    static Bytes multiplex(const Bytes& first, const Bytes& second);
    // The stream with its last page claiming `granule` as the position of its last sample, the
    // page's checksum made good again: a file that lies about its length yet passes every check
    // of the page layer.
    static Bytes withLastGranule(const Bytes& stream, int64_t granule);
};
