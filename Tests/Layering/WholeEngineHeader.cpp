// Built with brenvik::engine alone: the one include is whole and stands on its own in the tree.
#include <brenvik.h>

namespace
{
	[[maybe_unused]] int RunTheSmallestGame(int i_argumentCount, char** i_arguments)
	{
		class cGame final : public brenvik::Application::iApplication
		{
			brenvik::cOutcome Initialize() override { return brenvik::Application::DebugViews::StartDrawing(); }
			brenvik::cOutcome CleanUp() override { return brenvik::Outcomes::Success; }
		};
		return brenvik::Application::RunGame<cGame>(i_argumentCount, i_arguments, "Game", "Game 1.0");
	}
}
