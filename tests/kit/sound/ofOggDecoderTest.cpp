#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "ofOggDecoder.h"
#include "support/OggStreams.h"
#include "support/OggWriter.h"

namespace {

std::vector<float> sine(int rate, double seconds, double frequency, double amplitude) {
    std::vector<float> out(size_t(seconds * rate));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = float(amplitude * std::sin(2.0 * M_PI * frequency * double(i) / rate));
    }
    return out;
}

// Noise takes many more bits than a tone, so a second of it fills several pages: a length
// claimed on the last page then cannot be cancelled by the start position on the first.
std::vector<float> noise(size_t count) {
    std::vector<float> out(count);
    unsigned state = 12345;
    for (float& sample : out) {
        state = state * 1103515245u + 12345u;
        sample = float(int(state >> 16) % 2001 - 1000) / 2000.0f;
    }
    return out;
}

double rmsOf(const std::vector<int16_t>& samples, size_t first, size_t step) {
    double sum = 0.0;
    size_t count = 0;
    for (size_t i = first; i < samples.size(); i += step) {
        sum += double(samples[i]) * samples[i];
        ++count;
    }
    return count ? std::sqrt(sum / double(count)) / 32768.0 : 0.0;
}

bool decodes(const std::vector<unsigned char>& bytes, std::string& error) {
    ofDecodedSound sound;
    bool ok = ofOggDecoder::decode(bytes.data(), bytes.size(), sound, error);
    if (!ok) {
        EXPECT_TRUE(sound.samples.empty());
        EXPECT_EQ(sound.channels, 0);
        EXPECT_FALSE(error.empty());
    }
    return ok;
}

}  // namespace

TEST(ofOggDecoder, DecodesMonoWholeAtItsRateAndLevel) {
    std::vector<float> input = sine(22050, 0.5, 440.0, 0.5);
    std::vector<unsigned char> bytes = OggWriter::encode(input, 1, 22050);
    ofDecodedSound sound;
    std::string error;
    ASSERT_TRUE(ofOggDecoder::decode(bytes.data(), bytes.size(), sound, error)) << error;
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.sampleRate, 22050);
    EXPECT_EQ(sound.samples.size(), input.size());
    EXPECT_NEAR(rmsOf(sound.samples, 0, 1), 0.5 / std::sqrt(2.0), 0.02);
}

TEST(ofOggDecoder, KeepsStereoChannelsInterleaved) {
    std::vector<float> left = sine(44100, 0.3, 300.0, 0.6);
    std::vector<float> right = sine(44100, 0.3, 500.0, 0.15);
    std::vector<float> input;
    for (size_t i = 0; i < left.size(); ++i) {
        input.push_back(left[i]);
        input.push_back(right[i]);
    }
    std::vector<unsigned char> bytes = OggWriter::encode(input, 2, 44100);
    ofDecodedSound sound;
    std::string error;
    ASSERT_TRUE(ofOggDecoder::decode(bytes.data(), bytes.size(), sound, error)) << error;
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.samples.size(), input.size());
    EXPECT_NEAR(rmsOf(sound.samples, 0, 2), 0.6 / std::sqrt(2.0), 0.03);
    EXPECT_NEAR(rmsOf(sound.samples, 1, 2), 0.15 / std::sqrt(2.0), 0.02);
}

TEST(ofOggDecoder, RefusesAFileCutShortAnywhere) {
    std::vector<unsigned char> whole = OggWriter::encode(sine(22050, 1.0, 440.0, 0.5), 1, 22050);
    ASSERT_GT(whole.size(), 1000u);
    // Through the headers, inside audio pages, on page boundaries and one byte short.
    std::vector<size_t> lengths = {1, 27, 58, 200, whole.size() - 1};
    for (int eighth = 1; eighth < 8; ++eighth) {
        lengths.push_back(whole.size() * size_t(eighth) / 8);
    }
    for (size_t p = 4; p + 4 < whole.size(); ++p) {
        if (whole[p] == 'O' && whole[p + 1] == 'g' && whole[p + 2] == 'g' && whole[p + 3] == 'S') {
            lengths.push_back(p);
        }
    }
    for (size_t length : lengths) {
        std::vector<unsigned char> cut(whole.begin(), whole.begin() + long(length));
        std::string error;
        EXPECT_FALSE(decodes(cut, error)) << "cut to " << length << " of " << whole.size();
    }
}

