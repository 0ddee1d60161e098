// Decoding the game's sounds, and the crafted files a sound's limits are there for: a few hundred
// KB of one-byte silent packets that claim ten minutes at 384 kHz stereo (900 MB decoded before
// the rate was held to what devices play), and ten minutes of 192 kHz stereo silence whose last
// page claims one second, so that only the byte limit, met as the samples come, stops it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ofOggDecoder.h"
#include "ofUtils.h"
#include "support/OggStreams.h"
#include "support/OggWriter.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// Decodes `bytes` once an iteration; reports what was decoded, 0 when it was refused.
void decodeEach(benchmark::State& state, const Bytes& bytes) {
    size_t decoded = 0;
    for (auto _ : state) {
        ofDecodedSound sound;
        std::string error;
        ofOggDecoder::decode(bytes.data(), bytes.size(), sound, error);
        decoded = sound.samples.size() * sizeof(int16_t);
        benchmark::DoNotOptimize(sound.samples.data());
    }
    state.counters["file_KB"] = double(bytes.size()) / 1000.0;
    state.counters["decoded_MB"] = double(decoded) / 1e6;
}

void BM_DecodeGameSounds(benchmark::State& state) {
    const char* names[] = {"cursor.ogg", "drips.ogg", "reel.ogg", "sonar.ogg", "swish.ogg"};
    for (auto _ : state) {
        for (const char* name : names) {
            ofDecodedSound sound;
            std::string error;
            if (!ofOggDecoder::decodeFile(ofToDataPath(name), sound, error)) {
                state.SkipWithError((std::string(name) + ": " + error).c_str());
                return;
            }
            benchmark::DoNotOptimize(sound.samples.data());
        }
    }
}
BENCHMARK(BM_DecodeGameSounds)->Unit(benchmark::kMillisecond);

void BM_DecodeTenMinutesClaimedAt384k(benchmark::State& state) {
    static const Bytes bytes = OggWriter::silence(2, 384000, int64_t(599990) * 384);
    decodeEach(state, bytes);
}
BENCHMARK(BM_DecodeTenMinutesClaimedAt384k)->Unit(benchmark::kMillisecond);

void BM_DecodeSilencePastTheBytes(benchmark::State& state) {
    static const Bytes bytes =
        OggStreams::withLastGranule(OggWriter::silence(2, 192000, 600 * 192000), 192000);
    decodeEach(state, bytes);
}
BENCHMARK(BM_DecodeSilencePastTheBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
