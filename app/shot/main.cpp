// beachblend-shot: runs a scene headless like beachblend-sim, with the GPU renderer drawing every
// frame into an offscreen EGL context, and writes the last frame as a PNG. Progress is kept in
// memory only, so a shot never changes the player's saved game.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/shot/options.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/gpu/scene_renderer.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/headless_gl.h"
#include "engine/render/font.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/world/world.h"
#include "game/autoplay/Autoplay.h"
#include "game/autoplay/CafeVisit.h"
#include "game/game_types.h"

namespace {

constexpr float kFrameTime = 1.f / 60.f;

int Run(const ShotOptions& opt) {
  eng::Log::SetEchoInfo(opt.verbose);
  if (!opt.assets_dir.empty()) eng::Resources::SetRoot(opt.assets_dir);
  eng::Prefs::SetBackend(std::make_unique<eng::MemoryPrefs>());
  RegisterGameTypes();
  std::string font_error;
  if (!eng::LoadDefaultFont(&font_error))
    std::fprintf(stderr, "beachblend-shot: no font, text is left out: %s\n", font_error.c_str());

  std::string error;
  auto gl = eng::HeadlessGl::Create(opt.width, opt.height, &error, opt.msaa);
  if (!gl) {
    std::fprintf(stderr, "beachblend-shot: no GPU context: %s\n", error.c_str());
    return 1;
  }
  eng::Screen::SetSize(opt.width, opt.height);
  eng::SceneRenderer renderer;
  if (!renderer.Init(&error)) {
    std::fprintf(stderr, "beachblend-shot: %s\n", error.c_str());
    return 1;
  }

  int status = 0;
  {
    eng::World world(eng::WorldOptions{opt.seed});
    eng::RegisterSceneFiles(world.scenes());
    if (!opt.input_file.empty()) {
      std::ifstream in(opt.input_file, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      auto script = in ? eng::ScriptedInput::Parse(text.str(), &error) : std::nullopt;
      if (!script) {
        std::fprintf(stderr, "beachblend-shot: %s: %s\n", opt.input_file.c_str(),
                     in ? error.c_str() : "cannot read the input script");
        return 1;
      }
      world.input().Attach(std::move(*script));
    }
    if (!world.scenes().LoadSceneNow(opt.scene)) return 1;
    auto render = [&] {
      if (eng::Scene* scene = world.active_scene()) renderer.Render(*scene, opt.width, opt.height);
    };
    if (opt.autoplay) {
      // The bot plays; only the last frame is drawn (drawing every frame would be slow here).
      Autoplay bot;
      bot.set_whole_level(true);  // through the stack chapter and on past the result screen
      CafeVisit cafe;             // in the café ("Beach", or where a fourth level leads)
      auto step = [&] {
        eng::Scene* scene = world.active_scene();
        if (scene && scene->name() == "Beach")
          cafe.Step(world);
        else
          bot.Step(world);
      };
      for (int i = 0; i + 1 < opt.frames; ++i) {
        step();
        world.Frame(kFrameTime);
      }
      step();
      world.render_hook = render;
      world.Frame(kFrameTime);
    } else {
      world.render_hook = render;
      world.Run(opt.frames, kFrameTime);
    }

    std::vector<uint8_t> pixels;
    if (!gl->ReadPixels(&pixels) || !eng::WritePng(opt.out, opt.width, opt.height, pixels)) {
      std::fprintf(stderr, "beachblend-shot: cannot write %s\n", opt.out.c_str());
      status = 1;
    } else {
      eng::RenderStats s = renderer.stats();
      std::printf(
          "wrote %s: %dx%d, frame %d of scene %s, seed %llu, %d draw calls, %d instances "
          "(%s)\n",
          opt.out.c_str(), opt.width, opt.height, int(world.clock().frame_count), opt.scene.c_str(),
          (unsigned long long)opt.seed, s.draw_calls, s.instances, gl->renderer_name().c_str());
    }
    if (!world.quit_requested()) world.Quit();
  }
  renderer.Shutdown();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ShotOptions opt;
  std::string error;
  if (!ParseShotOptions(args, &opt, &error)) {
    std::fprintf(stderr, "beachblend-shot: %s\n\n%s", error.c_str(), ShotUsage());
    return 2;
  }
  if (opt.help) {
    std::printf("%s", ShotUsage());
    return 0;
  }
  return Run(opt);
}
