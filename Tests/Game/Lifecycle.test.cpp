// The game's Initialize in its order, stopping at the first failure, and CleanUp after it.
#include "GameFixture.h"

#include <Collision/Collision.h>
#include <Graphics/cShader.h>
#include <StateMachine/StateMachineFile.h>
#include <Support/cLogCapture.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Testing::cGameDirectory;
		using Testing::cLogCapture;

		// Works on a copy of the data, since the tests damage or remove files in it, and leaves
		// Initialize and CleanUp to each test, because their results and log lines are what is
		// tested.
		class GameLifecycleTest : public Testing::GameFixture
		{
		protected:
			GameLifecycleTest() : GameFixture(cGameDirectory::eData::Copied) {}

			// Shaders still alive anywhere in the process; 0 after CleanUp shows that no effect
			// kept one.
			static size_t LiveShaderCount() { return cShader::s_liveShaders.Count(); }

			// The lines following the first i_line. Empty when it is the last line but also when
			// it isn't there, so a caller has to check its presence separately.
			static std::vector<std::string> LinesAfter(
				const std::vector<std::string>& i_lines, const std::string& i_line)
			{
				const auto found = std::find(i_lines.begin(), i_lines.end(), i_line);
				return found == i_lines.end() ? std::vector<std::string>{}
											  : std::vector<std::string>(found + 1, i_lines.end());
			}
		};
	}

	TEST_F(GameLifecycleTest, AFullInitializeAndItsCleanUpLeaveNothingHeld)
	{
		const cLogCapture capture;
		ASSERT_EQ(m_game.Initialize(), Outcomes::Success);
		const std::vector<std::string> lines = capture.GetLines();
		ASSERT_GE(lines.size(), 2u);
		// The two closing lines are checked from the end, so lines logged earlier in the start
		// don't matter here.
		EXPECT_EQ(lines[lines.size() - 2], "Parvelle initialized successfully");
		EXPECT_EQ(lines.back(), "Parvelle: arrows or A/D run, Space jumps, R restarts the run, Esc quits");
		EXPECT_EQ(m_probe.EffectCount(), 20u);
		// The kill zone is felt but never drawn.
		EXPECT_NE(m_probe.Killzone().collider, nullptr);
		EXPECT_EQ(m_probe.Killzone().entity.mesh, nullptr);
		EXPECT_EQ(m_probe.Killzone().entity.effect, nullptr);

		EXPECT_EQ(m_game.CleanUp(), Outcomes::Success);
		EXPECT_EQ(capture.GetLines().back(), "Parvelle cleaned up successfully");
		EXPECT_TRUE(m_probe.HoldsNothing());
		EXPECT_FALSE(Collision::s_isInitialized);
		EXPECT_EQ(LiveShaderCount(), 0u);
	}

	// Shows where the layers stand in the order: the effects are already made and the player has
	// no mesh yet. CleanUp then has to release what a start broken off in the middle had got.
	TEST_F(GameLifecycleTest, ALayersFileWithoutTheGoalLayerStopsAfterTheLayers)
	{
		m_directory.RenameInDataFile("collision/game.binlayers", "goal", "gaol");
		const cLogCapture capture;
		EXPECT_EQ(m_game.Initialize(), Outcomes::Failure);
		const std::string message = "The collision layers file doesn't have the layers that Parvelle uses";
		const std::vector<std::string> lines = capture.GetLines();
		// Needed for the next check, since LinesAfter is empty for a missing line too.
		EXPECT_EQ(std::count(lines.begin(), lines.end(), message), 1);
		EXPECT_TRUE(LinesAfter(lines, message).empty()) << "nothing after the layers runs";
		EXPECT_EQ(m_probe.Player().entity.mesh, nullptr);
		EXPECT_EQ(m_probe.EffectCount(), 20u);

		m_game.CleanUp();
		EXPECT_EQ(m_probe.EffectCount(), 0u);
		EXPECT_FALSE(Collision::s_isInitialized);
		EXPECT_EQ(LiveShaderCount(), 0u);
	}

	// Damages two files at once: the check must go on after the first missing name, so that one
	// start reports them all, and give its verdict last.
	TEST_F(GameLifecycleTest, MissingNamesInTheStateMachinesAreEachLoggedThenTheVerdict)
	{
		m_directory.RenameInDataFile("statemachines/player.fsmbin", "LeftEdge", "LeftEdgX");
		m_directory.RenameInDataFile("statemachines/crumble.fsmbin", "playerLanded", "playerLandeX");
		const cLogCapture capture;
		EXPECT_EQ(m_game.Initialize(), Outcomes::Failure);
		const std::vector<std::string> expected = {
			"The state machine file data/statemachines/player.fsmbin doesn't have a state named \"LeftEdge\"",
			"The state machine file data/statemachines/crumble.fsmbin doesn't have a parameter named \"playerLanded\"",
			"A state machine doesn't have the states and parameters that Parvelle uses",
		};
		const std::vector<std::string> lines = capture.GetLines();
		ASSERT_GE(lines.size(), 3u);
		// The last three lines in this very order, so nothing may be logged after the verdict.
		EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()), expected);
		EXPECT_EQ(m_probe.Player().entity.mesh, nullptr);
	}

	// Each of the real files damaged in one way: the line names the file, so a content developer
	// knows which of the four machines to open.
	TEST_F(GameLifecycleTest, EachMissingStateParameterOrTargetNamesItsStateMachineFile)
	{
		struct sCase
		{
			const char* file;
			// Renamed to one of the same length; null: the first transition's target is put past the states.
			const char* name;
			const char* line;
		};
		const sCase cases[] = {
			{"player.fsmbin", "WallSlide", "doesn't have a state named \"WallSlide\""},
			{"player.fsmbin", "verticalSpeed", "doesn't have a parameter named \"verticalSpeed\""},
			{"crumble.fsmbin", "Returning", "doesn't have a state named \"Returning\""},
			{"mover.fsmbin", "progress", "doesn't have a parameter named \"progress\""},
			{"gate.fsmbin", "Opening", "doesn't have a state named \"Opening\""},
			{"gate.fsmbin", nullptr, "is invalid: a transition has an invalid target state or condition range"},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(std::string(c.file) + " " + (c.name ? c.name : "target"));
			const std::string path = std::string("statemachines/") + c.file;
			// Kept to write back after the case, so that each one starts from a single damaged
			// file.
			const std::string original = m_directory.ReadFile("data/" + path);
			if (c.name)
			{
				std::string damaged = c.name;
				// Changes one letter and keeps the length: "WallSlide" becomes "XallSlide".
				damaged.front() = 'X';
				m_directory.RenameInDataFile(path, c.name, damaged);
			}
			else
			{
				std::string bytes = original;
				sStateMachineFileHeader header;
				std::memcpy(&header, bytes.data(), sizeof(header));
				// The transitions follow the header, the parameter records and the state records,
				// so the first one starts after the sizes of all three.
				const size_t firstTransition = sizeof(header) + sizeof(sParameterRecord) * header.parameterCount +
					sizeof(sStateRecord) * header.stateCount;
				// States are numbered from 0, so the count is the first number past them: with 4
				// states the valid targets are 0 to 3 and this writes 4.
				const uint16_t target = header.stateCount;
				std::memcpy(
					&bytes[firstTransition + offsetof(sTransitionRecord, targetState)], &target, sizeof(target));
				m_directory.WriteDataFile(path, bytes);
			}
			{
				// A fresh capture for each case, so a line logged by an earlier one can't satisfy
				// this one.
				const cLogCapture capture;
				m_game.Initialize();
				const std::string expected = "The state machine file data/" + path + " " + c.line;
				const std::vector<std::string> lines = capture.GetLines();
				EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
			}
			// Releases what the start made before the next case initializes the same game again.
			m_game.CleanUp();
			m_directory.WriteDataFile(path, original);
		}
	}

	namespace
	{
		// Built from the real file: the parameter named i_name is given another type, all else kept.
		void ChangeParameterType(const cGameDirectory& i_directory, const std::string& i_path,
			const std::string& i_name, const eParameterType i_type)
		{
			std::string bytes = i_directory.ReadFile("data/" + i_path);
			sStateMachineFileHeader header;
			ASSERT_GE(bytes.size(), sizeof(header));
			std::memcpy(&header, bytes.data(), sizeof(header));
			// The names are the last nameBlockSize bytes of the file, and a record's nameOffset
			// counts from their start.
			const size_t names = bytes.size() - header.nameBlockSize;
			for (size_t parameter = 0; parameter < header.parameterCount; ++parameter)
			{
				sParameterRecord record;
				const size_t at = sizeof(header) + parameter * sizeof(record);
				std::memcpy(&record, bytes.data() + at, sizeof(record));
				// Compares one character more than the name, its closing null, so that a longer
				// name that merely begins with i_name doesn't match.
				if (bytes.compare(names + record.nameOffset, i_name.size() + 1, i_name.c_str(), i_name.size() + 1) == 0)
				{
					record.type = i_type;
					std::memcpy(bytes.data() + at, &record, sizeof(record));
					i_directory.WriteDataFile(i_path, bytes);
					return;
				}
			}
			ADD_FAILURE() << "no parameter " << i_name << " in " << i_path;
		}
	}

	// A parameter of the wrong type would start and then never be written (the kill zone and R
	// would not send the player back): each expected type, refused with the file and both types.
	TEST_F(GameLifecycleTest, AParameterOfAnotherTypeThanTheGameWritesFailsTheStart)
	{
		// One case for each type the game asks for (trigger, bool, float), each given a different
		// one in the file.
		const struct
		{
			const char* path;
			const char* name;
			eParameterType type;
			const char* line;
		} cases[] = {
			{"statemachines/player.fsmbin", "fellOut", eParameterType::Bool,
				"The state machine file data/statemachines/player.fsmbin has the parameter \"fellOut\" of type bool, "
				"but Parvelle needs a trigger"},
			{"statemachines/player.fsmbin", "isOnGround", eParameterType::Float,
				"The state machine file data/statemachines/player.fsmbin has the parameter \"isOnGround\" of type "
				"float, but Parvelle needs a bool"},
			{"statemachines/mover.fsmbin", "progress", eParameterType::Trigger,
				"The state machine file data/statemachines/mover.fsmbin has the parameter \"progress\" of type "
				"trigger, but Parvelle needs a float"},
		};
		const std::string verdict = "A state machine doesn't have the states and parameters that Parvelle uses";
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.name);
			const std::string original = m_directory.ReadFile(std::string("data/") + c.path);
			ChangeParameterType(m_directory, c.path, c.name, c.type);
			const cLogCapture capture;
			EXPECT_EQ(m_game.Initialize(), Outcomes::Failure);
			const std::vector<std::string> lines = capture.GetLines();
			ASSERT_GE(lines.size(), 2u);
			// The line naming the types comes directly before the verdict, and nothing is logged
			// after it.
			EXPECT_EQ(
				std::vector<std::string>(lines.end() - 2, lines.end()), (std::vector<std::string>{c.line, verdict}));
			EXPECT_EQ(m_probe.Player().entity.mesh, nullptr) << "nothing after the state machines runs";
			m_game.CleanUp();
			m_directory.WriteDataFile(c.path, original);
		}
	}

	// A start that fails among the effects keeps those it had made; releasing them is left to
	// CleanUp, which has to cope with the one that is null.
	TEST_F(GameLifecycleTest, AMissingGoalShaderLeavesNineteenEffectsForCleanUp)
	{
		m_directory.RemoveDataFile("shaders/fragment/tint_goal.shader");
		EXPECT_NE(m_game.Initialize(), Outcomes::Success);
		EXPECT_EQ(m_probe.EffectCount(), 19u);
		EXPECT_EQ(m_probe.Effect(eTint::Goal), nullptr);
		// Asked before CleanUp: the failed start itself must not leave collision initialized.
		EXPECT_FALSE(Collision::s_isInitialized);
		m_game.CleanUp();
		EXPECT_EQ(m_probe.EffectCount(), 0u);
		EXPECT_EQ(LiveShaderCount(), 0u);
	}
}
