#pragma once
#include <string>
#include <vector>
#include "ofVec3f.h"

enum ofPrimitiveMode {
    OF_PRIMITIVE_TRIANGLES,
    OF_PRIMITIVE_TRIANGLE_STRIP,
    OF_PRIMITIVE_TRIANGLE_FAN,
    OF_PRIMITIVE_LINES,
    OF_PRIMITIVE_LINE_STRIP,
    OF_PRIMITIVE_LINE_LOOP,
    OF_PRIMITIVE_POINTS,
};

enum ofPolyRenderMode { OF_MESH_POINTS, OF_MESH_WIREFRAME, OF_MESH_FILL };

typedef unsigned int ofIndexType;

// Kit-internal: the GL primitive for a mode, and for a mode drawn in a render mode.
unsigned int ofGetGLPrimitiveMode(ofPrimitiveMode mode);
unsigned int ofGetGLPrimitiveMode(ofPrimitiveMode mode, ofPolyRenderMode renderMode);
// Kit-internal: how many indices make one primitive of the mode (2 for lines, 3 for
// triangles, 1 for the strips, loops, fans and points); an index naming no vertex drops its group.
int ofGetPrimitiveGroupSize(ofPrimitiveMode mode);

// Vertices and indices with a primitive mode. Drawn as a list: a mesh with indices over its index
// list, one without over its vertices in order.
class ofMesh {
public:
    ofMesh();
    virtual ~ofMesh();

    void setMode(ofPrimitiveMode mode);
    ofPrimitiveMode getMode() const;

    void clear();                                  // every list emptied, the mode kept
    void addVertex(const ofVec3f& v);
    void addVertices(const std::vector<ofVec3f>& vs);
    void addVertices(const ofVec3f* vs, size_t count);
    void addIndex(ofIndexType i);
    void addIndices(const std::vector<ofIndexType>& is);
    void addIndices(const ofIndexType* is, size_t count);
    size_t getNumVertices() const;
    size_t getNumIndices() const;
    const std::vector<ofVec3f>& getVertices() const;
    const std::vector<ofIndexType>& getIndices() const;
    // Writable lists: asking for one counts as a change, since the caller may edit it.
    std::vector<ofVec3f>& getVertices();
    std::vector<ofIndexType>& getIndices();
    ofVec3f getVertex(size_t i) const;
    ofIndexType getIndex(size_t i) const;

    virtual void enableColors() {}
    virtual void enableTextures() {}
    virtual void enableNormals() {}
    virtual void enableIndices() {}
    virtual void disableColors() {}
    virtual void disableTextures() {}
    virtual void disableNormals() {}
    virtual void disableIndices() {}
    virtual bool usingColors() const { return false; }
    virtual bool usingTextures() const { return false; }
    virtual bool usingNormals() const { return false; }
    virtual bool usingIndices() const { return true; }

    // Reads an ASCII PLY file (vertex positions and face index lists); a file that cannot be read
    // or parsed leaves the mesh empty.
    void load(const std::string& path);

    void draw();                                   // in the fill render mode
    virtual void draw(ofPolyRenderMode renderMode);

    // Counts every change to the vertex or index list, so a GPU copy knows when to upload again.
    unsigned long getRevision() const;

protected:
    ofPrimitiveMode mode;
    std::vector<ofVec3f> vertices;
    std::vector<ofIndexType> indices;
    unsigned long revision;
};
