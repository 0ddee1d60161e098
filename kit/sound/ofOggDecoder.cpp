#include "ofOggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <sys/stat.h>

namespace {

// vorbisfile reads through these, so the file is read from disk exactly once and the end of
// the stream can be checked on the same bytes.
struct MemoryFile {
    const unsigned char* data;
    size_t size;
    size_t position;
};

size_t memoryRead(void* destination, size_t size, size_t count, void* source) {
    MemoryFile* file = static_cast<MemoryFile*>(source);
    if (size == 0) {
        return 0;
    }
    size_t items = std::min(count, (file->size - file->position) / size);
    std::memcpy(destination, file->data + file->position, items * size);
    file->position += items * size;
    return items;
}

int memorySeek(void* source, ogg_int64_t offset, int whence) {
    MemoryFile* file = static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<ogg_int64_t>(file->position);
    } else if (whence == SEEK_END) {
        base = static_cast<ogg_int64_t>(file->size);
    } else if (whence != SEEK_SET) {
        return -1;
    }
    ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(file->size)) {
        return -1;
    }
    file->position = static_cast<size_t>(target);
    return 0;
}

long memoryTell(void* source) {
    return static_cast<long>(static_cast<MemoryFile*>(source)->position);
}

const char* openErrorText(int code) {
    switch (code) {
    case OV_ENOTVORBIS: return "not an Ogg Vorbis file";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "damaged Vorbis headers";
    default: return "not a readable Ogg Vorbis file";
    }
}

// The first link sets the sound's format; every later one must match it, or the samples could
// not share a buffer.
bool checkFormat(OggVorbis_File& vf, ofDecodedSound& out, std::string& error) {
    vorbis_info* info = ov_info(&vf, 0);
    if (info == nullptr) {
        error = "damaged Vorbis headers";
        return false;
    }
    int channels = info->channels;
    int rate = static_cast<int>(info->rate);
    if (out.channels != 0) {
        if (channels != out.channels || rate != out.sampleRate) {
            error = "chained streams of different formats";
            return false;
        }
        return true;
    }
    if (channels < 1 || channels > 2) {
        error = "only mono and stereo sounds are supported";
        return false;
    }
    if (rate < 1 || rate > ofOggDecoder::maxSampleRate) {
        error = "unsupported sample rate of " + std::to_string(info->rate) + " Hz (at most " +
                std::to_string(ofOggDecoder::maxSampleRate) + ")";
        return false;
    }
    out.channels = channels;
    out.sampleRate = rate;
    return true;
}

// Opening a small file of several streams can leave vorbisfile reading from past the start of
// the sound: a chain then gives only its last link and a multiplexed file nothing. Reading from
// the first byte again gives every link.
bool rewind(OggVorbis_File& vf, std::string& error) {
    if (ov_raw_seek(&vf, 0) != 0) {
        error = "damaged Vorbis stream";
        return false;
    }
    return true;
}

// The samples a sound of this format may hold, and what to say when a file holds more: at low
// rates the ten minutes are the limit, at high ones the bytes.
struct SampleLimit {
    size_t samples;
    std::string refusal;
};

SampleLimit sampleLimit(const ofDecodedSound& sound) {
    const size_t bySeconds =
        size_t(ofOggDecoder::maxSeconds) * size_t(sound.sampleRate) * size_t(sound.channels);
    const size_t byBytes = ofOggDecoder::maxBytes / sizeof(int16_t);
    if (bySeconds <= byBytes) {
        return {bySeconds, "longer than " + std::to_string(ofOggDecoder::maxSeconds) + " seconds"};
    }
    return {byBytes, "more than " + std::to_string(ofOggDecoder::maxBytes) + " bytes decoded"};
}

