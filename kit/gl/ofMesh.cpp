/*
 * Maps kit primitive modes to GL ones and keeps ofMesh, a vertex list and an index list drawn in
 * immediate mode. Its revision counter advances on clear, on each addition, on load and on every
 * call to a non-const getter; setMode does not advance it. Loading reads ASCII PLY in two passes:
 * parseHeader records the elements and their properties, then parseBody walks the values in header
 * order through a PlyBody token reader. Only vertex x, y, z and face index lists are kept, and
 * load swaps them in only when both passes succeed.
 */
#include "ofMesh.h"

#include <GL/glew.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "ofLog.h"
#include "ofUtils.h"

unsigned int ofGetGLPrimitiveMode(ofPrimitiveMode mode) {
    switch (mode) {
    case OF_PRIMITIVE_TRIANGLES: return GL_TRIANGLES;
    case OF_PRIMITIVE_TRIANGLE_STRIP: return GL_TRIANGLE_STRIP;
    case OF_PRIMITIVE_TRIANGLE_FAN: return GL_TRIANGLE_FAN;
    case OF_PRIMITIVE_LINES: return GL_LINES;
    case OF_PRIMITIVE_LINE_STRIP: return GL_LINE_STRIP;
    case OF_PRIMITIVE_LINE_LOOP: return GL_LINE_LOOP;
    case OF_PRIMITIVE_POINTS: return GL_POINTS;
    }
    // Reached only by a value that is none of the listed enumerators.
    return GL_TRIANGLES;
}

unsigned int ofGetGLPrimitiveMode(ofPrimitiveMode mode, ofPolyRenderMode renderMode) {
    // The points render mode overrides the mesh's own mode, so every vertex is sent as a point.
    return renderMode == OF_MESH_POINTS ? GL_POINTS : ofGetGLPrimitiveMode(mode);
}

// The number of indices draw checks together before sending any. Strips, fans, loops and points
// count as 1, so only the bad index itself is dropped: a strip {0, 9, 1} over 3 vertices sends 0
// then 1.
int ofGetPrimitiveGroupSize(ofPrimitiveMode mode) {
    switch (mode) {
    case OF_PRIMITIVE_LINES: return 2;
    case OF_PRIMITIVE_TRIANGLES: return 3;
    default: return 1;
    }
}

ofMesh::ofMesh() : mode(OF_PRIMITIVE_TRIANGLES), revision(0) {}

ofMesh::~ofMesh() {}

void ofMesh::setMode(ofPrimitiveMode m) { mode = m; }

ofPrimitiveMode ofMesh::getMode() const { return mode; }

void ofMesh::clear() {
    vertices.clear();
    indices.clear();
    // A revision read earlier through getRevision no longer matches once the lists change.
    revision++;
}

void ofMesh::addVertex(const ofVec3f& v) {
    vertices.push_back(v);
    revision++;
}

void ofMesh::addVertices(const std::vector<ofVec3f>& vs) {
    vertices.insert(vertices.end(), vs.begin(), vs.end());
    revision++;
}

void ofMesh::addVertices(const ofVec3f* vs, size_t count) {
    // A null pointer or zero count leaves the revision unchanged.
    if (vs == nullptr || count == 0) return;
    vertices.insert(vertices.end(), vs, vs + count);
    revision++;
}

void ofMesh::addIndex(ofIndexType i) {
    indices.push_back(i);
    revision++;
}

void ofMesh::addIndices(const std::vector<ofIndexType>& is) {
    indices.insert(indices.end(), is.begin(), is.end());
    revision++;
}

void ofMesh::addIndices(const ofIndexType* is, size_t count) {
    if (is == nullptr || count == 0) return;
    indices.insert(indices.end(), is, is + count);
    revision++;
}

size_t ofMesh::getNumVertices() const { return vertices.size(); }

size_t ofMesh::getNumIndices() const { return indices.size(); }

const std::vector<ofVec3f>& ofMesh::getVertices() const { return vertices; }

const std::vector<ofIndexType>& ofMesh::getIndices() const { return indices; }

// The revision advances when the reference is handed out; edits made later through a kept
// reference do not advance it again.
std::vector<ofVec3f>& ofMesh::getVertices() {
    revision++;
    return vertices;
}

std::vector<ofIndexType>& ofMesh::getIndices() {
    revision++;
    return indices;
}

// Out of range gives a default ofVec3f; getIndex gives 0, which cannot be told apart from a real
// index 0.
ofVec3f ofMesh::getVertex(size_t i) const { return i < vertices.size() ? vertices[i] : ofVec3f(); }

ofIndexType ofMesh::getIndex(size_t i) const { return i < indices.size() ? indices[i] : 0; }

unsigned long ofMesh::getRevision() const { return revision; }

void ofMesh::draw() { draw(OF_MESH_FILL); }