TEST(ofOggDecoder, RefusesDamagedOrForeignData) {
    std::vector<unsigned char> good = OggWriter::encode(sine(22050, 1.0, 440.0, 0.5), 1, 22050);
    std::vector<unsigned char> damaged = good;
    damaged[damaged.size() / 2] ^= 0x5a;   // the page's checksum no longer matches
    std::vector<unsigned char> garbage(4096);
    unsigned state = 12345;
    for (unsigned char& b : garbage) {
        state = state * 1103515245u + 12345u;
        b = static_cast<unsigned char>(state >> 16);
    }
    std::vector<unsigned char> wave = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}}, {"damaged page", damaged}, {"garbage", garbage}, {"a WAV header", wave}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(decodes(c.bytes, error)) << c.name;
    }
    std::string error;
    EXPECT_TRUE(decodes(good, error)) << error;
}

// Small files, like the game's own sounds: vorbisfile's reading of them was where links got lost.
TEST(ofOggDecoder, PlaysEveryLinkOfAChainAndTheSoundOfAMultiplexedFile) {
    std::vector<unsigned char> blip = OggWriter::encode(sine(8000, 0.025, 440.0, 0.5), 1, 8000);
    std::vector<unsigned char> phrase = OggWriter::encode(sine(8000, 0.75, 550.0, 0.5), 1, 8000);
    std::vector<unsigned char> stereo = OggWriter::encode(
        std::vector<float>(2 * 200, 0.25f), 2, 8000);
    ofDecodedSound blipSound, phraseSound;
    std::string error;
    ASSERT_TRUE(ofOggDecoder::decode(blip.data(), blip.size(), blipSound, error)) << error;
    ASSERT_TRUE(ofOggDecoder::decode(phrase.data(), phrase.size(), phraseSound, error)) << error;
    std::vector<int16_t> blipThenPhrase = blipSound.samples;
    blipThenPhrase.insert(blipThenPhrase.end(), phraseSound.samples.begin(),
                          phraseSound.samples.end());
    std::vector<int16_t> phraseThenBlip = phraseSound.samples;
    phraseThenBlip.insert(phraseThenBlip.end(), blipSound.samples.begin(), blipSound.samples.end());
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        std::vector<int16_t> samples;   // empty when the file is refused
        const char* refusal;
    };
    std::vector<Case> cases = {
        {"chain, short link first", OggStreams::chain(blip, phrase), blipThenPhrase, ""},
        {"chain, short link last", OggStreams::chain(phrase, blip), phraseThenBlip, ""},
        {"multiplexed, long stream first", OggStreams::multiplex(phrase, blip), phraseSound.samples,
         ""},
        {"multiplexed, short stream first", OggStreams::multiplex(blip, phrase), blipSound.samples,
         ""},
        {"chain of mono and stereo", OggStreams::chain(blip, stereo), {},
         "chained streams of different formats"},
    };
    for (const Case& c : cases) {
        ofDecodedSound sound;
        error.clear();
        bool ok = ofOggDecoder::decode(c.bytes.data(), c.bytes.size(), sound, error);
        EXPECT_EQ(ok, !c.samples.empty()) << c.name << ": " << error;
        EXPECT_EQ(sound.samples, c.samples) << c.name;
        if (!ok) {
            EXPECT_EQ(error, c.refusal) << c.name;
        }
    }
}

// vorbisfile, left to find the links of a chain itself, lost memory on a damaged later link; the
// sanitizer build's leak check fails this test if the decoder ever lets it do so again.
TEST(ofOggDecoder, RefusesAChainWithADamagedLink) {
    std::vector<unsigned char> blip = OggWriter::encode(sine(8000, 0.025, 440.0, 0.5), 1, 8000);
    std::vector<std::vector<unsigned char>> first = OggStreams::pagesWithSerial(blip, 1);
    std::vector<std::vector<unsigned char>> second = OggStreams::pagesWithSerial(blip, 2);
    std::vector<std::vector<unsigned char>> third = OggStreams::pagesWithSerial(blip, 3);
    ASSERT_EQ(second.size(), 3u);   // identification, the other headers, the sound
    auto join = [](std::vector<std::vector<std::vector<unsigned char>>> runs) {
        std::vector<unsigned char> out;
        for (const auto& run : runs) {
            for (const auto& page : run) {
                out.insert(out.end(), page.begin(), page.end());
            }
        }
        return out;
    };
    std::vector<std::vector<unsigned char>> secondStart = {second[0]};
    std::vector<std::vector<unsigned char>> secondHeaders = {second[0], second[1]};
    std::vector<unsigned char> headerCut = join({first, secondStart});
    headerCut.insert(headerCut.end(), second[1].begin(), second[1].begin() + 100);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases = {
        {"a last link of its first page only", join({first, secondStart})},
        {"a last link cut inside its headers", headerCut},
        {"a middle link of its first page only", join({first, secondStart, third})},
        {"a middle link without its sound", join({first, secondHeaders, third})},
        {"a page of the first link in the second", join({first, secondHeaders, {first[2]}})},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(decodes(c.bytes, error)) << c.name;
    }
    std::string error;
    EXPECT_TRUE(decodes(join({first, second, third}), error)) << error;
}

