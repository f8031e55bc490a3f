/*
 * Builds a demo arena entirely in code: a camera and sun, a static map, animated actors and
 * effects, and a canvas of sample widgets. BuildShowcaseScene is the entry point, called directly
 * or through the registered lambda, and it resets the render settings before running the builders.
 * Small helpers create primitives, characters and interface pieces, and most hand back the object
 * for further setup. Afterwards the attached components, particles and a tween supply the motion,
 * while scores, bars and chat lines are fixed sample values that nothing here updates.
 */
#include "platform/showcase/showcase_scene.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/general_utils.h"
#include "platform/core/scene_manager.h"
#include "platform/input/screen.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/static_batcher.h"
#include "platform/render/trail_renderer.h"
#include "platform/showcase/showcase_motion.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_factory.h"

namespace bf {

namespace {
using showcase::Bob;
using showcase::Orbit;
using showcase::Spin;

namespace tone {
// The world and the interface share this palette, so a team's character, base and score pill keep
// one colour. The title and chat markup repeat some of these values as hex text, so a change here
// has to be made there too.
constexpr Color Grass = Color::FromRGB(0x7BD34F);
constexpr Color GrassDark = Color::FromRGB(0x5DB83A);
constexpr Color Sand = Color::FromRGB(0xF2D38A);
constexpr Color Wood = Color::FromRGB(0xB86B3C);
constexpr Color Bark = Color::FromRGB(0x7A4A2A);
constexpr Color Leaf = Color::FromRGB(0x3FB950);
constexpr Color Pine = Color::FromRGB(0x23985A);
constexpr Color Stone = Color::FromRGB(0xA7B1BC);
constexpr Color Skin = Color::FromRGB(0xFFD1A4);
constexpr Color TeamA = Color::FromRGB(0x2F80ED);
constexpr Color TeamB = Color::FromRGB(0xEB5757);
constexpr Color Sun = Color::FromRGB(0xFFC93C);
constexpr Color Grape = Color::FromRGB(0x9B6BE0);
constexpr Color Ink = Color::FromRGB(0x222831);
constexpr Color Snow = Color::FromRGB(0xFAFAFA);
constexpr Color Cyan = Color::FromRGB(0x00D8FF);
}  // namespace tone

// Position, scale and angles are all local to the parent, so a part follows its parent when that
// moves; the bobbing characters depend on this.
GameObject* Part(PrimitiveType type, Transform* parent, Vector3 pos, Vector3 scale, Color color,
                 Vector3 euler = {}) {
  GameObject* go = CreatePrimitive(type, "", parent, color);
  go->transform()->SetLocalPosition(pos);
  go->transform()->SetLocalScale(scale);
  go->transform()->SetLocalEulerAngles(euler);
  return go;
}

// The point given is the foot of the tree. Heights above it are multiplied by size, so a tree of
// size 1.2 has its trunk centred 0.72 above that point.
void Tree(Transform* map, Vector3 at, float size, bool pine) {
  Part(PrimitiveType::Cylinder, map, at + Vector3(0, 0.6f * size, 0), Vector3(0.35f, 0.6f, 0.35f) * size,
       tone::Bark);
  if (pine) {
    // The cones rise and narrow together: centres at 1.5, 2.2 and 2.9 times size, with widths of
    // 2.0, 1.5 and 1.0 times size.
    for (int i = 0; i < 3; ++i)
      Part(PrimitiveType::Cone, map, at + Vector3(0, (1.5f + 0.7f * i) * size, 0),
           Vector3(2.0f - 0.5f * i, 1.3f, 2.0f - 0.5f * i) * size, tone::Pine);
  } else {
    Part(PrimitiveType::Sphere, map, at + Vector3(0, 1.9f * size, 0), Vector3(2.1f, 1.8f, 2.1f) * size,
         tone::Leaf);
    Part(PrimitiveType::Sphere, map, at + Vector3(0.5f, 2.5f * size, 0.2f), Vector3(1.2f, 1.1f, 1.2f) * size,
         tone::Leaf);
  }
}

// Every piece goes under the one Map object, so the batcher at the end can be given the whole map
// at once. Nothing that moves belongs in here.
void BuildMap() {
  GameObject* map = GameObject::Create("Map");
  Transform* m = map->transform();
  // One unit thick and centred at -0.5, so the ground surface lies at y = 0, the level from which
  // the other props are placed.
  Part(PrimitiveType::Cube, m, {0, -0.5f, 8}, {70, 1, 60}, tone::Grass);
  // The path's top is at 0.03 and the patches' tops are at 0.015. The different levels keep the
  // layers from competing for the same depth, and the path covers the patches where they cross.
  Part(PrimitiveType::Cube, m, {0, 0.01f, 4}, {6, 0.04f, 40}, tone::Sand);
  // Checkered meadow patches.
  for (int x = -3; x <= 3; ++x)
    for (int z = 0; z < 5; ++z)
      if ((x + z) % 2 == 0)
        Part(PrimitiveType::Cube, m, {x * 8.0f + 2.0f, 0.005f, z * 8.0f - 2.0f}, {4, 0.02f, 4},
             tone::GrassDark);
  // Trees and rocks around the arena.
  const Vector3 trees[] = {{-9, 0, 6},  {-12, 0, 14}, {9, 0, 8},   {13, 0, 16},
                           {-6, 0, 20}, {6, 0, 22},   {-16, 0, 4}, {17, 0, 5}};
  // Sizes cycle through 0.9, 1.05 and 1.2, and odd indices become pines, so neighbours in the list
  // differ in both shape and size.
  for (size_t i = 0; i < std::size(trees); ++i)
    Tree(m, trees[i], 0.9f + 0.15f * static_cast<float>(i % 3), i % 2 == 1);
  // Each rock's yaw is derived from its x position, which turns the same squashed sphere three
  // ways: -100, 90 and -60 degrees.
  for (Vector3 r : {Vector3(-5, 0.3f, 10), Vector3(4.5f, 0.25f, 13), Vector3(-3, 0.2f, 2)})
    Part(PrimitiveType::Sphere, m, r, {1.6f, 0.9f, 1.3f}, tone::Stone, {0, r.x * 20, 0});
  // Crates, a ramp and a little fence.
  Part(PrimitiveType::Cube, m, {4, 0.6f, 4}, {1.2f, 1.2f, 1.2f}, tone::Wood, {0, 20, 0});
  // Stacked on the wooden crate: that one's top is at 1.2, and this one's underside is at 1.7 -
  // 0.45 = 1.25.
  Part(PrimitiveType::Cube, m, {4.3f, 1.7f, 4.2f}, {0.9f, 0.9f, 0.9f}, tone::Sun, {0, 50, 0});
  Part(PrimitiveType::Wedge, m, {-4.5f, 0.75f, 6}, {3, 1.5f, 3}, tone::Stone, {0, 180, 0});
  // Nine posts two units apart, from x = -8 to x = 8.
  for (int i = 0; i < 9; ++i)
    Part(PrimitiveType::Cube, m, {-8.0f + 2.0f * i, 0.5f, 27}, {0.25f, 1.0f, 0.25f}, tone::Snow);
  // The rail is 16.5 wide, reaching 8.25 to each side, so it runs slightly past the outer edges of
  // the end posts at 8.125.
  Part(PrimitiveType::Cube, m, {0, 0.8f, 27}, {16.5f, 0.2f, 0.15f}, tone::Snow);
  // Team bases.
  for (int side = -1; side <= 1; side += 2) {
    // The step of 2 makes side just -1 and 1, and side doubles as the sign of x: team A stands at
    // x = -9, team B at x = 9.
    Color c = side < 0 ? tone::TeamA : tone::TeamB;
    Part(PrimitiveType::Cylinder, m, {side * 9.0f, 0.15f, 18}, {4, 0.15f, 4}, c);
    Part(PrimitiveType::Cylinder, m, {side * 9.0f, 2.5f, 18}, {0.15f, 2.5f, 0.15f}, tone::Snow);
    // The flag is shifted 0.7, half its width, towards the middle of the arena, so its outer edge
    // meets the pole. For side -1 its centre is at -8.3 and it spans -9 to -7.6.
    Part(PrimitiveType::Cube, m, {side * 9.0f - side * 0.7f, 4.3f, 18}, {1.4f, 0.9f, 0.08f}, c);
  }
  // Must come after the last Part call, so that every piece is already under the map when it is
  // combined.
  StaticBatcher::Combine(map);
}

// Two levels are needed: the root holds the ground position and yaw, while the Body child does the
// hopping. Bob overwrites the local position, so putting it on the root would mix the hop with the
// placement.
GameObject* Character(const std::string& name, Vector3 at, Color team, float yaw, float phase) {
  GameObject* root = GameObject::Create(name);
  root->transform()->SetPosition(at);
  root->transform()->SetEulerAngles({0, yaw, 0});
  GameObject* body = GameObject::Create("Body", root->transform());
  // Hops are 0.25 high and, with two per 0.9 second period, last 0.45 seconds each. A different
  // phase per character keeps them from hopping in step.
  body->AddComponent<Bob>(0.25f, 0.9f, phase);
  Transform* b = body->transform();
  Part(PrimitiveType::Capsule, b, {0, 0.9f, 0}, {0.9f, 0.55f, 0.75f}, team);
  Part(PrimitiveType::Sphere, b, {0, 1.95f, 0}, {0.95f, 0.9f, 0.9f}, tone::Skin);
  // Mirrors the eyes, arms and feet about x = 0 by using s as a sign. The pupils sit at z = 0.44,
  // in front of the whites at 0.38, so the face looks along local +Z and a yaw near 180 turns it
  // to the camera.
  for (float s : {-1.0f, 1.0f}) {
    Part(PrimitiveType::Sphere, b, {s * 0.2f, 2.05f, 0.38f}, {0.24f, 0.3f, 0.12f}, tone::Snow);
    Part(PrimitiveType::Sphere, b, {s * 0.2f, 2.03f, 0.44f}, {0.11f, 0.15f, 0.06f}, tone::Ink);
    Part(PrimitiveType::Capsule, b, {s * 0.55f, 1.0f, 0}, {0.25f, 0.3f, 0.25f}, tone::Skin, {0, 0, s * 25});
    Part(PrimitiveType::Capsule, b, {s * 0.22f, 0.2f, 0}, {0.28f, 0.2f, 0.32f}, tone::Ink);
  }
  Part(PrimitiveType::Cone, b, {0, 2.55f, 0}, {0.7f, 0.5f, 0.7f}, tone::Sun);
  Part(PrimitiveType::Sphere, b, {0, 1.76f, 0.43f}, {0.3f, 0.1f, 0.1f}, Color::FromRGB(0xC0392B));
  // Attached to the root and not to Body, so the shadow's own object stays on the ground while the
  // body hops.
  auto* shadow = root->AddComponent<BlobShadow>();
  shadow->radius = 0.8f;
  shadow->opacity = 0.4f;
  return root;
}

// Gives the particle system an object of its own, so the caller can aim it by rotating that object
// without turning anything else.
ParticleSystem* Effect(const std::string& name, Vector3 at) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(at);
  return go->AddComponent<ParticleSystem>();
}

void BuildActors() {
  Character("Blue", {-2.2f, 0, 3}, tone::TeamA, 200, 0.0f);
  Character("Red", {2.4f, 0, 5}, tone::TeamB, 160, 1.2f);
  Character("Purple", {0.3f, 0, 10}, tone::Grape, 180, 2.1f);

  // Pickups: spinning, glowing, sparkling.
  const std::pair<Vector3, Color> pickups[] = {
      {{-1, 0.9f, 7}, tone::Sun}, {{5.5f, 0.9f, 9}, tone::Cyan}, {{-6, 0.9f, 13}, Color::FromRGB(0xFF3CAC)}};
  // Each entry's colour is used for both the glowing cube and its sparkles, so the two match.
  for (const auto& [pos, color] : pickups) {
    GameObject* p = CreatePrimitive(PrimitiveType::Cube, "Pickup", nullptr, color);
    p->transform()->SetPosition(pos);
    p->transform()->SetLocalScale({0.6f, 0.6f, 0.6f});
    // Tilts the cube so it seems to balance on a corner. Spin rotates about the world axes, so the
    // tilt is kept while the cube turns.
    p->transform()->SetEulerAngles({45, 0, 45});
    p->GetComponent<MeshRenderer>()->material = Material::Glow(color, 0.45f);
    // At 120 degrees per second a full turn takes 3 seconds.
    p->AddComponent<Spin>(Vector3(0, 120, 0));
    p->AddComponent<BlobShadow>()->radius = 0.5f;
    auto* sparkle = p->AddComponent<ParticleSystem>();
    sparkle->shape = ParticleSystem::Shape::Sphere;
    sparkle->radius = 0.7f;
    sparkle->startSpeed = {0.2f, 0.6f};
    sparkle->startSize = {0.12f, 0.25f};
    sparkle->startLifetime = {0.6f, 1.2f};
    // With lifetimes averaging 0.9 seconds, 14 particles a second keeps about 13 alive at each
    // pickup.
    sparkle->rateOverTime = 14;
    sparkle->additive = true;
    // Simulating in world space keeps sparkles already emitted from being swung around by the
    // spinning cube.
    sparkle->simulationSpace = ParticleSystem::Space::World;
    sparkle->startColor = color;
    sparkle->colorOverLife = true;
    sparkle->sizeOverLifeEnd = 0.2f;
  }

  // A campfire with warm sparks and a glow.
  GameObject* fire = GameObject::Create("Campfire");
  fire->transform()->SetPosition({3.5f, 0, 1});
  for (int i = 0; i < 4; ++i)
    Part(PrimitiveType::Cylinder, fire->transform(), {0, 0.15f, 0}, {0.18f, 0.6f, 0.18f}, tone::Bark,
         {80, i * 45.0f, 0});
  auto* flames = fire->AddComponent<ParticleSystem>();
  flames->transform()->SetEulerAngles({-90, 0, 0});
  flames->angle = 12;
  flames->radius = 0.35f;
  flames->startSpeed = {1.2f, 2.2f};
  flames->startLifetime = {0.5f, 0.9f};
  flames->startSize = {0.35f, 0.6f};
  // At an average life of 0.7 seconds this keeps about 42 particles alive.
  flames->rateOverTime = 60;
  flames->startColor = Color::FromRGB(0xFFD23F);
  flames->startColorAlt = Color::FromRGB(0xFF6B35);
  flames->colorOverLife = true;
  // The end colour has zero alpha, so flames fade out as they redden instead of vanishing
  // abruptly.
  flames->colorOverLifeEnd = {1, 0.3f, 0.1f, 0};
  flames->sizeOverLifeEnd = 0.3f;
  flames->additive = true;
  flames->simulationSpace = ParticleSystem::Space::World;
  // The light has its own object so that it can hang 1.2 above the fire's position, apart from the
  // fire's transform. The x and z here repeat the campfire's, so move both together.
  auto* glow = GameObject::Create("FireLight");
  glow->transform()->SetPosition({3.5f, 1.2f, 1});
  auto* l = glow->AddComponent<Light>();
  l->type = LightType::Point;
  l->color = Color::FromRGB(0xFF9A3C);
  l->intensity = 1.4f;
  l->range = 6;

  // Confetti fountain.
  ParticleSystem* confetti = Effect("Confetti", {-7, 0.2f, 9});
  // A pitch of -90 degrees points the object's local +Z axis straight up.
  confetti->transform()->SetEulerAngles({-90, 0, 0});
  confetti->angle = 20;
  confetti->startSpeed = {6, 8};
  confetti->gravityModifier = 0.9f;
  confetti->startLifetime = {1.5f, 2.2f};
  confetti->startSize = {0.18f, 0.3f};
  // With lives of 1.5 to 2.2 seconds, about 83 pieces are in the air once the fountain has been
  // running for a while.
  confetti->rateOverTime = 45;
  confetti->startColor = Color::FromRGB(0xFF3CAC);
  confetti->startColorAlt = Color::FromRGB(0x00E5FF);
  confetti->simulationSpace = ParticleSystem::Space::World;

  // A spark orbiting with a trail, and a laser sight.
  GameObject* comet = CreatePrimitive(PrimitiveType::Sphere, "Comet", nullptr, tone::Cyan);
  comet->transform()->SetLocalScale({0.35f, 0.35f, 0.35f});
  comet->GetComponent<MeshRenderer>()->material = Material::Glow(tone::Cyan, 0.7f);
  // Circles the point (0, 0, 7) at radius 4.5 once every 3 seconds. The height swings by 0.4 about
  // 2.2, so the comet stays between 1.8 and 2.6.
  comet->AddComponent<Orbit>(Vector3(0, 0, 7), 4.5f, 3.0f, 2.2f);
  auto* trail = comet->AddComponent<TrailRenderer>();
  // 0.6 seconds out of a 3 second lap leaves a tail about a fifth of the circle long, or 72
  // degrees.
  trail->time = 0.6f;
  trail->startWidth = 0.3f;
  trail->startColor = Color{0.3f, 0.95f, 1.0f, 0.9f};
  trail->endColor = Color{1, 1, 1, 0};
  trail->additive = true;
  GameObject* laser = GameObject::Create("Laser");
  auto* line = laser->AddComponent<LineRenderer>();
  // Fixed points from near Blue towards Red. The line is not tied to either character, so it has
  // to be edited by hand if they are moved.
  line->SetPositions({{-2.0f, 1.3f, 2.6f}, {1.8f, 1.4f, 5.0f}});
  line->startWidth = line->endWidth = 0.06f;
  line->startColor = Color{1, 0.2f, 0.2f, 0.9f};
  line->endColor = Color{1, 0.4f, 0.3f, 0.2f};
  line->additive = true;

  // A quiet ambience: the pickup chime now and then (silent headless).
  auto* sound = fire->AddComponent<AudioSource>();
  sound->clip = AudioClips::Pickup();
  sound->volume = 0.3f;
  // First plays after 1 second, then every 4. The lambda holds a raw pointer to the source, so the
  // repeat is scheduled on that same source rather than on an object that could outlive it.
  sound->InvokeRepeating("Chime", 1.0f, 4.0f, [sound] { sound->Play(); });
}

void BuildCameraAndLights() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  auto* c = cam->AddComponent<Camera>();
  c->fieldOfView = 55;
  cam->transform()->SetPosition({0, 6.5f, -9});
  // Has to follow SetPosition, because the viewing direction is worked out from where the camera
  // stands.
  cam->transform()->LookAt({0, 1.2f, 8});
  cam->AddComponent<AudioListener>();
  GameObject* sun = GameObject::Create("Sun");
  auto* light = sun->AddComponent<Light>();
  light->color = Color::FromRGB(0xFFF4D6);
  light->intensity = 1.0f;
  sun->transform()->SetEulerAngles({48, -35, 0});
}

