/*
 * Holds the GLSL source of four program pairs, for lit surfaces, the shadow depth pass, sprites
 * and the sky, and returns each stage as a freshly joined string. The lit, sprite and sky fragment
 * stages splice in one shared block, so fog and grading use the same uniforms and the same maths
 * in all three; each applies fog first and grades last. The lit and shadow pairs depend on each
 * other: the lit stage compares its light-space depth with what the shadow pair drew, so both need
 * the same light matrix.
 */
#include "app/window/shaders.h"

namespace roam::shaders {

namespace {

// GLSL wants the version directive before any other code, so each function puts this first and the
// shared block leaves it out.
constexpr const char* kVersion = "#version 330 core\n";

// Fog (0 off, 1 linear, 2 exponential, 3 exponential squared) and colour grading
// (exposure multiplier, contrast, saturation, then a tint), as the engine's records
// compute them on the CPU.
constexpr const char* kFinish = R"(
uniform vec3 uEye;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // density, start, end
uniform int uGrading;
uniform vec3 uGrade;  // exposure multiplier, contrast, saturation
uniform vec3 uGradeFilter;
float FogAmount(vec3 world) {
  float d = distance(world, uEye);
  if (uFogMode == 1) {
    float span = uFogParams.z - uFogParams.y;
    if (span <= 0.0) return d >= uFogParams.z ? 1.0 : 0.0;
    return clamp((d - uFogParams.y) / span, 0.0, 1.0);
  }
  if (uFogMode == 2) return clamp(1.0 - exp(-uFogParams.x * d), 0.0, 1.0);
  if (uFogMode == 3) { float k = uFogParams.x * d; return clamp(1.0 - exp(-k * k), 0.0, 1.0); }
  return 0.0;
}
vec3 Grade(vec3 c) {
  if (uGrading == 0) return c;
  c = c * uGrade.x * uGradeFilter;
  float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
  c = luma + (c - luma) * uGrade.z;
  c = 0.5 + (c - 0.5) * uGrade.y;
  return clamp(c, 0.0, 1.0);
}
)";

}  // namespace

// Normals have their own matrix because a non-uniform scale in uModel would tilt them.
// Interpolation changes their length, so the fragment stage normalises them again.
std::string LitVertex() {
  return std::string(kVersion) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLight;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
  vLight = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";
}

// Lit() moves the light-space position from -1..1 to 0..1 and treats points outside the map as
// sunlit. The 0.0015 taken off the depth keeps a surface from shadowing itself. Shadow scales only
// the sun term, so shaded faces keep their ambient light.
std::string LitFragment() {
  // The shared block precedes the body because GLSL needs declarations before use. With linear fog
  // from 10 to 110, a point 60 away gets (60 - 10) / 100 = 0.5 fog; an empty span becomes a hard
  // step at the end distance.
  return std::string(kVersion) + kFinish + R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vLight;
uniform vec4 uTint;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
out vec4 outColor;
float Lit() {
  if (uShadows == 0) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // One lookup: the map's linear filter already compares the four texels around it.
  return texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
}
void main() {
  vec3 n = normalize(vNormal);
  // Faces are lit on the side the eye sees: not every mesh is wound the same way.
  if (dot(n, uEye - vWorld) < 0.0) n = -n;
  vec4 base = vColor * uTint;
  float sun = max(dot(n, uToSun), 0.0) * Lit();
  vec3 c = base.rgb * (uAmbient + uSunColor * sun);
  c = mix(c, uFogColor, FogAmount(vWorld));
  outColor = vec4(Grade(c), base.a);
}
)";
}

// Reads only the position, at the same location as LitVertex, so the same vertex buffers can serve
// both passes.
std::string ShadowVertex() {
  return std::string(kVersion) + R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";
}

// Nothing is written here because the depth test stores the fragment's depth by itself.
std::string ShadowFragment() {
  return std::string(kVersion) + "void main() {}\n";
}

// Sprite corners arrive in world space, so there is no model matrix; vWorld is passed on for the
// fog distance.
std::string SpriteVertex() {
  return std::string(kVersion) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = aPosition;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

// The disc is solid out to half its radius and then fades: at 0.75 of the radius alpha is scaled
// by 0.5, at the rim by 0. Nearly transparent pixels are discarded before any fog or grading work.
std::string SpriteFragment() {
  return std::string(kVersion) + kFinish + R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform int uShape;  // 0 plain colour, 1 a soft disc, 2 the atlas texture
uniform int uAdditive;
out vec4 outColor;
void main() {
  vec4 c = vColor;
  if (uShape == 1) c.a *= clamp((1.0 - length(vUv * 2.0 - 1.0)) * 2.0, 0.0, 1.0);
  if (uShape == 2) c *= texture(uAtlas, vUv);
  if (c.a <= 0.003) discard;
  float fog = FogAmount(vWorld);
  // Light added through fog fades away; paint over it takes the fog's colour.
  c.rgb = uAdditive == 1 ? c.rgb * (1.0 - fog) : mix(c.rgb, uFogColor, fog);
  outColor = vec4(Grade(c.rgb), c.a);
}
)";
}

// Needs a draw of three vertices and no attributes: ids 0, 1 and 2 become (-1,-1), (3,-1) and
// (-1,3), whose triangle contains the whole -1..1 square.
std::string SkyVertex() {
  return std::string(kVersion) + R"(
out vec2 vNdc;
void main() {
  // One triangle that covers the viewport.
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vNdc = corner * 2.0 - 1.0;
  gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";
}

// Unprojects the pixel onto the far plane and subtracts the eye to get the view ray. The square
// root makes the gradient climb quickly: at a ray height of 0.25 it is already halfway to uTop.
// The sky has no distance, so fog goes by height instead, full at and below the horizon and gone
// straight up.
std::string SkyFragment() {
  return std::string(kVersion) + kFinish + R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 outColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uEye);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 c = mix(uHorizon, uTop, sqrt(up));
  if (dir.y < 0.0) c = mix(uHorizon, uHorizon * 0.7, clamp(-dir.y * 4.0, 0.0, 1.0));
  if (uFogMode != 0) c = mix(c, uFogColor, 1.0 - up);
  outColor = vec4(Grade(c), 1.0);
}
)";
}

}  // namespace roam::shaders
