/*
 * Builds a whole challenge in code from a ChallengeCourse: entry marker, detail board, start grid,
 * gates and fireworks. BuildChallenge makes the root with its Challenge, and the helpers hang
 * their objects under it and store references to them in the Challenge or the ChallengeDetails.
 * The course parts share one holder, so Challenge can show or hide them with a single switch.
 * Entry, grid and gates get world poses from the course data, while the parts of a marker, arch or
 * board are placed relative to their parent.
 */
#include "progression/challenge_prefabs.h"

#include <cmath>

#include "platform/controllers/vehicle_kits.h"
#include "platform/math/quat.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/challenge.h"
#include "progression/challenge_details.h"

namespace roam {

using namespace roam::platform;

namespace {

// Also the width of the start line, so line and gates span the same stretch.
constexpr float kGateWidth = 14;  // wider than a road
constexpr float kGateHeight = 5;
constexpr float kPuttingBackHeight = 1;  // a vehicle put back drops onto its wheels
const Color kEntryColour(1, 0.55f, 0.1f, 0.8f);

// Yaw in degrees with 0 along +z and 90 along +x, which is why x comes first in atan2. From (0, 0,
// 0) to (10, 0, 0) gives 90. Height is ignored, so gates on a slope stay upright.
float Heading(Vec3 from, Vec3 to) {
  const Vec3 d = to - from;
  return std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
}

// `at` is relative to the parent. A caller that needs a world pose, such as the start line, passes
// a zero vector and sets the pose afterwards.
Object& Shape(World& world, const std::string& name, Object& parent, std::shared_ptr<Mesh> mesh,
              Vec3 at, Color colour) {
  Object& part = world.CreateObject(name, &parent);
  part.transform.SetLocalPosition(at);
  part.AddComponent<MeshFilter>().sharedMesh = std::move(mesh);
  MeshRenderer& look = part.AddComponent<MeshRenderer>();
  look.material.name = name;
  look.material.color = colour;
  look.castShadows = false;
  return part;
}

// Two posts and a banner across, facing the way through.
Object& Arch(World& world, const std::string& name, Object& parent, Color colour) {
  // The object's origin is at ground level, midway between the posts, so a checkpoint position can
  // be used as it is. The posts stand at x -7 and 7; the banner is 1 high and centred at 4.5, so
  // its top is level with theirs at 5.
  Object& arch = world.CreateObject(name, &parent);
  const float half = kGateWidth / 2;
  for (float side : {-half, half}) {
    Shape(world, side < 0 ? "PostL" : "PostR", arch, MakeBoxMesh(Vec3(0.5f, kGateHeight, 0.5f)),
          Vec3(side, kGateHeight / 2, 0), colour);
  }
  Shape(world, "Banner", arch, MakeBoxMesh(Vec3(kGateWidth, 1, 0.3f)),
        Vec3(0, kGateHeight - 0.5f, 0), colour);
  return arch;
}

// A world-space canvas of `size` units at 1 cm a unit.
Object& Board(World& world, const std::string& name, Object& parent, Vec3 at, Vec2 size) {
  // At this scale the 600 by 120 label measures 6 m by 1.2 m. Sizes and offsets given to BoardText
  // are in canvas units, not metres.
  Object& board = world.CreateObject(name, &parent);
  board.transform.SetLocalPosition(at);
  board.transform.SetLocalScale(Vec3(0.01f, 0.01f, 0.01f));
  board.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
  board.AddComponent<RectTransform>().sizeDelta = size;
  return board;
}

Text& BoardText(World& world, Object& board, const std::string& name, Vec2 anchor, Vec2 size,
                Vec2 offset, int fontSize, Color colour = Color::White()) {
  Object& object = world.CreateObject(name, &board);
  object.AddComponent<RectTransform>().Place(anchor, size, offset);
  Text& text = object.AddComponent<Text>();
  text.fontSize = fontSize;
  text.alignment = TextAnchor::MiddleCenter;
  text.color = colour;
  return text;
}

void EntryMarker(World& world, Object& root, Challenge& challenge, float heading) {
  Object& marker = world.CreateObject("EnterChallengeHolder", &root);
  Object& disc =
      Shape(world, "Ring", marker, MakeWheelMesh(5, 0.1f, 32), Vec3(0, 0.1f, 0), kEntryColour);
  disc.transform.SetLocalEulerAngles(Vec3(90, 0, 0));  // the wheel's axle stood upright
  Shape(world, "Column", marker, MakeBoxMesh(Vec3(0.6f, 12, 0.6f)), Vec3(0, 6, 0), kEntryColour);
  Object& label = Board(world, "Label", marker, Vec3(0, 13.5f, 0), Vec2(600, 120));
  // Read by a driver arriving the way the entry faces.
  label.transform.SetLocalRotation(Quat::Euler(0, heading, 0));
  challenge.ChallengeDetailsText =
      &BoardText(world, label, "ChallengeDetailsText", Vec2(0.5f, 0.5f), Vec2(600, 120), Vec2(), 90,
                 Color(1, 0.75f, 0.3f, 1));
  challenge.EnterChallengeHolder = &marker;
}

void DetailBoard(World& world, Object& root) {
  Object& holder = world.CreateObject("ChallengeDetails", &root);
  ChallengeDetails& details = holder.AddComponent<ChallengeDetails>();
  // The board reads from anywhere the start prompt is offered (10 m from the entry, the
  // board 3 m above a driver there).
  details.MinDist = 11;
  Object& board = Board(world, "Details", holder, Vec3(0, 4, 0), Vec2(420, 260));
  board.AddComponent<Image>().color = Color(0.05f, 0.05f, 0.08f, 0.8f);
  BoardText(world, board, "Heading", Vec2(0.5f, 1), Vec2(420, 50), Vec2(0, -30), 30).text =
      "Time   Reward";
  for (std::size_t k = 0; k < 3; ++k) {
    // Rows for tiers 0, 1 and 2 come out at -90, -150 and -210 from the top edge, within the
    // board's height of 260.
    const float y = -90 - 60 * static_cast<float>(k);
    const std::string tier = std::to_string(k);
    details.TimeDetails[k] =
        &BoardText(world, board, "TimeDetails" + tier, Vec2(0, 1), Vec2(150, 50), Vec2(95, y), 32);
    details.PriceDetails[k] =
        &BoardText(world, board, "PriceDetails" + tier, Vec2(0, 1), Vec2(150, 50), Vec2(250, y), 32,
                   Color(1, 0.85f, 0.25f, 1));
    Text& done = BoardText(world, board, "ChallengeDone" + tier, Vec2(0, 1), Vec2(60, 50),
                           Vec2(375, y), 32, Color(0.3f, 0.9f, 0.4f, 1));
    done.text = "Done";
    // Starts hidden; ChallengeDetails switches it on once the store shows the tier as paid.
    done.object().SetActive(false);
    details.ChallengeDone[k] = &done;
  }
  details.Details = &board;
}

// Gates are added in driving order, the order in which Challenge counts through them. With an
// empty list no gate is made and the fireworks stand at the start.
void Course(World& world, Object& root, Challenge& challenge, const ChallengeCourse& course) {
  Object& holder = world.CreateObject("ChallengeHolder", &root);
  const std::vector<Vec3>& points = course.checkPoints;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // A gate faces the next checkpoint, and the last one keeps the direction from the one before.
    // For (0, 0, 0), (0, 0, 50) and (50, 0, 50) the headings are 0, 90 and 90. A lone checkpoint
    // faces away from the start.
    const Vec3 from = i + 1 < points.size() ? points[i] : (i > 0 ? points[i - 1] : course.start);
    const Vec3 to = i + 1 < points.size() ? points[i + 1] : points[i];
    Object& gate =
        Arch(world, "CheckPoint" + std::to_string(i), holder, Color(0.9f, 0.9f, 0.9f, 1));
    gate.transform.SetPositionAndRotation(points[i], Quat::Euler(0, Heading(from, to), 0));
    challenge.CheckPoints.push_back(&gate);
  }
  Object& line = Shape(world, "StartLine", holder, MakeBoxMesh(Vec3(kGateWidth, 0.05f, 0.6f)),
                       Vec3(), Color::White());
  // The line lies 3 m ahead of the grid, turned with the start heading: at heading 90 the offset
  // (0, 0, 3) becomes (3, 0, 0).
  line.transform.SetPositionAndRotation(
      course.start + Vec3(0, 0.05f, 0) + Quat::Euler(0, course.startHeading, 0) * Vec3(0, 0, 3),
      Quat::Euler(0, course.startHeading, 0));
  // The three markers get no place here; Challenge::GateMarkers copies position and rotation from
  // the checkpoints during the run.
  challenge.FirstPos = &Arch(world, "FirstPos", holder, Color(0.2f, 0.9f, 0.3f, 1));
  challenge.SecondPos = &Arch(world, "SecondPos", holder, Color(0.95f, 0.85f, 0.2f, 1));
  challenge.LastPos = &Arch(world, "LastPos", holder, Color(0.9f, 0.2f, 0.2f, 1));

