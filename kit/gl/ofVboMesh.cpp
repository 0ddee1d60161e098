/*
 * Keeps a GPU copy of the mesh's vertex and index lists and draws from it through the client-state
 * vertex-array path. draw compares the mesh's revision with the one recorded at the last upload
 * and calls upload only when they differ or nothing has been uploaded yet. upload refills both
 * buffers, drops index groups that point past the vertex list, and records drawCount and
 * drawIndexed for draw to use. Buffer names are created lazily inside upload, so construction and
 * copying need no GL context.
 */
#include "ofVboMesh.h"

#include <GL/glew.h>
#include <string>

#include "ofLog.h"

// glVertexPointer in draw uses sizeof(ofVec3f) as the stride and reads three floats per vertex, so
// any padding in ofVec3f would misalign every vertex after the first.
static_assert(sizeof(ofVec3f) == 3 * sizeof(float), "vertices go to GL as packed float triples");

ofVboMesh::ofVboMesh()
    : vertexBuffer(0),
      indexBuffer(0),
      uploadedRevision(0),
      uploaded(false),
      uploadCount(0),
      drawCount(0),
      drawIndexed(false) {}

// A copy gets the lists and makes its own buffers at its first draw.
ofVboMesh::ofVboMesh(const ofVboMesh& other)
    : ofMesh(other),
      vertexBuffer(0),
      indexBuffer(0),
      uploadedRevision(0),
      uploaded(false),
      uploadCount(0),
      drawCount(0),
      drawIndexed(false) {}

ofVboMesh& ofVboMesh::operator=(const ofVboMesh& other) {
    if (this != &other) {
        ofMesh::operator=(other);
        uploaded = false;           // our buffers are kept and refilled at the next draw
    }
    return *this;
}

ofVboMesh::~ofVboMesh() {
    // Non-zero only when a context made them.
    if (vertexBuffer != 0) glDeleteBuffers(1, &vertexBuffer);
    if (indexBuffer != 0) glDeleteBuffers(1, &indexBuffer);
}

int ofVboMesh::getUploadCount() const { return uploadCount; }

// Indices are checked here, once per change, so a draw never reads past the vertex buffer: a
// group (a segment of a line list, a triangle) with an index that names no vertex is left out.
void ofVboMesh::upload() {
    if (vertexBuffer == 0) glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(vertices.size() * sizeof(ofVec3f)),
                 vertices.empty() ? nullptr : vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // Without indices the vertices are drawn in order and drawCount is the vertex count; with
    // indices it is replaced below by the number that survive the check.
    drawIndexed = !indices.empty();
    drawCount = (int)(drawIndexed ? indices.size() : vertices.size());
    if (drawIndexed) {
        bool allValid = true;
        for (ofIndexType i : indices) allValid = allValid && i < vertices.size();
        const std::vector<ofIndexType>* source = &indices;
        std::vector<ofIndexType> kept;
        if (!allValid) {
            // Example with a group size of 3 and three vertices: indices {0,1,2, 0,1,9} keep
            // {0,1,2}, the warning reports 3 left out, and drawCount becomes 3. A trailing partial
            // group is dropped too, but only on this filtering path.
            const size_t group = (size_t)ofGetPrimitiveGroupSize(mode);
            for (size_t start = 0; start + group <= indices.size(); start += group) {
                bool valid = true;
                for (size_t k = 0; k < group; k++) valid = valid && indices[start + k] < vertices.size();
                if (valid) kept.insert(kept.end(), indices.begin() + start, indices.begin() + start + group);
            }
            ofLogWarning("ofVboMesh", "indices name vertices that do not exist; " +
                                          std::to_string(indices.size() - kept.size()) +
                                          " of them are not drawn");
            source = &kept;
        }
        if (indexBuffer == 0) glGenBuffers(1, &indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(source->size() * sizeof(ofIndexType)),
                     source->empty() ? nullptr : source->data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        drawCount = (int)source->size();
    }
    uploadedRevision = revision;
    uploaded = true;
    uploadCount++;
}

void ofVboMesh::draw(ofPolyRenderMode renderMode) {
    // glGenBuffers is a GLEW function pointer that stays null until GLEW is initialised, so
    // without a context the draw is skipped and no buffers are created.
    if (vertices.empty() || !glGenBuffers) return;
    if (!uploaded || uploadedRevision != revision) upload();
    // Every index group may have been filtered out, which leaves nothing to draw.
    if (drawCount == 0) return;

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(ofVec3f), nullptr);
    // Polygon mode is global GL state, so it is set back to fill below to keep later draws filled.
    if (renderMode == OF_MESH_WIREFRAME) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    const GLenum prim = ofGetGLPrimitiveMode(mode, renderMode);
    if (drawIndexed) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glDrawElements(prim, drawCount, GL_UNSIGNED_INT, nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    } else {
        glDrawArrays(prim, 0, drawCount);
    }
    if (renderMode == OF_MESH_WIREFRAME) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
