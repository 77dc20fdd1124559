// The window's picture: a real SDL window with a GL context (SDL_VIDEODRIVER=offscreen under ctest) drawing
// small scenes built here, checked by the colours found in regions of the read-back picture.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Mesh.h"
#include "platform/Scene.h"
#include "platform/ai/RoadNetwork.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/minimap/Minimap.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Icons.h"
#include "platform/render/TextureAtlas.h"
#include "platform/sdl/MinimapView.h"
#include "platform/sdl/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RectTransform.h"
#include "scenes/models/TargetColumn.h"
#include "support/PixelCheck.h"
#include "support/Screenshots.h"
#include "support/SilentWindow.h"

namespace {

using namespace platform;
using pixelcheck::average;
using pixelcheck::Box;
using pixelcheck::near;

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = testsupport::silentWindow();
        if (!window->ok()) GTEST_SKIP() << "no window here: " << window->error();
    }
    void start(SceneManager::Builder builder) {
        engine.setBuildList({std::move(builder)});
        engine.loadFirstScene(0);
        window->attach(engine);
    }
    void TearDown() override {
        if (window) window->detach();
    }

    Engine engine;
    std::unique_ptr<sdl::Window> window;
};

GameObject* camera(Scene& s, Vec3 at, Vec3 lookAt) {
    GameObject* c = s.createObject("MainCamera");
    auto* cam = c->addComponent<Camera>();
    cam->clearColor = Color::rgb(0.2f, 0.4f, 0.8f);
    c->transform().setPosition(at);
    c->transform().lookAt(lookAt);
    return c;
}

TEST_F(RendererTest, DrawsLitMeshesInFrontOfTheSkyAtStreetHeight) {
    // The city's streets lie at about 9214.5: the picture must hold up there as well as at the origin.
    for (float height : {0.f, 9214.5f}) {
        start([height](Scene& s) {
            s.lighting.fogStart = 1000;
            s.lighting.fogEnd = 2000;
            camera(s, {0, height + 3, -10}, {0, height + 1, 0});
            GameObject* box = s.createObject("Box");
            box->transform().setPosition({0, height + 1, 0});
            auto* r = box->addComponent<MeshRenderer>();
            r->mesh = Mesh::box({2, 2, 2}, Color::rgb(1, 1, 1));
            r->color = Color::rgb(0.9f, 0.1f, 0.1f);
        });
        window->step(1.0 / 60);
        ui::Pixels px = window->capture();
        ASSERT_EQ(px.width, 1280);
        ASSERT_EQ(px.height, 720);
        // Sky in the top corners, the red box in the middle, lit (not black, not the raw colour at full).
        EXPECT_TRUE(near(average(px, {0, 0, 100, 60}), {51, 102, 204}, 6)) << "height " << height;
        Vec3 mid = average(px, {620, 340, 40, 40});
        EXPECT_GT(mid.x, 90) << "height " << height;
        EXPECT_LT(mid.y, 60);
        EXPECT_LT(mid.z, 60);
    }
}

