#version 120
// The screen pass: nothing happens per vertex; the tube is drawn per pixel in crt.frag.
void main() {
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
