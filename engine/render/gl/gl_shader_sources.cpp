/*
 * Holds the GLSL text of three vertex and fragment pairs, each meant to be linked as one program.
 * The mesh pair shades instanced triangles and looks up the shadow depth that the depth pair has
 * to have drawn beforehand. The dynamic pair draws vertices that carry their own colour and takes
 * no light. Attribute locations are fixed in the text, so the vertex array setup has to use the
 * same numbers.
 */
#include "engine/render/gl/gl_shader_sources.h"

namespace engine::gl_shaders {

// A mat4 fills four locations and a mat3 three, so iModel takes 3 to 6, iNormalMatrix 7 to 9, and
// iColor starts at 10. The normal is normalized before it is scaled by uNormalOffset, which keeps
// the push in world units however the instance is scaled. Only the shadow lookup moves;
// gl_Position uses the unshifted point.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// One of each per instance
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMatrix;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iUvTransform;
layout(location = 12) in vec2 iFlags;

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
// World units to push the shadow lookup off the surface, against self-shadowing
uniform float uNormalOffset;

out vec3 vNormal;
out vec2 vUv;
out vec4 vShadowPosition;
flat out vec4 vColor;
flat out vec4 vUvTransform;
flat out vec2 vFlags;

void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vNormal = normalize(iNormalMatrix * aNormal);
  vUv = aUv;
  vColor = iColor;
  vUvTransform = iUvTransform;
  vFlags = iFlags;
  vShadowPosition = uLightViewProjection * (world + vec4(vNormal * uNormalOffset, 0.0));
  gl_Position = uViewProjection * world;
}
)";

// The early exit at i == 9 relies on the order of kTaps: a sum of 9 returns 1, a sum of 0 returns
// 0, and 4.5 goes on to all 25. uShadowTaps must match the final division by 25. Shadow dims only
// the directional term: with strength 0.6 and Lightness 0, lightness is 0.4 and ambient stays
// whole. Ambient is all sky at normal.y 1, all ground at -1.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadowPosition;
flat in vec4 vColor;
// Texture scale in xy, offset in zw
flat in vec4 vUvTransform;
// Lit, receives shadows
flat in vec2 vFlags;

uniform sampler2D uTexture;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
// Nonzero in the cells of the map near a caster
uniform sampler2D uShadowMask;
uniform vec2 uShadowTexel;
// 25, from a uniform so that the loop below stays a loop: a software rasteriser then skips the
// taps of pixels that are done rather than computing them under a mask
uniform int uShadowTaps;
// Towards the light
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;

out vec4 fragColor;

// The 5 x 5 texel offsets, the 3 x 3 of them two texels apart first: together their filtered
// footprints cover every texel the other 16 read
const vec2 kTaps[25] = vec2[25](
    vec2(-2, -2), vec2(0, -2), vec2(2, -2), vec2(-2, 0), vec2(0, 0), vec2(2, 0), vec2(-2, 2),
    vec2(0, 2), vec2(2, 2), vec2(-1, -2), vec2(1, -2), vec2(-2, -1), vec2(-1, -1), vec2(0, -1),
    vec2(1, -1), vec2(2, -1), vec2(-1, 0), vec2(1, 0), vec2(-2, 1), vec2(-1, 1), vec2(0, 1),
    vec2(1, 1), vec2(2, 1), vec2(-1, 2), vec2(1, 2));

// Share of the light that reaches this point: 5 x 5 filtered comparisons soften the edge. Away
// from every caster the map holds its cleared depth and all is lit; where the first 9 all agree,
// wholly lit or wholly in shadow, the other 16 would agree too.
float Lightness() {
  vec3 position = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
  if (position.x < 0.0 || position.x > 1.0 || position.y < 0.0 || position.y > 1.0 ||
      position.z > 1.0) {
    return 1.0;
  }
  bool nearCaster = textureLod(uShadowMask, position.xy, 0.0).r > 0.0;
  float sum = 0.0;
  for (int i = 0; i < uShadowTaps; ++i) {
    if (!nearCaster) return 1.0;
    if (i == 9 && (sum == 0.0 || sum == 9.0)) return sum / 9.0;
    // An explicit level: the map has one, and derivatives are undefined in this branch
    sum += textureLod(uShadowMap, vec3(position.xy + kTaps[i] * uShadowTexel, position.z), 0.0);
  }
  return sum / 25.0;
}

void main() {
  vec4 color = vColor * texture(uTexture, vUv * vUvTransform.xy + vUvTransform.zw);
  if (vFlags.x > 0.5) {
    vec3 normal = normalize(vNormal);
    float diffuse = max(dot(normal, uLightDirection), 0.0);
    float lightness = 1.0;
    // A face turned from the light gets none of it, in shadow or not
    if (vFlags.y > 0.5 && diffuse > 0.0) lightness = mix(1.0, Lightness(), uShadowStrength);
    vec3 ambient = mix(uGroundColor, uSkyColor, normal.y * 0.5 + 0.5);
    color.rgb *= ambient + uLightColor * (diffuse * lightness);
  }
  fragColor = color;
}
)";

// Takes the place of iModel at locations 3 to 6 but already includes the light's matrix, so the
// two programs cannot share instance data.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
// Model to the light's clip space, one per instance
layout(location = 3) in mat4 iModelLightViewProjection;

void main() {
  gl_Position = iModelLightViewProjection * vec4(aPosition, 1.0);
}
)";

// Empty because depth comes from gl_Position and the shadow framebuffer has no colour attachment.
const char* const kDepthFragment = R"(#version 330 core
void main() {
}
)";

// Positions must arrive in world space, since no model matrix is applied.
const char* const kDynamicVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;

uniform mat4 uViewProjection;

out vec4 vColor;
out vec2 vUv;

void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The disc is cut from the raw vUv, before texture scale and offset, so round quads need
// coordinates from 0 to 1. The centre (0.5, 0.5) gives distance 0 and full alpha, an edge midpoint
// gives 1 and is discarded, and 0.925 keeps half.
const char* const kDynamicFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;

// Quads become soft discs (particles)
uniform bool uRound;
uniform sampler2D uTexture;
uniform vec2 uTextureOffset;
uniform vec2 uTextureScale;

out vec4 fragColor;

void main() {
  vec4 color = vColor * texture(uTexture, vUv * uTextureScale + uTextureOffset);
  if (uRound) {
    float distance = length(vUv * 2.0 - 1.0);
    color.a *= 1.0 - smoothstep(0.85, 1.0, distance);
    if (color.a <= 0.0) discard;
  }
  fragColor = color;
}
)";

}  // namespace engine::gl_shaders
