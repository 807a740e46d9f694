// HubRecorder: stands in for whoever listens on the hub in a test. It listens on the slots the
// test names, keeps every call with its arguments in the order they arrived, answers queries
// with the test's own function, and takes its handlers out of the hub when it goes. Make it
// after the world (its listeners live in the world's templates scene, so scene changes during
// the test leave them alone).
//
//   game_test::HubRecorder hub;
//   hub.Listen(Common::OnGecisUIOpen);                                   // "OnGecisUIOpen(3)"
//   hub.Listen(Common::SpawnBlood, [](eng::Vec3) { return "blood"; });  // a line of its own
//   hub.Answer(Common::OnGetColor, [](int) { return eng::Color(1.f); });
//   ...
//   EXPECT_EQ(hub.Of(Common::OnGecisUIOpen), std::vector<int>{3});
//   EXPECT_EQ(hub.Joined(), "OnGecisUIOpen(3) blood");
//
// Lines go to a Recorder of the test's when one is given, so they interleave with its own
// (sounds, say). Queries asked are kept as calls but write no line.
#pragma once

#include <any>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/core/Common.h"
#include "tests/support/recorder.h"

namespace game_test {

// How one argument reads in a default line.
template <class T>
std::string HubText(const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return v ? "true" : "false";
  } else if constexpr (std::is_same_v<T, Fruits>) {
    return FruitsName(v);
  } else if constexpr (std::is_enum_v<T>) {
    return std::to_string(int(v));
  } else if constexpr (std::is_arithmetic_v<T>) {
    std::ostringstream out;
    out << v;
    return out.str();
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(v));
  } else if constexpr (std::is_same_v<T, eng::Vec3>) {
    return std::string("(") + HubText(v.x) + " " + HubText(v.y) + " " + HubText(v.z) + ")";
  } else if constexpr (std::is_same_v<T, ChapterInfo>) {
    return std::string("chapter ") + std::to_string(v._chapterIndex);
  } else if constexpr (std::is_same_v<T, SeedGateInfo>) {
    return v.name + " " + std::to_string(v.value);
  } else if constexpr (std::is_same_v<T, CountGateInfo>) {
    return std::string(v.multipy ? "x" : "+") + std::to_string(v.value) + " " + v.name;
  } else if constexpr (std::is_pointer_v<T> &&
                       (std::is_base_of_v<eng::Component, std::remove_pointer_t<T>> ||
                        std::is_same_v<eng::GameObject,
                                       std::remove_const_t<std::remove_pointer_t<T>>>)) {
    if (!v) return "null";
    if constexpr (std::is_base_of_v<eng::Component, std::remove_pointer_t<T>>)
      return v->game_object()->name();
    else
      return v->name();
  } else {
    return "?";  // the typed arguments (Of) still hold it
  }
}

namespace hub_detail_test {

// One listener per slot, so every call knows which slot it came through.
template <class R, class... Args>
class Tap : public eng::Component {
 public:
  std::function<R(Args...)> fn;
  R Hear(Args... args) { return fn(args...); }
};

}  // namespace hub_detail_test

class HubRecorder {
 public:
  struct Call {
    const void* slot;  // the slot's address: what Of and Count look for
    const char* slot_name;
    std::any args;  // a std::tuple of the argument values
  };

  explicit HubRecorder(eng::test::Recorder* log = nullptr) : log_(log ? log : &own_log_) {
    eng::Scene& templates = eng::World::Current().scenes().templates();
    holder_ = eng::Handle<eng::GameObject>(templates.CreateObject("HubRecorder", nullptr, true));
  }
  ~HubRecorder() {
    for (auto& r : registrations_)
      if (r.tap) r.remove();
    if (eng::GameObject* holder = holder_.get()) holder->scene()->Destroy(holder);
  }
  HubRecorder(const HubRecorder&) = delete;
  HubRecorder& operator=(const HubRecorder&) = delete;