TEST_F(RendererTest, TexturedWallsShowTheirAtlasTileRepeatedBesideUntexturedOnes) {
    start([](Scene& s) {
        s.lighting.fogStart = 1000;
        s.lighting.fogEnd = 2000;
        camera(s, {0, 0, -10}, {0, 0, 0});
        // A tile red on its left half and yellow on its right, laid twice across a wall 20 m wide that faces
        // the camera: from the screen's right edge (its u = 0) red, yellow, red, yellow.
        UvRect tile = render::TextureAtlas::current().add("halves", 64, 64, [](render::Image& img) {
            img.fill(Color::rgb(1, 0, 0));
            img.rect(32, 0, 32, 64, Color::rgb(1, 1, 0));
        });
        auto wall = std::make_shared<Mesh>();
        // A pixel (1.6 cm) off centre, so the repeats meet inside a 2x2 block of pixels, where the shader's
        // derivatives would see the wrap.
        wall->addTiledQuad({10.016f, -10, 0}, {-20, 0, 0}, {0, 20, 0}, {10, 20}, tile, Color{}, Color{});
        // An untextured white box in front, lower down: the atlas's plain corner keeps it white.
        wall->addBox({0, -1, -2}, {2, 1, 1}, Color::rgb(1, 1, 1));
        auto* r = s.createObject("Wall")->addComponent<MeshRenderer>();
        r->mesh = wall;
        r->unlit = true;
    });
    window->step(1.0 / 60);
    ui::Pixels px = window->capture();
    const Vec3 red{255, 0, 0}, yellow{255, 255, 0};
    // World x = 7.5, 2.5, -2.5, -7.5 at a 60 degree field of view, 10 m away.
    const int columns[] = {640 + 468, 640 + 156, 640 - 156, 640 - 468};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(near(average(px, {columns[i] - 30, 200, 60, 60}), i % 2 ? yellow : red, 6))
            << "stripe " << i;
    // Where one repeat meets the next (the screen's middle), yellow runs into red through the filter in even
    // steps of about 26 a column (a texel spreads over 10 columns): the wrap in the shader reads the tile at
    // its own level. Derivatives taken across the wrap would read a blurred level there instead, a step out
    // of line.
    int steps = 0;
    for (int x = 620; x < 660; ++x) {
        auto green = [&](int at) {
            return int(px.rgba[(size_t(230) * size_t(px.width) + size_t(at)) * 4 + 1]);
        };
        if (green(x) < 20 || green(x + 1) > 235) continue;
        ++steps;
        EXPECT_NEAR(green(x + 1) - green(x), 26, 8) << "column " << x;
    }
    EXPECT_GE(steps, 6);
    EXPECT_TRUE(near(average(px, {620, 430, 40, 20}), {255, 255, 255}, 6)) << "the untextured box";
}

TEST_F(RendererTest, ABlobShadowDarkensTheGroundUnderItsObjectSoftly) {
    start([](Scene& s) {
        s.lighting.fogStart = 1000;
        s.lighting.fogEnd = 2000;
        s.lighting.sunDirection = {0, -1, 0};  // overhead: the spot lies right under its object
        camera(s, {0, 6, -0.5f}, {0, 0, 0});
        auto* ground = s.createObject("Ground")->addComponent<MeshRenderer>();
        ground->mesh = Mesh::box({40, 0.1f, 40}, Color::rgb(0.8f, 0.8f, 0.8f));
        ground->gameObject().transform().setPosition({0, -0.05f, 0});
        ground->unlit = true;
        auto* shadow = s.createObject("Rider")->addComponent<render::BlobShadow>();
        shadow->radius = shadow->length = 1.5f;
        shadow->darkness = 0.6f;
    });
    window->step(1.0 / 60);
    ui::Pixels px = window->capture();
    const float lit = 0.8f * 255;
    Vec3 centre = average(px, {630, 350, 20, 20}), edge = average(px, {640 + 60, 360 - 100, 10, 10});
    Vec3 away = average(px, {40, 40, 40, 40});
    EXPECT_TRUE(near(away, Vec3(lit), 3)) << "the ground beyond the spot keeps its light";
    EXPECT_NEAR(centre.x, lit * (1 - 0.6f), 12) << "the centre takes its darkness";
    EXPECT_GT(edge.x, centre.x + 15) << "lighter towards the rim";
    EXPECT_LT(edge.x, away.x - 5);
}

