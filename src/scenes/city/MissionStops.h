// Where the fifteen missions put the motorbike: each mission's countdown, start pose and the motorbike pose
// of every task in order with the place that stands behind its stop (the home, office, school ... that the
// briefing names), and the orbits their cut-scene cameras fly. The city lays its streets and bus stops
// through these poses and keeps the orbits clear of buildings and tall props; the ride tests drive them; the
// mission scripts keep their own copies inline (a test holds the two in step).
#pragma once

#include <array>
#include <vector>

namespace scenes::city {

struct BikePose {
    float x, y, z, yaw;
};

// What stands behind a stop in one mission: the building the briefing promises there. A bus stop is the
// shelter alone, with the street's everyday building behind it.
enum class Place { BusStop, House, Office, School, Mall, Hotel, Bank, CoffeeShop, Casino };
inline constexpr std::array<Place, 8> kBuildingPlaces = {Place::House,      Place::Office, Place::School,
                                                         Place::Mall,       Place::Hotel,  Place::Bank,
                                                         Place::CoffeeShop, Place::Casino};

struct MissionStops {
    int level;
    float countdown;  // seconds
    BikePose start;
    std::vector<BikePose> tasks;
    std::vector<Place> places;  // one per task: what stands behind its stop while the mission runs
};

// One orbit of the cut-scene camera: it circles the motorbike's stop point at the height and distance of the
// camera pose it starts from. `centreSlack` widens the circle where the centre is not a placed pose (the
// camera is shown before the bike is placed, so it circles wherever the bike entered the stop's trigger).
struct CutSceneOrbit {
    float x, z;                       // the motorbike's stop point
    float cameraX, cameraY, cameraZ;  // the camera pose's position
    float centreSlack = 0;
};

// Where the cut-scene camera waits in the scene until a mission first places it: up the street from mission
// 1's pick-up (that pick-up shows the camera without placing it), far enough that the bike, placed at the
// stop after the camera took its orbit centre where the bike came in, stays in the narrowing view.
inline constexpr BikePose kWaitingCutSceneCamera = {54.9f, 9217.8f, -186.f, 180};

inline const std::vector<CutSceneOrbit>& cutSceneOrbits() {
    // That pick-up's trigger is 4 m across the street and 3 m along it: the bike's centre is at most about
    // 3.5 m from the stop point when it fires.
    constexpr float kEntrySlack = 3.5f;
    static const std::vector<CutSceneOrbit> all = {
        {54.926f, -199.273f, kWaitingCutSceneCamera.x, kWaitingCutSceneCamera.y, kWaitingCutSceneCamera.z,
         kEntrySlack},
        {137.469f, -332.05f, 125, 9218, -329.56f},
        {299.94f, 50.81001f, 292.13f, 9217.11f, 53.25f},
        {258.04f, 136.91f, 267.72f, 9218, 139.06f},
        {196.1185f, 151.9827f, 200.9f, 9218, 145.16f},
        {100.8873f, 181.4969f, 108.79f, 9218, 181.34f},
        {-242.38f, -114.2f, -236.2f, 9218, -116.83f},
        {-132.86f, 138.71f, -137.99f, 9218, 143.72f},
        {-348.23f, 130, -352.84f, 9218, 130},
        {31.27f, 363.71f, 22.75f, 9218, 368.23f},
        {-270, 310.58f, -270, 9218, 303},
        {-117.17f, 206.7f, -121.04f, 9218, 211.5f},
    };
    return all;
}

inline const std::vector<MissionStops>& missionStops() {
    using P = Place;
    static const std::vector<MissionStops> all = {
        {1,
         180,
         {180, 9214.709f, -217, 0},
         {{54.926f, 9214.52f, -199.273f, 180}, {137.469f, 9214.709f, -332.05f, 90}},
         {P::BusStop, P::House}},
        {2,
         180,
         {195.6185f, 9214.521f, 151.9827f, 0},
         {{299.94f, 9214.709f, 50.81001f, 90}, {258.04f, 9214.52f, 136.91f, 90}},
         {P::BusStop, P::Office}},
        {3,
         180,
         {100.8873f, 9214.521f, 180.9969f, 90},
         {{196.1185f, 9214.521f, 151.9827f, 0}, {100.8873f, 9214.521f, 181.4969f, 90}},
         {P::BusStop, P::House}},
        {4,
         180,
         {136.469f, 9214.709f, -332.05f, 90},
         {{299.94f, 9214.521f, 50.81001f, 90}, {100.8873f, 9214.521f, 181.4969f, 90}},
         {P::House, P::School}},
        {5,
         180,
         {-347.18f, 9214.78f, 131.51f, 180},
         {{-242.38f, 9214.51f, -114.2f, 0},
          {-132.86f, 9214.521f, 138.71f, 180},
          {-348.23f, 9214.521f, 130, 180}},
         {P::BusStop, P::CoffeeShop, P::Office}},
        {6,
         420,
         {299.94f, 9214.709f, 49.81001f, 90},
         {{-270, 9214.521f, 310.58f, 90},
          {258.04f, 9214.52f, 136.91f, 90},
          {299.94f, 9214.709f, 50.81001f, 90},
          {100.8873f, 9214.521f, 181.4969f, 90}},
         {P::House, P::Mall, P::House, P::Mall}},
        {7,
         180,
         {137.469f, 9214.709f, -332.05f, 90},
         {{299.94f, 9214.521f, 50.81001f, 90}, {100.8873f, 9214.521f, 181.4969f, 90}},
         {P::House, P::Mall}},
        {8,
         300,
         {100.8873f, 9214.521f, 179.9969f, 90},
         {{31.27f, 9214.521f, 363.71f, 90}, {137.469f, 9214.709f, -332.05f, 90}},
         {P::House, P::Hotel}},
        {9,
         180,
         {-131.86f, 9214.521f, 138.71f, 0},
         {{-270, 9214.521f, 310.58f, 90}, {-117.17f, 9214.521f, 206.7f, 180}},
         {P::House, P::Hotel}},
        {10,
         420,
         {299.94f, 9214.709f, 49.81001f, 90},
         {{-270, 9214.521f, 310.58f, 90},
          {258.04f, 9214.52f, 136.91f, 90},
          {299.94f, 9214.709f, 50.81001f, 90},
          {100.8873f, 9214.521f, 181.4969f, 90}},
         {P::House, P::Bank, P::BusStop, P::CoffeeShop}},
        {11,
         420,
         {258.04f, 9214.52f, 137.91f, 90},
         {{137.469f, 9214.5f, -332.05f, 90},
          {-242.38f, 9214.51f, -114.2f, 0},
          {-270, 9214.521f, 310.58f, 90},
          {100.8873f, 9214.521f, 181.4969f, 90},
          {-270, 9214.521f, 310.58f, 90},
          {-117.17f, 9214.521f, 206.7f, 180}},
         {P::House, P::Office, P::BusStop, P::CoffeeShop, P::BusStop, P::Casino}},
        {12,
         420,
         {258.04f, 9214.52f, 137.91f, 90},
         {{137.469f, 9214.5f, -332.05f, 90},
          {-242.38f, 9214.51f, -114.2f, 0},
          {-270, 9214.521f, 310.58f, 90},
          {100.8873f, 9214.521f, 181.4969f, 90},
          {-270, 9214.521f, 310.58f, 90},
          {-117.17f, 9214.521f, 206.7f, 180}},
         {P::House, P::Office, P::BusStop, P::School, P::BusStop, P::Hotel}},
        {13,
         420,
         {258.04f, 9214.52f, 137.91f, 90},
         {{299.94f, 9214.709f, 50.81001f, 90},
          {258.04f, 9214.52f, 136.91f, 90},
          {137.469f, 9214.709f, -332.05f, 90},
          {-242.38f, 9214.51f, -114.2f, 0},
          {299.94f, 9214.709f, 50.81001f, 90},
          {-117.17f, 9214.521f, 206.7f, 180}},
         {P::BusStop, P::Hotel, P::House, P::Office, P::BusStop, P::Casino}},
        {14,
         420,
         {299.94f, 9214.709f, 49.81001f, 90},
         {{-270, 9214.521f, 310.58f, 90},
          {258.04f, 9214.52f, 136.91f, 90},
          {299.94f, 9214.709f, 50.81001f, 90},
          {100.8873f, 9214.521f, 181.4969f, 90},
          {299.94f, 9214.709f, 50.81001f, 90},
          {-117.17f, 9214.521f, 206.7f, 180},
          {299.94f, 9214.709f, 50.81001f, 90},
          {-117.17f, 9214.521f, 206.7f, 180}},
         {P::House, P::Bank, P::BusStop, P::CoffeeShop, P::BusStop, P::Casino, P::BusStop, P::Casino}},
        {15,
         600,
         {-270, 9214.521f, 309.58f, 90},
         {{299.94f, 9214.709f, 50.81001f, 90},
          {100.8873f, 9214.521f, 181.4969f, 90},
          {-270, 9214.521f, 310.58f, 90},
          {258.04f, 9214.52f, 136.91f, 90},
          {299.94f, 9214.709f, 50.81001f, 90},
          {-117.17f, 9214.521f, 206.7f, 180},
          {299.94f, 9214.709f, 50.81001f, 90},
          {-117.17f, 9214.521f, 206.7f, 180},
          {137.469f, 9214.709f, -332.05f, 90},
          {-242.38f, 9214.51f, -114.2f, 0}},
         {P::BusStop, P::Mall, P::BusStop, P::Office, P::BusStop, P::Hotel, P::BusStop, P::Hotel, P::BusStop,
          P::Bank}},
    };
    return all;
}

}  // namespace scenes::city
