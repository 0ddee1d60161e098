#version 120
// Horizontal pass of the glow blur. A 9-tap Gaussian read in 5 fetches: each outer fetch lands
// between two texels, and the linear filter weighs them as the kernel would. The offsets are in
// pixels of the small glow buffer, since rectangle textures are addressed in pixels.
void main() {
    vec2 centre = gl_MultiTexCoord0.xy;
    vec2 near = vec2(1.3846153846, 0.0);
    vec2 far = vec2(3.2307692308, 0.0);
    gl_TexCoord[0] = vec4(centre, 0.0, 1.0);
    gl_TexCoord[1] = vec4(centre - near, centre + near);
    gl_TexCoord[2] = vec4(centre - far, centre + far);
    gl_FrontColor = gl_Color;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
