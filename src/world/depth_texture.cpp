/*
 * Sets the depth mode on its object's Camera; without a Camera it does nothing.
 */
#include "world/depth_texture.h"

#include "platform/render/camera.h"
#include "platform/scene/object.h"

namespace roam {

using namespace roam::platform;

void DepthTexture::OnStart() {
  if (auto* cam = object().GetComponent<Camera>()) cam->depthTextureMode = kDepthTextureDepth;
}

}  // namespace roam
