// The shaders of the OpenGL ES backend. Light and fog are worked out for each vertex: on a software renderer, every
// operation in a fragment shader costs a visible share of the frame.
#pragma once

namespace Engine::Gl {

// The members of uView.
struct ViewUniforms {
  // Sent as uView, so order and padding must agree with the defines in kWorldInputs. The matrix
  // takes four vectors, column by column, and each line below takes one: 16 + 11 * 4 = 60 floats,
  // or 15 vec4.
  float viewProjection[16];
  // The sky is lowered by dip times the distance along z, and the fog adds the same amount back,
  // so that both find the same colour in the same direction.
  float eye[3], dip;
  float forward[3], unused0;
  // The curve shifts a point by the square of its distance along z. With fogStart 50 and fogSlope
  // 0.02, fog begins at depth 50 and is full at 100.
  float curve[2], fogStart, fogSlope;
  float toSun[3], blink;
  float sun[3], inverseZenithSlope;
  // Must lie strictly between 0 and 1: the shaders divide by middleShare and by 1 - middleShare.
  float ambient[3], middleShare;
  float ambientUp[3], unused1;
  float fog[3], unused2;
  // This and the next two are differences between colours, so their parts may be negative. Fog
  // plus this one is the haze at middle height.
  float horizonToMiddle[3], unused3;
  float middleToZenith[3], unused4;
  float horizonToFog[3], unused5;
};

// Goes ahead of kModelVertex or kSkyVertex, which use these names without declaring them;
// kFlatVertex declares its own. The locations must match the inputs set up in MeshBuffers. The
// three rows are an affine transform, with the translation in w.
inline constexpr const char* kWorldInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aTraits;  // emissive, skin, shine, additive
layout(location = 4) in vec2 aUv;
layout(location = 5) in vec4 aRow0;
layout(location = 6) in vec4 aRow1;
layout(location = 7) in vec4 aRow2;
layout(location = 8) in vec4 aTint;
uniform vec4 uView[15];
#define VIEW_PROJECTION mat4(uView[0], uView[1], uView[2], uView[3])
#define EYE uView[4].xyz
#define DIP uView[4].w
#define FORWARD uView[5].xyz
#define CURVE uView[6].xy
#define FOG_START uView[6].z
#define FOG_SLOPE uView[6].w
#define TO_SUN uView[7].xyz
#define BLINK uView[7].w
#define SUN uView[8].rgb
#define INVERSE_ZENITH_SLOPE uView[8].w
#define AMBIENT uView[9].rgb
#define MIDDLE_SHARE uView[9].w
#define AMBIENT_UP uView[10].rgb
#define FOG uView[11].rgb
#define HORIZON_TO_MIDDLE uView[12].rgb
#define MIDDLE_TO_ZENITH uView[13].rgb
#define HORIZON_TO_FOG uView[14].rgb
out vec4 vColor;
)";

// Cofactors keep normals upright under uneven scaling: stretched by 2 along x, a normal (1, 1, 0)
// becomes (1, 2, 0) before normalising. The sign of the determinant turns it back when the
// transform mirrors. Depth for the fog is measured before the curve bends the point. An additive
// surface gets alpha 0 and fades to black in fog, so it adds nothing there. For a shadow,
// aTraits.z is the radius that stays fully dark and must be below 1: at 0.5, vBlob.z is 1.333, and
// (1 - 0.25) * 1.333 gives 1.
inline constexpr const char* kModelVertex = R"(
uniform vec4 uMaterial[2];
#define CURVES uMaterial[0].x
#define FOGS uMaterial[0].y
#define BLINKS uMaterial[0].z
#define UNLIT uMaterial[0].w
#define ADDITIVE uMaterial[1].x
#define SHINE uMaterial[1].y
#define TEXTURE_OFFSET uMaterial[1].zw
#ifdef SHINY
uniform vec4 uSweeps[8];  // colour and value
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef SHADOW
out vec3 vBlob;
#endif

