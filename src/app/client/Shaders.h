#pragma once
/// The renderer's GLSL, without version lines (see glslSource): the common subset of GLSL 3.30 core and
/// GLSL ES 3.00, so one text serves desktop and phone contexts. Vertex inputs use fixed locations that
/// the renderer's vertex arrays match.

#include <string_view>

namespace orbit::client::shaders {

/// Meshes drawn with a model matrix per instance (locations 3..6). uShading: 0 lit (diffuse and
/// specular from one light, a rim from the ambient), 1 unlit (colour plus emission), 2 flat colour
/// (outline passes). uExtrude pushes the surface outwards by that many pixels on screen along the smooth
/// normal (outline fill), which stays joined at hard edges where the shading normals split.
/// Distance fog blends towards uFogColor, or fades additive surfaces to nothing. aGlow is the vertex's
/// own light (windows, engine glow), added on top of the shading. SURFACE (defined when the program is
/// built, one program per pattern, so the software renderer never runs a pattern it does not show) picks
/// a pattern worked out per pixel from the object's own space, so it stays on the object as it turns: 0
/// plain, 1 gas bands, 2 craters, 3 dunes and ice caps, 4 storms, 5 a floor grid in world space, 6 glowing
/// box edges, 7 a planet's rings; uColor2 is the pattern's second colour and uRimColor an atmosphere's glow
/// round the silhouette. Rings (on a flat annulus whose second texture coordinate runs from the inner to the
/// outer edge) get banded transparency and the planet's shadow: the planet is a sphere of uShadowRadius
/// times the object's scale round the object's origin, and a ring pixel whose way to the light it blocks is
/// in shade. With GLOW_PASS defined the program draws only what glows, past a soft threshold, for the
/// bloom; every opaque surface draws in it so that near ones hide the glow of far ones.
inline constexpr std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aSmoothNormal;
layout(location = 8) in vec3 aGlow;
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform float uExtrude;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec3 vLocal;
out vec3 vGlow;
out vec4 vOrigin;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vOrigin = vec4(model[3].xyz, length(model[0].xyz));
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
    vLocal = aPosition;
    vGlow = aGlow;
    gl_Position = clip;
}
)";

/// Smooth value noise over 3D space and three octaves of it, for the fragment programs that paint
/// procedural patterns (the planets' surfaces, the nebula); put before the program that calls it.
inline constexpr std::string_view kValueNoise = R"(
float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x), mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x), mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}
float fbm(vec3 p) {
    return 0.5 * noise(p) + 0.25 * noise(p * 2.03) + 0.125 * noise(p * 4.01);
}
)";

/// Patterns SURFACE can name, 0 (plain) included.
inline constexpr int kSurfaceKinds = 8;

inline constexpr std::string_view kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec3 vLocal;
in vec3 vGlow;
in vec4 vOrigin;
uniform int uShading;
uniform float uShadowRadius;
uniform float uBloomThreshold;
uniform int uAdditive;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGlossiness;
uniform vec3 uColor2;
uniform vec3 uRimColor;
uniform float uExposure;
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


// How much of the light reaches this pixel past the planet the rings go round: 1 in the light, less in
// the planet's shadow, whose edge is softened over a few per cent of its radius.
float ringLight(vec3 toLight) {
    vec3 fromCentre = vWorld - vOrigin.xyz;
    float radius = uShadowRadius * vOrigin.w;
    float along = dot(fromCentre, toLight);
    float missBy = sqrt(max(dot(fromCentre, fromCentre) - along * along, 0.0));
    float shade = along < 0.0 ? smoothstep(radius * 0.97, radius * 1.03, missBy) : 1.0;
    return 0.15 + 0.85 * shade;
}