TEST_F(RendererTest, UiPanelsLabelsAndFadeOverlayDrawOnTop) {
    start([](Scene& s) {
        camera(s, {0, 2, -10}, {0, 1, 0});
        GameObject* canvas = s.createObject("Canvas");
        canvas->addComponent<ui::Canvas>();
        canvas->addComponent<ui::RectTransform>()->fill();
        GameObject* panel = s.createObject("Panel", canvas);
        panel->addComponent<ui::RectTransform>()->place({0, 0}, {0, 0}, {960, 540});  // top-left quarter
        panel->addComponent<ui::Image>()->color = Color::rgb(0, 1, 0);
        GameObject* text = s.createObject("Text", canvas);
        text->addComponent<ui::RectTransform>()->place({1, 1}, {0, 0}, {960, 540});  // bottom-right quarter
        auto* l = text->addComponent<ui::Label>();
        l->text = "HELLO";
        l->fontSize = 200;
        l->color = Color::rgb(1, 1, 0);
        GameObject* fade = s.createObject("img", canvas);
        fade->addComponent<ui::RectTransform>()->fill();
        fade->addComponent<ui::Image>()->color = Color::rgb(0, 0, 0, 0.5f);
    });
    window->step(1.0 / 60);
    ui::Pixels px = window->capture();
    // The green panel under a half-black overlay.
    EXPECT_TRUE(near(average(px, {100, 100, 200, 200}), {0, 128, 0}, 8));
    // The sky under the overlay.
    EXPECT_TRUE(near(average(px, {1100, 50, 100, 100}), {26, 51, 102}, 8));
    // Text: some pixels in the label's area are yellow (dimmed by the overlay), most are not.
    int yellow = pixelcheck::count(px, {640, 360, 640, 360}, {128, 128, 0}, 30);
    EXPECT_GT(yellow, 2000);
    EXPECT_LT(yellow, 640 * 360 / 2);
}

// Mean x of the pixels close to a colour, or -1 when there are none.
float centroidX(const ui::Pixels& px, Vec3 color, float tolerance) {
    double sum = 0;
    long n = 0;
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
            if (near(pixelcheck::at(px, x, y), color, tolerance)) sum += x, ++n;
    return n ? float(sum / n) : -1.f;
}

// Rows that hold at least one pixel close to a colour: the height of what is drawn in it.
int rowsWith(const ui::Pixels& px, Box b, Vec3 color, float tolerance) {
    int rows = 0;
    for (int y = b.y; y < b.y + b.h; ++y)
        rows += pixelcheck::count(px, {b.x, y, b.w, 1}, color, tolerance) > 0;
    return rows;
}

struct Slide : Component {
    void update() override { transform().translate({-0.5f, 0, 0}); }
};

GameObject* redBox(Scene& s, Vec3 at) {
    GameObject* box = s.createObject("Box");
    box->transform().setPosition(at);
    auto* r = box->addComponent<MeshRenderer>();
    r->mesh = Mesh::box({1, 1, 1}, Color::rgb(1, 1, 1));
    r->color = Color::rgb(1, 0, 0);
    r->unlit = true;
    return box;
}

// The red box ahead of the camera, and a green square panel of `side` canvas units in the top-left corner.
void boxBehindAGreenPanel(Scene& s, float side) {
    camera(s, {0, 0, -10}, {0, 0, 0});
    redBox(s, {0, 0, 0});
    GameObject* canvas = s.createObject("Canvas");
    canvas->addComponent<ui::Canvas>();
    canvas->addComponent<ui::RectTransform>()->fill();
    GameObject* panel = s.createObject("Panel", canvas);
    panel->addComponent<ui::RectTransform>()->place({0, 0}, {0, 0}, {side, side});
    panel->addComponent<ui::Image>()->color = Color::rgb(0, 1, 0);
}

TEST_F(RendererTest, BetweenSimulationFramesPosesAreBlended) {
    start([](Scene& s) {
        camera(s, {0, 0, -10}, {0, 0, 0});
        redBox(s, {0, 0, 0})->addComponent<Slide>();
    });
    window->step(1.0 / 60);
    window->step(1.0 / 60);
    float latest = centroidX(window->capture(1), {255, 0, 0}, 30);
    float previous = centroidX(window->capture(0), {255, 0, 0}, 30);
    float half = centroidX(window->capture(0.5f), {255, 0, 0}, 30);
    ASSERT_GT(latest, 0);
    EXPECT_GT(std::abs(latest - previous), 10) << "the box moved between the two frames";
    EXPECT_NEAR(half, (latest + previous) / 2, 2);
}