  // Appends a listener; each call writes "Slot(arg arg)".
  template <class... Args>
  void Listen(Slot<void(Args...)>& slot) {
    const char* name = slot.name();
    Listen(slot, [name](const Args&... args) {
      std::string line = std::string(name) + "(";
      bool first = true;
      // Unused for a slot without arguments.
      [[maybe_unused]] auto add = [&](const std::string& part) {
        line += first ? part : " " + part;
        first = false;
      };
      (add(HubText(args)), ...);
      return line + ")";
    });
  }
  // Appends a listener; each call writes the line `format` makes of the arguments.
  template <class... Args, class Format>
  void Listen(Slot<void(Args...)>& slot, Format format) {
    using T = hub_detail_test::Tap<void, Args...>;
    T* tap = MakeTap<T>(slot);
    tap->fn = [this, &slot, format](Args... args) {
      Keep(slot, std::tuple<std::decay_t<Args>...>(args...));
      log_->Add(std::string(format(args...)));
    };
    slot.Append(tap, &T::Hear);
  }
  // Takes the query over (as its one owner would) and answers with `answer`.
  template <class R, class... Args, class Answerer>
  void Answer(Query<R(Args...)>& query, Answerer answer) {
    using T = hub_detail_test::Tap<R, Args...>;
    T* tap = MakeTap<T>(query);
    tap->fn = [this, &query, answer](Args... args) -> R {
      Keep(query, std::tuple<std::decay_t<Args>...>(args...));
      return answer(args...);
    };
    query.Assign(tap, &T::Hear);
  }

  const std::vector<Call>& calls() const { return calls_; }
  template <class R, class... Args>
  int Count(const hub_detail::HandlerList<R, Args...>& slot) const {
    int n = 0;
    for (const Call& c : calls_) n += c.slot == &slot;
    return n;
  }
  // The arguments of every call through `slot`, in order: the values themselves for a
  // one-argument slot, tuples otherwise.
  template <class R, class... Args>
  auto Of(const hub_detail::HandlerList<R, Args...>& slot) const {
    using Tuple = std::tuple<std::decay_t<Args>...>;
    if constexpr (sizeof...(Args) == 1) {
      std::vector<std::tuple_element_t<0, Tuple>> out;
      for (const Call& c : calls_)
        if (c.slot == &slot) out.push_back(std::get<0>(std::any_cast<const Tuple&>(c.args)));
      return out;
    } else {
      std::vector<Tuple> out;
      for (const Call& c : calls_)
        if (c.slot == &slot) out.push_back(std::any_cast<const Tuple&>(c.args));
      return out;
    }
  }
  // One member of the argument of every call through `slot` ("the chapter numbers").
  template <class A, class M>
  std::vector<M> Of(const Slot<void(A)>& slot, M A::*member) const {
    std::vector<M> out;
    for (const A& a : Of(slot)) out.push_back(a.*member);
    return out;
  }

  eng::test::Recorder& log() { return *log_; }
  std::string Joined() const { return log_->Joined(); }
  // Forgets the calls and the lines (the listeners stay).
  void Clear() {
    calls_.clear();
    log_->Clear();
  }

 private:
  struct Registration {
    eng::Handle<eng::Component> tap;
    std::function<void()> remove;
  };

  template <class T, class S>
  T* MakeTap(S& slot) {
    T* tap = holder_->AddComponent<T>();
    registrations_.push_back(
        {eng::Handle<eng::Component>(tap), [&slot, tap] { slot.Remove(tap, &T::Hear); }});
    return tap;
  }
  template <class R, class... Args, class Tuple>
  void Keep(const hub_detail::HandlerList<R, Args...>& slot, Tuple args) {
    calls_.push_back({&slot, slot.name(), std::any(std::move(args))});
  }

  eng::test::Recorder own_log_;
  eng::test::Recorder* log_;
  eng::Handle<eng::GameObject> holder_;
  std::vector<Registration> registrations_;
  std::vector<Call> calls_;
};

}  // namespace game_test
