/*
 * Draws a world's lines, trails and particles for one camera view through a single shared sprite
 * batch. Lines and trails are gathered first and flushed together, then particles follow in an
 * alpha pass and an additive pass. Shape and blend are given per flush, so sprites that differ in
 * either must not be gathered for the same one.
 */
#include "app/window/effects_renderer.h"

#include <vector>

#include "app/window/camera_view.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

void EffectsRenderer::Draw(const CameraView& view, World& world, const RenderSettings* settings) {
  // The camera's own axes in world space, so that every particle quad lies parallel to the screen.
  const Vec3 right = view.rotation * Vec3::Right();
  const Vec3 up = view.rotation * Vec3::Up();
  std::vector<Vec3> points;
  for (const LineRenderer* line : world.FindComponents<LineRenderer>()) {
    if (!line->IsLive() || !view.Draws(line->object().Layer())) continue;
    points.clear();
    for (int i = 0; i < line->PositionCount(); ++i) points.push_back(line->WorldPosition(i));
    batch_.Ribbon(points, view.eye, line->startWidth, line->endWidth, line->startColor,
                  line->endColor, line->loop);
  }
  for (const TrailRenderer* trail : world.FindComponents<TrailRenderer>()) {
    if (!trail->IsLive() || !view.Draws(trail->object().Layer())) continue;
    points.clear();
    // The trail runs from its oldest point to the object, which is where it is laid.
    for (const auto& p : trail->Points()) points.push_back(p.position);
    points.push_back(trail->transform().Position());
    // The points begin at the tail, so the end width and colour go first and the start ones land
    // at the object.
    batch_.Ribbon(points, view.eye, trail->endWidth, trail->startWidth, trail->endColor,
                  trail->startColor, false);
  }
  batch_.Flush(view, settings, SpriteShape::Plain, SpriteBlend::Alpha);

  for (SpriteBlend blend : {SpriteBlend::Alpha, SpriteBlend::Additive}) {
    for (const ParticleSystem* system : world.FindComponents<ParticleSystem>()) {
      // The additive flag must match the pass, which puts each system in exactly one of the two.
      if (!system->IsLive() || system->additive != (blend == SpriteBlend::Additive) ||
          !view.Draws(system->object().Layer())) {
        continue;
      }
      for (const auto& p : system->Particles()) {
        // Particles fade out over the last third of their life.
        const float left = p.lifetime > 0 ? 1 - p.age / p.lifetime : 0;
        // With a quarter of its life left a particle has 0.75 of its alpha; from a third upwards
        // the cap keeps it at full. A lifetime of zero gives no alpha and avoids the division.
        const float fade = std::min(1.0f, left * 3);
        batch_.Billboard(p.position, right, up, system->startSize,
                         system->startColor.WithAlpha(system->startColor.a * fade));
      }
    }
    batch_.Flush(view, settings, SpriteShape::Disc, blend);
  }
}

}  // namespace roam
