#include <Application/Clock.h>
#include <Application/DeterministicRun.h>
#include <Application/Gamepad.h>
#include <Application/iApplication.h>
#include <Application/Keyboard.h>
#include <Application/Mouse.h>
#include <Graphics/Renderer.h>

#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Application::Keyboard::eKey;
		namespace DeterministicRun = Application::DeterministicRun;

		class DeterministicRunTest : public testing::Test
		{
		protected:
			DeterministicRunTest()
			{
				Application::Keyboard::Reset();
				Application::Gamepad::Reset();
				Application::Mouse::Reset();
			}
			~DeterministicRunTest() override
			{
				DeterministicRun::Reset();
				Application::Keyboard::Reset();
				Application::Gamepad::Reset();
				Application::Mouse::Reset();
			}
		};

		// Records, step by step, which keys were down when the step ran.
		class cKeyRecordingApplication final : public Application::iApplication
		{
		public:
			float GetSimulationStepPeriod() const override { return 1.0f / 60.0f; }
			void AdvanceByFrameTime(float) override { ++m_passCount; }
			void StepSimulation(float) override
			{
				m_stepKeys.push_back(std::string(Application::Keyboard::IsDown(eKey::Right) ? "Right" : "") +
					(Application::Keyboard::IsDown(eKey::Space) ? "+Space" : ""));
			}
			cOutcome Initialize() override { return Outcomes::Success; }
			cOutcome CleanUp() override { return Outcomes::Success; }
			const char* GetWindowTitle() const override { return "replay test"; }
			const char* GetWindowClassLabel() const override { return "replay test class"; }

			int m_passCount = 0;
			std::vector<std::string> m_stepKeys;
		};

		// Presses keys as a player would, between passes, in a live run, and notes what each
		// reader of the keys saw at which step, whenever it changed.
		class cKeyReadersApplication final : public Application::iApplication
		{
		public:
			float GetSimulationStepPeriod() const override { return 1.0f / 60.0f; }
			void AdvanceByFrameTime(float) override
			{
				if (!DeterministicRun::IsReplaying())
				{
					Application::Keyboard::SetKeyDown(eKey::Right, m_steps >= 5 && m_steps < 20);
					Application::Keyboard::SetKeyDown(eKey::Space, m_steps >= 12 && m_steps < 14);
				}
			}
			void ReactToInput() override { Note(m_react, "pass before step", m_steps + 1); }
			void StepSimulation(float) override { Note(m_step, "step", ++m_steps); }
			void ApplyInputAfterSteps() override
			{
				Note(m_input, "input after step", m_steps);
				if (m_steps >= 30)
				{
					RequestExit(0);
				}
			}
			cOutcome Initialize() override { return Outcomes::Success; }
			cOutcome CleanUp() override { return Outcomes::Success; }
			const char* GetWindowTitle() const override { return "replay test"; }
			const char* GetWindowClassLabel() const override { return "replay test class"; }

			std::vector<std::string> m_seen;

		private:
			void Note(std::string& io_last, const char* i_reader, const uint64_t i_step)
			{
				const std::string keys = std::string(Application::Keyboard::IsDown(eKey::Right) ? "Right" : "") +
					(Application::Keyboard::IsDown(eKey::Space) ? "+Space" : "");
				if (keys != io_last)
				{
					m_seen.push_back(std::string(i_reader) + " " + std::to_string(i_step) + ": " + keys);
					io_last = keys;
				}
			}

			uint64_t m_steps = 0;
			std::string m_react, m_step, m_input;
		};

		// Runs the loop on its own thread until the application asks to exit.
		void RunLoop(Application::iApplication& io_application)
		{
			std::thread loop([&io_application] { io_application.RunApplicationLoop(); });
			loop.join();
		}
	}

	namespace
	{
		// Plays i_replay through i_steps while recording, as the loop does it: each pass reads and records the input
		// as far as the steps done. What i_describe saw after each step's input was set.
		std::vector<std::string> PlayAndRecord(
			const std::string& i_replay, const uint64_t i_steps, const std::function<std::string()>& i_describe)
		{
			std::string problem;
			EXPECT_TRUE(DeterministicRun::ParseReplay(i_replay, "r", problem)) << problem;
			DeterministicRun::StartRecording(nullptr);
			DeterministicRun::BeginLoop(1.0f / 60.0f);
			std::vector<std::string> seen;
			for (uint64_t stepsDone = 1; stepsDone <= i_steps; ++stepsDone)
			{
				DeterministicRun::ReplayThrough(stepsDone);
				seen.push_back(i_describe());
				DeterministicRun::EndSteps(stepsDone);
			}
			return seen;
		}
	}

	TEST_F(DeterministicRunTest, ReplayTextIsReadStrictlyWithTheLineOfTheFirstProblem)
	{
		struct sCase
		{
			const char* text;
			const char* problem;
		};
		const sCase cases[] = {
			{"parvelle-replay 1\n1 Right\n# a comment\n\n30 Right Space\r\n45 end\n", ""},
			{"parvelle-replay 1\n5 end", ""},
			{"", "r:1: a replay starts with the line \"parvelle-replay 1\""},
			{"parvelle-replay 3\n5 end\n", "r:1: a replay starts with the line \"parvelle-replay 1\""},
			{"parvelle-replay 1\n1 Right\n", "r: the replay has no end line (\"<step> end\")"},
			{"parvelle-replay 1\n0 Right\n5 end\n",
				"r:2: a line must start with a step number of at least 1, not \"0\""},
			{"parvelle-replay 1\nx Right\n", "r:2: a line must start with a step number of at least 1, not \"x\""},
			{"parvelle-replay 1\n4 Right\n4 Left\n", "r:3: step 4 does not come after step 4"},
			{"parvelle-replay 1\n4 Escape\n4 end\n", ""},
			{"parvelle-replay 1\n4 Escape\n3 end\n", "r:3: step 3 does not come after step 4"},
			{"parvelle-replay 1\n4 A\n4 D\n", "r:3: step 4 does not come after step 4"},
			// 24 hours of steps at most: --verify would run a longer one for days.
			{"parvelle-replay 1\n4 A\n5184000 end\n", ""},
			{"parvelle-replay 1\n4 A\n# long\n5184001 end\n",
				"r:4: step 5184001 is beyond the last step a replay may have, 5184000 (24 hours at 60 steps a "
				"second)"},
			{"parvelle-replay 1\n18446744073709551615 A\n18446744073709551615 end\n",
				"r:2: step 18446744073709551615 is beyond the last step a replay may have, 5184000 (24 hours at 60 "
				"steps a second)"},
			{"parvelle-replay 1\n4 Jump\n", "r:2: there is no key \"Jump\""},
			{"parvelle-replay 1\n4 rihgt\n", "r:2: there is no key \"rihgt\" (did you mean Right?)"},
			{"parvelle-replay 1\n4 \"Left Shfit\"\n",
				"r:2: there is no key \"Left Shfit\" (did you mean \"Left Shift\"?)"},
			{"parvelle-replay 1\n4 end\n5 Right\n", "r:3: nothing may follow the end line"},
			{"parvelle-replay 1\n4 end now\n", "r:2: the end line names nothing after \"end\""},
			{"parvelle-replay 1\n2 F5 \"Left Shift\" \"Keypad 4\" GamepadSouth GamepadBack\n3 space w\n4 end\n", ""},
			{"parvelle-replay 1\n2 Left Shift\n4 end\n", "r:2: there is no key \"Shift\""},
			{"parvelle-replay 1\n2 \"Left Shift\"x\n4 end\n", "r:2: there is no key \"\\\"Left\" (did you mean Left?)"},
			{"parvelle-replay 1\n2 GamepadSouthWest\n4 end\n",
				"r:2: there is no key \"GamepadSouthWest\" (did you mean GamepadSouth?)"},
			{"parvelle-replay 1\n2 \"\" Right\n4 end\n", "r:2: there is no key \"\\\"\\\"\""},
			// Quoted, it is the key End, not the end mark.
			{"parvelle-replay 1\n2 \"end\"\n4 end\n", ""},
			// Version 2: what the run acted on before the steps, and presses let go between steps.
			{"parvelle-replay 2\nkeys jump W \"Left Shift\"\nkeys quit\nset jumpAssist true\n2 Right +W +\"Left "
			 "Shift\"\n4 end\n",
				""},
			{"parvelle-replay 1\n2 +W\n4 end\n", "r:2: there is no key \"+W\""},
			{"parvelle-replay 1\nkeys jump W\n4 end\n",
				"r:2: a line must start with a step number of at least 1, not \"keys\""},
			{"parvelle-replay 2\n2 Right\nkeys jump W\n4 end\n",
				"r:3: a line must start with a step number of at least 1, not \"keys\""},
			{"parvelle-replay 2\nkeys jump Jump\n4 end\n", "r:2: there is no key \"Jump\" to bind to \"jump\""},
			{"parvelle-replay 2\nkeys\n4 end\n", "r:2: a \"keys\" line names what it sets"},
			{"parvelle-replay 2\nset jumpAssist\n4 end\n", "r:2: a \"set\" line gives one value to \"jumpAssist\""},
			{"parvelle-replay 2\n2 +Jump\n4 end\n", "r:2: there is no key \"Jump\""},
			{"parvelle-replay 2\n2 + W\n4 end\n", "r:2: there is no key \"+\""},
			// The mouse: its button by name, the pointer's place as @x,y once a line, in version 2.
			{"parvelle-replay 2\n2 MouseLeft @0,65535\n3 +MouseLeft\n4 @17,3 Right\n5 end\n", ""},
			{"parvelle-replay 2\n2 @17\n5 end\n",
				"r:2: a step line places the pointer once, as @X,Y with each from 0 to 65535, not \"@17\""},
			{"parvelle-replay 2\n2 @1,2 @3,4\n5 end\n",
				"r:2: a step line places the pointer once, as @X,Y with each from 0 to 65535, not \"@3,4\""},
			{"parvelle-replay 2\n2 @65536,0\n5 end\n",
				"r:2: a step line places the pointer once, as @X,Y with each from 0 to 65535, not \"@65536,0\""},
			{"parvelle-replay 2\n2 @-1,0\n5 end\n",
				"r:2: a step line places the pointer once, as @X,Y with each from 0 to 65535, not \"@-1,0\""},
			{"parvelle-replay 1\n2 @1,2\n5 end\n", "r:2: there is no key \"@1,2\""},
		};
		for (const sCase& c : cases)
		{
			std::string problem;
			EXPECT_EQ(DeterministicRun::ParseReplay(c.text, "r", problem), *c.problem == '\0') << c.text;
			EXPECT_EQ(problem, c.problem) << c.text;
			DeterministicRun::Reset();
		}
	}

	// A word the parser refuses reaches the terminal and the log: it is quoted short, and bytes that
	// would act on the terminal or cut the message are escaped.
	TEST_F(DeterministicRunTest, ARefusedWordIsQuotedShortWithItsNonPrintingBytesEscaped)
	{
		const std::string longWord(10'000'000, 'K');
		const struct
		{
			std::string line;
			std::string problem;
		} cases[] = {
			{"4 " + longWord, "r:2: there is no key \"" + longWord.substr(0, 40) + "\"... (10000000 bytes)"},
			{longWord + "1",
				"r:2: a line must start with a step number of at least 1, not \"" + longWord.substr(0, 40) +
					"\"... (10000001 bytes)"},
			{"4 \x1b]0;owned\x07", "r:2: there is no key \"\\x1b]0;owned\\x07\""},
			{std::string("4 Ri\0ght", 8), "r:2: there is no key \"Ri\\x00ght\" (did you mean Right?)"},
			{"4 \"\\\xc3\xa9", "r:2: there is no key \"\\\"\\\\\\xc3\\xa9\""},
		};
		for (const auto& c : cases)
		{
			std::string problem;
			EXPECT_FALSE(DeterministicRun::ParseReplay("parvelle-replay 1\n" + c.line + "\n5 end\n", "r", problem));
			EXPECT_EQ(problem, c.problem);
			DeterministicRun::Reset();
		}
	}

	// A replay the game wrote is far smaller: a file beyond the cap is refused from its size, unread.
	TEST_F(DeterministicRunTest, AReplayFileLargerThanAnyTheGameWritesIsRefusedFromItsSize)
	{
		const Testing::cScratchDirectory directory;
		directory.WriteFile("huge.replay", "parvelle-replay 1\n5 end\n");
		std::filesystem::resize_file("huge.replay", DeterministicRun::LargestReplayFile + 1);
		std::string problem;
		EXPECT_FALSE(DeterministicRun::LoadReplay("huge.replay", problem));
		EXPECT_EQ(problem,
			"Failed to read the file \"huge.replay\": its size of 67108865 bytes is more than such a file can hold (at "
			"most 67108864 bytes)");
		EXPECT_FALSE(DeterministicRun::IsReplaying());
	}

	TEST_F(DeterministicRunTest, AReplayRunsOneStepPerPassWithItsKeysAndAsksToExitAtItsLastStep)
	{
		std::string problem;
		ASSERT_TRUE(
			DeterministicRun::ParseReplay("parvelle-replay 1\n2 Right\n4 Right Space\n5\n6 end\n", "r", problem))
			<< problem;
		ASSERT_TRUE(Renderer::s_frameIsFilled.Create(Sync::eResetMode::Manual, Sync::eStartState::Clear));
		ASSERT_TRUE(Renderer::s_frameMayBeFilled.Create(Sync::eResetMode::Manual, Sync::eStartState::Set));
		Clock::s_ticksPerSecond = 1000000000;
		cKeyRecordingApplication application;
		// The machine's speed does not matter: the loop runs on the replay's clock. A line's keys
		// are read before the step after it, as a live run read and recorded them.
		RunLoop(application);
		EXPECT_EQ(application.m_stepKeys, (std::vector<std::string>{"", "", "Right", "Right", "Right+Space", ""}));
		EXPECT_EQ(application.m_passCount, 6);
		Renderer::s_frameIsFilled.Close();
		Renderer::s_frameMayBeFilled.Close();
	}

	TEST_F(DeterministicRunTest, ARecordingWritesEachChangeOfTheKeysAsAReplayLine)
	{
		DeterministicRun::StartRecording("unused");
		DeterministicRun::EndSteps(1);
		Application::Keyboard::SetKeyDown(eKey::Right, true);
		DeterministicRun::EndSteps(3);
		DeterministicRun::EndSteps(4);
		Application::Keyboard::SetKeyDown(eKey::Space, true);
		DeterministicRun::EndSteps(9);
		Application::Keyboard::SetKeyDown(eKey::Right, false);
		Application::Keyboard::SetKeyDown(eKey::Space, false);
		DeterministicRun::EndSteps(12);
		DeterministicRun::EndSteps(20);
		const std::string recording = DeterministicRun::FormatRecording();
		EXPECT_EQ(recording, "parvelle-replay 2\n3 Right\n9 Space Right\n12\n20 end\n");
		std::string problem;
		EXPECT_TRUE(DeterministicRun::ParseReplay(recording, "recording", problem)) << problem;
	}

	// Whatever reads the keys (the pass, a step, the input after the steps), a recorded live run
	// and its replay see the same keys at the same steps.
	TEST_F(DeterministicRunTest, ARecordedRunAndItsReplaySeeTheSameKeysAtTheSameSteps)
	{
		ASSERT_TRUE(Renderer::s_frameIsFilled.Create(Sync::eResetMode::Manual, Sync::eStartState::Clear));
		ASSERT_TRUE(Renderer::s_frameMayBeFilled.Create(Sync::eResetMode::Manual, Sync::eStartState::Set));
		ASSERT_TRUE(Clock::QueryFrequency(Clock::s_ticksPerSecond));
		DeterministicRun::StartRecording(nullptr);
		cKeyReadersApplication live;
		RunLoop(live);
		const std::string recording = DeterministicRun::FormatRecording();
		DeterministicRun::Reset();
		Application::Keyboard::Reset();

		std::string problem;
		ASSERT_TRUE(DeterministicRun::ParseReplay(recording, "recording", problem)) << problem;
		cKeyReadersApplication replayed;
		RunLoop(replayed);
		EXPECT_EQ(replayed.m_seen, live.m_seen) << recording;
		EXPECT_NE(live.m_seen.size(), 0u);
		Renderer::s_frameIsFilled.Close();
		Renderer::s_frameMayBeFilled.Close();
	}

	// A replay written with a pad and keys outside the game's defaults plays and records the same.
	TEST_F(DeterministicRunTest, AnyNamedKeyAndThePadsControlsAreReplayedAndRecordedByName)
	{
		const std::string replay = "parvelle-replay 1\n2 W \"Left Shift\" GamepadRight\n3 \"Left Shift\" GamepadSouth\n"
								   "5 GamepadStart GamepadBack\n6\n7 end\n";
		const std::vector<std::string> seen = PlayAndRecord(replay, 7,
			[]
			{
				return std::string(Application::Keyboard::IsDown(eKey::W) ? "W" : "") +
					(Application::Keyboard::IsDown(eKey::LeftShift) ? "+Shift" : "") +
					(Application::Gamepad::IsDown(Application::Gamepad::eControl::Right) ? "+PadRight" : "") +
					(Application::Gamepad::IsDown(Application::Gamepad::eControl::South) ? "+PadSouth" : "") +
					(Application::Gamepad::IsDown(Application::Gamepad::eControl::Start) ? "+PadStart" : "");
			});
		EXPECT_EQ(seen,
			(std::vector<std::string>{
				"", "W+Shift+PadRight", "+Shift+PadSouth", "+Shift+PadSouth", "+PadStart", "", ""}));
		EXPECT_EQ(DeterministicRun::FormatRecording(), "parvelle-replay 2" + replay.substr(replay.find('\n')));
	}

	// Found by fuzzing: a run whose keys change in its last step (Escape pressed to quit) wrote a
	// recording that could not be replayed.
	TEST_F(DeterministicRunTest, ARecordingWhoseKeysChangeInItsLastStepReadsBack)
	{
		DeterministicRun::StartRecording("unused");
		DeterministicRun::EndSteps(1);
		Application::Keyboard::SetKeyDown(eKey::Escape, true);
		DeterministicRun::EndSteps(2);
		const std::string recording = DeterministicRun::FormatRecording();
		EXPECT_EQ(recording, "parvelle-replay 2\n2 Escape\n2 end\n");
		std::string problem;
		EXPECT_TRUE(DeterministicRun::ParseReplay(recording, "recording", problem)) << problem;
	}

	// A press and its release between two steps left nothing in a recording; a replay of
	// version 2 carries it, and what the run acted on, and plays with those wherever it is played.
	TEST_F(DeterministicRunTest, APressLetGoBetweenStepsAndThePinnedValuesAreRecordedAndReplayed)
	{
		DeterministicRun::StartRecording(nullptr);
		std::vector<Application::Keyboard::eKey> keys = {eKey::W};
		DeterministicRun::PinKeys("jump", {eKey::Space}, keys);
		EXPECT_TRUE(DeterministicRun::PinBool("jumpAssist", true, false));
		DeterministicRun::EndSteps(1);
		Application::Keyboard::SetKeyDown(eKey::W, true);
		Application::Keyboard::SetKeyDown(eKey::W, false);
		Application::Keyboard::SetKeyDown(eKey::LeftShift, true);
		DeterministicRun::EndSteps(2);
		Application::Keyboard::SetKeyDown(eKey::LeftShift, false);
		Application::Keyboard::SetKeyDown(eKey::LeftShift, true);
		DeterministicRun::EndSteps(3);
		Application::Keyboard::SetKeyDown(eKey::LeftShift, false);
		DeterministicRun::EndSteps(4);
		const std::string recording = DeterministicRun::FormatRecording();
		EXPECT_EQ(recording,
			"parvelle-replay 2\nkeys jump W\nset jumpAssist true\n2 \"Left Shift\" +W\n"
			"3 \"Left Shift\" +\"Left Shift\"\n4\n4 end\n");
		DeterministicRun::Reset();

		std::string problem;
		ASSERT_TRUE(DeterministicRun::ParseReplay(recording, "r", problem)) << problem;
		std::vector<Application::Keyboard::eKey> replayed = {eKey::Up};
		DeterministicRun::PinKeys("jump", {eKey::Space}, replayed);
		EXPECT_EQ(replayed, keys) << "the replay's keys, not this machine's";
		std::vector<Application::Keyboard::eKey> unnamed = {eKey::Up};
		DeterministicRun::PinKeys("dash", {eKey::D}, unnamed);
		EXPECT_EQ(unnamed, std::vector<Application::Keyboard::eKey>{eKey::D}) << "an action it has no line for";
		EXPECT_TRUE(DeterministicRun::PinBool("jumpAssist", false, false));
		EXPECT_TRUE(DeterministicRun::PinBool("other", false, true)) << "a value it has no line for";
		const uint32_t wPresses = Application::Keyboard::GetPressCount(eKey::W);
		const uint32_t shiftPresses = Application::Keyboard::GetPressCount(eKey::LeftShift);
		DeterministicRun::ReplayThrough(2);
		EXPECT_EQ(Application::Keyboard::GetPressCount(eKey::W), wPresses + 1);
		EXPECT_FALSE(Application::Keyboard::IsDown(eKey::W));
		DeterministicRun::ReplayThrough(3);
		EXPECT_EQ(Application::Keyboard::GetPressCount(eKey::LeftShift), shiftPresses + 2);
		EXPECT_TRUE(Application::Keyboard::IsDown(eKey::LeftShift));

		DeterministicRun::Reset();
		ASSERT_TRUE(DeterministicRun::ParseReplay("parvelle-replay 1\n4 end\n", "r", problem)) << problem;
		std::vector<Application::Keyboard::eKey> local = {eKey::Up};
		DeterministicRun::PinKeys("jump", {eKey::Space}, local);
		EXPECT_EQ(local, std::vector<Application::Keyboard::eKey>{eKey::Up}) << "version 1 plays with this machine's";
		EXPECT_TRUE(DeterministicRun::PinBool("jumpAssist", true, false));
		EXPECT_TRUE(DeterministicRun::IsReplayingKeysOnly());
	}
}