// The surface's colour where the pattern asks for one; adds to glow where the pattern lights itself, and
// sets the surface's opacity where the pattern has gaps.
vec3 patterned(vec3 base, inout vec3 glow, inout float alpha) {
    vec3 d = normalize(vLocal + vec3(1e-5));
    if (SURFACE == 1) {
        float band = sin(d.y * 22.0 + fbm(d * 3.0 + vec3(0.0, d.y * 4.0, 0.0)) * 5.0);
        float fine = sin(d.y * 61.0 + noise(d * 9.0) * 2.0);
        return mix(base, uColor2, 0.5 + 0.35 * band + 0.15 * fine);
    }
    if (SURFACE == 2) {
        float maria = smoothstep(0.45, 0.6, fbm(d * 2.2));
        float c = noise(d * 7.0);
        float bowl = smoothstep(0.66, 0.74, c);
        float rim = smoothstep(0.58, 0.66, c) * (1.0 - bowl);
        vec3 rock = mix(base, uColor2, maria) * (1.0 - 0.35 * bowl) + vec3(0.18) * rim;
        return rock * (0.85 + 0.3 * noise(d * 23.0));
    }
    if (SURFACE == 3) {
        float dunes = sin(dot(d, vec3(9.0, 3.0, 5.0)) * 5.0 + fbm(d * 5.0) * 7.0);
        vec3 sand = mix(base, uColor2, 0.5 + 0.25 * dunes + 0.25 * (fbm(d * 3.0) - 0.4));
        float ice = smoothstep(0.8, 0.86, abs(d.y) + 0.06 * noise(d * 11.0));
        return mix(sand, vec3(0.93, 0.95, 1.0), ice);
    }
    if (SURFACE == 4) {
        float band = sin(d.y * 14.0 + fbm(d * 4.0) * 3.0);
        vec3 sea = mix(base, base * 1.25, 0.5 + 0.5 * band);
        vec3 eyeOfStorm = normalize(vec3(0.55, -0.3, -0.78));
        float toStorm = distance(d, eyeOfStorm);
        float swirl = fbm(d * 8.0 + vec3(toStorm * 12.0));
        float storm = smoothstep(0.32, 0.12, toStorm + 0.08 * swirl);
        float streaks = smoothstep(0.72, 0.8, fbm(vec3(d.x * 3.0, d.y * 26.0, d.z * 3.0)));
        return mix(mix(sea, uColor2, storm), vec3(0.9, 0.95, 1.0), streaks * 0.6);
    }
    if (SURFACE == 5) {
        vec2 cell = vWorld.xz / 4.0;
        vec2 width = fwidth(cell) * 1.5;
        vec2 g = abs(fract(cell - 0.5) - 0.5) / max(width, vec2(1e-4));
        float line = 1.0 - clamp(min(g.x, g.y), 0.0, 1.0);
        glow += uColor2 * line;
        return base;
    }
    if (SURFACE == 6) {
        vec2 e = min(vUV, 1.0 - vUV) / max(fwidth(vUV) * 3.5, vec2(1e-4));
        float edge = 1.0 - clamp(min(e.x, e.y), 0.0, 1.0);
        glow += uColor2 * edge;
        return base;
    }
    if (SURFACE == 7) {
        float r = clamp(vUV.y, 0.0, 1.0);
        float bands = 0.6 + 0.25 * sin(r * 31.0 + noise(vec3(r * 17.0)) * 2.0) + 0.15 * sin(r * 71.0);
        float gap = smoothstep(0.55, 0.58, r) * (1.0 - smoothstep(0.62, 0.65, r));
        float edges = smoothstep(0.0, 0.06, r) * (1.0 - smoothstep(0.9, 1.0, r));
        alpha *= clamp(bands, 0.0, 1.0) * (1.0 - 0.85 * gap) * edges;
        return mix(base, uColor2, 0.5 + 0.5 * sin(r * 19.0));
    }
    return base;
}

// Lit surfaces are shaded in linear light: the material colours, written as seen on screen, are decoded,
// lit, and the sum is tone-mapped (a filmic curve, so highlights and glow roll off instead of clipping)
// and encoded for the screen again. A gamma of 2 (a square and a square root) stands in for the exact
// curve: the software renderer pays for every power function on every pixel.
vec3 toLinear(vec3 c) {
    c = max(c, vec3(0.0));
    return c * c;
}
vec3 toDisplay(vec3 c) {
    c = c * (2.51 * c + 0.03) / (c * (2.43 * c + 0.59) + 0.14);
    return sqrt(clamp(c, 0.0, 1.0));
}

