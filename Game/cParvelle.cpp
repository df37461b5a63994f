// The game's lifecycle: the slots, Initialize and CleanUp in their order, and the order of a step.
#include "cParvelle.h"

#include "EffectFile.h"
#include "Screen/ControlsText.h"

#include <Application/DebugViews.h>
#include <Application/GraphicsApiName.h>
#include <Application/Keyboard.h>
#include <Collision/cCollider.h>
#include <Collision/Collision.h>
#include <Graphics/cEffect.h>
#include <Graphics/cInputLayout.h>
#include <Graphics/cMesh.h>
#include <Graphics/DebugLines.h>
#include <Graphics/Overlay.h>
#include <Graphics/Renderer.h>
#include <Platform/Log.h>
#include <Platform/Release.h>

#include <iterator>
#include <string>

namespace brenvik
{
	namespace
	{
		constexpr uint16_t IconResourceId = 101;
		constexpr uint8_t TintRenderStateBits = 14;
		constexpr Renderer::sColor BackgroundColor{0.33f, 0.42f, 0.62f, 1.0f};

#define PARVELLE_TINT_SHADER(name, shader) shader,
		// LoadEffects puts the shader of entry n into m_effects[n], so the order of PARVELLE_TINTS
		// is the order of the effects too. The assert below catches a wrong count, not two swapped
		// entries.
		constexpr const char* TintShaderNames[] = {PARVELLE_TINTS(PARVELLE_TINT_SHADER)};
#undef PARVELLE_TINT_SHADER
		static_assert(std::size(TintShaderNames) == TintCount, "one fragment shader per tint");

		constexpr const char* LayersFilePath = "data/collision/game.binlayers";
		constexpr const char* MeshLayoutShaderPath = "data/shaders/vertex/vertexInputLayout_mesh.shader";
		constexpr const char* PlayerMachinePath = "data/statemachines/player.fsmbin";
		constexpr const char* CrumbleMachinePath = "data/statemachines/crumble.fsmbin";
		constexpr const char* MoverMachinePath = "data/statemachines/mover.fsmbin";
		constexpr const char* GateMachinePath = "data/statemachines/gate.fsmbin";

		// Every index looked up, so that each missing name or wrong type gets its own line before the
		// verdict. A parameter of another type would load and then never be written: the instance
		// skips such a write, so the kill zone or R would silently do nothing.
		uint16_t FindParameter(const cStateMachineDefinition* i_definition, const char* i_path, const char* i_name,
			const eParameterType i_type, bool& io_isComplete)
		{
			const uint16_t index = i_definition->FindParameterIndex(i_name);
			// Has to come before the type check, which would otherwise index the parameters with
			// InvalidIndex.
			if (index == cStateMachineDefinition::InvalidIndex)
			{
				io_isComplete = false;
				return index;
			}
			const eParameterType type = i_definition->GetParameters()[index].type;
			if (type != i_type)
			{
				Log::WriteError(
					"The state machine file %s has the parameter \"%s\" of type %s, but Parvelle needs a %s", i_path,
					i_name, GetParameterTypeName(type), GetParameterTypeName(i_type));
				// The real index is still returned for a wrong type, so the caller has to go by
				// the flag and not by the index alone.
				io_isComplete = false;
			}
			return index;
		}

		uint16_t FindState(const cStateMachineDefinition* i_definition, const char* i_name, bool& io_isComplete)
		{
			const uint16_t index = i_definition->FindStateIndex(i_name);
			// Once false, the flag stays false. The lookup has its own statement above, so it runs
			// even after an earlier name was missing.
			io_isComplete = io_isComplete && index != cStateMachineDefinition::InvalidIndex;
			return index;
		}
	}

	void cParvelle::GetDesiredResolution(uint16_t& o_width, uint16_t& o_height) const
	{
		// 16:9, as 960 / 16 = 540 / 9 = 60.
		o_width = 960;
		o_height = 540;
	}

