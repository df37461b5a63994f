// DebugViews: what a content developer turns on while the game runs. The colliders view draws
// every collider of the collision world as the edges of its shape, in its layer's colour; the
// state view writes the watched entity's state machine (its state, the time in it and each
// parameter) and the entity's position and velocity in the screen overlay's text, in a panel at
// the picture's top right that keeps within a third of its width and height, shrinking as a whole
// where it would not fit.
//
// Both are off by default. They only add to a frame record after the game has filled it: they
// change nothing the simulation reads, no replay records them, and they write no log line but
// the renderer's once-per-run line of a record too full to hold them. It does not read keys itself: the window code of
// each platform toggles the views.
//
// Threads: StartDrawing on the main thread after the renderer starts (Initialize); SetShown,
// Toggle and IsShown on any thread (the flags are atomic); Watch,
// StopWatching and SetLayerColor before the loop starts or on the application-loop thread;
// Submit on the application-loop thread only.
#pragma once

#include <Graphics/sFrameData.h>
#include <Platform/cOutcome.h>

#include <cstdint>

namespace brenvik
{
	class cStateMachine;
	struct sMotionState;
}

namespace brenvik::Application::DebugViews
{
	enum class eView : uint8_t
	{
		Colliders,
		State,
		Count
	};

	// The most parameters the state view lists; one more line says how many it left out.
	inline constexpr uint16_t MaxShownParameterCount = 16;

	void SetShown(eView i_view, bool i_isShown);
	void Toggle(eView i_view);
	bool IsShown(eView i_view);
	// The view a command line names: "colliders" or "state"; false for any other name.
	bool FindView(const char* i_name, eView& o_view);

	// Starts what the two views draw with: the debug lines with the engine's standard vertex and flat-colour fragment
	// shaders, then the overlay with its standard files (brenvik_add_engine_shaders builds all); the first failure.
	cOutcome StartDrawing();

	// The state view shows this body and state machine under i_label (kept as given, so a literal); any may be null.
	void Watch(const char* i_label, const sMotionState* i_body, const cStateMachine* i_stateMachine);
	// Nothing is watched any more: call before the watched objects go. The framework calls it once the loop has ended,
	// before the application's CleanUp.
	void StopWatching();

	// The colour the colliders view draws a layer's colliders in: the one set, else the palette's, one of its own for
	// each layer the collision world can have.
	Renderer::sColor GetLayerColor(uint32_t i_layerIndex);
	// Gives a layer a colour of its own; ignored for an index of no layer the collision world can have.
	void SetLayerColor(uint32_t i_layerIndex, const Renderer::sColor& i_color);

	// Adds what the shown views draw to io_frame, the bodies placed i_secondsSinceLastStep ahead as their meshes are.
	void Submit(Renderer::sFrameData& io_frame, float i_secondsSinceLastStep);
}