void main() {
    if (uShading == 2) {
        fragColor = uColor;
        return;
    }
    vec3 rgb;
    vec3 glow = uEmission + vGlow;
    float alpha = uColor.a;
    vec3 base = SURFACE > 0 ? patterned(uColor.rgb, glow, alpha) : uColor.rgb;
    if (SURFACE == 7 && alpha < 0.02) {
        // The rings' gaps write no depth, so what lies behind them still draws there.
        discard;
    }
    float fog = clamp((distance(uEye, vWorld) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
#ifdef GLOW_PASS
    vec3 shown = uShading == 1 ? glow : toDisplay(toLinear(glow) * uExposure);
    float peak = max(shown.r, max(shown.g, shown.b));
    fragColor = vec4(shown * smoothstep(uBloomThreshold, uBloomThreshold + 0.3, peak) * (1.0 - fog), 1.0);
    return;
#endif
    if (uShading == 1) {
        rgb = base + glow;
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
        float facing = dot(n, l);
        float diffuse = max(facing, 0.0) * attenuation;
        float shadow = 1.0;
        if (SURFACE == 7) {
            // Rings are thin: lit from either side, and dark where the planet stands in the light's way.
            facing = abs(facing);
            diffuse = (0.7 + 0.3 * facing) * attenuation;
            shadow = ringLight(l);
        }
        vec3 h = normalize(l + v);
        float shininess = exp2(1.0 + 10.0 * uGlossiness);
        float specular = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), shininess) * uGlossiness * attenuation : 0.0;
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
        vec3 albedo = toLinear(base);
        rgb = (albedo * (0.5 * uAmbient * (1.0 + rim) + uLightColor * diffuse) + uLightColor * specular) * shadow +
              toLinear(glow);
        // An atmosphere scatters the light it gets round its edge, brightest on the sunlit side.
        rgb += toLinear(uRimColor) * pow(1.0 - max(dot(n, v), 0.0), 2.0) * (0.25 + 0.75 * clamp(facing + 0.4, 0.0, 1.0));
        rgb = toDisplay(rgb * uExposure);
    }
    rgb = uAdditive == 1 ? rgb * (1.0 - fog) : mix(rgb, uFogColor, fog);
    fragColor = vec4(rgb, alpha);
}
)";

/// The nebula behind the stars: one triangle over the whole screen at the far plane, so only pixels no
/// surface covers run it. Each pixel's view direction (from the camera's axes and the half-angle tangents
/// in uSpan) picks slow clouds of two colours that turn with the camera, as the stars do.
inline constexpr std::string_view kNebulaVertex = R"(
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uSpan;
out vec3 vDirection;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vDirection = uForward + uRight * (corner.x * uSpan.x) + uUp * (corner.y * uSpan.y);
    gl_Position = vec4(corner, 0.99999, 1.0);
}
)";

inline constexpr std::string_view kNebulaFragment = R"(
in vec3 vDirection;
uniform vec3 uBackground;
uniform vec3 uCloudA;
uniform vec3 uCloudB;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
    float broad = noise(d * 1.7 + vec3(3.1, 0.0, 1.3));
    float detail = noise(d * 4.3 + vec3(broad * 1.5));
    float clouds = smoothstep(0.35, 0.95, broad * 0.7 + detail * 0.45);
    vec3 tint = mix(uCloudA, uCloudB, smoothstep(0.3, 0.7, noise(d * 1.1 + vec3(7.0))));
    fragColor = vec4(uBackground + tint * clouds * clouds, 1.0);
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

/// One triangle over the whole target, with texture coordinates 0..1 across the screen.
inline constexpr std::string_view kFullScreenVertex = R"(
out vec2 vUV;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

/// One axis of a Gaussian blur (uStep is one texel along it). Neighbouring taps are folded into single
/// linear fetches between texels, so 9 taps cost 5 fetches and 5 taps cost 3.
inline constexpr std::string_view kBlurFragment = R"(
in vec2 vUV;
uniform sampler2D uImage;
uniform vec2 uStep;
uniform int uTaps;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 c;
    if (uTaps >= 9) {
        c = texture(uImage, vUV).rgb * 0.2270270;
        c += (texture(uImage, vUV + uStep * 1.3846154).rgb + texture(uImage, vUV - uStep * 1.3846154).rgb) * 0.3162162;
        c += (texture(uImage, vUV + uStep * 3.2307692).rgb + texture(uImage, vUV - uStep * 3.2307692).rgb) * 0.0702703;
    } else {
        c = texture(uImage, vUV).rgb * 0.2941176;
        c += (texture(uImage, vUV + uStep * 1.3333333).rgb + texture(uImage, vUV - uStep * 1.3333333).rgb) * 0.3529412;
    }
    fragColor = vec4(c, 1.0);
}
)";

/// The blurred glow laid over the picture. It is blended as a screen (the picture times one minus the
/// glow, plus the glow), which rolls off towards white as the tone map does, so a halo never clips.
inline constexpr std::string_view kBloomFragment = R"(
in vec2 vUV;
uniform sampler2D uImage;
uniform float uStrength;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(clamp(texture(uImage, vUV).rgb * uStrength, 0.0, 1.0), 1.0);
}
)";

} // namespace orbit::client::shaders
