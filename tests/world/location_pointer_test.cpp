/*
 * Follows the waypoint arrow, its distance label and the beacon through walking, opening the map,
 * driving and running a challenge. Tests place a waypoint through the manager and the map rig, let
 * frames pass, and then read what is shown and where the arrow aims. The three parts are checked
 * separately because they do not appear and vanish together: closeness hides only the arrow, and a
 * challenge hides only the label.
 */
#include "world/location_pointer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../vehicles/vehicle_fixture.h"
#include "platform/ui/text.h"
#include "progression/challenge.h"
#include "progression/challenge_prefabs.h"
#include "vehicles/vehicle_prefabs.h"
#include "world/map_cam.h"
#include "worlds/demo/demo_map.h"

namespace roam {
namespace {

using namespace roam::platform;

// The player on flat ground with a car beside it, a straight challenge to the north and the
// island's map with its pointer over them.
class Pointer : public testing::VehicleWorld {
 protected:
  void SetUp() override {
    Build([](World& w) {
      BuildControllerCar(w, "Car", Vec3(0, 0.5f, 10));
      ChallengeCourse course;
      course.name = "Course";
      course.number = 1;
      course.entry = Vec3(0, 0, 14);
      course.start = Vec3(0, 0, 30);
      course.checkPoints = {{0, 0, 80}, {0, 0, 120}};
      course.limits = {30, 45, 60};
      course.rewards = {3, 2, 1};
      BuildChallenge(w, course);
      demo::BuildMap(w);
    });
    Run(0.5f);
  }