namespace brenvik
{
	// A setting that replays began to name later: only a replay that names it, or a live run, acts on a value
	// other than the one every replay before it played with.
	TEST_F(DeterministicRunTest, ALaterSettingPlaysAsBeforeInEveryReplayThatDoesNotNameIt)
	{
		const struct
		{
			const char* replay;
			bool expected;
		} cases[] = {
			{nullptr, true},
			{"parvelle-replay 1\n4 end\n", false},
			{"parvelle-replay 2\nset jumpAssist true\n4 end\n", false},
			{"parvelle-replay 2\nset fairRestarts true\n4 end\n", true},
			{"parvelle-replay 2\nset fairRestarts false\n4 end\n", false},
		};
		for (const auto& one : cases)
		{
			DeterministicRun::Reset();
			std::string problem;
			ASSERT_TRUE(one.replay == nullptr || DeterministicRun::ParseReplay(one.replay, "r", problem)) << problem;
			DeterministicRun::StartRecording(nullptr);
			EXPECT_EQ(DeterministicRun::PinLaterBool("fairRestarts", true, false), one.expected)
				<< (one.replay ? one.replay : "a live run");
			EXPECT_NE(DeterministicRun::FormatRecording().find(
						  one.expected ? "\nset fairRestarts true\n" : "\nset fairRestarts false\n"),
				std::string::npos)
				<< "a recording keeps what the run acted on";
		}
		DeterministicRun::Reset();
	}
}

