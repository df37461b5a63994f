// cParvelle: the game, the one application of the framework. It owns every object of the world,
// builds them in Initialize, advances them in StepSimulation, hands them to the renderer in
// SubmitRenderData and releases them in CleanUp.
//
// Initialize and CleanUp run on the main thread; the per-pass slots on the application-loop
// thread, which alone touches the game's state while the loop runs, so the game takes no locks.
#pragma once

#include <Application/iApplication.h>
#include <Math/sQuaternion.h>
#include <Math/sVec3.h>

namespace brenvik
{
	class cParvelle final : public Application::iApplication
	{
	public:
		~cParvelle() override = default;

		void GetDesiredResolution(uint16_t& o_width, uint16_t& o_height) const override;
		float GetSimulationStepPeriod() const override;
		void ReactToInput() override;
		void SubmitRenderData(float i_elapsedSeconds, float i_secondsSinceLastStep) override;
		cOutcome Initialize() override;
		cOutcome CleanUp() override;
		const char* GetWindowTitle() const override;
		const char* GetWindowClassLabel() const override;
		const uint16_t* GetLargeIconResource() const override;
		const uint16_t* GetSmallIconResource() const override;

	private:
		// Where the camera stands and how it sees; it follows the player once there is one.
		struct sCamera
		{
			Math::sVec3 position;
			Math::sQuaternion orientation;
			float verticalFieldOfView = 0.7853982f;
			float aspectRatio = 1.0f;
			float nearPlaneDistance = 0.1f;
			float farPlaneDistance = 100.0f;
		};

		sCamera m_camera;
	};
}