// Copies of one mesh in one instanced call stand, turn and are lit where their placements put them: a copy
// turned a quarter round shows the camera the face that now looks at it, lit as the plain box's front is.
TEST_F(RendererTest, InstancedCopiesAreDrawnAtTheirPlacementsAndLitByTheirTurnedNormals) {
    start([](Scene& s) {
        s.lighting.fogStart = 1000;
        s.lighting.fogEnd = 2000;
        camera(s, {0, 0, -10}, {0, 0, 0});
        auto grey = [&](const char* name) {
            auto* r = s.createObject(name)->addComponent<MeshRenderer>();
            r->mesh = Mesh::box({1, 1, 1}, Color::rgb(1, 1, 1));
            r->color = Color::rgb(0.8f, 0.8f, 0.8f);
            return r;
        };
        grey("Plain");
        auto placements = std::make_shared<std::vector<Mat4>>();
        for (float x : {-3.f, 3.f})
            placements->push_back(
                glm::rotate(glm::translate(Mat4(1), {x, 0, 0}), glm::radians(90.f), Vec3(0, 1, 0)));
        grey("Copies")->instances = placements;
    });
    window->step(1.0 / 60);
    EXPECT_EQ(window->timing().triangles, 3 * 12) << "the plain box and two copies";
    ui::Pixels px = window->capture();
    Vec3 front = average(px, {635, 355, 10, 10});
    EXPECT_FALSE(near(front, {51, 102, 204}, 30)) << "the plain box in the middle";
    // At 10 m a metre is about 62 pixels: the copies' front faces are centred some 197 pixels either side.
    for (int x : {640 - 197, 640 + 197}) EXPECT_TRUE(near(average(px, {x - 5, 355, 10, 10}), front, 4)) << x;
    EXPECT_TRUE(near(average(px, {535, 355, 10, 10}), {51, 102, 204}, 6)) << "sky between them";
}

TEST_F(RendererTest, MeshesGoToTheGpuOncePerVersion) {
    std::shared_ptr<Mesh> mesh;
    start([&](Scene& s) {
        camera(s, {0, 0, -10}, {0, 0, 0});
        mesh = redBox(s, {0, 0, 0})->getComponent<MeshRenderer>()->mesh;
    });
    window->step(1.0 / 60);
    EXPECT_GE(window->timing().meshUploads, 1);
    window->step(1.0 / 60);
    EXPECT_EQ(window->timing().meshUploads, 0);
    mesh->addBox({2, 0, 0}, {1, 1, 1}, Color::rgb(1, 1, 1));  // a new version
    window->step(1.0 / 60);
    EXPECT_EQ(window->timing().meshUploads, 1);
    // The rebuilt mesh is what is drawn: the second box, at +X, appears to the right of the first on screen.
    EXPECT_GT(centroidX(window->capture(), {255, 0, 0}, 30), 660);
}

// A merged mesh as large as the city is split into patches of ground; those behind the camera are not drawn.
TEST_F(RendererTest, LargeMeshesAreCulledPatchByPatch) {
    start([](Scene& s) {
        s.lighting.fogStart = 5000;
        s.lighting.fogEnd = 6000;
        camera(s, {0, 5, 0}, {0, 0, 50});
        GameObject* ground = s.createObject("Ground");
        auto* r = ground->addComponent<MeshRenderer>();
        r->mesh = std::make_shared<Mesh>();
        for (int z = -50; z < 50; ++z)
            for (int x = -50; x < 50; ++x)
                r->mesh->addQuad({x * 20.f, 0, z * 20.f}, {x * 20.f, 0, z * 20.f + 20},
                                 {x * 20.f + 20, 0, z * 20.f + 20}, {x * 20.f + 20, 0, z * 20.f},
                                 Color::rgb(1, 0, 0));
        r->unlit = true;
    });
    window->step(1.0 / 60);
    long drawn = window->timing().triangles;
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, 20000 * 6 / 10);
    // What is in view is all there: the ground fills the lower half of the picture.
    ui::Pixels px = window->capture();
    EXPECT_GT(pixelcheck::count(px, {0, 400, 1280, 320}, {255, 0, 0}, 10), 1280 * 320 * 95 / 100);
}