// The length in a file's last page is the file's word only: one claiming more than the sound
// may hold is refused before anything is counted from it, whatever the number.
TEST(ofOggDecoder, RefusesAFileThatClaimsTooLongASound) {
    const int rate = 8000;
    const int64_t cap = 600 * int64_t(rate);   // frames
    std::vector<unsigned char> stereo = OggWriter::encode(noise(2 * size_t(rate)), 2, rate);
    std::vector<unsigned char> mono = OggWriter::encode(noise(size_t(rate)), 1, rate, 1.0f);
    std::vector<unsigned char> blip = OggWriter::encode(sine(rate, 0.025, 440.0, 0.5), 1, rate);
    const int64_t top = std::numeric_limits<int64_t>::max();
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases = {
        {"stereo ending past 2^62", OggStreams::withLastGranule(stereo, (int64_t(1) << 62) + 5)},
        {"stereo ending at the largest position", OggStreams::withLastGranule(stereo, top)},
        {"a chain whose later link ends near the largest position",
         OggStreams::chain(blip, OggStreams::withLastGranule(mono, top - 100))},
        {"mono one frame past the limit", OggStreams::withLastGranule(mono, cap + 1)},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(decodes(c.bytes, error)) << c.name;
        EXPECT_EQ(error, "longer than 600 seconds") << c.name;
    }
    // Within the limit the claim is only a hint: what the file holds is what plays.
    std::string error;
    EXPECT_TRUE(decodes(OggStreams::withLastGranule(mono, cap), error)) << error;
}

// A rate or a length is the file's word too: a few KB of one-byte silent packets can claim
// minutes of sound at any rate. What a file may decode to is held to a rate a sound device plays
// and to a number of bytes, not only to ten minutes of whatever rate it claims.
TEST(ofOggDecoder, HoldsASoundToADevicesRateAndToItsBytes) {
    const int64_t byteFrames = int64_t(ofOggDecoder::maxBytes / sizeof(int16_t));   // in mono
    const std::vector<unsigned char> silence96k = OggWriter::silence(2, 96000, 10 * 96000);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* refusal;   // empty when the sound decodes whole
    };
    std::vector<Case> cases = {
        {"stereo at 384 kHz, one second", OggWriter::silence(2, 384000, 384000),
         "unsupported sample rate of 384000 Hz (at most 192000)"},
        {"mono at 192001 Hz, one second", OggWriter::silence(1, 192001, 192001),
         "unsupported sample rate of 192001 Hz (at most 192000)"},
        {"eight channels at 48 kHz, ten minutes", OggWriter::silence(8, 48000, 600 * 48000),
         "only mono and stereo sounds are supported"},
        {"stereo at 192 kHz, one second", OggWriter::silence(2, 192000, 192000), ""},
        // Ten minutes of 48 kHz stereo are 300 s at 96 kHz: a claim past them is refused before
        // anything is decoded, though it is short of ten minutes. (Ten seconds fill two pages,
        // so the claim on the last is not cancelled by the start position on the first.)
        {"stereo at 96 kHz claiming one frame past the bytes",
         OggStreams::withLastGranule(silence96k, byteFrames / 2 + 1),
         "more than 115200000 bytes decoded"},
        {"stereo at 96 kHz claiming the bytes exactly",
         OggStreams::withLastGranule(silence96k, byteFrames / 2), ""},
        // A file that claims one second and holds more than the bytes is stopped as it passes
        // them, not decoded to its end. (The claim trims the last block, so two past.)
        {"mono at 192 kHz claiming one second, holding a block past the bytes",
         OggStreams::withLastGranule(OggWriter::silence(1, 192000, byteFrames + 4096), 192000),
         "more than 115200000 bytes decoded"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.name;
        std::string error;
        EXPECT_EQ(decodes(c.bytes, error), *c.refusal == '\0') << c.name << ": " << error;
        EXPECT_EQ(error, c.refusal) << c.name;
    }
}

TEST(ofOggDecoder, ReportsAMissingFile) {
    ofDecodedSound sound;
    std::string error;
    EXPECT_FALSE(ofOggDecoder::decodeFile("/nonexistent/sound.ogg", sound, error));
    EXPECT_EQ(error, "no such file");
}
