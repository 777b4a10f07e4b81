#pragma once

#include <string>

namespace roam::shaders {

// The window's GLSL 3.30 programs. Every colour they write ends in one finishing step:
// distance fog as the scene's fog settings say, then the camera's colour grading.

// Lit surfaces: one sun with a shadow map, ambient light, a tint over the vertex colour.
std::string LitVertex();
std::string LitFragment();
// Depth only, from the sun, for the shadow map.
std::string ShadowVertex();
std::string ShadowFragment();
// Camera-facing quads and world-space widgets: plain, a soft disc, or the font atlas.
std::string SpriteVertex();
std::string SpriteFragment();
// The sky behind everything: a gradient from the horizon up to the background colour.
std::string SkyVertex();
std::string SkyFragment();

}  // namespace roam::shaders