namespace brenvik
{
	// One run cut from a long recording starts with what was held, and the press that began it.
	TEST_F(DeterministicRunTest, APartOfARecordingStartsWithWhatWasHeldAndAPress)
	{
		using DeterministicRun::sKeyChange;
		const auto key = [](const eKey i_key)
		{
			return static_cast<uint16_t>(i_key);
		};
		const uint16_t back =
			static_cast<uint16_t>(Application::Keyboard::KeyCount + size_t(Application::Gamepad::eControl::Back));
		const sKeyChange changes[] = {
			{2, key(eKey::Right), true},
			{3, key(eKey::A), true},
			{4, key(eKey::Space), true},
			{4, key(eKey::Space), false},
			// At the cut: A let go, Space pressed and let go, R pressed; Right stays held from before.
			{10, key(eKey::A), false},
			{10, key(eKey::Space), true},
			{10, key(eKey::Space), false},
			{10, key(eKey::R), true},
			{12, key(eKey::R), false},
			{15, key(eKey::Right), false},
			{40, key(eKey::Left), true},
		};
		EXPECT_EQ(DeterministicRun::FormatReplayFrom(changes, std::size(changes), 10, 20, back),
			"parvelle-replay 2\n1 R Right +Space +GamepadBack\n3 Right\n6\n11 end\n");
		// A press of what is held already is a press all the same.
		EXPECT_EQ(DeterministicRun::FormatReplayFrom(changes, std::size(changes), 5, 6, key(eKey::A)),
			"parvelle-replay 2\n1 A Right +A\n2 end\n");
	}

