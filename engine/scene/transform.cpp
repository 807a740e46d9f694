/*
 * Holds each object's local pose and works out its world pose on demand. A setter stores the local
 * value and marks the subtree dirty; Refresh later combines it with the parent's world values,
 * which are brought up to date on the way. World setters convert to local values through the
 * parent first. Re-parenting changes the scene's root list as well as the child lists, so each
 * object is either a root or in one parent's children.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_changes.h"

namespace eng {

void Transform::MarkDirty() {
  // Counted even when the node is already dirty, so every change gives a new version.
  ++pose_version_;
  // Descendants are already dirty too, and their versions moved on when they became dirty: a
  // reader that kept a pose cleaned this node and its ancestors when it read it.
  if (world_dirty_) return;
  // Set before going down. The early return above relies on a dirty node having only dirty
  // descendants.
  world_dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

namespace {
// a * b, the same operations in the same order per element as glm's product (column i is
// a[0] * b[i][0] + a[1] * b[i][1] + a[2] * b[i][2] + a[3] * b[i][3], left to right), four
// elements at a time where the platform has them: every moved object's matrix is made again.
glm::mat4 Product(const glm::mat4& a, const glm::mat4& b) {
#if defined(__SSE__)
  // Unaligned loads, because glm::mat4 does not promise 16-byte alignment.
  const __m128 a0 = _mm_loadu_ps(&a[0][0]), a1 = _mm_loadu_ps(&a[1][0]);
  const __m128 a2 = _mm_loadu_ps(&a[2][0]), a3 = _mm_loadu_ps(&a[3][0]);
  glm::mat4 r;
  for (int i = 0; i < 4; ++i) {
    // Each result column is a mix of a's columns. If b's last column is (x, y, z, 1), the result's
    // is a0*x + a1*y + a2*z + a3, the moved origin.
    __m128 column = _mm_mul_ps(a0, _mm_set1_ps(b[i][0]));
    column = _mm_add_ps(column, _mm_mul_ps(a1, _mm_set1_ps(b[i][1])));
    column = _mm_add_ps(column, _mm_mul_ps(a2, _mm_set1_ps(b[i][2])));
    column = _mm_add_ps(column, _mm_mul_ps(a3, _mm_set1_ps(b[i][3])));
    _mm_storeu_ps(&r[i][0], column);
  }
  return r;
#else
  return a * b;
#endif
}
}  // namespace

void Transform::Refresh() const {
  // Scale applies first, then rotation, then translation. With scale 2, a quarter turn about z and
  // position (5,0,0), the point (1,0,0) goes to (2,0,0), (0,2,0) and then (5,2,0).
  glm::mat4 local = Product(
      Product(glm::translate(glm::mat4(1.f), local_position_), glm::toMat4(local_rotation_)),
      glm::scale(glm::mat4(1.f), local_scale_));
  if (parent_) {
    // The same products, in the same order, as composing the chain on every read.
    world_ = Product(parent_->local_to_world(), local);
    world_rotation_ = parent_->rotation() * local_rotation_;
    // Multiplied per axis, without regard to rotation, so it is approximate. Under a parent scaled
    // (2,1,1), a child turned 90 degrees about z reports (2,1,1), although its own x axis is not
    // stretched.
    world_scale_ = parent_->lossy_scale() * local_scale_;
  } else {
    world_ = local;
    world_rotation_ = local_rotation_;
    world_scale_ = local_scale_;
  }
  world_dirty_ = false;
}

// Inverted anew on each call; keep the result when converting many points.
glm::mat4 Transform::world_to_local() const { return glm::inverse(local_to_world()); }

void Transform::set_local_position(const Vec3& p) {
  local_position_ = p;
  MarkDirty();
}
void Transform::set_local_rotation(const Quat& q) {
  // Normalized so that repeated small rotations do not build up length errors.
  local_rotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::set_local_scale(const Vec3& s) {
  local_scale_ = s;
  MarkDirty();
}

void Transform::set_position(const Vec3& p) {
  if (!parent_) {
    set_local_position(p);
    return;
  }
  // For a parent at (10,0,0) with scale 2, the world point (14,0,0) becomes the local position
  // (2,0,0).
  set_local_position(Vec3(parent_->world_to_local() * glm::vec4(p, 1.f)));
}

void Transform::set_rotation(const Quat& q) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  set_position(p);
  set_rotation(q);
}

// v is along the object's own axes but in world units: the rotation turns it and scale does not
// stretch it.
void Transform::Translate(const Vec3& v) { set_position(position() + rotation() * v); }

void Transform::Rotate(const Vec3& euler, bool world_space) {
  Quat q = math::Euler(euler);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (world_space)
    set_rotation(q * rotation());
  else
    set_local_rotation(local_rotation_ * q);
}

void Transform::LookAt(const Vec3& point, const Vec3& up) {
  Vec3 dir = point - position();
  // A squared length, so points closer than about 1e-6 give no usable direction and the rotation
  // stays as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  set_rotation(math::LookRotation(dir, up));
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
  return Vec3(local_to_world() * glm::vec4(p, 1.f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  return Vec3(world_to_local() * glm::vec4(p, 1.f));
}
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
  // Uses rotation only: position and scale have no effect, and the length is kept.
  return glm::inverse(rotation()) * d;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= int(children_.size())) return nullptr;
  return children_[size_t(index)];
}

int Transform::sibling_index() const {
  const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>{};
  if (!parent_) {
    // A root has no sibling list of its own, so its index is its place among the scene's roots.
    const auto& roots = game_object()->scene()->roots();
    auto it = std::find(roots.begin(), roots.end(), game_object());
    return it == roots.end() ? -1 : int(it - roots.begin());
  }
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : int(it - list.begin());
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  // Starts at this, so a transform counts as its own child. SetParent relies on that to refuse
  // parenting to itself.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  // An empty path gives this transform, and "Arm/" gives the same as "Arm". At each level the
  // first child of that name is taken, with no return to a later one of the same name.
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->game_object()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

// Leaves the object neither a child nor a root and does not mark its pose dirty. The caller must
// attach it again or destroy it.
void Transform::DetachFromParent() {
  GameObject* go = game_object();
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_ = nullptr;
  } else {
    go->scene()->RemoveRoot(go);
  }
}

void Transform::SetParent(Transform* parent, bool keep_world) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  GameObject* go = game_object();
  // Read before the parent changes, as these getters combine with the current parent.
  Vec3 pos = position();
  Quat rot = rotation();
  Vec3 scale = lossy_scale();
  SceneChanges::NoteRelations();
  DetachFromParent();
  parent_ = parent;
  if (parent)
    parent->children_.push_back(this);
  else
    go->scene()->AddRoot(go);
  world_dirty_ = false;  // force MarkDirty to walk the subtree
  MarkDirty();
  // Otherwise the local values stay, and the object moves to the same offset under its new parent.
  if (keep_world) {
    set_position(pos);
    set_rotation(rot);
    Vec3 ps = parent ? parent->lossy_scale() : Vec3(1.f);
    // World scale 6 under a parent of 2 gives local 3. For a parent scale of 0 the world value is
    // used as it is, which avoids dividing by zero.
    auto safe = [](float a, float b) { return b != 0.f ? a / b : a; };
    set_local_scale(Vec3(safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)));
  }
  // The new parent may be inactive where the old one was active, or the other way round.
  go->RefreshActive();
}

}  // namespace eng
