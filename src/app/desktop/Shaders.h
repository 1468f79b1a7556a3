#pragma once
/// The renderer's GLSL, without version lines (see glslSource): the common subset of GLSL 3.30 core and
/// GLSL ES 3.00, so one text serves desktop and phone contexts. Vertex inputs use fixed locations that
/// the renderer's vertex arrays match.

#include <string_view>

namespace orbit::desktop::shaders {

/// Meshes drawn with a model matrix per instance (locations 3..6). uShading: 0 lit (diffuse and
/// specular from one light, a rim from the ambient), 1 unlit (colour plus emission), 2 flat colour
/// (outline passes). uExtrude pushes the surface outwards by that many pixels on screen along the smooth
/// normal (outline fill), which stays joined at hard edges where the shading normals split.
/// Distance fog blends towards uFogColor, or fades additive surfaces to nothing.
inline constexpr std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aSmoothNormal;
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform float uExtrude;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    mat3 linear = mat3(model);
    // The inverse transpose of a rotation times a scale, without a per-vertex inverse.
    vec3 squared = vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]), dot(linear[2], linear[2]));
    vec3 normal = linear * (aNormal / max(squared, vec3(1e-12)));
    vec4 world = model * vec4(aPosition, 1.0);
    vec4 clip = uViewProj * world;
    if (uExtrude > 0.0) {
        vec3 smoothNormal = linear * (aSmoothNormal / max(squared, vec3(1e-12)));
        vec2 direction = (uViewProj * vec4(smoothNormal, 0.0)).xy;
        float length2 = dot(direction, direction);
        if (length2 > 1e-12) {
            clip.xy += direction * inversesqrt(length2) * (2.0 * uExtrude / uViewport) * clip.w;
        }
    }
    vWorld = world.xyz;
    vNormal = normal;
    vUV = aUV;
    gl_Position = clip;
}
)";

inline constexpr std::string_view kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
uniform int uShading;
uniform int uAdditive;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGlossiness;
uniform int uLightPoint;
uniform vec3 uLightDirection;
uniform vec3 uLightPosition;
uniform vec3 uLightColor;
uniform float uLightRange;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
layout(location = 0) out vec4 fragColor;
void main() {
    if (uShading == 2) {
        fragColor = uColor;
        return;
    }
    vec3 rgb;
    if (uShading == 1) {
        rgb = uColor.rgb + uEmission;
    } else {
        vec3 n = normalize(vNormal);
        vec3 v = normalize(uEye - vWorld);
        vec3 l = -uLightDirection;
        float attenuation = 1.0;
        if (uLightPoint == 1) {
            vec3 toLight = uLightPosition - vWorld;
            float distanceToLight = length(toLight);
            l = toLight / max(distanceToLight, 1e-4);
            attenuation = clamp(1.0 - distanceToLight / uLightRange, 0.0, 1.0);
            attenuation *= attenuation;
        }
        float diffuse = max(dot(n, l), 0.0) * attenuation;
        vec3 h = normalize(l + v);
        float shininess = exp2(1.0 + 10.0 * uGlossiness);
        float specular = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), shininess) * uGlossiness * attenuation : 0.0;
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
        rgb = uColor.rgb * (uAmbient * (1.0 + rim) + uLightColor * diffuse) + uLightColor * specular + uEmission;
    }
    float fog = clamp((distance(uEye, vWorld) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    rgb = uAdditive == 1 ? rgb * (1.0 - fog) : mix(rgb, uFogColor, fog);
    fragColor = vec4(rgb, uColor.a);
}
)";

/// Stars: points fixed to the view's rotation, so they never come closer, drawn at the far plane behind
/// everything. Each star has a direction and brightness (aStar) and a size and twinkle phase (aShape).
inline constexpr std::string_view kSkyVertex = R"(
layout(location = 0) in vec4 aStar;
layout(location = 1) in vec2 aShape;
uniform mat4 uViewProjRotation;
uniform float uTime;
uniform float uPointScale;
out float vBrightness;
void main() {
    vec4 clip = uViewProjRotation * vec4(aStar.xyz, 1.0);
    clip.z = clip.w * 0.99999;
    gl_Position = clip;
    vBrightness = aStar.w * (0.8 + 0.2 * sin(uTime * (0.7 + aShape.y) + aShape.y * 40.0));
    gl_PointSize = aShape.x * uPointScale;
}
)";

inline constexpr std::string_view kSkyFragment = R"(
in float vBrightness;
uniform vec3 uTint;
layout(location = 0) out vec4 fragColor;
void main() {
    vec2 d = gl_PointCoord - vec2(0.5);
    float falloff = clamp(1.0 - dot(d, d) * 4.0, 0.0, 1.0);
    fragColor = vec4(uTint * vBrightness * falloff * falloff, 1.0);
}
)";

/// Particles: one camera-facing square per instance (centre and size, colour), a soft round spot.
inline constexpr std::string_view kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 world = aCenterSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aCenterSize.w;
    vCorner = aCorner * 2.0;
    vColor = aColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

inline constexpr std::string_view kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float spot = clamp(1.0 - dot(vCorner, vCorner), 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * spot * spot);
}
)";

/// Textured, vertex-coloured triangles: the interface (pixel positions through an orthographic
/// transform), 3D texts and line ribbons (world positions through the view).
inline constexpr std::string_view kTexturedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

inline constexpr std::string_view kTexturedFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUV) * vColor;
}
)";

} // namespace orbit::desktop::shaders
