#version 120
#extension GL_ARB_texture_rectangle : enable
// An old glowing tube. The picture bulges outward (barrel curvature), dark scan lines run across
// it following the bulge, and what falls off the curved glass is black. "distortion" drives both
// the curvature and the depth of the lines. The same pass draws the scene and, stretched over
// it, the small glow buffer, so everything is worked out on coordinates normalised by
// "textureSize": both pictures bend and line up alike.
uniform sampler2DRect image;   // never set: 0, texture unit 0
uniform float distortion;
uniform vec2 textureSize;

const float scanLines = 183.0;   // three window pixels a line over the 550-pixel picture
const float twoPi = 6.2831853;

void main() {
    vec2 uv = gl_TexCoord[0].xy / textureSize;
    vec2 fromCentre = uv - 0.5;
    float bulge = dot(fromCentre, fromCentre) * distortion;
    vec2 glass = uv + fromCentre * (1.0 + bulge) * bulge;

    // One window pixel of soft edge keeps the rim of the tube from stair-stepping.
    vec2 edge = max(fwidth(glass), vec2(1e-4));
    vec2 inside = smoothstep(vec2(0.0), edge, glass) * smoothstep(vec2(0.0), edge, 1.0 - glass);
    float onGlass = inside.x * inside.y;

    float line = 0.5 - 0.5 * cos(glass.y * scanLines * twoPi);
    float scan = 1.0 - distortion * 0.8 * line;

    vec4 colour = texture2DRect(image, glass * textureSize) * gl_Color;
    gl_FragColor = vec4(colour.rgb * (scan * onGlass), colour.a * onGlass);
}
