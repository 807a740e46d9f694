/*
 * Keeps one process-wide pointer to the installed context; it is borrowed, so nothing here frees
 * it.
 */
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

void SetCurrentContext(Context* context) { g_context = context; }

}  // namespace eng