	// A fixed step, 60 to the second. Initialize hands the same period to the HUD, which counts
	// its notices in steps, so they keep their length in seconds if this changes.
	float cParvelle::GetSimulationStepPeriod() const
	{
		return 1.0f / 60.0f;
	}

	cParvelle::cParvelle()
	{
		// The menus' own defaults until here; a test may still hand them another host.
		m_menus.SetOptionsHost(&m_optionsHost);
		m_menus.SetCourseRequest(
			[this](const std::string& i_name)
			{
				// The callback holds this object's address, so the object must neither move nor go
				// away while the menus can still call it.
				RequestCourse(i_name.c_str());
				return true;
			});
	}

	// The menus come first. When they report that they took the input, the pass ends here, so one
	// key press can't work a menu and also quit or pause the game.
	void cParvelle::ReactToInput()
	{
		if (m_menus.ReactToInput())
		{
			return;
		}
		// Not debounced: held down, it asks again on every pass until the loop ends.
		if (IsActionDown(eAction::Quit) && !m_menus.IsEnabled())
		{
			RequestExit(0);
		}
		ReactToPauseKeys();
	}

	void cParvelle::StepSimulation(const float i_secondCount)
	{
		// Counted before the menus' early return, so steps spent in a menu count as well. The
		// HUD's notices are shown until a step of this count, not of the run's own.
		++m_stepCount;
		if (m_menus.IsShowing())
		{
			// A showing menu takes the whole step: the player, collisions, world, trace and camera
			// all stand still.
			m_menus.Step(i_secondCount);
			return;
		}
		MovePlayer(i_secondCount);
		Collision::Update();
		// After the move and the collision update of this step, but before the world's step, so
		// the movers it is given are still where they stood before m_world->Step.
		m_player.Step(i_secondCount, m_world->GetMovers());
		// The restart's trigger was offered to this update alone: whether or not it entered
		// Respawning, the next entry is a real fall.
		m_run.EndRestartStep();
		if (IsWorldRunning())
		{
			m_world->Step(i_secondCount);
		}
		if (m_run.IsTimerRunning())
		{
			// Traced after the move and before HandleGoal, so the position of the step that
			// reaches the goal is recorded before the goal is dealt with.
			m_records->Trace(m_player.entity.position.x, m_player.entity.position.y);
		}
		HandleGoal();
		// Last, so that the camera follows the position the whole step ended with, after anything
		// above has moved the player.
		m_camera.Follow(m_player.entity.position, i_secondCount);
	}

	void cParvelle::SubmitRenderData(const float i_elapsedSeconds, const float i_secondsSinceLastStep)
	{
		(void)i_elapsedSeconds;
		Renderer::sFrameData& frame = *Renderer::s_frameBeingFilled;
		frame.clearColor = BackgroundColor;
		m_camera.Submit(i_secondsSinceLastStep);
		m_world->Submit(i_secondsSinceLastStep);
		m_player.Submit(i_secondsSinceLastStep);
		// The silhouettes after every opaque pair, so the depth they are tested against is the whole scene's.
		m_silhouettes.SubmitGhost(*m_records, m_run.GetStepCount(), i_secondsSinceLastStep);
		m_silhouettes.Submit(eSilhouette::Player, m_player.entity, i_secondsSinceLastStep);
		// The menus' Submit tells whether they took the screen; the HUD is drawn only when they
		// did not.
		if (!m_menus.Submit())
		{
			// The view holds references to the run and the course, so it is good for this call
			// only and must not be kept.
			m_hud.Submit({m_run, GetCourse(), m_isPaused, m_stepCount});
		}
	}

