#include "engine/core/context.h"

#include <cassert>

namespace eng {
namespace {
Context* g_context = nullptr;
}

Context* CurrentContext() { return g_context; }

Context& Ctx() {
  assert(g_context && "no engine world exists");
  return *g_context;
}

Context* SetCurrentContext(Context* context) {
  Context* previous = g_context;
  g_context = context;
  return previous;
}

}  // namespace eng
