#include "base/Mesh.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "ofBuffer.h"
#include "ofFile.h"
#include "ofUtils.h"

namespace {

const std::string modelExtension = ".obj";

// An index that can name no vertex of any mesh this loader builds: the vertex count of a
// file in memory stays far below 2^32 - 1.
const ofIndexType badIndex = std::numeric_limits<ofIndexType>::max();

bool endsWithModelExtension(const std::string& path) {
    return path.size() >= modelExtension.size() &&
           path.compare(path.size() - modelExtension.size(), modelExtension.size(), modelExtension) == 0;
}

bool isSpace(char c) {
    switch (c) {
    case ' ': case '\t': case '\n': case '\v': case '\f': case '\r':
        return true;
    default:
        return false;
    }
}

// Walks the white-space separated tokens of one line without copying the line.
class Tokens {
public:
    explicit Tokens(const std::string& text) : line(text), position(0) {}

    bool next(std::string& token) {
        size_t size = line.size();
        while (position < size && isSpace(line[position])) {
            ++position;
        }
        if (position == size) {
            return false;
        }
        size_t start = position;
        while (position < size && !isSpace(line[position])) {
            ++position;
        }
        token.assign(line, start, position - start);
        return true;
    }

private:
    const std::string& line;
    size_t position;
};

// A 1-based file index as a 0-based mesh index; whatever cannot be one (0, negative, not a
// number, too large) becomes badIndex, to be dropped with its record.
ofIndexType toMeshIndex(const std::string& token) {
    int64_t value = static_cast<int64_t>(ofToInt(token)) - 1;
    if (value < 0 || value >= static_cast<int64_t>(badIndex)) {
        return badIndex;
    }
    return static_cast<ofIndexType>(value);
}

// One "f" record's span in the list of read indices.
struct FaceRecord {
    size_t first;
    size_t count;
};

}  // namespace

void Mesh::load(std::string path) {
    if (!endsWithModelExtension(path)) {
        ofMesh::load(path);
        return;
    }

    ofFile file(path, ofFile::ReadOnly, false);
    ofBuffer buffer = file.readToBuffer();
    clear();

    std::vector<ofVec3f> readVertices;
    std::vector<ofIndexType> readIndices;
    std::vector<FaceRecord> records;
    std::string token;

    while (!buffer.isLastLine()) {
        std::string text = buffer.getNextLine();
        if (!text.empty() && text[0] == '#') {
            continue;
        }
        Tokens tokens(text);
        if (!tokens.next(token)) {
            continue;
        }
        if (token == "v") {
            // Coordinates a short record leaves out read 0, like a token that is no number.
            float coordinates[3] = {0, 0, 0};
            for (float& coordinate : coordinates) {
                if (!tokens.next(token)) {
                    break;
                }
                coordinate = ofToFloat(token);
            }
            readVertices.push_back(ofVec3f(coordinates[0], coordinates[1], coordinates[2]));
        } else if (token == "f") {
            FaceRecord record = {readIndices.size(), 0};
            while (tokens.next(token)) {
                readIndices.push_back(toMeshIndex(token));
                ++record.count;
            }
            if (record.count > 0) {
                records.push_back(record);
            }
        }
    }
    file.close();

    // A face may name a vertex further down the file, so indices are checked only now. A
    // record naming no vertex is dropped whole, which keeps the pairing of the others as the
    // file gives it.
    const size_t vertexCount = readVertices.size();
    size_t kept = 0;
    for (const FaceRecord& record : records) {
        bool valid = true;
        for (size_t i = 0; i < record.count; ++i) {
            if (readIndices[record.first + i] >= vertexCount) {
                valid = false;
                break;
            }
        }
        if (!valid) {
            continue;
        }
        for (size_t i = 0; i < record.count; ++i) {
            readIndices[kept++] = readIndices[record.first + i];
        }
    }
    readIndices.resize(kept);

    addVertices(readVertices);
    addIndices(readIndices);
}
