#include "render/Shaders.h"

namespace kf::shaders {

// Precision statements are legal (and ignored) in desktop GLSL, required in ES.
#define KF_PRECISION                 \
  "precision highp float;\n"         \
  "precision highp int;\n"           \
  "precision highp sampler2DArray;\n" \
  "precision highp sampler2DShadow;\n"

// Per-instance data: model matrix (4 columns), colour, extra = (texture layer or -1,
// receives shadows, unlit, unused).
const char* const kSurfaceVertex = KF_PRECISION R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iExtra;

uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;   // toward the sun
uniform vec3 uSunColor;       // colour times intensity
uniform vec3 uAmbient;
uniform float uShadowBias;
uniform float uFogDensity;
out vec3 vBase;
out vec3 vSun;
out float vAlpha;
out vec3 vUvLayer;
out vec3 vShadowPosition;
out float vFog;
#ifdef KF_LAMPS
out vec3 vWorld;
out vec3 vAlbedo;
#endif
#ifdef KF_MOVING_SHADOWS
uniform mat4 uMovingShadowMatrix;
uniform float uMovingShadowBias;
out vec3 vMovingShadowPosition;
#endif

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Inverse-transpose of rotation * scale without a matrix inverse: divide by squared scale.
  vec3 scale2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
  vec3 normal = normalize(mat3(model) * (aNormal / max(scale2, vec3(1e-8))));
  vec4 albedo = aColor * iColor;
  float lit = 1.0 - step(0.5, iExtra.z);  // 0 for unlit surfaces
  vBase = albedo.rgb * mix(vec3(1.0), uAmbient, lit);
  vSun = albedo.rgb * uSunColor * max(dot(normal, uSunDirection), 0.0) * lit;
#ifdef KF_LAMPS
  vWorld = world.xyz;
  vAlbedo = albedo.rgb * lit;
#endif
  vAlpha = albedo.a;
  vUvLayer = vec3(aUv, iExtra.x);
  // A surface that receives no shadow gets depth 0: nearer than any caster, always lit.
  vShadowPosition = (uShadowMatrix * vec4(world.xyz + normal * uShadowBias, 1.0)).xyz * vec3(1.0, 1.0, iExtra.y);
#ifdef KF_MOVING_SHADOWS
  vMovingShadowPosition =
      (uMovingShadowMatrix * vec4(world.xyz + normal * uMovingShadowBias, 1.0)).xyz * vec3(1.0, 1.0, iExtra.y);
#endif
  float fogDistance = length(world.xyz - uCameraPosition) * uFogDensity;
  vFog = exp(-fogDistance * fogDistance);
  gl_Position = uViewProjection * world;
}
)";

const char* const kSurfaceFragment = KF_PRECISION R"(
uniform sampler2DArray uTextures;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform float uAlphaTest;
uniform vec4 uPointPosition[4];  // xyz, 1 / range squared
uniform vec4 uPointColor[4];     // rgb times intensity; zero for an empty slot

in vec3 vBase;
in vec3 vSun;
in float vAlpha;
in vec3 vUvLayer;
in vec3 vShadowPosition;
in float vFog;
#ifdef KF_MOVING_SHADOWS
uniform sampler2DShadow uMovingShadowMap;
in vec3 vMovingShadowPosition;
#endif
#ifdef KF_LAMPS
in vec3 vWorld;
in vec3 vAlbedo;

// Lamps per fragment (their reach is smaller than the ground's cells), as pools of light that
// fade with the square of distance: no square root, no normal, four fixed slots.
vec3 Lamps() {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    vec3 toLamp = uPointPosition[i].xyz - vWorld;
    float fade = max(1.0 - dot(toLamp, toLamp) * uPointPosition[i].w, 0.0);
    sum += uPointColor[i].rgb * (fade * fade);
  }
  return vAlbedo * sum;
}
#endif

layout(location = 0) out vec4 fragColor;

float SunVisibility() {
  vec3 p = vShadowPosition;
  // One lookup, filtered 2 x 2 by the sampler: an edge softened over a texel (a few centimetres).
  // Each lookup costs the software rasteriser more than the rest of the pixel's shading.
  float lit = texture(uShadowMap, p);
  // Outside the map counts as lit. No early return: a lookup inside divergent control flow is
  // slow on the software rasteriser.
  float outside = step(1.0, p.z) + step(1.0, p.x) + step(p.x, 0.0) + step(1.0, p.y) + step(p.y, 0.0);
  return min(lit + outside, 1.0);
}

#ifdef KF_MOVING_SHADOWS
// The moving casters' map: one lookup, filtered 2 x 2 by the sampler; its texels are small.
float MovingVisibility() {
  vec3 p = vMovingShadowPosition;
  float lit = texture(uMovingShadowMap, p);
  float outside = step(1.0, p.z) + step(1.0, p.x) + step(p.x, 0.0) + step(1.0, p.y) + step(p.y, 0.0);
  return min(lit + outside, 1.0);
}
#endif