// ---- interface ----

Image* Pill(Transform* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
            Color color) {
  Image* img = ui::CreatePanel(parent, name, color);
  // Half the height as radius makes the ends full semicircles; the 64 high timer gets a radius of
  // 32.
  img->cornerRadius = size.y * 0.5f;
  img->rectTransform()->Place(anchor, pos, size);
  return img;
}

// The text stretches over its parent, so the parent's size decides where it sits. It is returned
// so that callers can adjust the style, as Bar does with the outline.
Text* Caption(Transform* parent, const std::string& name, const std::string& text, float size, Color color) {
  Text* t = ui::CreateText(parent, name, text, size, color);
  t->bold = true;
  t->outlineColor = ui::style::Outline;
  t->outlineWidth = 2.0f;
  t->rectTransform()->Stretch();
  return t;
}

// The score pills mirror each other at -170 and 170 around the centred timer.
void BuildTopBar(Transform* root) {
  Image* timer = Pill(root, "TimerPill", {0.5f, 1}, {0, -16}, {180, 64}, tone::Sun);
  Caption(timer->transform(), "Timer", "02:05", 38, Color::white());
  Image* blue = Pill(root, "ScoreA", {0.5f, 1}, {-170, -22}, {120, 52}, tone::TeamA);
  Caption(blue->transform(), "ScoreAText", "12", 32, Color::white());
  Image* red = Pill(root, "ScoreB", {0.5f, 1}, {170, -22}, {120, 52}, tone::TeamB);
  Caption(red->transform(), "ScoreBText", "9", 32, Color::white());
}

