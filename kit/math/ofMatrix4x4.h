#pragma once
#include "ofQuaternion.h"
#include "ofVec3f.h"
#include "ofVec4f.h"

// A 4x4 float matrix in the row-vector convention: a point p is transformed as p * M, and
// M1 * M2 applies M1 first. _mat[row][col]; translation lives in row 3. Stored row by row,
// which is exactly the column-major array GL expects, so getPtr() goes to GL untransposed.
class ofMatrix4x4 {
public:
    ofMatrix4x4();                                    // the identity
    explicit ofMatrix4x4(const float* sixteen);       // row-major as stored

    static ofMatrix4x4 newIdentityMatrix();
    static ofMatrix4x4 newTranslationMatrix(const ofVec3f& t);
    static ofMatrix4x4 newScaleMatrix(const ofVec3f& s);
    static ofMatrix4x4 newRotationMatrix(const ofQuaternion& q);
    static ofMatrix4x4 newOrthoMatrix(double left, double right, double bottom, double top,
                                      double zNear, double zFar);
    static ofMatrix4x4 newPerspectiveMatrix(double fovyDegrees, double aspect, double zNear,
                                            double zFar);
    static ofMatrix4x4 newLookAtMatrix(const ofVec3f& eye, const ofVec3f& center,
                                       const ofVec3f& up);

    void makeIdentityMatrix();
    void makeRotationMatrix(const ofQuaternion& q);
    void makeRotationMatrix(float angleDegrees, const ofVec3f& axis);
    void makeTranslationMatrix(const ofVec3f& t);
    void makeScaleMatrix(const ofVec3f& s);
    void makeOrthoMatrix(double left, double right, double bottom, double top, double zNear,
                         double zFar);
    void makePerspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar);
    void makeLookAtViewMatrix(const ofVec3f& eye, const ofVec3f& center, const ofVec3f& up);

    // The inverse; a singular matrix gives the identity (documented fallback, never NaN).
    ofMatrix4x4 getInverse() const;
    bool makeInvertOf(const ofMatrix4x4& m);          // false (and identity) when singular
    ofMatrix4x4 getTransposedOf() const;
    // An empty extent (right == left, top == bottom or far == near) leaves that axis as the
    // identity; a perspective with a zero or infinite field, aspect or depth is the identity.

    ofMatrix4x4 operator*(const ofMatrix4x4& m) const;
    // Row vector (w = 1) times matrix with the homogeneous divide (a w of 0 is not divided).
    ofVec3f preMult(const ofVec3f& v) const;
    // The full four-component product, no divide.
    ofVec4f preMult(const ofVec4f& v) const;

    ofVec3f getTranslation() const;
    ofQuaternion getRotate() const;
    ofVec3f getScale() const;
    ofVec3f getRowAsVec3f(int row) const;

    float* getPtr() { return &_mat[0][0]; }
    const float* getPtr() const { return &_mat[0][0]; }
    float operator()(int row, int col) const { return _mat[row][col]; }
    float& operator()(int row, int col) { return _mat[row][col]; }

    float _mat[4][4];
};

// Row vector on the left of the matrix, with the homogeneous divide.
inline ofVec3f operator*(const ofVec3f& v, const ofMatrix4x4& m) { return m.preMult(v); }
inline ofVec4f operator*(const ofVec4f& v, const ofMatrix4x4& m) { return m.preMult(v); }
