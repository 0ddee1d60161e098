#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

void append(std::vector<unsigned char>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

void flushPages(ogg_stream_state& stream, std::vector<unsigned char>& out) {
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) {
        append(out, page);
    }
}

// Takes a packet, and the pages it completes.
void putPacket(ogg_stream_state& stream, ogg_packet& packet, std::vector<unsigned char>& out) {
    ogg_stream_packetin(&stream, &packet);
    ogg_page page;
    while (ogg_stream_pageout(&stream, &page) != 0) {
        append(out, page);
    }
}

// libvorbisenc set up for one stream, from its headers to its last page.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    ogg_packet identification, comments, codebooks;
};

// False, with nothing left to clear, when libvorbisenc has no set-up for the format.
bool openEncoder(Encoder& e, int channels, int sampleRate, float quality) {
    vorbis_info_init(&e.info);
    if (vorbis_encode_init_vbr(&e.info, channels, sampleRate, quality) != 0) {
        vorbis_info_clear(&e.info);
        return false;
    }
    vorbis_comment_init(&e.comment);
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, 0x5eed);
    vorbis_analysis_headerout(&e.dsp, &e.comment, &e.identification, &e.comments, &e.codebooks);
    return true;
}

// The headers end their pages, so the sound starts on a page of its own.
void writeHeaders(Encoder& e, std::vector<unsigned char>& out) {
    ogg_stream_packetin(&e.stream, &e.identification);
    ogg_stream_packetin(&e.stream, &e.comments);
    ogg_stream_packetin(&e.stream, &e.codebooks);
    flushPages(e.stream, out);
}

void closeEncoder(Encoder& e, std::vector<unsigned char>& out) {
    flushPages(e.stream, out);
    ogg_stream_clear(&e.stream);
    vorbis_block_clear(&e.block);
    vorbis_dsp_clear(&e.dsp);
    vorbis_comment_clear(&e.comment);
    vorbis_info_clear(&e.info);
}

}  // namespace

std::vector<unsigned char> OggWriter::encode(const std::vector<float>& samples, int channels,
                                             int sampleRate, float quality) {
    std::vector<unsigned char> out;
    Encoder e;
    if (!openEncoder(e, channels, sampleRate, quality)) {
        return out;
    }
    writeHeaders(e, out);
    const size_t frames = samples.size() / size_t(channels);
    const size_t chunk = 1024;
    size_t start = 0;
    for (;;) {
        size_t count = std::min(chunk, frames - start);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&e.dsp, int(count));
            for (size_t f = 0; f < count; ++f) {
                for (int c = 0; c < channels; ++c) {
                    buffer[c][f] = samples[(start + f) * size_t(channels) + size_t(c)];
                }
            }
        }
        // A count of zero marks the end of the sound.
        vorbis_analysis_wrote(&e.dsp, int(count));
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet) != 0) {
                putPacket(e.stream, packet, out);
            }
        }
        if (count == 0) {
            break;
        }
        start += count;
    }
    closeEncoder(e, out);
    return out;
}

std::vector<unsigned char> OggWriter::silence(int channels, int claimedRate, int64_t frames) {
    std::vector<unsigned char> out;
    Encoder e;
    if (!openEncoder(e, channels, 48000, 0.0f)) {
        return out;
    }
    // The identification packet: the rate at byte 12, the two block sizes' exponents at 28.
    // Long blocks of 4096 give 2048 frames a packet; the set-up made for 2048 reads for them.
    std::vector<unsigned char> head(e.identification.packet,
                                    e.identification.packet + e.identification.bytes);
    for (int i = 0; i < 4; ++i) {
        head[size_t(12 + i)] = (unsigned char)(uint32_t(claimedRate) >> (8 * i));
    }
    head[28] = (unsigned char)((12 << 4) | (head[28] & 0x0f));
    e.identification.packet = head.data();
    writeHeaders(e, out);

    // An audio packet (bit 0 clear) of the long mode (bit 1), between long blocks (bits 2, 3),
    // ending before any channel's floor says it holds sound: every channel is silent.
    unsigned char silent = 0x0e;
    const int64_t perPacket = 2048;
    int64_t position = 0;
    for (int64_t number = 3;; ++number) {
        bool last = position >= frames;
        ogg_packet packet = {&silent, 1, 0, last ? 1 : 0, last ? frames : position, number};
        putPacket(e.stream, packet, out);
        if (last) {
            break;
        }
        position += perPacket;
    }
    closeEncoder(e, out);
    return out;
}

bool OggWriter::write(const std::string& path, const std::vector<float>& samples, int channels,
                      int sampleRate, float quality) {
    std::vector<unsigned char> bytes = encode(samples, channels, sampleRate, quality);
    return !bytes.empty() && writeBytes(path, bytes);
}

bool OggWriter::writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}