TEST_F(RendererTest, ShadersRunOnOpenGlEsToo) {
    window.reset();
    sdl::WindowOptions o;
    o.audio = false;
    o.gles = true;
    window = std::make_unique<sdl::Window>(o);
    ASSERT_TRUE(window->ok()) << window->error();
    if (!window->gles()) GTEST_SKIP() << "no OpenGL ES 3.0 context on this machine";
    start([](Scene& s) { boxBehindAGreenPanel(s, 300); });
    window->step(1.0 / 60);
    ui::Pixels px = window->capture();
    EXPECT_TRUE(near(average(px, {630, 350, 20, 20}), {255, 0, 0}, 8));
    EXPECT_TRUE(near(average(px, {20, 20, 100, 100}), {0, 255, 0}, 8));
}

// At half scale the 3D picture is drawn at a quarter of the pixels and stretched over the window; the UI
// stays at full resolution with hard edges.
TEST_F(RendererTest, AReducedRenderScaleStretchesTheSceneAndKeepsTheUiSharp) {
    window.reset();
    sdl::WindowOptions o;
    o.audio = false;
    o.renderScale = 50;
    window = std::make_unique<sdl::Window>(o);
    ASSERT_TRUE(window->ok()) << window->error();
    start([](Scene& s) { boxBehindAGreenPanel(s, 301); });
    window->step(1.0 / 60);
    EXPECT_FLOAT_EQ(window->timing().renderScale, 0.5f);
    ui::Pixels px = window->capture();
    ASSERT_EQ(px.width, 1280);
    EXPECT_TRUE(near(average(px, {630, 350, 20, 20}), {255, 0, 0}, 8)) << "the box in the middle, full size";
    EXPECT_TRUE(near(average(px, {1200, 20, 60, 60}), {51, 102, 204}, 6)) << "sky in the corner";
    // The panel ends at 200.67 px: column 199 is all green, column 201 all sky, whatever the scene's scale.
    EXPECT_TRUE(near(average(px, {199, 20, 1, 150}), {0, 255, 0}, 8));
    EXPECT_FALSE(near(average(px, {201, 20, 1, 150}), {0, 255, 0}, 60));
}

TEST_F(RendererTest, AResizedWindowKeepsTheLayoutAnchored) {
    start([](Scene& s) {
        GameObject* canvas = s.createObject("Canvas");
        canvas->addComponent<ui::Canvas>();
        canvas->addComponent<ui::RectTransform>()->fill();
        GameObject* corner = s.createObject("Corner", canvas);
        corner->addComponent<ui::RectTransform>()->place({1, 1}, {0, 0}, {270, 270});  // bottom-right
        corner->addComponent<ui::Image>()->color = Color::rgb(0, 0, 1);
    });
    window->setSize(800, 600);
    window->step(1.0 / 60);
    ui::Pixels px = window->capture();
    ASSERT_EQ(px.width, 800);
    ASSERT_EQ(px.height, 600);
    // 270 reference units of a 1080-high canvas are 150 pixels of a 600-high window, in the corner.
    EXPECT_TRUE(near(average(px, {800 - 145, 600 - 145, 140, 140}), {0, 0, 255}, 4));
    EXPECT_FALSE(near(average(px, {800 - 160, 600 - 160, 6, 6}), {0, 0, 255}, 40));
}

