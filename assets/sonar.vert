#version 120
// Level geometry under the sonar: hands the fragment program each point's world position, which
// the ring is measured in. "world" takes eye coordinates back to the world.
uniform mat4 world;

varying vec3 worldPosition;

void main() {
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    worldPosition = (world * eye).xyz;
    gl_FrontColor = gl_Color;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