// Draws a backing, a fill and a label, in that order, so that the label stays on top. The fraction
// and the label text are independent: 0.72 and "HP 72 / 100" have to be kept in agreement by the
// caller. The fill image is returned so its amount can be changed later.
Image* Bar(Transform* parent, const std::string& name, Vector2 pos, Color color, float fill,
           const std::string& label) {
  Image* back = ui::CreateImage(parent, name + "Back", Color::FromRGB(0x37474F));
  back->rectTransform()->Place({0, 1}, pos, {300, 30});
  back->cornerRadius = 15;
  back->outlineColor = ui::style::Outline;
  back->outlineWidth = 3;
  Image* f = ui::CreateImage(back->transform(), name + "Fill", color);
  f->rectTransform()->Stretch();
  f->rectTransform()->SetOffsetMin({3, 3});
  f->rectTransform()->SetOffsetMax({-3, -3});
  // The fill is inset by 3 on each side, so its radius is 15 - 3 = 12 and the curves of the two
  // shapes stay parallel.
  f->cornerRadius = 12;
  f->type = Image::Type::Filled;
  f->fillAmount = fill;
  f->raycastTarget = false;
  Text* t = Caption(back->transform(), name + "Label", label, 20, Color::white());
  t->outlineWidth = 1.5f;
  return f;
}