TEST_F(RendererTest, TextIsRasterisedAtTheSizeItIsShown) {
    start([](Scene& s) {
        GameObject* canvas = s.createObject("Canvas");
        canvas->addComponent<ui::Canvas>();
        canvas->addComponent<ui::RectTransform>()->fill();
        float x = 0;
        for (float size : {30.f, 90.f, 270.f}) {
            GameObject* t = s.createObject("Text", canvas);
            t->addComponent<ui::RectTransform>()->place({0, 0}, {x, 0}, {600, 1080});
            auto* l = t->addComponent<ui::Label>();
            l->text = "HI";
            l->fontSize = size;
            l->color = Color::rgb(1, 1, 1);
            x += 600;
        }
    });
    window->step(1.0 / 60);
    ui::Pixels px = window->capture();
    // Capital letters stand about 0.73 em; each label's letters are three times the one before, with hard
    // edges: nearly all of a letter's pixels are fully white, few are in between.
    int small = rowsWith(px, {0, 0, 400, 720}, {255, 255, 255}, 60);
    int mid = rowsWith(px, {400, 0, 400, 720}, {255, 255, 255}, 60);
    int big = rowsWith(px, {800, 0, 400, 720}, {255, 255, 255}, 60);
    EXPECT_NEAR(small, 30 * 2.f / 3 * 0.73f, 3);
    EXPECT_NEAR(float(mid) / small, 3, 0.4);
    EXPECT_NEAR(float(big) / mid, 3, 0.2);
    int solid = pixelcheck::count(px, {800, 0, 480, 720}, {255, 255, 255}, 10);
    int edge = pixelcheck::count(px, {800, 0, 480, 720}, {128, 128, 128}, 100) - solid;
    EXPECT_GT(solid, 8 * edge);
}

// Decoded pictures (downloaded icons) show their pixels; the fill amount shows only the left part.
TEST_F(RendererTest, PicturesShowTheirPixelsAndFillFromTheLeft) {
    auto pixels = std::make_shared<ui::Pixels>();
    pixels->width = pixels->height = 2;
    pixels->rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto picture = std::make_shared<ui::Picture>();
    picture->pixels = pixels;
    start([&](Scene& s) {
        GameObject* canvas = s.createObject("Canvas");
        canvas->addComponent<ui::Canvas>();
        canvas->addComponent<ui::RectTransform>()->fill();
        for (float fill : {1.f, 0.5f}) {
            GameObject* icon = s.createObject("Icon", canvas);
            icon->addComponent<ui::RectTransform>()->place({0, 0}, {fill < 1 ? 960.f : 0.f, 0}, {600, 600});
            auto* img = icon->addComponent<ui::Image>();
            img->picture = picture;
            img->fillAmount = fill;
        }
    });
    window->step(1.0 / 60);
    ui::Pixels px = window->capture();
    // 600 units are 400 pixels: quadrant centres at 100 and 300 (smoothly filtered, so a little of the
    // neighbours shows).
    EXPECT_TRUE(near(average(px, {95, 95, 10, 10}), {255, 0, 0}, 8));
    EXPECT_TRUE(near(average(px, {295, 95, 10, 10}), {0, 255, 0}, 8));
    EXPECT_TRUE(near(average(px, {95, 295, 10, 10}), {0, 0, 255}, 8));
    EXPECT_TRUE(near(average(px, {295, 295, 10, 10}), {255, 255, 255}, 8));
    // Half filled: the left column of pixels only, at its own place (not squeezed).
    EXPECT_TRUE(near(average(px, {640 + 95, 95, 10, 10}), {255, 0, 0}, 8));
    EXPECT_FALSE(near(average(px, {640 + 295, 95, 10, 10}), {0, 255, 0}, 60));
}