// Straight from the lists, for meshes that are not worth a buffer. A group of indices with one
// that names no vertex is skipped whole, so the pairing of a line list is kept.
void ofMesh::draw(ofPolyRenderMode renderMode) {
    // With no vertices nothing is drawn, even if indices exist.
    if (vertices.empty()) return;
    const GLenum prim = ofGetGLPrimitiveMode(mode, renderMode);
    // Polygon mode is set back to GL_FILL afterwards, whatever it was before the call.
    if (renderMode == OF_MESH_WIREFRAME) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(prim);
    if (indices.empty()) {
        for (const ofVec3f& v : vertices) glVertex3f(v.x, v.y, v.z);
    } else {
        // Triangles {0, 1, 5, 1, 2, 3} over 4 vertices: the first group is skipped for index 5 and
        // the second is drawn.
        const size_t group = renderMode == OF_MESH_POINTS ? 1 : (size_t)ofGetPrimitiveGroupSize(mode);
        const size_t n = vertices.size();
        // Indices left over that do not fill a group are never sent: 7 triangle indices draw
        // starts 0 and 3 only.
        for (size_t start = 0; start + group <= indices.size(); start += group) {
            bool valid = true;
            for (size_t k = 0; k < group; k++) valid = valid && indices[start + k] < n;
            if (!valid) continue;
            for (size_t k = 0; k < group; k++) {
                const ofVec3f& v = vertices[indices[start + k]];
                glVertex3f(v.x, v.y, v.z);
            }
        }
    }
    glEnd();
    if (renderMode == OF_MESH_WIREFRAME) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// ---------------------------------------------------------------------------------------------
// ASCII PLY: a header of "element" and "property" lines, then the elements' values as
// white-space separated numbers. Only vertex x, y, z and the face index lists are kept; every
// other element and property is read past. Anything malformed rejects the whole file.

namespace {

struct PlyProperty {
    std::string name;
    bool isList = false;
};

struct PlyElement {
    std::string name;
    unsigned long long count = 0;
    std::vector<PlyProperty> properties;
};

// The same six characters isspace accepts in the C locale.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Splits on runs of white space; an empty or all-space line gives no words.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) i++;
        size_t start = i;
        while (i < line.size() && !isSpace(line[i])) i++;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool parseCount(const std::string& s, unsigned long long& out) {
    // A leading digit is required because strtoull itself skips white space and accepts a sign,
    // turning "-1" into a huge count. The end check rejects trailing characters and errno catches
    // overflow.
    if (s.empty() || s[0] < '0' || s[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoull(s.c_str(), &end, 10);
    return errno == 0 && end == s.c_str() + s.size();
}

// Holds a reference to the text, which must outlive the reader; pos only moves forward.
class PlyBody {
public:
    PlyBody(const std::string& text, size_t start) : data(text), pos(start) {}

    // The next token as a number of any size: a value nothing keeps may be whatever its
    // property's type holds (a double timestamp of 1e300). False at the end of the data or on
    // a token that is not a number.
    bool nextNumber(double& out) {
        while (pos < data.size() && isSpace(data[pos])) pos++;
        if (pos >= data.size()) return false;
        size_t start = pos;
        while (pos < data.size() && !isSpace(data[pos])) pos++;
        // Parsing a copy of the token lets the end check require that all of it is numeric, so
        // "1.5abc" fails while strtod's own forms such as "inf" or "nan" pass here.
        token.assign(data, start, pos - start);
        char* end = nullptr;
        out = std::strtod(token.c_str(), &end);
        return end == token.c_str() + token.size();
    }

private:
    const std::string& data;
    size_t pos;
    std::string token;
};

// Every coordinate kept is a float, so it is judged as one: past the float range the cast makes
// infinity, while the largest float as "%.9g" writes it (3.40282347e+38), a little above FLT_MAX
// in a double, rounds to FLT_MAX itself.
bool toFloat(double value, float& out) {
    // 1e39 casts to infinity and fails; NaN fails as well.
    out = (float)value;
    return std::isfinite(out);
}

// On success bodyStart is the offset just past the end_header line.
bool parseHeader(const std::string& text, std::vector<PlyElement>& elements, size_t& bodyStart,
                 std::string& error) {
    size_t pos = 0;
    bool first = true;
    bool haveFormat = false;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        // A last line with no newline leaves pos at the end, which ends the loop.
        pos = end < text.size() ? end + 1 : end;
        // Drops the carriage return of CRLF line endings.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> words = splitWords(line);
        // The first line must be exactly the word "ply".
        if (first) {
            if (words.size() != 1 || words[0] != "ply") {
                error = "not a PLY file";
                return false;
            }
            first = false;
            continue;
        }
        // Blank lines are allowed anywhere in the header.
        if (words.empty() || words[0] == "comment" || words[0] == "obj_info") continue;
        if (words[0] == "format") {
            // Only the second word is checked; the version after it is not read.
            if (words.size() < 2 || words[1] != "ascii") {
                error = "only the ASCII format is read";
                return false;
            }
            haveFormat = true;
        } else if (words[0] == "element") {
            PlyElement e;
            if (words.size() != 3 || !parseCount(words[2], e.count)) {
                error = "bad element line";
                return false;
            }
            e.name = words[1];
            elements.push_back(e);
        } else if (words[0] == "property") {
            if (elements.empty()) {
                error = "property before any element";
                return false;
            }
            PlyProperty p;
            // A list property is "property list <length type> <item type> <name>", five words; a
            // scalar one is "property <type> <name>", three. No type word is checked.
            if (words.size() == 5 && words[1] == "list") {
                p.isList = true;
                p.name = words[4];
            } else if (words.size() == 3 && words[1] != "list") {
                p.name = words[2];
            } else {
                error = "bad property line";
                return false;
            }
            elements.back().properties.push_back(p);
        } else if (words[0] == "end_header") {
            if (!haveFormat) {
                error = "no format line";
                return false;
            }
            bodyStart = pos;
            return true;
        } else {
            error = "unknown header line \"" + words[0] + "\"";
            return false;
        }
    }
    // first still true means no line was read at all, which happens only for empty text.
    error = first ? "empty file" : "no end_header";
    return false;
}

bool parseBody(const std::string& text, size_t bodyStart, const std::vector<PlyElement>& elements,
               std::vector<ofVec3f>& vertices, std::vector<ofIndexType>& indices,
               std::string& error) {
    PlyBody body(text, bodyStart);
    for (const PlyElement& e : elements) {
        // An element without properties holds no values, whatever its count says.
        if (e.properties.empty()) continue;
        const bool isVertex = e.name == "vertex";
        const bool isFace = e.name == "face";
        // The count comes from the header and may be huge; the loop still stops at the first
        // missing value with an error.
        for (unsigned long long n = 0; n < e.count; n++) {
            ofVec3f v;
            for (const PlyProperty& p : e.properties) {
                double value = 0;
                if (!body.nextNumber(value)) {
                    error = "values of \"" + e.name + "\" missing or malformed";
                    return false;
                }
                if (!p.isList) {
                    // A property named x twice leaves the later value in v.x.
                    float* kept = nullptr;
                    if (isVertex && p.name == "x") kept = &v.x;
                    if (isVertex && p.name == "y") kept = &v.y;
                    if (isVertex && p.name == "z") kept = &v.z;
                    if (kept != nullptr && !toFloat(value, *kept)) {
                        error = "a coordinate of \"" + e.name + "\" past the range of a float";
                        return false;
                    }
                    continue;
                }
                // The length arrives as a double, so 2.5, -1 and NaN are all rejected here.
                if (value < 0 || value != std::floor(value)) {
                    error = "bad list length in \"" + e.name + "\"";
                    return false;
                }
                const bool keep = isFace && (p.name == "vertex_indices" || p.name == "vertex_index");
                for (double k = 0; k < value; k++) {
                    double index = 0;
                    if (!body.nextNumber(index)) {
                        error = "list of \"" + e.name + "\" cut short or malformed";
                        return false;
                    }
                    // Lists nothing keeps are still read through, and each item must parse as a
                    // number.
                    if (!keep) continue;
                    // Indices must be whole numbers from 0 to 4294967295.
                    if (index < 0 || index > 4294967295.0 || index != std::floor(index)) {
                        error = "bad vertex index";
                        return false;
                    }
                    indices.push_back((ofIndexType)index);
                }
            }
            // One vertex is added per vertex record, even when the element has no x, y or z
            // property.
            if (isVertex) vertices.push_back(v);
        }
    }
    // Checked only after every element is read, since faces may come before vertices in header
    // order.
    for (ofIndexType i : indices) {
        if (i >= vertices.size()) {
            error = "a face names a vertex that does not exist";
            return false;
        }
    }
    return true;
}

}  // namespace

void ofMesh::load(const std::string& path) {
    // Clearing first means any failure below leaves the mesh empty, with its revision advanced.
    clear();
    // Binary mode keeps carriage returns in the text; parseHeader strips them from header lines
    // and the body reader treats them as white space.
    std::ifstream in(ofToDataPath(path), std::ios::in | std::ios::binary);
    if (!in) {
        ofLogError("ofMesh", "load: could not open \"" + path + "\"");
        return;
    }
    // The whole file is read into memory before parsing starts.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<PlyElement> elements;
    std::vector<ofVec3f> newVertices;
    std::vector<ofIndexType> newIndices;
    size_t bodyStart = 0;
    std::string error;
    if (!parseHeader(text, elements, bodyStart, error) ||
        !parseBody(text, bodyStart, elements, newVertices, newIndices, error)) {
        ofLogError("ofMesh", "load: \"" + path + "\": " + error + "; the mesh stays empty");
        return;
    }
    // Reached only when both passes succeeded, so a rejected file never leaves part of its data in
    // the mesh.
    vertices.swap(newVertices);
    indices.swap(newIndices);
    revision++;
}