void BuildWidgetPanel(Transform* root) {
  Image* panel = ui::CreatePanel(root, "WidgetPanel", Color{1.0f, 0.95f, 0.82f, 0.94f});
  RectTransform* p = panel->rectTransform();
  p->anchorMin = {0, 0};
  p->anchorMax = {0, 1};
  p->pivot = {0, 0.5f};
  // Anchored along the whole left edge, the panel is the canvas height minus 124. Its centre lies
  // 46 below the middle, which leaves 62 - 46 = 16 units free at the bottom and 62 + 46 = 108 at
  // the top for any canvas height.
  p->sizeDelta = {340, -124};
  p->anchoredPosition = {16, -46};
  Transform* t = panel->transform();
  Text* title =
      ui::CreateText(t, "PanelTitle", "<b>Brawl</b><color=#2F80ED>field</color> widgets", 28, ui::style::Ink);
  title->rectTransform()->Place({0.5f, 1}, {0, -14}, {320, 36});

  Button* play = ui::CreateButton(t, "PlayButton", "PLAY", ui::style::Green);
  play->GetComponent<RectTransform>()->Place({0, 1}, {20, -60}, {145, 62});
  Button* shop = ui::CreateButton(t, "ShopButton", "SHOP", tone::Sun);
  shop->GetComponent<RectTransform>()->Place({1, 1}, {-20, -60}, {145, 62});
  // Only the scale is animated: the canvas applies it in the element's transform, so the button's
  // laid-out size is unaffected.
  Tweens::Scale(shop->gameObject(), {1.06f, 1.06f, 1}, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, true);

  Toggle* sound = ui::CreateToggle(t, "SoundToggle", "Auto-shoot", true);
  sound->GetComponent<RectTransform>()->Place({0, 1}, {20, -140}, {300, 50});
  Slider* volume = ui::CreateSlider(t, "VolumeSlider", 0, 1, 0.65f);
  volume->GetComponent<RectTransform>()->Place({0, 1}, {20, -200}, {300, 40});

  Bar(t, "Health", {20, -252}, Color::FromRGB(0xEB5757), 0.72f, "HP 72 / 100");
  Bar(t, "Fuel", {20, -292}, tone::Cyan, 0.4f, "Jet-pack fuel");

  InputField* name = ui::CreateInputField(t, "NameField", "Ваше имя…", 16);
  name->GetComponent<RectTransform>()->Place({0, 1}, {20, -334}, {300, 54});

  ScrollRect* rooms = ui::CreateScrollView(t, "RoomList", ui::ListLayout::Vertical);
  RectTransform* rr = rooms->GetComponent<RectTransform>();
  rr->anchorMin = {0, 0};
  rr->anchorMax = {1, 1};
  rr->SetOffsetMin({20, 16});
  // The list takes whatever height is left below the widgets above it. On a 720 high canvas the
  // panel is 596 high, so the list gets 596 - 400 - 16 = 180.
  rr->SetOffsetMax({-20, -400});
  const char* maps[] = {"Cyberpunk",      "SkyWars", "Yard",       "DarkForest",
                        "MilitaryBridge", "Selo",    "TamroHouse", "Base01Full"};
  // The bound must match the number of names in maps. The rows alone need 8 * 46 = 368 units, more
  // than the list shows at the reference size, so there is something to scroll.
  for (int i = 0; i < 8; ++i) {
    Image* row = ui::CreateImage(rooms->content->transform(), "Room" + std::to_string(i),
                                 i % 2 ? Color::FromRGB(0xE3F2FD) : Color::FromRGB(0xFFF8E1));
    row->rectTransform()->sizeDelta = {0, 46};
    row->cornerRadius = 10;
    // The player count cycles with the index: rooms 0 to 5 show 2 to 7, then rooms 6 and 7 show 2
    // and 3.
    Text* label =
        ui::CreateText(row->transform(), "Label",
                       std::string(maps[i]) + "  <color=#38B000>" + std::to_string(2 + i % 6) + "/8</color>",
                       22, ui::style::Ink);
    label->alignment = TextAnchor::MiddleLeft;
    label->rectTransform()->Stretch();
    label->rectTransform()->SetOffsetMin({14, 0});
  }
}