// Every built-in picture draws something in its colour inside its rectangle; an unknown name still shows a
// tile.
TEST_F(RendererTest, BuiltInPicturesAreDrawn) {
    std::vector<std::string> names = render::Icons::names();
    names.push_back("no_such_picture");
    start([&](Scene& s) {
        GameObject* canvas = s.createObject("Canvas");
        canvas->addComponent<ui::Canvas>();
        canvas->addComponent<ui::RectTransform>()->fill();
        for (size_t i = 0; i < names.size(); ++i) {
            GameObject* icon = s.createObject(names[i], canvas);
            icon->addComponent<ui::RectTransform>()->place(
                {0, 0}, {float(i % 8) * 240 + 20, float(i / 8) * 240 + 20}, {200, 200});
            auto* img = icon->addComponent<ui::Image>();
            img->color = Color::rgb(1, 1, 0);
            img->picture = ui::Picture::named(names[i]);
        }
    });
    window->step(1.0 / 60);
    ui::Pixels px = window->capture();
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // 240 units apart, 200 wide: in pixels (2/3 of a unit each) 160 apart, 133 wide.
        Box b{int((float(i % 8) * 240 + 20) * 2 / 3), int((float(i / 8) * 240 + 20) * 2 / 3), 133, 133};
        // Drawn: pixels that are no longer the background (yellow, dimmed yellow, the red strike of "_off").
        Vec3 background = pixelcheck::at(px, b.x + 150, b.y + 150);
        int n = 133 * 133 - pixelcheck::count(px, b, background, 8);
        EXPECT_GT(n, 133 * 133 / 25);
        EXPECT_LT(n, 133 * 133);
    }
}

TEST_F(RendererTest, TaskTargetsStandInAColumnOfLight) {
    start([](Scene& s) {
        camera(s, {0, 2, -20}, {0, 6, 0});
        auto meshes = scenes::models::targetColumnMeshes();
        scenes::models::addTargetColumn(s, s.createObject("Target"), meshes);
        GameObject* hidden = s.createObject("Hidden");
        scenes::models::addTargetColumn(s, hidden, meshes);
        hidden->transform().setPosition({-12, 0, 0});
        hidden->setActive(false);
    });
    window->step(1.0 / 60);
    ui::Pixels px = window->capture();
    // Above the target the sky turns gold; where the inactive one stands it stays sky.
    Vec3 column = average(px, {630, 150, 20, 100});
    Vec3 sky = average(px, {20, 150, 20, 100});
    EXPECT_TRUE(near(sky, {51, 102, 204}, 4));
    EXPECT_GT(column.x, sky.x + 40);
    EXPECT_LT(column.z, sky.z - 40);
}

// Seen from afar, the column is striped and carries a diamond above the roofs: a shape no other marker has.
// With high-contrast markers its faint bands turn dark, darker than the sky behind them.
TEST_F(RendererTest, TheTargetsColumnIsBandedAndCarriesADiamond) {
    GameObject* target = nullptr;
    start([&](Scene& s) {
        camera(s, {0, 40, -110}, {0, 45, 0});
        target = s.createObject("Target");
        scenes::models::addTargetColumn(s, target, scenes::models::targetColumnMeshes());
    });
    Camera* cam = Camera::main();
    auto onScreen = [&](float height) {
        Vec3 p = cam->worldToScreenPoint({0, height, 0});
        float k = 1280.f / ui::Canvas::screenSize().x;
        return Vec2(p.x * k, 720 - p.y * k);
    };
    const Vec3 sky{51, 102, 204};
    for (bool strong : {false, true}) {
        SCOPED_TRACE(strong ? "high contrast" : "normal");
        engine.accessibility().highContrast = strong;
        window->step(1.0 / 60);
        ui::Pixels px = testsupport::saved(window->capture(), strong ? "column-high-contrast" : "column");
        // Up the column's middle from 5 m to 55 m: strong and faint bands take turns.
        Vec2 low = onScreen(5), high = onScreen(55);
        ASSERT_GT(low.y - high.y, 200) << "the column stands tall in the picture";
        int changes = 0, darker = 0;
        bool wasStrong = false;
        for (int y = int(high.y); y < int(low.y); ++y) {
            Vec3 c = pixelcheck::at(px, int(low.x), y);
            bool isStrong = c.x - c.z > (sky.x - sky.z) + 150;
            changes += y > int(high.y) && isStrong != wasStrong;
            wasStrong = isStrong;
            darker += c.x + c.y + c.z < (sky.x + sky.y + sky.z) * 0.6f;
        }
        EXPECT_GE(changes, int(50 / scenes::models::kColumnBand) - 1)
            << "a change at every band's edge, " << scenes::models::kColumnBand << " m apart";
        if (strong)
            EXPECT_GT(darker, 40) << "dark bands";
        else
            EXPECT_EQ(darker, 0);
        // The diamond: wider than the column where it sits, gold, its own shape.
        Vec2 mid = onScreen(scenes::models::kBeaconHeight), foot = onScreen(30);
        auto goldRun = [&](Vec2 at) {
            int n = 0;
            for (int x = int(at.x) - 60; x < int(at.x) + 60; ++x) {
                Vec3 c = pixelcheck::at(px, x, int(at.y));
                n += c.x > 200 && c.z < 120;
            }
            return n;
        };
        EXPECT_GT(goldRun(mid), 2 * goldRun(foot) + 4) << "the diamond stands out of the column";
    }
    // The diamond turns, unless the player asked for reduced motion.
    Transform& diamond = target->findChild("LightColumn")->findChild("Beacon")->transform();
    for (bool reduced : {false, true}) {
        engine.accessibility().reducedMotion = reduced;
        window->step(1.0 / 60);
        Quat before = diamond.localRotation;
        for (int i = 0; i < 10; ++i) window->step(1.0 / 60);
        EXPECT_EQ(before == diamond.localRotation, reduced) << (reduced ? "held still" : "turning");
    }
}

