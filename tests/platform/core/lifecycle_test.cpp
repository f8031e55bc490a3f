/*
 * Checks when the world calls component hooks and when objects, scenes and subscriptions really
 * come and go. Recorder and the small components here write a line to a shared Journal for each
 * hook, and the tests compare those lines in order, clearing them between phases. Creation,
 * activation and Tick drive the hooks. Destruction and queued scene loads take effect at the end
 * of a frame, so many checks come in pairs, before and after a Tick.
 */
#include <gtest/gtest.h>

#include "platform/core/device.h"
#include "platform/core/recorder.h"
#include "platform/core/templates.h"
#include "platform/core/world.h"

namespace bf {
namespace {

using test::Journal;
using test::Recorder;
using Lines = std::vector<std::string>;

TEST(Lifecycle, HooksRunInEngineOrderAndDestroyWaitsForFrameEnd) {
  Journal j;  // outlives the device, whose teardown still reports
  Device device;
  Device::Scope scope(device);
  GameObject* a = GameObject::Create("a");
  a->AddComponent<Recorder>(&j, "a");
  GameObject* b = GameObject::Create("b");
  b->AddComponent<Recorder>(&j, "b");
  // Awake and OnEnable run inside AddComponent, so a has both before b exists. Start waits for the
  // first frame.
  EXPECT_EQ(j.lines, (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

  j.lines.clear();
  device.Tick();
  // The frame goes phase by phase: Start for both objects, then Update for both, then LateUpdate.
  EXPECT_EQ(j.lines, (Lines{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));

  j.lines.clear();
  device.world().Destroy(a);
  EXPECT_TRUE(j.lines.empty()) << "destroy is deferred to the end of the frame";
  EXPECT_TRUE(a->IsAlive());
  device.Tick();
  // The object marked for destruction still gets its whole frame; OnDisable and OnDestroy follow
  // after the last LateUpdate.
  EXPECT_EQ(j.lines,
            (Lines{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(device.world().Find("a"), nullptr);
}

// Components with only some per-step hooks: the world stops calling the hooks they do not
// override, and the others keep their order through additions, pauses and removals.
class FrameOnly : public Component {
 public:
  FrameOnly(Journal* j, std::string id) : j_(j), id_(std::move(id)) {}
  void Update() override {
    j_->Add(id_, "Update");
    if (spawn) {
      // Cleared before the creation so that one request makes one object, not one in each frame.
      spawn = false;
      GameObject::Create("late")->AddComponent<FrameOnly>(j_, "late");
    }
  }
  bool spawn = false;

 private:
  Journal* j_;
  std::string id_;
};
class LateOnly : public Component {
 public:
  LateOnly(Journal* j, std::string id) : j_(j), id_(std::move(id)) {}
  void LateUpdate() override { j_->Add(id_, "LateUpdate"); }

 private:
  Journal* j_;
  std::string id_;
};
// Overrides no hook. Its instances stand between the others to show that they neither add calls
// nor disturb the order.
class NoSteps : public Component {};

TEST(Lifecycle, PerStepHooksReachOnlyComponentsThatOverrideThem) {
  Journal j;
  Device device;
  Device::Scope scope(device);
  GameObject::Create("idle")->AddComponent<NoSteps>();
  auto* a = GameObject::Create("a")->AddComponent<FrameOnly>(&j, "a");
  GameObject::Create("b")->AddComponent<LateOnly>(&j, "b");
  GameObject::Create("idle2")->AddComponent<NoSteps>();
  auto* c = GameObject::Create("c")->AddComponent<FrameOnly>(&j, "c");
  a->spawn = true;
  device.Tick();
  // The object created during a's Update is missing here: its first Update comes in the next
  // frame.
  EXPECT_EQ(j.lines, (Lines{"a.Update", "c.Update", "b.LateUpdate"}));

  j.lines.clear();
  a->SetEnabled(false);
  device.Tick();
  EXPECT_EQ(j.lines, (Lines{"c.Update", "late.Update", "b.LateUpdate"}));

  j.lines.clear();
  a->SetEnabled(true);
  device.world().Destroy(c->gameObject());
  device.Tick();
  device.Tick();
  // Enabled again, a returns to its old place ahead of c. c still runs in the frame that destroys
  // it and is gone in the second.
  EXPECT_EQ(j.lines, (Lines{"a.Update", "c.Update", "late.Update", "b.LateUpdate", "a.Update", "late.Update",
                            "b.LateUpdate"}));
}

// A frame hook that switches other components (or itself) on or off while the frame runs.
class Switcher : public Component {
 public:
  Switcher(Journal* j, std::string id) : j_(j), id_(std::move(id)) {}
  void Update() override {
    j_->Add(id_, "Update");
    // Runs while the world is still going through the Update calls, which is the case under test.
    // The list is emptied afterwards, so a switch applies to one frame only.
    for (auto [target, on] : switches) target->SetEnabled(on);
    switches.clear();
  }
  std::vector<std::pair<Component*, bool>> switches;

 private:
  Journal* j_;
  std::string id_;
};

TEST(Lifecycle, ComponentsSwitchedDuringAFrameKeepTheLoopInStep) {
  Journal j;
  Device device;
  Device::Scope scope(device);
  // Kept in creation order, which is also the Update order: s[0] is a and s[4] is e.
  std::vector<Switcher*> s;
  for (const char* id : {"a", "b", "c", "d", "e"})
    s.push_back(GameObject::Create(id)->AddComponent<Switcher>(&j, id));
  device.Tick();
  j.lines.clear();

  // b turns itself off and d off: c still runs, d does not.
  s[1]->switches = {{s[1], false}, {s[3], false}};
  device.Tick();
  // b has already logged its call when it turns itself off, so its line remains.
  EXPECT_EQ(j.lines, (Lines{"a.Update", "b.Update", "c.Update", "e.Update"}));

  // c turns b (behind the loop) and d (ahead of it) back on: d runs this frame, b from the next.
  j.lines.clear();
  s[2]->switches = {{s[1], true}, {s[3], true}};
  device.Tick();
  // The second frame shows b back between a and c, not at the end.
  device.Tick();
  EXPECT_EQ(j.lines, (Lines{"a.Update", "c.Update", "d.Update", "e.Update", "a.Update", "b.Update",
                            "c.Update", "d.Update", "e.Update"}));

  // c turns itself off and on again in its own hook: nobody is called twice or skipped.
  j.lines.clear();
  s[2]->switches = {{s[2], false}, {s[2], true}};
  device.Tick();
  EXPECT_EQ(j.lines, (Lines{"a.Update", "b.Update", "c.Update", "d.Update", "e.Update"}));
}

TEST(Lifecycle, GetComponentFollowsComponentsComingAndGoing) {
  Journal j;
  Device device;
  Device::Scope scope(device);
  GameObject* go = GameObject::Create("go");
  // Asked before a Recorder exists, so that the miss can be remembered and must then be dropped by
  // the next line.
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  auto* first = go->AddComponent<Recorder>(&j, "first");
  auto* second = go->AddComponent<Recorder>(&j, "second");
  EXPECT_EQ(go->GetComponent<Recorder>(), first) << "a remembered miss is forgotten when one comes";
  EXPECT_EQ(go->GetComponent<Component>(), first) << "base classes find their derived components";
  device.world().Destroy(first);
  EXPECT_EQ(go->GetComponent<Recorder>(), first) << "still there until the frame ends";
  device.Tick();
  // With the first one gone the search moves on to the next in order of adding, for the base class
  // as well.
  EXPECT_EQ(go->GetComponent<Recorder>(), second);
  EXPECT_EQ(go->GetComponent<Component>(), second);
  device.world().Destroy(second);
  device.Tick();
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

TEST(Lifecycle, InactiveObjectsWaitForActivationAndChildrenFollowParents) {
  Journal j;  // outlives the device, whose teardown still reports
  Device device;
  Device::Scope scope(device);
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  // The parent is switched off before the component is added, which holds back even Awake.
  parent->SetActive(false);
  child->AddComponent<Recorder>(&j, "c");
  EXPECT_TRUE(j.lines.empty());
  device.Tick();
  EXPECT_TRUE(j.lines.empty());

  parent->SetActive(true);
  // Both hooks run inside SetActive, without a frame in between.
  EXPECT_EQ(j.lines, (Lines{"c.Awake", "c.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(j.Count("c.OnDisable"), 1u);
  // Turning off a parent leaves the child's own flag set; being active in the hierarchy also needs
  // the parents to be active.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
}

TEST(Lifecycle, DisabledComponentStartsOnlyWhenEnabled) {
  Journal j;  // outlives the device, whose teardown still reports
  Device device;
  Device::Scope scope(device);
  auto* r = GameObject::Create("x")->AddComponent<Recorder>(&j, "x");
  // Comes before the first frame, while Start is still pending.
  r->SetEnabled(false);
  device.Tick();
  EXPECT_EQ(j.Count("x.Start"), 0u);
  r->SetEnabled(true);
  device.Tick();
  // Start and the first Update share the frame after enabling, and the frame before left no Start
  // behind.
  EXPECT_EQ(j.Count("x.Start"), 1u);
  EXPECT_EQ(j.Count("x.Update"), 1u);
}

TEST(Lifecycle, SceneLoadKeepsObjectsMarkedToSurvive) {
  SceneManager::Register("TestSceneA", [] { GameObject::Create("fromA"); });
  SceneManager::Register("TestSceneB", [] { GameObject::Create("fromB"); });
  Device device;
  Device::Scope scope(device);
  // LoadNow switches at once, unlike LoadScene below, which only queues the change.
  ASSERT_TRUE(device.scenes().LoadNow("TestSceneA"));
  GameObject* keeper = GameObject::Create("keeper");
  GameObject::Create("child", keeper->transform())->MarkDontDestroyOnLoad();
  // A Ref can be tested after its object is destroyed, where a plain pointer would dangle.
  Ref<GameObject> fromA(device.world().Find("fromA"));

  SceneManager::LoadScene("TestSceneB");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "TestSceneA") << "the load waits for the end of the frame";
  device.Tick();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "TestSceneB");
  EXPECT_FALSE(fromA);
  EXPECT_NE(device.world().Find("keeper"), nullptr) << "marking a child keeps its whole root";
  EXPECT_NE(device.world().Find("fromB"), nullptr);
  // A name that was not registered is refused through the return value.
  EXPECT_FALSE(device.scenes().Load("NoSuchScene"));
}

// Looks for the part from within Awake, so the flag shows whether the children were there at that
// moment.
class NeedsSibling : public Component {
 public:
  bool sawSibling = false;
  void Awake() override { sawSibling = gameObject()->transform()->Find("part") != nullptr; }
};

TEST(Lifecycle, TemplatesAwakeAfterTheirHierarchyIsBuilt) {
  ObjectTemplates::Register("TestTemplate", [](GameObject& go) {
    // Added before the part exists on purpose: if Awake ran here, as it does for a plain
    // AddComponent, the search would fail. It has to wait until this function has returned.
    go.AddComponent<NeedsSibling>();
    GameObject::Create("part", go.transform());
  });
  Device device;
  Device::Scope scope(device);
  GameObject* go = ObjectTemplates::Instantiate("TestTemplate", {1, 2, 3}, Quaternion::identity());
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(go->GetComponent<NeedsSibling>()->sawSibling);
  EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
  EXPECT_EQ(ObjectTemplates::Instantiate("Missing", {}, {}), nullptr);
}

TEST(Lifecycle, EventSubscriptionsDetachWithTheirOwner) {
  Journal j;
  Device device;
  Device::Scope scope(device);
  Event<int> ev;
  int sum = 0;
  auto* owner = GameObject::Create("o")->AddComponent<Recorder>(&j, "o");
  // This subscription ends with its owner; the next has no owner and must be removed by its id.
  ev.Subscribe(owner, [&](int v) { sum += v; });
  auto id = ev.Subscribe([&](int v) { sum += 100 * v; });
  ev.Invoke(1);
  // The two handlers add 1 and 100.
  EXPECT_EQ(sum, 101);
  device.world().Destroy(owner->gameObject());
  device.Tick();
  ev.Unsubscribe(id);
  ev.Invoke(1);
  // The sum stays at 101 because one handler went with its owner and the other was unsubscribed.
  EXPECT_EQ(sum, 101);
  EXPECT_EQ(ev.Count(), 0u);
}

TEST(Lifecycle, HandlerMayUnsubscribeItselfDuringInvoke) {
  Event<> ev;
  int calls = 0;
  // Declared ahead of the handler, which captures it by reference and reads it only when called,
  // after Subscribe has filled it in.
  SubscriptionId id = 0;
  id = ev.Subscribe([&] {
    ++calls;
    ev.Unsubscribe(id);
  });
  ev.Invoke();
  ev.Invoke();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace bf
