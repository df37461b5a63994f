// Live reload into the running game: each asset loaded again into the objects made from it, the
// world going on as it was; a refused file leaves the asset as it was, with its line.
#include "GameFixture.h"

#include <Application/LiveReload.h>
#include <Collision/cCollider.h>
#include <Graphics/cEffect.h>
#include <StateMachine/cStateMachineDefinition.h>
#include <StateMachine/StateMachineFile.h>
#include <Support/cLogCapture.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Testing::cGameDirectory;
		using Testing::cLogCapture;

		// Tests read and overwrite these files under these paths, and the expected refusal lines
		// spell them the same way.
		constexpr const char* PlayerColliderPath = "data/colliders/player.bincollider";
		constexpr const char* GateMachinePath = "data/statemachines/gate.fsmbin";

		// Every test here writes over data files, so the fixture is asked for copied data.
		class LiveReloadTest : public Testing::GameFixture
		{
		protected:
			LiveReloadTest() : GameFixture(cGameDirectory::eData::Copied) {}

			// Live reload is enabled before the game is initialized. A failed assertion here makes
			// GoogleTest skip the test's body, so each test can count on a grounded player.
			void SetUp() override
			{
				GameFixture::SetUp();
				Application::LiveReload::Enable();
				InitializeGame();
				ASSERT_TRUE(StepUntilGrounded());
			}

			// Overwrites sizeof(i_value) bytes without moving the rest, so the value's type must
			// be the stored one: 2.0f replaces four bytes, 2.0 would replace eight. memcpy needs
			// no alignment at i_at, but the caller must keep the whole value inside the string.
			template <typename tValue> static void Put(std::string& io_bytes, const size_t i_at, const tValue i_value)
			{
				std::memcpy(&io_bytes[i_at], &i_value, sizeof(i_value));
			}

			// Where the first own transition of the named state stores its minimum time.
			static size_t FindMinimumTime(
				const std::string& i_bytes, const cStateMachineDefinition& i_definition, const char* const i_stateName)
			{
				// The file holds the header, then all parameter records, all state records and all
				// transition records. A state's firstTransition counts records from the start of
				// the transitions, not bytes. i_stateName must be a state of the definition, since
				// its index is used directly.
				const sStateMachineFileHeader& header = i_definition.GetHeader();
				const sStateRecord& state = i_definition.GetStates()[i_definition.FindStateIndex(i_stateName)];
				const size_t transitions = sizeof(header) + sizeof(sParameterRecord) * header.parameterCount +
					sizeof(sStateRecord) * header.stateCount;
				// A fatal ASSERT can't be used in a function that returns a value.
				EXPECT_GT(i_bytes.size(), transitions);
				return transitions + sizeof(sTransitionRecord) * state.firstTransition +
					offsetof(sTransitionRecord, minimumTimeInState);
			}
		};
	}

	TEST_F(LiveReloadTest, AReloadedColliderActsAtItsPlaceAndTheOwnerKeepsItsPositionAndState)
	{
		cPlayer& player = m_probe.Player();
		// At rest, not only grounded.
		Step({}, 30);
		const cCollider* const collider = player.collider;
		const Math::sVec3 standing = player.entity.position;
		const std::string original = m_directory.ReadFile(PlayerColliderPath);
		std::string taller = original;
		// Copied before the reload, which changes the description behind the collider pointer.
		const float halfHeight = collider->description.halfExtents.y;
		// One float past the start of halfExtents is its y.
		Put(taller, offsetof(Collision::sColliderDescription, halfExtents) + sizeof(float), 2.0f * halfHeight);
		m_directory.WriteFile(PlayerColliderPath, taller);

		// Captures from before the first reload to the end of the test, so the refusal's line
		// below must be the only one logged, the steps between included.
		const cLogCapture capture;
		size_t count = 0;
		ASSERT_EQ(cCollider::Reload(PlayerColliderPath, count), Outcomes::Success);
		EXPECT_EQ(count, 1u);
		EXPECT_TRUE(capture.GetLines().empty());
		EXPECT_EQ(player.collider, collider);
		EXPECT_EQ(collider->description.halfExtents.y, 2.0f * halfHeight);
		// Compared exactly, as no step has run since the reload: loading alone must not move the
		// owner.
		EXPECT_EQ(player.entity.position.y, standing.y);
		EXPECT_STREQ(m_probe.PlayerStateName(), "Grounded");
		// The world pushes the taller body out of the roof: it rests higher by the growth.
		Step({}, 60);
		// The position is the body's centre, which rests one half height above the roof. Doubling
		// a half height of 1 would lift it from 1 to 2 above, a rise of one original half height.
		EXPECT_NEAR(player.entity.position.y, standing.y + halfHeight, 0.05f);
		EXPECT_NEAR(player.entity.position.x, standing.x, 0.05f);

		m_directory.WriteFile(PlayerColliderPath, original.substr(0, 10));
		EXPECT_EQ(cCollider::Reload(PlayerColliderPath, count), Outcomes::InvalidFile);
		EXPECT_EQ(capture.GetLines(),
			std::vector<std::string>{"The collider file \"data/colliders/player.bincollider\" is 10 bytes, but a "
									 "built collider is always 32 bytes"});
		// The last accepted file counts, so the height stays doubled rather than returning to the
		// original.
		EXPECT_EQ(collider->description.halfExtents.y, 2.0f * halfHeight);
	}

	TEST_F(LiveReloadTest, AReloadedStateMachineRunsItsNewTimesFromTheCurrentStateAndRefusesNewNames)
	{
		cStateMachine& gate = m_probe.Gate().stateMachine;
		// The machine must still point to this same definition after the reload, with its contents
		// replaced in place.
		const cStateMachineDefinition* const definition = gate.GetDefinition();
		ASSERT_STREQ(m_probe.StateName(gate), "Closed");
		const float timeInState = gate.GetTimeInState();
		const std::string original = m_directory.ReadFile(GateMachinePath);
		std::string slower = original;
		// 1000 seconds is far longer than the steps below last, so the gate can't leave Closed
		// within them.
		Put(slower, FindMinimumTime(original, *definition, "Closed"), 1000.0f);
		m_directory.WriteFile(GateMachinePath, slower);

		size_t count = 0;
		ASSERT_EQ(cStateMachineDefinition::Reload(GateMachinePath, count), Outcomes::Success);
		EXPECT_EQ(count, 1u);
		EXPECT_EQ(gate.GetDefinition(), definition);
		EXPECT_EQ(gate.GetTimeInState(), timeInState);
		// Past the built file's two seconds, the gate would be rising by now.
		Step({}, 180);
		EXPECT_STREQ(m_probe.StateName(gate), "Closed");

		// The gate is in Closed and not in Opening: a new name is refused for either.
		for (const char* const renamed : {"Closed", "Opening"})
		{
			SCOPED_TRACE(renamed);
			// Starting from the original each time leaves one renamed state as the reason for the
			// refusal.
			m_directory.WriteFile(GateMachinePath, original);
			// Only the first letter changes, "Closed" to "Xlosed", so the name keeps its length.
			std::string damaged = renamed;
			damaged.front() = 'X';
			m_directory.RenameInDataFile("statemachines/gate.fsmbin", renamed, damaged);
			const cLogCapture capture;
			EXPECT_EQ(cStateMachineDefinition::Reload(GateMachinePath, count), Outcomes::InvalidFile);
			EXPECT_EQ(capture.GetLines(),
				std::vector<std::string>{"The state machine file data/statemachines/gate.fsmbin wasn't reloaded: its "
										 "states or parameters aren't those of the running one (only transitions, "
										 "conditions and times can change while it runs)"});
			// The refused file carries the original, shorter time. Still finding 1000 shows that
			// none of it was applied before the names were refused.
			EXPECT_EQ(
				definition->GetTransitions()[definition->GetStates()[0].firstTransition].minimumTimeInState, 1000.0f);
		}
	}

	TEST_F(LiveReloadTest, AReloadedShaderRemakesTheEffectsThatUseItInPlace)
	{
		cEffect* const goal = m_probe.Effect(eTint::Goal);
		const std::string path = "data/shaders/fragment/tint_goal.shader";
		// Another tint's source serves as a valid replacement that differs from the loaded one.
		m_directory.WriteFile(path, m_directory.ReadFile("data/shaders/fragment/tint_roof.shader"));
		size_t count = 0;
		const uintptr_t program = goal->GetPlatformProgram();
		ASSERT_EQ(cEffect::ReloadShader(path.c_str(), count), Outcomes::Success);
		EXPECT_EQ(count, 1u);
		EXPECT_EQ(m_probe.Goal().entity.effect, goal);
		// The effect object is the same but its program is a new one, which shows the shader was
		// really built again.
		EXPECT_NE(goal->GetPlatformProgram(), program);

		m_directory.WriteFile(path, "not a shader");
		const uintptr_t reloaded = goal->GetPlatformProgram();
		const cLogCapture capture;
		// Compiler messages differ between drivers, so the test asks only for a failure and for
		// the path in the first line logged.
		EXPECT_FALSE(cEffect::ReloadShader(path.c_str(), count));
		EXPECT_EQ(goal->GetPlatformProgram(), reloaded);
		const std::vector<std::string> lines = capture.GetLines();
		ASSERT_FALSE(lines.empty());
		EXPECT_NE(lines.front().find(path), std::string::npos) << lines.front();
	}
}