void main() {
  vec4 local = vec4(aPosition, 1.0);
  vec3 world = vec3(dot(aRow0, local), dot(aRow1, local), dot(aRow2, local));
  mat3 cofactors = mat3(cross(aRow1.xyz, aRow2.xyz), cross(aRow2.xyz, aRow0.xyz), cross(aRow0.xyz, aRow1.xyz));
  vec3 normal = normalize(aNormal * cofactors * sign(dot(aRow0.xyz, cofactors[0])));

  float along = world.z - EYE.z;
  float depth = dot(world - EYE, FORWARD);
  world.xy += vec2(CURVE.x, -CURVE.y) * (along * along * CURVES);
  gl_Position = VIEW_PROJECTION * vec4(world, 1.0);
  vec3 seen = world - EYE;

  vec3 albedo = aColor.rgb;
#ifdef SHINY
  float height = normal.y * 1.1 + normal.x * 0.4;
  for (int i = 0; i < 8; ++i) {
    albedo = mix(albedo, uSweeps[i].rgb, clamp((height - uSweeps[i].w) * 0.625 + 0.5, 0.0, 1.0) * aTraits.y);
  }
#endif
  albedo *= aTint.rgb;
  vec3 light = AMBIENT + AMBIENT_UP * normal.y + SUN * max(dot(normal, TO_SUN), 0.0);
  vec3 color = albedo * mix(light, vec3(1.0), max(aTraits.x, UNLIT));
#ifdef SHINY
  vec3 toEye = -normalize(seen);
  vec3 bounce = reflect(-toEye, normal);
  float rim = 1.0 - max(dot(normal, toEye), 0.0);
  float gleam = pow(max(dot(bounce, normalize(TO_SUN + toEye * 0.5)), 0.0), 8.0);
  vec3 polished = color * (0.92 + 0.25 * bounce.y) + (albedo * 0.6 + 0.35) * (gleam * 0.8 + rim * rim * rim * 0.45);
  color = mix(color, polished, max(aTraits.z, SHINE * aTraits.y));
#endif
  color = mix(min(color, 1.0), vec3(1.0), BLINK * BLINKS * 0.7);

  // Fog takes the colour of the sky behind, so that nothing stands out when it comes into range.
  float rise = (seen.y + DIP * abs(seen.z)) * inversesqrt(dot(seen.xz, seen.xz) + 0.01) * INVERSE_ZENITH_SLOPE;
  vec3 haze = FOG + HORIZON_TO_MIDDLE * clamp(rise / MIDDLE_SHARE, 0.0, 1.0) +
              MIDDLE_TO_ZENITH * clamp((rise - MIDDLE_SHARE) / (1.0 - MIDDLE_SHARE), 0.0, 1.0);
  float fog = clamp((depth - FOG_START) * FOG_SLOPE, 0.0, 1.0) * FOGS;
  float covers = 1.0 - max(aTraits.w, ADDITIVE);
  vColor = vec4(mix(color, haze * covers, fog), covers) * (aColor.a * aTint.a);
#ifdef TEXTURED
  vUv = aUv + TEXTURE_OFFSET;
#endif
#ifdef SHADOW
  vBlob = vec3(aUv, 1.0 / (1.0 - aTraits.z * aTraits.z));
#endif
}
)";

// A w of 0 makes the position a direction, so the eye's place has no effect on it. Depth is set
// just short of the far plane: behind the scene, yet not clipped. The fog's tint is full at the
// horizon and gone at middleShare.
inline constexpr const char* kSkyVertex = R"(
void main() {
  vec3 way = vec3(dot(aRow0.xyz, aPosition), aPosition.y, dot(aRow2.xyz, aPosition));
  way.y -= DIP * abs(way.z);
  vec4 clip = VIEW_PROJECTION * vec4(way, 0.0);
  gl_Position = vec4(clip.xy, clip.w * 0.999999, clip.w);
  float low = 1.0 - clamp(aPosition.y * INVERSE_ZENITH_SLOPE / MIDDLE_SHARE, 0.0, 1.0);
  vColor = vec4(aColor.rgb + HORIZON_TO_FOG * low, 1.0) * aColor.a;
}
)";

// Maps positions from 0 to 2 / uScale onto the clip range -1 to 1: with uScale.x = 2 / 1920, an x
// of 960 lands at 0, the centre.
inline constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScale;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif

void main() {
  gl_Position = vec4(aPosition * uScale - 1.0, 0.0, 1.0);
  vColor = aColor;
#ifdef TEXTURED
  vUv = aUv;
#endif
}
)";

// Colours are premultiplied throughout, so one way of blending serves glass and glow alike.
inline constexpr const char* kFragment = R"(
precision highp float;
in vec4 vColor;
out vec4 oColor;
#ifdef TEXTURED
uniform highp sampler2D uTexture;
in vec2 vUv;
void main() { oColor = texture(uTexture, vUv) * vColor; }
#elif defined(SHADOW)
in vec3 vBlob;
void main() {
  float inside = clamp((1.0 - dot(vBlob.xy, vBlob.xy)) * vBlob.z, 0.0, 1.0);
  oColor = vColor * (inside * inside * (3.0 - 2.0 * inside));
}
#else
void main() { oColor = vColor; }
#endif
)";

}  // namespace Engine::Gl
