// Base of everything that lives in a scene and can be destroyed (game objects and components),
// and the process-wide registry that turns handles into pointers. A registry slot is reused with
// a new generation, so a handle to a destroyed object resolves to nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  // True between Destroy() and the end of the frame, when the object is actually removed.
  bool destroy_pending() const { return destroy_pending_; }
  // How faults in this object's hooks are named in the log ("Type.Hook on 'Path'" for
  // components).
  virtual std::string HookLabel(const char* hook) const { return hook; }

 protected:
  friend class Scene;
  friend class GameObject;
  bool destroy_pending_ = false;

 private:
  ObjectId id_;
};

namespace registry {
Object* Resolve(ObjectId id);
// Live objects, for leak checks in tests.
size_t LiveCount();
// Objects destroyed so far in this process. A holder of raw pointers to many objects (the tween
// runner) checks them against their ids only when this has moved since it last did.
uint64_t DestroyedCount();
}  // namespace registry

}  // namespace eng
