// Writes the seed corpus of ofOggDecoderFuzz: small, valid Ogg Vorbis files of the shapes the
// decoder has to tell apart (mono and stereo, one page of sound and several, a chain of streams,
// streams multiplexed in one link, files whose last page claims a length far past any sound's,
// silence claiming a rate or a size past the limits), each encoded by the tests' own writer. Then, or alone with
// --check, it decodes every seed and fails unless each decodes, or is refused, as listed.
// Usage: makeOggSeeds DIR          writes the seeds into DIR and checks them
//        makeOggSeeds --check DIR  checks the seeds already in DIR
#include <ogg/ogg.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ofOggDecoder.h"
#include "support/OggStreams.h"
#include "support/OggWriter.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// The lowest rate libvorbisenc has a set-up for keeps the seeds a few KB.
const int rate = 8000;

// A tone of `frames` frames; the second channel, when there is one, a fifth higher.
std::vector<float> tone(int channels, int frames, double frequency) {
    std::vector<float> out;
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            double hz = frequency * (c == 0 ? 1.0 : 1.5);
            out.push_back(float(0.5 * std::sin(2.0 * M_PI * hz * f / rate)));
        }
    }
    return out;
}

// Noise takes many more bits than a tone, so a short one fills several pages.
std::vector<float> noise(int frames) {
    std::vector<float> out;
    unsigned state = 12345;
    for (int f = 0; f < frames; ++f) {
        state = state * 1103515245u + 12345u;
        out.push_back(float(int(state >> 16) % 2001 - 1000) / 2000.0f);
    }
    return out;
}

Bytes encode(int channels, int frames, double frequency) {
    return OggWriter::encode(tone(channels, frames, frequency), channels, rate, 0.0f);
}

// A stream of another codec beside the sound, as a container may carry: one start page with a
// packet no Vorbis header reads as its own, and an empty end page.
Bytes foreignStream() {
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0);
    unsigned char head[] = "\x80not vorbis";
    ogg_packet packet = {head, long(sizeof(head) - 1), 1, 0, 0, 0};
    ogg_stream_packetin(&stream, &packet);
    packet = {nullptr, 0, 0, 1, 0, 1};
    ogg_stream_packetin(&stream, &packet);
    Bytes out;
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }
    ogg_stream_clear(&stream);
    return out;
}

struct Seed {
    const char* name;
    Bytes bytes;
    int channels;         // what the decoder gives; 0 when it refuses
    int frames;
    const char* refusal;  // why it refuses, when it does
};

std::vector<Seed> seeds() {
    const int blip = 200;     // one page of sound
    const int phrase = 6000;  // many packets on one page
    const int hiss = 8000;    // several pages
    const Bytes monoHiss = OggWriter::encode(noise(hiss), 1, rate, 1.0f);
    const Bytes stereoHiss = OggWriter::encode(noise(2 * hiss), 2, rate, 0.4f);
    const int64_t largest = std::numeric_limits<int64_t>::max();
    return {
        {"mono-short.ogg", encode(1, blip, 440.0), 1, blip, ""},
        {"stereo-short.ogg", encode(2, blip, 440.0), 2, blip, ""},
        {"mono-pages.ogg", monoHiss, 1, hiss, ""},
        {"stereo-phrase.ogg", encode(2, phrase, 330.0), 2, phrase, ""},
        // A chain plays link after link.
        {"chained.ogg", OggStreams::chain(encode(1, blip, 440.0), encode(1, phrase, 550.0)),
         1, blip + phrase, ""},
        {"chained-mixed.ogg", OggStreams::chain(encode(1, blip, 440.0), encode(2, blip, 440.0)),
         0, 0, "chained streams of different formats"},
        // vorbisfile plays the first Vorbis stream of a link and passes over the others.
        {"multiplexed.ogg",
         OggStreams::multiplex(encode(1, phrase, 440.0), encode(1, blip, 880.0)), 1, phrase, ""},
        {"multiplexed-foreign.ogg", OggStreams::multiplex(foreignStream(), encode(2, blip, 440.0)),
         2, blip, ""},
        {"three-channels.ogg", encode(3, blip, 440.0), 0, 0,
         "only mono and stereo sounds are supported"},
        // A last page may claim any length, and the decoder must not count with it unchecked.
        {"stereo-claims-2p62.ogg",
         OggStreams::withLastGranule(stereoHiss, (int64_t(1) << 62) + 5), 0, 0,
         "longer than 600 seconds"},
        {"chained-claims-top.ogg",
         OggStreams::chain(encode(1, blip, 440.0),
                           OggStreams::withLastGranule(monoHiss, largest - 100)),
         0, 0, "longer than 600 seconds"},
        // A rate past what devices play, and a claim past the bytes though short of ten minutes:
        // silence of one-byte packets, as a crafted file holds it.
        {"silent-384k.ogg", OggWriter::silence(2, 384000, 2 * 384000), 0, 0,
         "unsupported sample rate of 384000 Hz (at most 192000)"},
        {"claims-past-bytes.ogg",
         OggStreams::withLastGranule(OggWriter::silence(2, 96000, 10 * 96000), 301 * 96000), 0, 0,
         "more than 115200000 bytes decoded"},
    };
}

bool readFile(const std::string& path, Bytes& out) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    unsigned char chunk[4096];
    size_t count;
    while ((count = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        out.insert(out.end(), chunk, chunk + count);
    }
    bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

bool check(const Seed& seed, const Bytes& bytes) {
    ofDecodedSound sound;
    std::string error;
    bool ok = ofOggDecoder::decode(bytes.data(), bytes.size(), sound, error);
    int frames = ok ? int(sound.samples.size()) / sound.channels : 0;
    std::printf("%-24s %6zu bytes  ", seed.name, bytes.size());
    if (ok) {
        std::printf("%d channel(s), %d Hz, %d frames\n", sound.channels, sound.sampleRate, frames);
    } else {
        std::printf("refused: %s\n", error.c_str());
    }
    bool expected = seed.channels == 0
        ? !ok && error == seed.refusal
        : ok && sound.channels == seed.channels && sound.sampleRate == rate &&
              frames == seed.frames;
    if (!expected) {
        std::printf("  expected %d channel(s), %d frames%s%s\n", seed.channels, seed.frames,
                    seed.channels == 0 ? ", refused: " : "", seed.refusal);
    }
    return expected;
}

}  // namespace

int main(int argc, char** argv) {
    bool checkOnly = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !checkOnly) {
        std::fprintf(stderr, "usage: %s [--check] DIR\n", argv[0]);
        return 2;
    }
    std::string dir = argv[argc - 1];
    bool allExpected = true;
    for (const Seed& seed : seeds()) {
        std::string path = dir + "/" + seed.name;
        if (seed.bytes.empty()) {
            std::fprintf(stderr, "libvorbisenc would not encode %s\n", seed.name);
            return 1;
        }
        if (!checkOnly && !OggWriter::writeBytes(path, seed.bytes)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        Bytes bytes;
        if (!readFile(path, bytes)) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
        allExpected = check(seed, bytes) && allExpected;
    }
    return allExpected ? 0 : 1;
}