void main() {
  // Variants instead of branches: the software rasteriser runs both sides of a branch.
#ifdef KF_TEXTURED
  vec4 tex = texture(uTextures, vUvLayer);
  if (tex.a < uAlphaTest) discard;
#else
  vec4 tex = vec4(1.0);
#endif
#ifdef KF_SHADOWED
  float sun = SunVisibility();
#ifdef KF_MOVING_SHADOWS
  sun = min(sun, MovingVisibility());
#endif
#else
  float sun = 1.0;
#endif
#ifdef KF_LAMPS
  vec3 color = (vBase + vSun * sun + Lamps()) * tex.rgb;
#else
  vec3 color = (vBase + vSun * sun) * tex.rgb;
#endif
  // Fog per vertex: cheap, and smooth enough since the ground comes in 10 m cells.
  fragColor = vec4(mix(uFogColor, color, vFog), vAlpha * tex.a);
}
)";

const char* const kShadowVertex = KF_PRECISION R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

const char* const kShadowFragment = KF_PRECISION R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The sky is a dome of coloured bands around the eye, drawn first behind everything: the colour
// worked out at its vertices and only interpolated across the pixels, which is the cheapest thing
// a software rasteriser can shade (a gradient worked out per pixel cost it several times as much,
// and drawing it last behind the depth test costs a depth read on every pixel). The bands
// are fine near the horizon, where the gradient changes fastest: the band edges rise as the
// squares of even steps, so the sky's colour changes by even steps from one to the next.
const char* const kSkyVertex = KF_PRECISION R"(
uniform mat4 uSkyViewProjection;  // the view's turn and projection: the dome goes with the eye
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec3 vColor;

const int kSegments = KF_SKY_SEGMENTS;
const int kUpperBands = KF_SKY_UPPER_BANDS;

// The height (the direction's y) of band edge `ring`: the nadir, where the ground colour is
// reached, the horizon, then up to the zenith.
float RingHeight(int ring) {
  if (ring == 0) return -1.0;
  if (ring == 1) return -1.0 / 6.0;
  float t = float(ring - 2) / float(kUpperBands);
  return t * t;
}

vec3 SkyColor(float y) {
  vec3 above = mix(uHorizon, uTop, sqrt(max(y, 0.0)));
  vec3 below = mix(uHorizon, uGround, clamp(-y * 6.0, 0.0, 1.0));
  return y >= 0.0 ? above : below;
}

void main() {
  // Six vertices a quad of the band: (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
  int quad = gl_VertexID / 6, corner = gl_VertexID - quad * 6;
  int band = quad / kSegments, segment = quad - band * kSegments;
  int across = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
  int up = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
  float y = RingHeight(band + up);
  float a = 6.2831853 * float(segment + across) / float(kSegments);
  float r = sqrt(max(1.0 - y * y, 0.0));
  vColor = SkyColor(y);
  gl_Position = (uSkyViewProjection * vec4(r * cos(a), y, r * sin(a), 1.0)).xyww;
}
)";

const char* const kSkyFragment = KF_PRECISION R"(
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// The night's stars: points scattered over the sky above the horizon, each with a brightness of
// its own, fading out toward the horizon and turning with the sky, added onto the dome as small
// soft dots.
const char* const kStarsVertex = KF_PRECISION R"(
uniform mat4 uSkyViewProjection;
uniform float uRotation;   // radians
uniform float uPointSize;  // pixels
out float vBrightness;

float Random(uint n) {
  n = (n ^ 61u) ^ (n >> 16u);
  n *= 9u;
  n ^= n >> 4u;
  n *= 0x27d4eb2du;
  n ^= n >> 15u;
  return float(n) * (1.0 / 4294967296.0);
}

void main() {
  uint i = uint(gl_VertexID) * 3u;
  // Even heights give even density over the sphere.
  float y = 0.02 + 0.98 * Random(i);
  float a = 6.2831853 * Random(i + 1u) + uRotation;
  float r = sqrt(max(1.0 - y * y, 0.0));
  vBrightness = (0.6 + 0.4 * Random(i + 2u)) * smoothstep(0.02, 0.25, y);
  gl_PointSize = uPointSize;
  gl_Position = (uSkyViewProjection * vec4(r * cos(a), y, r * sin(a), 1.0)).xyww;
}
)";

const char* const kStarsFragment = KF_PRECISION R"(
in float vBrightness;
layout(location = 0) out vec4 fragColor;
void main() {
  float d = length(gl_PointCoord - vec2(0.5));
  fragColor = vec4(vec3(vBrightness), 1.0 - smoothstep(0.15, 0.5, d));
}
)";

// Stretches the 3D view drawn at a smaller size onto its rect of the window: one triangle over the
// rect, one filtered lookup a pixel (the cheapest pass the software rasteriser can make of it).
const char* const kStretchVertex = KF_PRECISION R"(
uniform vec4 uSource;  // the view's rect in the smaller picture: offset, size (texture units)
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = uSource.xy + p * uSource.zw;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kStretchFragment = KF_PRECISION R"(
uniform sampler2D uPicture;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(texture(uPicture, vUv).rgb, 1.0); }
)";

}  // namespace kf::shaders