void BuildRightSide(Transform* root) {
  // Five chat slots.
  RectTransform* chat = ui::CreateRect(root, "Chat");
  // Five lines of 30 with four gaps of 2 take 158 units, which fits in the height of 170.
  chat->Place({1, 1}, {-16, -96}, {360, 170});
  auto* v = chat->gameObject()->AddComponent<VerticalLayoutGroup>();
  v->spacing = 2;
  v->childForceExpandWidth = true;
  const char* lines[] = {"<b><color=#2F80ED>Blue</color></b>: go go go!",
                         "<b><color=#EB5757>Red</color></b>: ха-ха, не догонишь",
                         "<b><color=#9B6BE0>Purple</color></b> picked up <color=#FFC93C>coins</color>",
                         "Flag captured! +1 score", ""};
  for (int i = 0; i < 5; ++i) {
    Text* line =
        ui::CreateText(chat->transform(), "ChatLine" + std::to_string(i), lines[i], 20, Color::white());
    line->alignment = TextAnchor::MiddleRight;
    line->shadowColor = {0, 0, 0, 0.6f};
    line->rectTransform()->sizeDelta = {0, 30};
  }
  // A grid of shop items.
  ScrollRect* grid = ui::CreateScrollView(root, "ItemGrid", ui::ListLayout::Grid);
  grid->GetComponent<RectTransform>()->Place({1, 0.5f}, {-16, 10}, {264, 170});
  // The result is used unchecked, so this relies on the Grid layout having put a GridLayoutGroup
  // on the content object.
  auto* g = grid->content->GetComponent<GridLayoutGroup>();
  g->cellSize = {68, 68};
  const Color colors[] = {tone::TeamA, tone::TeamB, tone::Sun,   tone::Leaf, tone::Grape,
                          tone::Cyan,  tone::Wood,  tone::Stone, tone::Skin};
  // The bound must match the length of colors; odd items get an elliptical icon and even ones a
  // rounded one.
  for (int i = 0; i < 9; ++i) {
    Image* cell = ui::CreateImage(grid->content->transform(), "Item" + std::to_string(i), colors[i]);
    cell->outlineColor = ui::style::Outline;
    cell->outlineWidth = 2;
    Image* icon = ui::CreateImage(cell->transform(), "Icon", Color{1, 1, 1, 0.85f},
                                  i % 2 ? Image::Shape::Ellipse : Image::Shape::Rounded);
    icon->rectTransform()->Stretch();
    // An inset of 18 on each side of a 68 unit cell leaves a 32 unit icon.
    icon->rectTransform()->SetOffsetMin({18, 18});
    icon->rectTransform()->SetOffsetMax({-18, -18});
    // Keeps the icon out of hit testing, so that it doesn't take the pointer from the cell
    // beneath.
    icon->raycastTarget = false;
  }
  // Fire, jump and the hold button with a radial progress ring.
  Button* fire = ui::CreateButton(root, "FireButton", "FIRE", tone::TeamB);
  fire->GetComponent<RectTransform>()->Place({1, 0}, {-40, 40}, {130, 130});
  fire->GetComponent<Image>()->shape = Image::Shape::Ellipse;
  Button* jump = ui::CreateButton(root, "JumpButton", "JUMP", tone::TeamA);
  jump->GetComponent<RectTransform>()->Place({1, 0}, {-190, 30}, {96, 96});
  jump->GetComponent<Image>()->shape = Image::Shape::Ellipse;
  // Needs the button's label to exist as a child already; the smaller size suits the narrower
  // button.
  jump->gameObject()->GetComponentInChildren<Text>()->fontSize = 22;
  Image* ringBack = ui::CreateImage(root, "HoldRing", Color{0, 0, 0, 0.35f}, Image::Shape::Ellipse);
  ringBack->rectTransform()->Place({1, 0}, {-60, 190}, {90, 90});
  Image* ring = ui::CreateImage(ringBack->transform(), "HoldProgress", tone::Sun, Image::Shape::Ellipse);
  ring->rectTransform()->Stretch();
  ring->type = Image::Type::Filled;
  ring->fillMethod = Image::FillMethod::Radial360;
  ring->fillOrigin = 2;
  // 65 percent of a full turn is an arc of 234 degrees. The caption below is separate text and
  // must be changed with it.
  ring->fillAmount = 0.65f;
  // Added after the progress disc, so it is painted over it and leaves only a rim 14 units wide
  // showing as the ring.
  Image* hole = ui::CreateImage(ringBack->transform(), "HoldCenter", tone::TeamB, Image::Shape::Ellipse);
  hole->rectTransform()->Stretch();
  hole->rectTransform()->SetOffsetMin({14, 14});
  hole->rectTransform()->SetOffsetMax({-14, -14});
  Caption(hole->transform(), "HoldLabel", "65%", 18, Color::white());
}