  LocationPointer& Arrow() { return *Find("WaypointArrow").GetComponent<LocationPointer>(); }
  Object& Beacon() { return Find("WaypointBeacon"); }
  // Only the visible parts are switched off, so the arrow's own object can still be found and its
  // fields read while nothing is drawn.
  bool ArrowShown() { return Arrow().VisibleParts->ActiveSelf(); }
  bool LabelShown() { return Arrow().DistanceShow->ActiveSelf(); }
  const std::string& Label() { return FindTextInChildren(*Arrow().DistanceShow)->text; }
  // A waypoint whose ground point lies `away` from the player along +x.
  void SetWaypoint(float away) {
    const Vec3 ground = player->transform().Position() + Vec3(away, 0, 0);
    // Both points are written together: MapLocation floats 50 above the ground, and ActualPos is
    // the ground point below it.
    Manager().MapLocation = ground + Vec3(0, 50, 0);
    Find("MapRig").GetComponent<MapCam>()->ActualPos = ground;
    Frames(2);
  }
  // How far the arrow's forward is from the way to a point; over a vehicle the arrow moves
  // after it has turned, so it aims from where it stood a moment before.
  float AimError(Vec3 target) {
    const Transform& t = Arrow().transform();
    Vec3 want = target - t.Position();
    want = want.Normalized();
    // The gap between two unit vectors is 0 when they agree and 2 when they are opposite. For
    // small errors it is nearly the angle in radians, so a limit of 0.05 allows about 3 degrees.
    return Distance(t.Forward(), want);
  }
};

TEST_F(Pointer, HiddenWithoutAWaypointAndWithTheMapOpenShownWhenItCloses) {
  EXPECT_FALSE(ArrowShown());
  EXPECT_FALSE(LabelShown());
  EXPECT_FALSE(Beacon().ActiveSelf());
  EXPECT_EQ(Beacon().transform.Parent(), nullptr) << "the beacon stands on its own";

  SetWaypoint(300);
  EXPECT_TRUE(ArrowShown());
  EXPECT_TRUE(LabelShown());
  EXPECT_TRUE(Beacon().ActiveSelf());
  // The slant distance to MapLocation, 50 higher up, would be about 304, so this also shows that
  // the height of that point is left out.
  EXPECT_EQ(Label(), "300 M");
  EXPECT_LT(AimError(Beacon().transform.Position()), 0.01f) << "points at the beacon";
  EXPECT_NEAR(Arrow().transform().LocalScale().x, 0.2f, 1e-5f) << "small over a walker";

  Manager().ToggleMap();
  Frames(1);
  EXPECT_FALSE(ArrowShown());
  EXPECT_FALSE(LabelShown());
  EXPECT_FALSE(Beacon().ActiveSelf());
  Manager().ToggleMap();
  // No waypoint is set again here: opening the map only hides the pointer, and the waypoint
  // survives until it is cleared.
  Frames(1);
  EXPECT_TRUE(ArrowShown());

  Manager().ClearMarker();
  Frames(1);
  EXPECT_FALSE(ArrowShown()) << "gone the frame after the waypoint is cleared";
}

TEST_F(Pointer, TheLabelIsTheGroupedDistanceAndTheArrowGoesWithinTwentyMetres) {
  struct Case {
    float away;
    const char* label;
    bool arrow;
  };
  // Rounding comes before grouping, so 999.6 gains a comma, and 20.5 goes to the even 20. The
  // arrow is decided on the unrounded distance: 20.5 and 19.6 both read "20 M", but only the first
  // keeps the arrow.
  for (const Case& c :
       {Case{999.6f, "1,000 M", true}, Case{1234.4f, "1,234 M", true}, Case{20.6f, "21 M", true},
        Case{20.5f, "20 M", true}, Case{19.6f, "20 M", false}, Case{0.4f, "0 M", false}}) {
    SetWaypoint(c.away);
    EXPECT_EQ(Label(), c.label) << c.away;
    EXPECT_NEAR(Arrow().Distance, c.away, 0.05f) << c.away;
    EXPECT_EQ(ArrowShown(), c.arrow) << c.away;
    EXPECT_TRUE(LabelShown()) << c.away;
    EXPECT_TRUE(Beacon().ActiveSelf()) << c.away;
  }
}

TEST_F(Pointer, InAVehicleTheArrowTakesItsOffsetAndScaleInTheSameFrame) {
  VehicleManagerOld& car = ManagerOf("Car");
  car.GpsDist = Vec3(0, 1.5f, 0);
  car.GpsScale = Vec3(2, 2, 2);
  SetWaypoint(200);
  // This moves the player after the waypoint was set, so the distance is no longer 200. Only the
  // arrow's place and size are checked below.
  StandBeside("Car");
  Frames(2);
  Tap("Y");
  ASSERT_TRUE(player->InVehicle);
  // The vehicle's GpsDist is added to the arrow's own Offset and does not replace it.
  const Vec3 expected = player->transform().Position() + Arrow().Offset + car.GpsDist;
  EXPECT_LT(Distance(Arrow().transform().Position(), expected), 0.01f);
  EXPECT_EQ(Arrow().transform().LocalScale(), car.GpsScale);
}

TEST_F(Pointer, DuringAChallengeItPointsAtTheNextGateThenTheLastAndDropsTheLabel) {
  StandBeside("Car");
  Frames(2);
  Tap("Y");
  ASSERT_TRUE(player->InVehicle);
  // The waypoint lies along +x while the course runs along z, so an arrow still aimed at the
  // beacon would fail the gate checks below.
  SetWaypoint(300);
  const Vec3 beacon = Beacon().transform.Position();
  // The car stands at z = 10, 4 short of the course's entry at z = 14. The challenge has to be on
  // offer before it can be entered.
  ASSERT_TRUE(Manager().TempChallenge);
  Manager().EnterChallenge();
  Frames(2);
  const Challenge& run = *Find("Course").GetComponent<Challenge>();
  EXPECT_FALSE(LabelShown());
  EXPECT_TRUE(Beacon().ActiveSelf()) << "the beacon stays where it stood";
  EXPECT_EQ(Beacon().transform.Position(), beacon);
  ASSERT_TRUE(run.FirstPos->ActiveSelf());
  EXPECT_LT(AimError(run.FirstPos->transform.Position()), 0.05f) << "the next gate";

  // Past the first gate the marker for the next one goes, and the arrow takes the last.
  Manager().ClearMarker();
  Run(3.1f);
  // The car is set down on the first gate instead of being driven there, and the frames that
  // follow let the passage register and move WhichPoint on to 1.
  Find("Car").transform.SetPosition(run.CheckPoints[0]->transform.Position() + Vec3(0, 0.5f, 0));
  Frames(3);
  ASSERT_EQ(run.WhichPoint, 1);
  EXPECT_FALSE(run.FirstPos->ActiveSelf());
  // FirstPos is off by now, so the arrow can no longer take its direction from the marker it
  // followed before.
  EXPECT_LT(AimError(run.CheckPoints.back()->transform.Position()), 0.05f) << "the last gate";
  EXPECT_TRUE(Beacon().ActiveSelf()) << "no waypoint, yet the beacon stands at its last point";
  EXPECT_FALSE(LabelShown());
}

}  // namespace
}  // namespace roam