// Room for `count` more samples, never more than `limit` in all: the vector's own doubling
// could ask for nearly twice the limit, from a file of a few KB.
bool makeRoom(std::vector<int16_t>& samples, size_t count, size_t limit) {
    size_t needed = samples.size() + count;
    if (needed <= samples.capacity()) {
        return true;
    }
    try {
        samples.reserve(std::min(limit, std::max(needed, 2 * samples.capacity())));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The length a link claims (its last page's position, less its first) is only the file's word,
// any 64-bit number: it is held to the room that is left before anything is counted from it,
// and the samples decoded are held to the same limit as they come.
bool readAll(OggVorbis_File& vf, ofDecodedSound& out, std::string& error) {
    const SampleLimit limit = sampleLimit(out);
    const size_t maxSamples = limit.samples;
    const size_t room = maxSamples - out.samples.size();
    ogg_int64_t claimed = ov_pcm_total(&vf, -1);
    if (claimed > 0 && static_cast<unsigned long long>(claimed) > room / size_t(out.channels)) {
        error = limit.refusal;
        return false;
    }
    if (claimed > 0) {
        // Only a hint: without it the samples still fit as they come.
        makeRoom(out.samples, size_t(claimed) * size_t(out.channels), maxSamples);
    }
    char chunk[8192];
    for (;;) {
        int link = 0;
        long bytes = ov_read(&vf, chunk, sizeof(chunk), 0, 2, 1, &link);
        if (bytes == 0) {
            return true;
        }
        if (bytes < 0) {
            error = "damaged audio data";
            return false;
        }
        size_t count = static_cast<size_t>(bytes) / sizeof(int16_t);
        if (count > maxSamples - out.samples.size()) {
            error = limit.refusal;
            return false;
        }
        if (!makeRoom(out.samples, count, maxSamples)) {
            error = "not enough memory";
            return false;
        }
        size_t start = out.samples.size();
        out.samples.resize(start + count);
        std::memcpy(out.samples.data() + start, chunk, count * sizeof(int16_t));
    }
}

// Bytes [begin, end) of the file: one link of a chain, all of its streams' pages.
struct Link {
    size_t begin;
    size_t end;
};

// Follows a file page by page. A link starts with the start pages of its streams; every later
// page belongs to one of them, none comes after that stream's last page, and every stream has
// had its last page before the next link starts.
struct LinkWalk {
    std::vector<Link> links;
    std::vector<long> serials;   // the current link's streams
    std::vector<bool> ended;     // whether each has had its last page
    bool starting = false;       // still among the link's start pages
};

bool allEnded(const LinkWalk& walk) {
    return std::find(walk.ended.begin(), walk.ended.end(), false) == walk.ended.end();
}

// Takes the page that starts at `offset`; says what is wrong with it, if anything.
const char* takePage(LinkWalk& walk, ogg_page& page, size_t offset) {
    long serial = ogg_page_serialno(&page);
    size_t stream = size_t(std::find(walk.serials.begin(), walk.serials.end(), serial) -
                           walk.serials.begin());
    if (ogg_page_bos(&page)) {
        if (!walk.starting) {
            if (!allEnded(walk)) {
                return "a chained stream cut short";
            }
            walk.links.push_back({offset, offset});
            walk.serials.clear();
            walk.ended.clear();
            walk.starting = true;
        }
        stream = walk.serials.size();
        walk.serials.push_back(serial);
        walk.ended.push_back(false);
    } else if (stream == walk.serials.size()) {
        return walk.links.empty() ? "not an Ogg Vorbis file" : "a page of no stream in its link";
    } else if (walk.ended[stream]) {
        return "a page after the end of its stream";
    } else {
        walk.starting = false;
    }
    walk.ended[stream] = ogg_page_eos(&page) != 0;
    walk.links.back().end = offset + static_cast<size_t>(page.header_len + page.body_len);
    return nullptr;
}

// vorbisfile finds the links of a chain itself, but loses memory when a link after the first is
// damaged; handed one link at a time it never has to. No bytes may lie outside pages.
bool splitLinks(const unsigned char* data, size_t size, std::vector<Link>& links,
                std::string& error) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(size));
    if (buffer == nullptr) {
        ogg_sync_clear(&sync);
        error = "too large";
        return false;
    }
    std::memcpy(buffer, data, size);
    ogg_sync_wrote(&sync, static_cast<long>(size));
    LinkWalk walk;
    const char* fault = nullptr;
    size_t offset = 0;
    ogg_page page;
    int found;
    while (fault == nullptr && (found = ogg_sync_pageout(&sync, &page)) != 0) {
        if (found < 0) {
            fault = offset == 0 ? "not an Ogg Vorbis file" : "damaged pages";
        } else if ((fault = takePage(walk, page, offset)) == nullptr) {
            offset = walk.links.back().end;
        }
    }
    ogg_sync_clear(&sync);
    if (fault == nullptr && (offset != size || !allEnded(walk))) {
        fault = "file cut short";
    }
    if (fault != nullptr) {
        error = fault;
        return false;
    }
    links = walk.links;
    return true;
}

bool decodeLink(const unsigned char* data, size_t size, ofDecodedSound& out,
                std::string& error) {
    MemoryFile file = {data, size, 0};
    ov_callbacks callbacks = {memoryRead, memorySeek, nullptr, memoryTell};
    OggVorbis_File vf;
    int opened = ov_open_callbacks(&file, &vf, nullptr, 0, callbacks);
    if (opened != 0) {
        error = openErrorText(opened);
        return false;
    }
    bool ok = checkFormat(vf, out, error) && rewind(vf, error) && readAll(vf, out, error);
    ov_clear(&vf);
    return ok;
}

}  // namespace

bool ofOggDecoder::endsWithCompleteLastPage(const unsigned char* data, size_t size) {
    // A page is at most 27 header bytes, 255 lacing values and 255 * 255 body bytes, so the
    // last one starts within that distance of the end.
    const size_t headerSize = 27;
    const size_t maxPage = headerSize + 255 + 255 * 255;
    if (size < headerSize) {
        return false;
    }
    size_t lowest = size > maxPage ? size - maxPage : 0;
    for (size_t p = size - headerSize + 1; p-- > lowest;) {
        if (std::memcmp(data + p, "OggS", 4) != 0 || data[p + 4] != 0) {
            continue;
        }
        size_t segments = data[p + 26];
        if (p + headerSize + segments > size) {
            continue;
        }
        size_t end = p + headerSize + segments;
        for (size_t s = 0; s < segments; ++s) {
            end += data[p + headerSize + s];
        }
        if (end == size) {
            const unsigned char endOfStream = 0x04;
            return (data[p + 5] & endOfStream) != 0;
        }
    }
    return false;
}

bool ofOggDecoder::decode(const unsigned char* data, size_t size, ofDecodedSound& out,
                          std::string& error) {
    out = ofDecodedSound();
    if (size == 0) {
        error = "empty file";
        return false;
    }
    std::vector<Link> links;
    bool ok = splitLinks(data, size, links, error);
    for (size_t i = 0; ok && i < links.size(); ++i) {
        ok = decodeLink(data + links[i].begin, links[i].end - links[i].begin, out, error);
    }
    if (ok && !endsWithCompleteLastPage(data, size)) {
        error = "file cut short";
        ok = false;
    }
    if (ok && out.samples.empty()) {
        error = "holds no sound";
        ok = false;
    }
    if (!ok) {
        out = ofDecodedSound();
    }
    return ok;
}

bool ofOggDecoder::decodeFile(const std::string& path, ofDecodedSound& out, std::string& error) {
    out = ofDecodedSound();
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        error = "no such file";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot be read";
        return false;
    }
    return decode(bytes.data(), bytes.size(), out, error);
}
