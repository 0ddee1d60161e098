#version 120
#extension GL_ARB_texture_rectangle : enable
// The shared half of both blur passes: the centre texel and two pairs of filtered taps whose
// positions the vertex program chose along its own axis. The weights sum to one, so a flat area
// keeps its level and the glow fades only where the fade step says.
uniform sampler2DRect image;   // never set: 0, texture unit 0

void main() {
    vec4 sum = texture2DRect(image, gl_TexCoord[0].xy) * 0.2270270270;
    sum += (texture2DRect(image, gl_TexCoord[1].xy) + texture2DRect(image, gl_TexCoord[1].zw))
           * 0.3162162162;
    sum += (texture2DRect(image, gl_TexCoord[2].xy) + texture2DRect(image, gl_TexCoord[2].zw))
           * 0.0702702703;
    gl_FragColor = sum * gl_Color;
}
