// "Share run" on the shipped result and game-over screens: a button a finger can hit, and a tap
// on it reaches the program's share handler once, on either screen.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/engine_types.h"
#include "engine/world/world.h"
#include "game/game_types.h"
#include "game/menus/Finish.h"
#include "game/menus/GameOver.h"
#include "game/menus/ShareRun.h"
#include "support/fresh_game.h"

namespace {

TEST(ShareRunButton, ResultAndGameOverScreensEachHaveOneThatReachesTheHandler) {
  eng::RegisterEngineTypes();
  RegisterGameTypes();
  eng::Screen::SetSize(1080, 1920);
  for (bool result_screen : {true, false}) {
    SCOPED_TRACE(result_screen ? "result screen" : "game-over screen");
    FreshGameState fresh;
    eng::World world;
    eng::RegisterSceneFiles(world.scenes());
    ASSERT_TRUE(world.scenes().LoadSceneNow("Game Map"));
    world.Run(2);
    eng::Scene& scene = *world.active_scene();
    eng::Component* screen =
        result_screen ? static_cast<eng::Component*>(scene.FindObjectOfType<Finish>(true))
                      : scene.FindObjectOfType<GameOver>(true);
    ASSERT_NE(screen, nullptr);
    eng::Transform* share = screen->transform()->Find(result_screen ? "Card/Share" : "Share");
    ASSERT_NE(share, nullptr);
    ASSERT_NE(share->game_object()->GetComponent<ShareRun>(), nullptr);
    // The result screen opened by hand misses the stack chapter's answers; that is not this test.
    eng::LogCapture quiet(/*silence=*/true);
    int shared = 0;
    ShareRun::handler = [&shared] { ++shared; };
    screen->game_object()->SetActive(true);
    world.Run(2);
    const eng::Rect r = eng::RectTransform::Of(share->game_object())->GetScreenRect();
    // 44 points on a 390-point-wide phone is 122 pixels of this 1080-wide screen.
    EXPECT_GE(r.height, 122.f);
    EXPECT_GE(r.width, 122.f);
    const float x = r.x + r.width / 2, y = r.y + r.height / 2;
    world.input().PushPointer(eng::PointerKind::kDown, x, y);
    world.Frame(1.f / 60);
    world.input().PushPointer(eng::PointerKind::kUp, x, y);
    world.Run(2);
    EXPECT_EQ(shared, 1);
    ShareRun::handler = nullptr;
  }
}

}  // namespace