	namespace
	{
		// The pointer's place and the button as a step sees them: "x,y" and "+down", "+pressed" for a press since
		// the last look.
		std::string DescribeMouse()
		{
			const Application::Mouse::sPoint pointer = Application::Mouse::GetPointer();
			const uint16_t button = Application::Mouse::GetLeftButtonState();
			return std::to_string(pointer.x) + "," + std::to_string(pointer.y) +
				((button & Application::Keyboard::DownBit) ? "+down" : "") +
				((button & Application::Keyboard::PressedSinceLastQueryBit) ? "+pressed" : "");
		}
	}

	TEST_F(DeterministicRunTest, AReplaysPointerLinesGiveThePlaceAndClicksOfEachStepAndARecordingOfItWritesThemAgain)
	{
		const std::string replay =
			"parvelle-replay 2\n2 @320,200\n3 MouseLeft\n4 MouseLeft @330,204\n5 +MouseLeft\n6 Return @0,0\n7 end\n";
		EXPECT_EQ(PlayAndRecord(replay, 7, &DescribeMouse),
			(std::vector<std::string>{
				"0,0", "320,200", "320,200+down+pressed", "330,204+down", "330,204+pressed", "0,0", "0,0"}));
		EXPECT_EQ(DeterministicRun::FormatRecording(), replay);
	}

