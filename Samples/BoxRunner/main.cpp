// BoxRunner: Right runs, Space jumps, Escape quits, F3 shows the colliders, F4 the box's state;
// reaching x = 25 is the goal.
#include <brenvik.h>

using namespace brenvik;
using Application::Keyboard::eKey;

// A step takes the ground contact found by the step before, feeds it and the keys to the state
// machine, moves the box, then gathers contacts for the next step. m_isOnGround carries that
// answer from one step to the next.
class cBoxRunner final : public Application::iApplication
{
	cEntity m_box, m_floor;
	cCollider *m_boxCollider = nullptr, *m_floorCollider = nullptr;
	cStateMachine m_machine;
	sCamera m_camera;
	bool m_isOnGround = false, m_hasReachedGoal = false;

public:
	cOutcome Initialize() override
	{
		cEffect* flat = nullptr;
		// Each load runs only while o is a success, so the first failure skips the rest and is the
		// outcome returned.
		cOutcome o = cEffect::LoadFlatColor(StateBits::DepthTest | StateBits::DepthWrite | StateBits::NoCulling, flat);
		o = o ? m_box.Load("data/meshes/box.meshbin", flat) : o;
		o = o ? m_floor.Load("data/meshes/floor.meshbin", flat) : o;
		o = o ? Collision::Initialize("data/collision/game.binlayers") : o;
		o = o ? cCollider::Load("data/colliders/box.bincollider", m_box, m_boxCollider) : o;
		o = o ? cCollider::Load("data/colliders/floor.bincollider", m_floor, m_floorCollider) : o;
		o = o ? m_machine.Load("data/statemachines/box.fsmbin") : o;
		// F3 draws the colliders, F4 writes the box's state in the overlay.
		o = o ? Application::DebugViews::StartDrawing() : o;
		// Stands before the early return, so the local reference is let go on failure too.
		Release(flat);
		if (!o)
			return o;
		Application::DebugViews::Watch("box", &m_box, &m_machine);
		m_box.position = {0.0f, 2.0f, 0.0f};
		m_camera.position = {4.0f, 3.0f, 14.0f};
		m_boxCollider->onContactStay = [this](const sContact& i_contact)
		{
			// Or-ing keeps a floor contact when a wall is touched in the same step. For a unit
			// normal, above 0.5 means less than 60 degrees from straight up.
			m_isOnGround |= i_contact.normal.y > 0.5f;
		};
		// Entering the air is the jump.
		m_machine.SetStateCallbacksByName("Airborne",
			{[](cStateMachine&, void* io_box) { static_cast<cEntity*>(io_box)->velocity.y = 7.0f; }, {}, {}, &m_box});
		return o;
	}
	void StepSimulation(const float i_seconds) override
	{
		m_machine.SetBoolByName("isOnGround", m_isOnGround);
		if (Application::Keyboard::IsDown(eKey::Space))
			m_machine.SetTriggerByName("jumpPressed");
		m_machine.Update(i_seconds);
		if (Application::Keyboard::IsDown(eKey::Escape))
			RequestExit(0);
		m_box.velocity.x = Application::Keyboard::IsDown(eKey::Right) ? 6.0f : 0.0f;
		// Against the jump's 7 units a second this gives a rise of about 7 * 7 / (2 * 20) = 1.2
		// units.
		m_box.acceleration.y = -20.0f;
		m_box.Advance(i_seconds);
		// Cleared after the state machine has read it and before the collision update, whose
		// contacts set it anew.
		m_isOnGround = false;
		Collision::Update();
		m_camera.position.x = m_box.position.x + 4.0f;
		// The assignment inside the condition latches: x 24.9 leaves it false, 25.1 sets it and
		// logs, and from then on the first operand skips both.
		if (!m_hasReachedGoal && (m_hasReachedGoal = m_box.position.x >= 25.0f))
			Log::Write("BoxRunner: the box reached the goal at x %.2f, y %.2f", m_box.position.x, m_box.position.y);
	}
	void SubmitRenderData(float, const float i_secondsSinceLastStep) override
	{
		Renderer::s_frameBeingFilled->clearColor = {0.4f, 0.6f, 0.9f, 1.0f};
		m_camera.Submit(i_secondsSinceLastStep);
		m_floor.Submit(i_secondsSinceLastStep);
		m_box.Submit(i_secondsSinceLastStep);
	}
	cOutcome CleanUp() override
	{
		Release(m_boxCollider, m_floorCollider);
		m_machine.CleanUp();
		return Collision::CleanUp();
	}
};

int main(int argc, char** argv)
{
	return Application::RunGame<cBoxRunner>(argc, argv, "BoxRunner", "BoxRunner 1.0");
}
