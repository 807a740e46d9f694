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
  ++pose_version_;
  // Descendants are already dirty too, and their versions moved on when they became dirty: a
  // reader that kept a pose cleaned this node and its ancestors when it read it.
  if (world_dirty_) return;
  world_dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

namespace {
#if defined(__SSE__)
// Matrices as four columns in registers. Every product and construction below does, per element,
// exactly what glm's does, in the same order (a product's column i is a[0] * b[i][0] +
// a[1] * b[i][1] + a[2] * b[i][2] + a[3] * b[i][3], left to right), four elements at a time:
// every moved object's matrix is made again.
struct Columns {
  __m128 c[4];
};

Columns Load(const glm::mat4& m) {
  return {{_mm_loadu_ps(&m[0][0]), _mm_loadu_ps(&m[1][0]), _mm_loadu_ps(&m[2][0]),
           _mm_loadu_ps(&m[3][0])}};
}

__m128 Lane(__m128 v, int i) {
  switch (i) {
    case 0:
      return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0));
    case 1:
      return _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
    case 2:
      return _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
    default:
      return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3));
  }
}

Columns Product(const Columns& a, const Columns& b) {
  Columns r;
  for (int i = 0; i < 4; ++i) {
    __m128 column = _mm_mul_ps(a.c[0], Lane(b.c[i], 0));
    column = _mm_add_ps(column, _mm_mul_ps(a.c[1], Lane(b.c[i], 1)));
    column = _mm_add_ps(column, _mm_mul_ps(a.c[2], Lane(b.c[i], 2)));
    column = _mm_add_ps(column, _mm_mul_ps(a.c[3], Lane(b.c[i], 3)));
    r.c[i] = column;
  }
  return r;
}

// translate(I, p) * toMat4(q) * scale(I, s).
Columns Local(const Vec3& p, const Quat& q, const Vec3& s) {
  const __m128 e0 = _mm_setr_ps(1, 0, 0, 0), e1 = _mm_setr_ps(0, 1, 0, 0);
  const __m128 e2 = _mm_setr_ps(0, 0, 1, 0), e3 = _mm_setr_ps(0, 0, 0, 1);
  // translate: column 3 is m[0] * v[0] + m[1] * v[1] + m[2] * v[2] + m[3].
  __m128 t3 = _mm_mul_ps(e0, _mm_set1_ps(p.x));
  t3 = _mm_add_ps(t3, _mm_mul_ps(e1, _mm_set1_ps(p.y)));
  t3 = _mm_add_ps(t3, _mm_mul_ps(e2, _mm_set1_ps(p.z)));
  t3 = _mm_add_ps(t3, e3);
  const Columns t{{e0, e1, e2, t3}};
  // scale: columns m[0] * v[0], m[1] * v[1], m[2] * v[2], m[3].
  const Columns scale{{_mm_mul_ps(e0, _mm_set1_ps(s.x)), _mm_mul_ps(e1, _mm_set1_ps(s.y)),
                       _mm_mul_ps(e2, _mm_set1_ps(s.z)), e3}};
  return Product(Product(t, Load(glm::toMat4(q))), scale);
}

void Store(const Columns& m, glm::mat4* out) {
  for (int i = 0; i < 4; ++i) _mm_storeu_ps(&(*out)[i][0], m.c[i]);
}
#endif
}  // namespace

void Transform::Refresh() const {
#if defined(__SSE__)
  const Columns local = Local(local_position_, local_rotation_, local_scale_);
  Store(parent_ ? Product(Load(parent_->local_to_world()), local) : local, &world_);
#else
  glm::mat4 local = glm::translate(glm::mat4(1.f), local_position_) * glm::toMat4(local_rotation_) *
                    glm::scale(glm::mat4(1.f), local_scale_);
  world_ = parent_ ? parent_->local_to_world() * local : local;
#endif
  if (parent_) {
    // The same products, in the same order, as composing the chain on every read.
    world_rotation_ = parent_->rotation() * local_rotation_;
    world_scale_ = parent_->lossy_scale() * local_scale_;
  } else {
    world_rotation_ = local_rotation_;
    world_scale_ = local_scale_;
  }
  world_dirty_ = false;
}

glm::mat4 Transform::world_to_local() const { return glm::inverse(local_to_world()); }

void Transform::set_local_position(const Vec3& p) {
  local_position_ = p;
  MarkDirty();
}
void Transform::set_local_rotation(const Quat& q) {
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
  set_local_position(Vec3(parent_->world_to_local() * glm::vec4(p, 1.f)));
}

void Transform::set_rotation(const Quat& q) {
  set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  set_position(p);
  set_rotation(q);
}

void Transform::Translate(const Vec3& v) { set_position(position() + rotation() * v); }

void Transform::Rotate(const Vec3& euler, bool world_space) {
  Quat q = math::Euler(euler);
  if (world_space)
    set_rotation(q * rotation());
  else
    set_local_rotation(local_rotation_ * q);
}

void Transform::LookAt(const Vec3& point, const Vec3& up) {
  Vec3 dir = point - position();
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
  return glm::inverse(rotation()) * d;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= int(children_.size())) return nullptr;
  return children_[size_t(index)];
}

int Transform::sibling_index() const {
  const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>{};
  if (!parent_) {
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
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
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
  if (keep_world) {
    set_position(pos);
    set_rotation(rot);
    Vec3 ps = parent ? parent->lossy_scale() : Vec3(1.f);
    auto safe = [](float a, float b) { return b != 0.f ? a / b : a; };
    set_local_scale(Vec3(safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)));
  }
  go->RefreshActive();
}

}  // namespace eng