	TEST_F(DeterministicRunTest, ARecordingOfThePointersMovesAndClicksWritesThemAndAPartOfItStartsWhereThePointerWas)
	{
		namespace Mouse = Application::Mouse;
		DeterministicRun::StartRecording(nullptr);
		DeterministicRun::EndSteps(1);
		Mouse::SetPointer(40, 30);
		DeterministicRun::EndSteps(2);
		// A click between two steps, and a move off the picture's left edge, which stops at 0.
		Mouse::SetLeftButtonDown(true);
		Mouse::SetLeftButtonDown(false);
		Mouse::SetPointer(-5, 31);
		DeterministicRun::EndSteps(3);
		Mouse::SetLeftButtonDown(true);
		DeterministicRun::EndSteps(4);
		DeterministicRun::EndSteps(5);
		Mouse::SetLeftButtonDown(false);
		DeterministicRun::EndSteps(6);
		const std::string recording = DeterministicRun::FormatRecording();
		EXPECT_EQ(recording, "parvelle-replay 2\n2 @40,30\n3 +MouseLeft @0,31\n4 MouseLeft\n6\n6 end\n");
		std::string problem;
		EXPECT_TRUE(DeterministicRun::ParseReplay(recording, "recording", problem)) << problem;
		size_t count = 0;
		const DeterministicRun::sKeyChange* const changes = DeterministicRun::GetRecordedChanges(count);
		EXPECT_EQ(DeterministicRun::FormatReplayFrom(changes, count, 4, 6, static_cast<uint16_t>(eKey::Return)),
			"parvelle-replay 2\n1 MouseLeft +Return @0,31\n3\n3 end\n");
	}
}
