#version 120
// The sonar sweep: a ring leaves "origin" (the boat) at "speed" world units a second, fades as it
// spreads and dies at "range", and a new one leaves every range / speed seconds of "time", in
// step with the ping. Lines the ring passes over brighten, a sharp front with a short glowing
// wake behind it. The ring is measured across the water (x and y), so hills and the depths show
// it at the same distance. It adds to the line colour and scales with its alpha, so transparent
// lines (a level fading in) stay transparent.
uniform vec3 origin;
uniform float range;
uniform float speed;
uniform float time;

varying vec3 worldPosition;

const float wake = 24.0;    // world units behind the front over which the glow falls to 1/e
const float front = 3.0;    // width of the front's soft edge

void main() {
    float period = range / max(speed, 1e-4);
    float radius = mod(max(time, 0.0), period) * speed;
    float behind = radius - distance(worldPosition.xy, origin.xy);
    float ring = smoothstep(-front, 0.0, behind) * exp(-max(behind, 0.0) / wake);
    ring *= 1.0 - radius / max(range, 1e-4);

    vec4 base = gl_Color;
    gl_FragColor = vec4(base.rgb + vec3(0.5 * ring), min(1.0, base.a * (1.0 + ring)));
}
