// Line models are assets anyone can replace, so Mesh::load meets arbitrary bytes. Whatever they
// are, the mesh it leaves must be drawable: every index names a vertex and every coordinate is a
// finite number. Beyond that the fuzzer reads each input a second time with a plain reading of the
// format written here from its rules, and the two must agree exactly, and a load must replace
// whatever the mesh held before rather than add to it.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/Mesh.h"
#include "ofUtils.h"

namespace {

// Mesh::load takes a path, so each input goes through a file of this process's own.
std::string scratchDirectory;
std::string modelPath;

void removeScratch() {
    std::remove(modelPath.c_str());
    rmdir(scratchDirectory.c_str());
}

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "MeshLoadFuzz: %s\n", what);
    std::abort();
}

struct Reading {
    std::vector<ofVec3f> vertices;
    std::vector<ofIndexType> indices;
};

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            line += c;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> splitTokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::string token;
    for (char c : line) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!token.empty()) {
                tokens.push_back(token);
            }
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) {
        tokens.push_back(token);
    }
    return tokens;
}

// The format's rules, read the slow and obvious way. A short "v" record reads its missing
// coordinates as 0; an "f" record with an index that names no vertex is left out whole.
Reading readByTheRules(const std::string& text) {
    Reading reading;
    std::vector<std::vector<long long>> faces;
    for (const std::string& line : splitLines(text)) {
        if (!line.empty() && line[0] == '#') {
            continue;
        }
        const std::vector<std::string> tokens = splitTokens(line);
        if (tokens.empty()) {
            continue;
        }
        if (tokens[0] == "v") {
            float xyz[3] = {0, 0, 0};
            for (size_t i = 0; i < 3 && i + 1 < tokens.size(); ++i) {
                xyz[i] = ofToFloat(tokens[i + 1]);
            }
            reading.vertices.push_back(ofVec3f(xyz[0], xyz[1], xyz[2]));
        } else if (tokens[0] == "f" && tokens.size() > 1) {
            std::vector<long long> face;
            for (size_t i = 1; i < tokens.size(); ++i) {
                face.push_back(static_cast<long long>(ofToInt(tokens[i])) - 1);
            }
            faces.push_back(face);
        }
    }
    const long long count = static_cast<long long>(reading.vertices.size());
    for (const std::vector<long long>& face : faces) {
        bool names = true;
        for (long long index : face) {
            names = names && index >= 0 && index < count;
        }
        if (names) {
            for (long long index : face) {
                reading.indices.push_back(static_cast<ofIndexType>(index));
            }
        }
    }
    return reading;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameVertices(const std::vector<ofVec3f>& a, const std::vector<ofVec3f>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (!sameBits(a[i].x, b[i].x) || !sameBits(a[i].y, b[i].y) || !sameBits(a[i].z, b[i].z)) {
            return false;
        }
    }
    return true;
}

void checkDrawable(const Mesh& mesh) {
    const size_t count = mesh.getNumVertices();
    for (ofIndexType index : mesh.getIndices()) {
        if (index >= count) {
            fault("an index names no vertex");
        }
    }
    for (const ofVec3f& v : mesh.getVertices()) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            fault("a vertex is not finite");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/dev/shm/mesh-load-fuzz.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        fault("cannot make a scratch directory");
    }
    scratchDirectory = pattern;
    modelPath = scratchDirectory + "/model.obj";
    std::atexit(removeScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(modelPath.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        fault("cannot write the scratch model");
    }

    // Holds the previous input's model, so every load also replaces one.
    static Mesh reused;
    reused.setMode(OF_PRIMITIVE_LINES);
    reused.load(modelPath);
    checkDrawable(reused);

    Mesh fresh;
    fresh.setMode(OF_PRIMITIVE_LINES);
    fresh.load(modelPath);
    if (fresh.getMode() != OF_PRIMITIVE_LINES || reused.getMode() != OF_PRIMITIVE_LINES) {
        fault("loading changed the primitive mode");
    }
    if (!sameVertices(reused.getVertices(), fresh.getVertices()) ||
        reused.getIndices() != fresh.getIndices()) {
        fault("a load into a used mesh differs from one into a fresh mesh");
    }

    const Reading expected = readByTheRules(std::string(reinterpret_cast<const char*>(data), size));
    if (!sameVertices(fresh.getVertices(), expected.vertices)) {
        fault("the vertices differ from the format's reading");
    }
    if (fresh.getIndices() != expected.indices) {
        fault("the indices differ from the format's reading");
    }
    return 0;
}
