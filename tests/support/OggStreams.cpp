/*
 * Rewrites the pages of test Ogg streams and splices them into one file. editedPages splits a
 * stream into pages with libogg's sync layer, lets a callback patch each header, then recomputes
 * the checksum. pagesWithSerial and withLastGranule are such patches; chain and multiplex lay out
 * the renumbered pages of two streams either one stream after the other or alternately.
 */
#include "OggStreams.h"

#include <ogg/ogg.h>

#include <cstring>

namespace {

void append(OggStreams::Bytes& out, const OggStreams::Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// Every page of `stream`, each handed to `edit` (which may change its header) and then given
// its checksum again.
template <typename Edit>
std::vector<OggStreams::Bytes> editedPages(const OggStreams::Bytes& stream, Edit edit) {
    std::vector<OggStreams::Bytes> pages;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole stream goes to the sync layer at once, so the loop below ends at the first result
    // other than 1: the end of the data or a skip over bytes that are not a page.
    char* buffer = ogg_sync_buffer(&sync, long(stream.size()));
    std::memcpy(buffer, stream.data(), stream.size());
    ogg_sync_wrote(&sync, long(stream.size()));
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        edit(page);
        // Must come after edit: any header change breaks the stored CRC.
        ogg_page_checksum_set(&page);
        // Copied out because page points into the sync buffer, which ogg_sync_clear frees.
        OggStreams::Bytes bytes(page.header, page.header + page.header_len);
        bytes.insert(bytes.end(), page.body, page.body + page.body_len);
        pages.push_back(bytes);
    }
    ogg_sync_clear(&sync);
    return pages;
}

// Header fields are little-endian.
void putLittleEndian(unsigned char* field, int bytes, uint64_t value) {
    // Least significant byte first: 0x0102 in 4 bytes becomes 02 01 00 00.
    for (int i = 0; i < bytes; ++i) {
        field[i] = (unsigned char)(value >> (8 * i));
    }
}

}  // namespace

std::vector<OggStreams::Bytes> OggStreams::pagesWithSerial(const Bytes& stream, long serial) {
    return editedPages(stream, [serial](ogg_page& page) {
        // Bytes 14 to 17 of a page header hold the stream serial.
        putLittleEndian(page.header + 14, 4, uint64_t(serial));
    });
}

OggStreams::Bytes OggStreams::withLastGranule(const Bytes& stream, int64_t granule) {
    Bytes out;
    for (const Bytes& page : editedPages(stream, [granule](ogg_page& page) {
             // Only the end-of-stream page changes; bytes 6 to 13 hold its granule position.
             if (ogg_page_eos(&page)) {
                 putLittleEndian(page.header + 6, 8, uint64_t(granule));
             }
         })) {
        append(out, page);
    }
    return out;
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
    // Empty if either stream has no pages, since the link needs both start pages first.
    if (a.empty() || b.empty()) {
        return out;
    }
    append(out, a[0]);
    append(out, b[0]);
    // From index 1 the pages alternate, and once one stream runs out the other's remaining pages
    // follow: 3 pages and 1 page give a0 b0 a1 a2.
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
