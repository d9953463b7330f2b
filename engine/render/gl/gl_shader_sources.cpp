#include "engine/render/gl/gl_shader_sources.h"

namespace engine::gl_shaders {

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
// World units to push the shadow lookup off the surface, against self-shadowing
uniform float uNormalOffset;

out vec3 vNormal;
out vec2 vUv;
out vec4 vShadowPosition;

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vNormal = normalize(uNormalMatrix * aNormal);
  vUv = aUv;
  vShadowPosition = uLightViewProjection * (world + vec4(vNormal * uNormalOffset, 0.0));
  gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadowPosition;

uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec2 uTextureOffset;
uniform vec2 uTextureScale;
uniform bool uLit;
uniform bool uShadows;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
// Towards the light
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;

out vec4 fragColor;

// Share of the light that reaches this point: 5 x 5 filtered comparisons soften the edge
float Lightness() {
  vec3 position = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
  if (position.x < 0.0 || position.x > 1.0 || position.y < 0.0 || position.y > 1.0 ||
      position.z > 1.0) {
    return 1.0;
  }
  float sum = 0.0;
  for (int x = -2; x <= 2; ++x) {
    for (int y = -2; y <= 2; ++y) {
      vec2 offset = vec2(float(x), float(y)) * uShadowTexel;
      sum += texture(uShadowMap, vec3(position.xy + offset, position.z));
    }
  }
  return sum / 25.0;
}

void main() {
  vec4 color = uColor * texture(uTexture, vUv * uTextureScale + uTextureOffset);
  if (uLit) {
    vec3 normal = normalize(vNormal);
    float diffuse = max(dot(normal, uLightDirection), 0.0);
    float lightness = 1.0;
    if (uShadows) lightness = mix(1.0, Lightness(), uShadowStrength);
    vec3 ambient = mix(uGroundColor, uSkyColor, normal.y * 0.5 + 0.5);
    color.rgb *= ambient + uLightColor * (diffuse * lightness);
  }
  fragColor = color;
}
)";

const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;

uniform mat4 uModelLightViewProjection;

void main() {
  gl_Position = uModelLightViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {
}
)";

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
