// The running world's parts, reachable from every module. The module that runs the frame fills
// it in; the modules below reach the part they need here instead of including the world, so no
// module depends on one above it (an immediate-mode UI library keeps its context pointer at its
// base for the same reason). Only forward declarations: a module includes the header of the
// part it uses, and the module order says which it may see.
#pragma once

namespace eng {

struct Clock;
class Invoker;
class Sequencer;
class TweenRunner;
class PhysicsWorld;
class InputState;
class UiSystem;
class SceneManager;

struct Context {
  Clock* clock = nullptr;
  Invoker* invoker = nullptr;
  Sequencer* sequencer = nullptr;
  TweenRunner* tweens = nullptr;
  PhysicsWorld* physics = nullptr;
  InputState* input = nullptr;
  UiSystem* ui = nullptr;
  SceneManager* scenes = nullptr;
};

// Null while no world exists (static destruction, tools that only read data).
Context* CurrentContext();
// The current one; asserts that a world exists.
Context& Ctx();
// Installs `context`; null clears it.
void SetCurrentContext(Context* context);

}  // namespace eng