	// Each stage uses what earlier ones made, and the first failure ends the start with that
	// stage's outcome. Moving a stage means checking what it reads: layers need the collision
	// file, objects need their state machine definitions, and the run needs the loaded course.
	cOutcome cParvelle::Initialize()
	{
		cInputLayout::SetLayoutShaderPath(MeshLayoutShaderPath);
		if (const cOutcome outcome = LoadEffects(); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = m_silhouettes.Load(); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = Collision::Initialize(LayersFilePath); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = FindCollisionLayers(); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = LoadStateMachines(); !outcome)
		{
			return outcome;
		}
		ReadJumpAssist();
		ReadFairRestarts();
		BindActions();
		// After BindActions, because the controls' hint is made from the keys bound there.
		m_hud.Start(m_actions, GetSimulationStepPeriod());
		if (const cOutcome outcome = m_world->Load(m_courseName); !outcome)
		{
			return outcome;
		}
		m_courseChange.played = m_courseName;
		m_courseChange.dataHome = m_records->GetDataHome();
		// The number of checkpoints is known only once the course is loaded, so this can't move
		// above m_world->Load.
		m_run.SizeFor(GetCourse().checkpoints.size());
		if (const cOutcome outcome = m_world->Create(m_objectKinds, *this, m_player.entity.position); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = CreatePlayer(); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = Renderer::StartDebugLines(
				{"data/shaders/vertex/standard.shader", "data/shaders/debug/debuglines_fragment.shader"});
			!outcome)
		{
			return outcome;
		}
		Application::DebugViews::Watch("player", &m_player.entity, &m_player.stateMachine);
		// Last: a start that fails before it never hands the driver a texture, whose memory the driver keeps.
		const cOutcome outcome = Renderer::StartStandardOverlay();
		if (!outcome)
		{
			return outcome;
		}
		m_camera.Place(*GetCourse().header, m_world->GetStart());
		if (const cOutcome records = StartRecords(); !records)
		{
			return records;
		}
		LoadSounds();
		m_menus.Start(m_records->GetDataHome());
		Log::Write("Parvelle initialized successfully");
		Log::Write("Parvelle: %s", ControlsText::DescribeForLog(m_actions).c_str());
		// This is the overlay's outcome, which can only be a success here, as a failure returned
		// above.
		return outcome;
	}

	// Stops at the first effect that fails, leaving the later entries of m_effects as they were.
	cOutcome cParvelle::LoadEffects()
	{
		for (size_t tint = 0; tint < TintCount; ++tint)
		{
			if (const cOutcome outcome = EffectFile::Load(TintShaderNames[tint], TintRenderStateBits, m_effects[tint]);
				!outcome)
			{
				return outcome;
			}
		}
		return Outcomes::Success;
	}

	cOutcome cParvelle::FindCollisionLayers()
	{
		// In this order, stopping at the first one missing.
		if (Collision::FindLayerIndex("world", m_layers.world) && Collision::FindLayerIndex("wall", m_layers.wall) &&
			Collision::FindLayerIndex("checkpoint", m_layers.checkpoint) &&
			Collision::FindLayerIndex("goal", m_layers.goal) &&
			Collision::FindLayerIndex("killzone", m_layers.killzone) &&
			Collision::FindLayerIndex("trigger", m_layers.trigger))
		{
			return Outcomes::Success;
		}
		Log::WriteError("The collision layers file doesn't have the layers that Parvelle uses");
		return Outcomes::Failure;
	}