  Object& fireworks = world.CreateObject("Fireworks", &holder);
  fireworks.transform.SetPositionAndRotation(points.empty() ? course.start : points.back(),
                                             Quat::Euler(-90, 0, 0));  // straight up
  ParticleSystem& sparks = fireworks.AddComponent<ParticleSystem>();
  // 60 sparks a second living 2 s each keep about 120 in the air.
  sparks.emissionRateOverTime = 60;
  sparks.startLifetime = 2;
  sparks.startSpeed = 18;
  sparks.coneAngle = 35;
  sparks.gravityModifier = 0.5f;
  sparks.startColor = Color(1, 0.7f, 0.2f, 1);
  sparks.additive = true;
  // Stays off until Challenge::Finish sees a time inside the tightest limit.
  fireworks.SetActive(false);
  challenge.Fireworks = &fireworks;
  challenge.ChallengeHolder = &holder;
}

}  // namespace

// Challenge::OnStart hides the course holder and the start grid through its references, so both
// have to be set before it runs. The returned root owns the whole tree as its children.
Object& BuildChallenge(World& world, const ChallengeCourse& course) {
  Object& root = world.CreateObject(course.name);
  root.transform.SetPosition(course.entry);
  Challenge& challenge = root.AddComponent<Challenge>();
  challenge.WhichChallenge = course.number;
  challenge.ChallengeTime = course.limits;
  challenge.Reward = course.rewards;

  Object& entry = world.CreateObject("EnterChallengeObj", &root);
  // Raised by kPuttingBackHeight because ResetObjs parks the vehicle at exactly this pose. The
  // distance for the start prompt is measured from here as well.
  entry.transform.SetPositionAndRotation(course.entry + Vec3(0, kPuttingBackHeight, 0),
                                         Quat::Euler(0, course.entryHeading, 0));
  challenge.EnterChallengeObj = &entry;
  EntryMarker(world, root, challenge, course.entryHeading);
  DetailBoard(world, root);

  Object& grid = world.CreateObject("StartPos", &root);
  // Run parks the vehicle at this pose on the first running frame, so the heading given here is
  // the one the driver starts with.
  grid.transform.SetPositionAndRotation(course.start + Vec3(0, kPuttingBackHeight, 0),
                                        Quat::Euler(0, course.startHeading, 0));
  challenge.StartPos = &grid;
  Course(world, root, challenge, course);
  return root;
}

}  // namespace roam