void BuildJoystick(Transform* root) {
  Image* ring = ui::CreateImage(root, "Joystick", Color{1, 1, 1, 0.28f}, Image::Shape::Ellipse);
  ring->rectTransform()->Place({0, 0}, {380, 30}, {170, 170});
  ring->outlineColor = Color{1, 1, 1, 0.8f};
  ring->outlineWidth = 4;
  Image* knob =
      ui::CreateImage(ring->transform(), "JoystickKnob", Color{1, 1, 1, 0.9f}, Image::Shape::Ellipse);
  // The knob is set off centre to look pushed. The offset is about 28 long, and with a knob radius
  // of 38 it stays within the ring's radius of 85.
  knob->rectTransform()->Place({0.5f, 0.5f}, {22, 18}, {76, 76});
  knob->outlineColor = ui::style::Outline;
  knob->outlineWidth = 3;
}

class ShowcaseOverlay : public OverlayBehaviour {
 public:
  void OnGUI() override {
    GUIStyle s;
    s.fontSize = 18;
    s.textColor = Color{1, 1, 1, 0.9f};
    s.alignment = TextAnchor::LowerCenter;
    // These are screen pixels, not scaled canvas units. The screen size is read on each call, so
    // the label follows a resize and ends 6 pixels above the bottom edge.
    GUI::Label({0, static_cast<float>(Screen::height()) - 34, static_cast<float>(Screen::width()), 28},
               "Brawlfield showcase — immediate overlay label", s);
  }
};

// The order of the calls is also the paint order: what a later builder adds lies over earlier
// elements wherever they overlap.
void BuildInterface() {
  GameObject* canvas = ui::CreateCanvas("ShowcaseCanvas");
  Transform* root = canvas->transform();
  BuildTopBar(root);
  BuildWidgetPanel(root);
  BuildRightSide(root);
  BuildJoystick(root);
  canvas->AddComponent<ShowcaseOverlay>();
}
}  // namespace

void BuildShowcaseScene() {
  auto& settings = RenderSettings::current();
  // Assigning through the reference resets the current settings in place, so nothing set by an
  // earlier scene carries over. It must come before the fog distances, or it would wipe them.
  settings = RenderSettings{};
  settings.fogStartDistance = 30;
  // The ground ends at z = 38, 47 units ahead of the camera at z = -9, which falls inside the 30
  // to 90 range.
  settings.fogEndDistance = 90;
  BuildCameraAndLights();
  BuildMap();
  BuildActors();
  BuildInterface();
}

void RegisterShowcaseScene() {
  // Registering builds nothing by itself; the objects are created when the lambda is called.
  SceneManager::Register("Showcase", [] { BuildShowcaseScene(); });
}

}  // namespace bf