// The minimap turns with the bike: what lies to the rider's right in the camera's view lies to the right of
// the bike's arrow on the map, and what lies ahead lies above it.
TEST_F(RendererTest, MinimapAgreesWithTheView) {
    MapItem* right = nullptr;
    MapItem* ahead = nullptr;
    start([&](Scene& s) {
        GameObject* bike = s.createObject("MotorBike");
        bike->addComponent<MotorbikeController>();
        bike->transform().setPositionAndRotation({10, 0, 5}, yawDegrees(30));
        GameObject* cam = camera(s, {0, 0, 0}, {0, 0, 1});
        Vec3 f = bike->transform().forward();
        cam->transform().setPosition(bike->transform().position() - f * 8.f + Vec3(0, 3, 0));
        cam->transform().lookAt(bike->transform().position());
        GameObject* a = s.createObject("Right");
        // The camera's screen-right direction, on the ground.
        Vec3 screenRight = cam->transform().right();
        a->transform().setPosition(bike->transform().position() +
                                   glm::normalize(Vec3(screenRight.x, 0, screenRight.z)) * 40.f);
        right = a->addComponent<MapItem>();
        GameObject* b = s.createObject("Ahead");
        b->transform().setPosition(bike->transform().position() + f * 40.f);
        ahead = b->addComponent<MapItem>();
        GameObject* canvas = s.createObject("Canvas");
        canvas->addComponent<ui::Canvas>();
        canvas->addComponent<ui::RectTransform>()->fill();
        s.createObject("MiniMap", canvas)
            ->addComponent<ui::RectTransform>()
            ->place({0, 0}, {0, 0}, {540, 540});
    });
    window->step(1.0 / 60);
    ASSERT_GT(Camera::main()->worldToScreenPoint(right->transform().position()).x, 640);
    ui::Pixels px = window->capture();
    // The minimap spans 360x360 pixels; markers of items that are not the target are discs in the stops'
    // colour.
    Vec3 marker = testsupport::rgb255(sdl::MinimapView::palette(false).stop);
    EXPECT_GT(pixelcheck::count(px, {190, 150, 170, 60}, marker, 30), 30) << "right of the arrow";
    EXPECT_EQ(pixelcheck::count(px, {0, 150, 170, 60}, marker, 30), 0) << "nothing left of it";
    EXPECT_GT(pixelcheck::count(px, {150, 0, 60, 170}, marker, 30), 30) << "ahead, above the arrow";
}

}  // namespace
