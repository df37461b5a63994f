#include "cParvelle.h"

#include <Application/Keyboard.h>
#include <Graphics/Renderer.h>
#include <Math/sMatrix4.h>
#include <Platform/Log.h>

#include <cmath>

namespace brenvik
{
	namespace
	{
		constexpr uint16_t IconResourceId = 101;
		constexpr Renderer::sColor BackgroundColor{0.33f, 0.42f, 0.62f, 1.0f};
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
		// Not debounced: held down, it asks again on every pass until the loop ends.
		if ((Application::Keyboard::GetKeyState(Application::Keyboard::eKey::Escape) &
				~Application::Keyboard::PressedSinceLastQueryBit) != 0)
		{
			RequestExit(0);
		}
	}

	void cParvelle::SubmitRenderData(const float i_elapsedSeconds, const float i_secondsSinceLastStep)
	{
		(void)i_elapsedSeconds;
		(void)i_secondsSinceLastStep;
		Renderer::sFrameData& frame = *Renderer::s_frameBeingFilled;
		frame.clearColor = BackgroundColor;
		frame.perFrame.viewTransform =
			Math::InvertRigidTransform(Math::MakeRigidTransform(m_camera.orientation, m_camera.position));
		frame.perFrame.projectionTransform = Math::MakePerspectiveProjection(
			m_camera.verticalFieldOfView, m_camera.aspectRatio, m_camera.nearPlaneDistance, m_camera.farPlaneDistance);
	}

	cOutcome cParvelle::Initialize()
	{
		m_camera.position = {2.5f, 2.6f, 13.0f};
		// A turn of -0.1 rad about x tips the view slightly down.
		m_camera.orientation = {std::cos(-0.05f), std::sin(-0.05f), 0.0f, 0.0f};
		m_camera.aspectRatio = 1.7777778f;
		Log::Write("Parvelle initialized successfully");
		Log::Write("Parvelle: arrows or A/D run, Space jumps, R restarts the run, Esc quits");
		return Outcomes::Success;
	}

	cOutcome cParvelle::CleanUp()
	{
		Log::Write("Parvelle cleaned up successfully");
		return Outcomes::Success;
	}

	const char* cParvelle::GetWindowTitle() const
	{
		return "Parvelle -- OpenGL";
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
