#include "OggStreams.h"

#include <ogg/ogg.h>

#include <cstring>

namespace {

void append(OggStreams::Bytes& out, const OggStreams::Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

}  // namespace

std::vector<OggStreams::Bytes> OggStreams::pagesWithSerial(const Bytes& stream, long serial) {
    std::vector<Bytes> pages;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(stream.size()));
    std::memcpy(buffer, stream.data(), stream.size());
    ogg_sync_wrote(&sync, long(stream.size()));
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        for (int i = 0; i < 4; ++i) {
            page.header[14 + i] = (unsigned char)(serial >> (8 * i));
        }
        ogg_page_checksum_set(&page);
        Bytes bytes(page.header, page.header + page.header_len);
        bytes.insert(bytes.end(), page.body, page.body + page.body_len);
        pages.push_back(bytes);
    }
    ogg_sync_clear(&sync);
    return pages;
}

OggStreams::Bytes OggStreams::chain(const Bytes& first, const Bytes& second) {
    Bytes out;
    for (const Bytes& page : pagesWithSerial(first, 1)) {
        append(out, page);
    }
    for (const Bytes& page : pagesWithSerial(second, 2)) {
        append(out, page);
    }
    return out;
}

OggStreams::Bytes OggStreams::multiplex(const Bytes& first, const Bytes& second) {
    std::vector<Bytes> a = pagesWithSerial(first, 1);
    std::vector<Bytes> b = pagesWithSerial(second, 2);
    Bytes out;
    if (a.empty() || b.empty()) {
        return out;
    }
    append(out, a[0]);
    append(out, b[0]);
    for (size_t i = 1; i < a.size() || i < b.size(); ++i) {
        if (i < a.size()) {
            append(out, a[i]);
        }
        if (i < b.size()) {
            append(out, b[i]);
        }
    }
    return out;
}