	// Works in two passes. The first loads the four files and stops at the first failure; the
	// second looks up every name the code uses and gives its verdict only at the end.
	cOutcome cParvelle::LoadStateMachines()
	{
		const struct
		{
			const char* path;
			// A reference to the kind's own pointer, so that Load fills the kind directly and
			// CleanUp finds the definition there.
			cStateMachineDefinition*& definition;
		} files[] = {
			{PlayerMachinePath, m_playerKind.definition},
			{CrumbleMachinePath, m_objectKinds.crumble.definition},
			{MoverMachinePath, m_objectKinds.mover.definition},
			{GateMachinePath, m_objectKinds.gate.definition},
		};
		for (const auto& file : files)
		{
			if (const cOutcome outcome = cStateMachineDefinition::Load(file.path, file.definition); !outcome)
			{
				return outcome;
			}
		}
		using enum eParameterType;
		bool isComplete = true;
		cPlayer::sKind& player = m_playerKind;
		const cStateMachineDefinition* const playerMachine = player.definition;
		// An index is good only for the definition it was looked up in, so each lookup has to name
		// the machine whose kind it fills.
		player.isOnGroundIndex = FindParameter(playerMachine, PlayerMachinePath, "isOnGround", Bool, isComplete);
		player.isAgainstWallIndex = FindParameter(playerMachine, PlayerMachinePath, "isAgainstWall", Bool, isComplete);
		player.verticalSpeedIndex = FindParameter(playerMachine, PlayerMachinePath, "verticalSpeed", Float, isComplete);
		player.jumpPressedIndex = FindParameter(playerMachine, PlayerMachinePath, "jumpPressed", Trigger, isComplete);
		player.fellOutIndex = FindParameter(playerMachine, PlayerMachinePath, "fellOut", Trigger, isComplete);
		player.groundedStateIndex = FindState(playerMachine, "Grounded", isComplete);
		player.leftEdgeStateIndex = FindState(playerMachine, "LeftEdge", isComplete);
		player.airborneStateIndex = FindState(playerMachine, "Airborne", isComplete);
		player.wallSlideStateIndex = FindState(playerMachine, "WallSlide", isComplete);
		player.respawningStateIndex = FindState(playerMachine, "Respawning", isComplete);
		cCrumble::sKind& crumble = m_objectKinds.crumble;
		crumble.playerLandedIndex =
			FindParameter(crumble.definition, CrumbleMachinePath, "playerLanded", Trigger, isComplete);
		cMover::sKind& mover = m_objectKinds.mover;
		mover.progressIndex = FindParameter(mover.definition, MoverMachinePath, "progress", Float, isComplete);
		mover.waitOverIndex = FindParameter(mover.definition, MoverMachinePath, "isWaitOver", Bool, isComplete);
		cGate::sKind& gate = m_objectKinds.gate;
		gate.waitOverIndex = FindParameter(gate.definition, GateMachinePath, "isWaitOver", Bool, isComplete);
		gate.openStateIndex = FindState(gate.definition, "Open", isComplete);
		// One verdict for all four machines. With "fellOut" missing from the player's and "Open"
		// from the gate's, both lookups still run, and the start fails once, here.
		if (!isComplete)
		{
			Log::WriteError("A state machine doesn't have the states and parameters that Parvelle uses");
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}

	cOutcome cParvelle::CleanUp()
	{
		m_records->Stop();
		// Before the player is released: the views were given pointers to its entity and its state
		// machine.
		Application::DebugViews::StopWatching();
		m_player.Release();
		m_world->Release();
		DropCourseChange();
		// Only after the player and the world have let go of what they hold, since this ends the
		// collision system for the whole game.
		Collision::CleanUp();
		// After the player and the world, whose state machines run on these definitions.
		Release(m_playerKind.definition, m_objectKinds.crumble.definition, m_objectKinds.mover.definition,
			m_objectKinds.gate.definition);
		// By reference, so that Release works on the array's own pointer and not on a copy.
		for (cEffect*& effect : m_effects)
		{
			Release(effect);
		}
		m_silhouettes.Release();
		m_menus.Stop();
		Renderer::StopDebugLines();
		Renderer::StopOverlay();
		Log::Write("Parvelle cleaned up successfully");
		return Outcomes::Success;
	}

	const char* cParvelle::GetWindowTitle() const
	{
		// Static, because the caller gets a pointer into the string: it is built on the first call
		// and stays valid after the return.
		static const std::string title = std::string("Parvelle -- ") + Application::GraphicsApiName;
		return title.c_str();
	}

	const char* cParvelle::GetWindowClassLabel() const
	{
		return "Parvelle Main Window Class";
	}

	const uint16_t* cParvelle::GetLargeIconResource() const
	{
		// The address of a constant with static storage, so it stays valid for the whole program.
		// The small icon shares the same resource.
		return &IconResourceId;
	}

	const uint16_t* cParvelle::GetSmallIconResource() const
	{
		return &IconResourceId;
	}
}
