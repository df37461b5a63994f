// The game's lifecycle: the slots, Initialize and CleanUp in their order, and the order of a step.
#include "cParvelle.h"

#include "ControlsText.h"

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

#define PARVELLE_TINT_SHADER(name, shader) shader,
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
				io_isComplete = false;
			}
			return index;
		}

		uint16_t FindState(const cStateMachineDefinition* i_definition, const char* i_name, bool& io_isComplete)
		{
			const uint16_t index = i_definition->FindStateIndex(i_name);
			io_isComplete = io_isComplete && index != cStateMachineDefinition::InvalidIndex;
			return index;
		}
	}

	void cParvelle::GetDesiredResolution(uint16_t& o_width, uint16_t& o_height) const
	{
		o_width = 960;
		o_height = 540;
	}

	float cParvelle::GetSimulationStepPeriod() const
	{
		return 1.0f / 60.0f;
	}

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
		++m_stepCount;
		if (m_menus.IsShowing())
		{
			m_menus.Step(i_secondCount);
			return;
		}
		MovePlayer(i_secondCount);
		m_hasAnyRunStarted = m_hasAnyRunStarted || m_isRunTimerRunning;
		Collision::Update();
		ProbeGround();
		WritePlayerParameters();
		m_player.stateMachine.Update(i_secondCount);
		// The restart's trigger was offered to this update alone: whether or not it entered
		// Respawning, the next entry is a real fall.
		m_isRestartPending = false;
		if (IsWorldRunning())
		{
			for (sCrumble& crumble : m_crumbles)
			{
				crumble.stateMachine.Update(i_secondCount);
			}
			for (sMover& mover : m_movers)
			{
				StepMover(mover, i_secondCount);
			}
			for (sGate& gate : m_gates)
			{
				StepGate(gate, i_secondCount);
			}
		}
		TraceRun();
		HandleGoal();
		FollowPlayerWithCamera(i_secondCount);
	}

	cOutcome cParvelle::Initialize()
	{
		cInputLayout::SetLayoutShaderPath(MeshLayoutShaderPath);
		if (const cOutcome outcome = LoadEffects(); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = LoadSilhouettes(); !outcome)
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
		m_controlsHint = ControlsText::DescribeForHint(m_actions);
		if (const cOutcome outcome = LoadCourse(); !outcome)
		{
			return outcome;
		}
		m_runSplits = sRunSplits::ForCourse(m_course.checkpoints.size());
		if (const cOutcome outcome = CreateLevel(); !outcome)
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
		PlaceCamera();
		if (const cOutcome records = StartRecords(); !records)
		{
			return records;
		}
		LoadSounds();
		m_menus.Start(m_isKeepingRecords ? m_dataHome : std::string());
		Log::Write("Parvelle initialized successfully");
		Log::Write("Parvelle: %s", ControlsText::DescribeForLog(m_actions).c_str());
		return outcome;
	}

	cOutcome cParvelle::LoadEffects()
	{
		for (size_t tint = 0; tint < TintCount; ++tint)
		{
			if (const cOutcome outcome = LoadEffect(TintShaderNames[tint], TintRenderStateBits, m_effects[tint]);
				!outcome)
			{
				return outcome;
			}
		}
		return Outcomes::Success;
	}

	cOutcome cParvelle::LoadEffect(const char* const i_shaderName, const uint8_t i_bits, cEffect*& o_effect)
	{
		const std::string fragmentPath = std::string("data/shaders/fragment/") + i_shaderName + ".shader";
		const cEffect::sDescription description{"data/shaders/vertex/standard.shader", fragmentPath.c_str(), i_bits};
		return cEffect::Load(description, o_effect);
	}

	cOutcome cParvelle::FindCollisionLayers()
	{
		// In this order, stopping at the first one missing.
		if (Collision::FindLayerIndex("world", m_worldLayer) && Collision::FindLayerIndex("wall", m_wallLayer) &&
			Collision::FindLayerIndex("checkpoint", m_checkpointLayer) &&
			Collision::FindLayerIndex("goal", m_goalLayer) && Collision::FindLayerIndex("killzone", m_killzoneLayer) &&
			Collision::FindLayerIndex("trigger", m_triggerLayer))
		{
			return Outcomes::Success;
		}
		Log::WriteError("The collision layers file doesn't have the layers that Parvelle uses");
		return Outcomes::Failure;
	}

	cOutcome cParvelle::LoadStateMachines()
	{
		const struct
		{
			const char* path;
			cStateMachineDefinition*& definition;
		} files[] = {
			{PlayerMachinePath, m_playerDefinition},
			{CrumbleMachinePath, m_crumbleDefinition},
			{MoverMachinePath, m_moverDefinition},
			{GateMachinePath, m_gateDefinition},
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
		m_isOnGroundIndex = FindParameter(m_playerDefinition, PlayerMachinePath, "isOnGround", Bool, isComplete);
		m_isAgainstWallIndex = FindParameter(m_playerDefinition, PlayerMachinePath, "isAgainstWall", Bool, isComplete);
		m_verticalSpeedIndex = FindParameter(m_playerDefinition, PlayerMachinePath, "verticalSpeed", Float, isComplete);
		m_jumpPressedIndex = FindParameter(m_playerDefinition, PlayerMachinePath, "jumpPressed", Trigger, isComplete);
		m_fellOutIndex = FindParameter(m_playerDefinition, PlayerMachinePath, "fellOut", Trigger, isComplete);
		m_groundedStateIndex = FindState(m_playerDefinition, "Grounded", isComplete);
		m_leftEdgeStateIndex = FindState(m_playerDefinition, "LeftEdge", isComplete);
		m_airborneStateIndex = FindState(m_playerDefinition, "Airborne", isComplete);
		m_wallSlideStateIndex = FindState(m_playerDefinition, "WallSlide", isComplete);
		m_respawningStateIndex = FindState(m_playerDefinition, "Respawning", isComplete);
		m_playerLandedIndex =
			FindParameter(m_crumbleDefinition, CrumbleMachinePath, "playerLanded", Trigger, isComplete);
		m_progressIndex = FindParameter(m_moverDefinition, MoverMachinePath, "progress", Float, isComplete);
		m_moverWaitOverIndex = FindParameter(m_moverDefinition, MoverMachinePath, "isWaitOver", Bool, isComplete);
		m_gateWaitOverIndex = FindParameter(m_gateDefinition, GateMachinePath, "isWaitOver", Bool, isComplete);
		m_gateOpenStateIndex = FindState(m_gateDefinition, "Open", isComplete);
		if (!isComplete)
		{
			Log::WriteError("A state machine doesn't have the states and parameters that Parvelle uses");
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}

	cOutcome cParvelle::CleanUp()
	{
		StopRecords();
		Application::DebugViews::StopWatching();
		ReleaseColliders();
		Collision::CleanUp();
		CleanUpStateMachines();
		Release(m_playerDefinition, m_crumbleDefinition, m_moverDefinition, m_gateDefinition);
		ReleaseEntityResources();
		ReleaseSharedMeshes();
		for (cEffect*& effect : m_effects)
		{
			Release(effect);
		}
		for (cEffect*& effect : m_silhouetteEffects)
		{
			Release(effect);
		}
		Renderer::StopDebugLines();
		Renderer::StopOverlay();
		Log::Write("Parvelle cleaned up successfully");
		return Outcomes::Success;
	}

	template <typename tVisit> void cParvelle::ForEachRecord(tVisit i_visit)
	{
		i_visit(m_player);
		const auto visitAll = [&i_visit](auto& io_records)
		{
			for (auto& record : io_records)
			{
				i_visit(record);
			}
		};
		visitAll(m_pieces);
		visitAll(m_crumbles);
		visitAll(m_movers);
		visitAll(m_gates);
		visitAll(m_checkpoints);
		i_visit(m_goal);
		visitAll(m_killzones);
	}

	void cParvelle::ReleaseColliders()
	{
		ForEachRecord([](auto& io_record) { Release(io_record.collider); });
		for (sGate& gate : m_gates)
		{
			Release(gate.triggerCollider);
		}
	}

	void cParvelle::CleanUpStateMachines()
	{
		m_player.stateMachine.CleanUp();
		for (sCrumble& crumble : m_crumbles)
		{
			crumble.stateMachine.CleanUp();
		}
		for (sMover& mover : m_movers)
		{
			mover.stateMachine.CleanUp();
		}
		for (sGate& gate : m_gates)
		{
			gate.stateMachine.CleanUp();
		}
	}

	void cParvelle::ReleaseEntityResources()
	{
		const auto releaseResources = [](cEntity& io_entity)
		{
			io_entity.SetMesh(nullptr);
			io_entity.SetEffect(nullptr);
		};
		ForEachRecord([&releaseResources](auto& io_record) { releaseResources(io_record.entity); });
		for (cEntity& decoration : m_decorations)
		{
			releaseResources(decoration);
		}
		releaseResources(m_outline);
	}

	void cParvelle::ReleaseSharedMeshes()
	{
		Release(m_playerMesh, m_crumbleMesh, m_moverMesh, m_gateMesh, m_checkpointMesh);
	}

	const char* cParvelle::GetWindowTitle() const
	{
		static const std::string title = std::string("Parvelle -- ") + Application::GraphicsApiName;
		return title.c_str();
	}

	const char* cParvelle::GetWindowClassLabel() const
	{
		return "Parvelle Main Window Class";
	}

	const uint16_t* cParvelle::GetLargeIconResource() const
	{
		return &IconResourceId;
	}

	const uint16_t* cParvelle::GetSmallIconResource() const
	{
		return &IconResourceId;
	}
}
