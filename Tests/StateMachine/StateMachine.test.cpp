/*
 * Runs cStateMachine instances on small machines built with cFsmMachine and checks what a caller
 * can observe: the current state, its time, parameter values, callback order, reference counts,
 * log lines and allocations. In most tests the fixture's Start loads the machine, initialises the
 * instance and installs a recorder; the test then alternates Update with Take and compares the
 * events in between. Callbacks set by a test replace the recorder's for that state, so they must
 * be set after Start. Outside the allocation test the time steps are multiples of 0.25, which
 * floats add exactly, so times are compared with ==.
 */
#include "FsmTestFile.h"

#include <Platform/Log.h>
#include <StateMachine/cStateMachine.h>

#include <Support/cAllocationCounter.h>
#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Testing::cFsmMachine;
		using Testing::Condition;

		constexpr uint16_t AnyState = cFsmMachine::AnyState;
		constexpr uint16_t InvalidIndex = cStateMachineDefinition::InvalidIndex;
		constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

		// Records every callback of every state as "enter A t=0", "update A 0.25 t=0.25", "exit A t=0.5".
		class cCallbackRecorder
		{
		public:
			void InstallOn(cStateMachine& io_machine)
			{
				// Needs an initialised machine, since the definition is dereferenced without a
				// check.
				const cStateMachineDefinition& definition = *io_machine.GetDefinition();
				m_probes.clear();
				for (uint16_t state = 0; state < definition.GetStates().size(); ++state)
				{
					// The machine is given a raw pointer to the probe. Holding each probe in a
					// unique_ptr keeps its address fixed while the vector grows.
					m_probes.push_back(std::make_unique<sProbe>(
						sProbe{this, definition.GetName(definition.GetStates()[state].nameOffset)}));
					io_machine.SetStateCallbacks(state, {&OnEnter, &OnUpdate, &OnExit, m_probes.back().get()});
				}
			}

			// The events since the last call.
			std::vector<std::string> Take()
			{
				std::vector<std::string> events;
				// The swap leaves m_events empty, so an event is returned by one call only.
				events.swap(m_events);
				return events;
			}

			void Record(const std::string& i_event) { m_events.push_back(i_event); }

		private:
			struct sProbe
			{
				cCallbackRecorder* recorder;
				std::string state;
			};

			static std::string Format(const float i_value)
			{
				std::ostringstream text;
				// A stream prints the short form, "0.25" or "0", which the expected strings rely
				// on; std::to_string would give "0.250000".
				text << i_value;
				return text.str();
			}
			static void OnEnter(cStateMachine& io_machine, void* const io_probe)
			{
				const auto& probe = *static_cast<sProbe*>(io_probe);
				probe.recorder->Record("enter " + probe.state + " t=" + Format(io_machine.GetTimeInState()));
			}
			static void OnUpdate(cStateMachine& io_machine, void* const io_probe, const float i_seconds)
			{
				const auto& probe = *static_cast<sProbe*>(io_probe);
				probe.recorder->Record(
					"update " + probe.state + " " + Format(i_seconds) + " t=" + Format(io_machine.GetTimeInState()));
			}
			static void OnExit(cStateMachine& io_machine, void* const io_probe)
			{
				const auto& probe = *static_cast<sProbe*>(io_probe);
				// Exit runs before the time is reset, so this is the full time spent in the state
				// being left.
				probe.recorder->Record("exit " + probe.state + " t=" + Format(io_machine.GetTimeInState()));
			}

			std::vector<std::unique_ptr<sProbe>> m_probes;
			std::vector<std::string> m_events;
		};

		using tEvents = std::vector<std::string>;

		class StateMachineTest : public testing::Test
		{
		protected:
			// Open before any capture, so that the captured lines are the instance's alone.
			StateMachineTest() { Log::EnsureOpen(); }
			~StateMachineTest() override
			{
				// Members are destroyed in reverse order, the recorder and its probes before the
				// machine. Cleaning up here makes the machine drop its callbacks while the probes
				// still exist.
				m_machine.CleanUp();
				// Null when a test never set it, as in those that load into a local definition, or
				// when the load failed.
				if (m_definition)
				{
					m_definition->DecrementReferenceCount();
				}
			}

			// Loads i_machine, runs an instance of it and records its callbacks.
			void Start(const cFsmMachine& i_machine)
			{
				m_definition = i_machine.Load();
				// The ASSERT macros return from the function they stand in, which is why Start has
				// to return void.
				ASSERT_NE(m_definition, nullptr);
				// The instance takes a reference of its own, so the definition's count is 2 from
				// here: the fixture's and the instance's.
				ASSERT_EQ(m_machine.Initialize(m_definition, "Test"), Outcomes::Success);
				m_recorder.InstallOn(m_machine);
			}

			// Declared first, so it is constructed before the machine and the recorder and
			// destroyed after them.
			Testing::cScratchDirectory m_directory;
			cStateMachineDefinition* m_definition = nullptr;
			cStateMachine m_machine;
			cCallbackRecorder m_recorder;
		};
	}

	TEST_F(StateMachineTest, TheFirstUpdateEntersTheInitialStateFirstAndCanLeaveItAtOnce)
	{
		cFsmMachine machine;
		const uint16_t a = machine.AddState("A");
		const uint16_t b = machine.AddState("B");
		machine.AddTransition(a, b);
		Start(machine);
		// The initial state is already reported as current although it has not been entered, hence
		// no event yet.
		EXPECT_EQ(m_machine.GetCurrentState(), a);
		EXPECT_TRUE(m_recorder.Take().empty());

		m_machine.Update(0.25f);
		// The step is added to A's time before transitions are tried, so A exits at 0.25. B then
		// gets the whole step as its argument while its own time is still 0, and A, left at once,
		// gets no update callback.
		EXPECT_EQ(m_recorder.Take(), (tEvents{"enter A t=0", "exit A t=0.25", "enter B t=0", "update B 0.25 t=0"}));
		EXPECT_EQ(m_machine.GetCurrentState(), b);
		EXPECT_EQ(m_machine.GetTimeInState(), 0.0f);

		m_machine.Update(0.25f);
		// Now the step counts towards B's time before its callback runs.
		EXPECT_EQ(m_recorder.Take(), (tEvents{"update B 0.25 t=0.25"}));
	}

	TEST_F(StateMachineTest, AnUnconditionalSelfTransitionReEntersTheStateOnEveryUpdate)
	{
		cFsmMachine machine;
		const uint16_t a = machine.AddState("A");
		machine.AddTransition(a, a);
		Start(machine);
		for (int update = 0; update < 3; ++update)
		{
			m_machine.Update(0.25f);
			// The time reaches 0.25 during the update, but re-entering the state sets it back to
			// 0.
			EXPECT_EQ(m_machine.GetTimeInState(), 0.0f);
		}
		// Ten events: the first enter, then exit, enter and update for each of the three updates.
		EXPECT_EQ(m_recorder.Take(),
			(tEvents{
				"enter A t=0",
				"exit A t=0.25",
				"enter A t=0",
				"update A 0.25 t=0",
				"exit A t=0.25",
				"enter A t=0",
				"update A 0.25 t=0",
				"exit A t=0.25",
				"enter A t=0",
				"update A 0.25 t=0",
			}));
	}

	TEST_F(StateMachineTest, AnAnyStateTransitionNeverRestartsTheCurrentStateButItsOwnAreStillTried)
	{
		cFsmMachine machine;
		const uint16_t a = machine.AddState("A");
		const uint16_t b = machine.AddState("B");
		const uint16_t c = machine.AddState("C");
		// Without a condition this one can be taken from B and C on any update.
		machine.AddTransition(AnyState, a);
		machine.AddTransition(a, b, 0.5f);
		machine.SetInitialState(c);
		Start(machine);

		m_machine.Update(0.25f);
		EXPECT_EQ(m_recorder.Take(), (tEvents{"enter C t=0", "exit C t=0.25", "enter A t=0", "update A 0.25 t=0"}));
		// In A the any-state transition to A is skipped, so A's time grows until its own one goes.
		m_machine.Update(0.25f);
		// A's time reaches 0.25 + 0.25 = 0.5 here, which meets the minimum of its own transition
		// to B.
		m_machine.Update(0.25f);
		EXPECT_EQ(
			m_recorder.Take(), (tEvents{"update A 0.25 t=0.25", "exit A t=0.5", "enter B t=0", "update B 0.25 t=0"}));
		// In B the any-state transition leads to a different state again, so a single update is
		// enough to return to A.
		m_machine.Update(0.25f);
		EXPECT_EQ(m_machine.GetCurrentState(), a);
	}

	TEST_F(StateMachineTest, TheEarliestTransitionThatCanBeTakenWinsAnyStateOnesFirst)
	{
		cFsmMachine machine;
		const uint16_t go = machine.AddParameter("go", eParameterType::Bool);
		const uint16_t a = machine.AddState("A");
		const uint16_t b = machine.AddState("B");
		const uint16_t c = machine.AddState("C");
		const uint16_t d = machine.AddState("D");
		machine.AddTransition(AnyState, c, 0.0f, {Condition(go, eComparison::IsSet)});
		machine.AddTransition(AnyState, d, 0.0f, {Condition(go, eComparison::IsSet)});
		machine.AddTransition(a, b);
		// D is added before C, against the order of their indices, so a choice by state index
		// would end in C instead.
		machine.AddTransition(b, d);
		machine.AddTransition(b, c);
		Start(machine);

		m_machine.Update(0.25f);
		EXPECT_EQ(m_machine.GetCurrentState(), b) << "A's own transition, no any-state one holds";
		m_machine.Update(0.25f);
		EXPECT_EQ(m_machine.GetCurrentState(), d) << "the first of B's own";
		// A bool is not cleared by an update, so it still holds for the second of the two updates
		// that follow.
		m_machine.SetBool(go, true);
		m_machine.Update(0.25f);
		EXPECT_EQ(m_machine.GetCurrentState(), c) << "the first any-state one";
		// C is current now, so the first any-state transition is passed over and the search goes
		// on to the next.
		m_machine.Update(0.25f);
		EXPECT_EQ(m_machine.GetCurrentState(), d) << "the second any-state one: the first leads to C";
	}

	TEST_F(StateMachineTest, AnUpdateTakesOneTransitionAndOnlyOnceTheMinimumTimeHasPassed)
	{
		cFsmMachine machine;
		const uint16_t a = machine.AddState("A");
		const uint16_t b = machine.AddState("B");
		const uint16_t c = machine.AddState("C");
		// The two steps of 0.25 add up to exactly 0.5, so this tests the boundary itself.
		machine.AddTransition(a, b, 0.5f);
		machine.AddTransition(b, c);
		Start(machine);

		m_machine.Update(0.25f);
		EXPECT_EQ(m_machine.GetCurrentState(), a);
		EXPECT_EQ(m_machine.GetTimeInState(), 0.25f);
		m_machine.Update(0.25f);
		// B's transition to C has no condition and no minimum time, yet it has to wait for the
		// next update because this one has already moved.
		EXPECT_EQ(m_machine.GetCurrentState(), b) << "0.5 s is enough for a minimum of 0.5 s";
		m_machine.Update(0.25f);
		EXPECT_EQ(m_machine.GetCurrentState(), c);
	}

	TEST_F(StateMachineTest, TriggersAreSeenByTheirUpdateAndClearedAtItsEnd)
	{
		cFsmMachine machine;
		const uint16_t fire = machine.AddParameter("fire", eParameterType::Trigger);
		const uint16_t other = machine.AddParameter("other", eParameterType::Trigger);
		const uint16_t held = machine.AddParameter("held", eParameterType::Bool);
		const uint16_t a = machine.AddState("A");
		const uint16_t b = machine.AddState("B");
		machine.AddTransition(a, b, 0.0f, {Condition(fire, eComparison::IsSet)});
		Start(machine);
		// The callbacks are captureless lambdas, as plain function pointers require, so the
		// parameter indices and the result travel through the one context pointer. The object has
		// to outlive the updates below.
		struct sSeen
		{
			uint16_t fire;
			uint16_t other;
			bool wasFireSetOnEnter = false;
		} seen{fire, other};
		// B's enter reads the trigger that led to it; its update sets the other one.
		m_machine.SetStateCallbacks(b,
			{[](cStateMachine& io_machine, void* const io_seen)
				{
					auto& seen = *static_cast<sSeen*>(io_seen);
					seen.wasFireSetOnEnter = io_machine.IsTriggerSet(seen.fire);
				},
				[](cStateMachine& io_machine, void* const io_seen, float)
				{ io_machine.SetTrigger(static_cast<sSeen*>(io_seen)->other); },
				nullptr, &seen});

		// No condition tests this trigger, so clearing it cannot depend on a transition having
		// used it.
		m_machine.SetTrigger(other);
		m_machine.SetBool(held, true);
		m_machine.Update(0.25f);
		EXPECT_EQ(m_machine.GetCurrentState(), a);
		EXPECT_FALSE(m_machine.IsTriggerSet(other)) << "cleared although it led nowhere";
		EXPECT_EQ(m_machine.GetParameterValue(held), 1.0f) << "only triggers are cleared";

		m_machine.SetTrigger(fire);
		EXPECT_TRUE(m_machine.IsTriggerSet(fire));
		// In this update the transition fires, B's enter sees the trigger, B's update sets the
		// other one, and only then are the triggers cleared, so both read as unset afterwards.
		m_machine.Update(0.25f);
		EXPECT_EQ(m_machine.GetCurrentState(), b);
		EXPECT_TRUE(seen.wasFireSetOnEnter);
		EXPECT_FALSE(m_machine.IsTriggerSet(fire));
		EXPECT_FALSE(m_machine.IsTriggerSet(other)) << "set inside the update, cleared at its end";
		EXPECT_EQ(m_machine.GetParameterValue(fire), 0.0f);
	}

	TEST_F(StateMachineTest, SettersWriteOnlyParametersOfTheirOwnType)
	{
		cFsmMachine machine;
		const uint16_t speed = machine.AddParameter("speed", eParameterType::Float, 2.0f);
		const uint16_t flag = machine.AddParameter("flag", eParameterType::Bool, 1.0f);
		const uint16_t trigger = machine.AddParameter("trigger", eParameterType::Trigger);
		// NaN differs from 0, so as a default value it makes the trigger count as set from the
		// start.
		const uint16_t unset = machine.AddParameter("unset", eParameterType::Trigger, NaN);
		machine.AddState("A");
		Start(machine);

		struct sCase
		{
			const char* what;
			// A plain function pointer lets each row choose its setter; the captureless lambdas
			// below convert to it.
			void (*set)(cStateMachine& io_machine, uint16_t i_index);
			uint16_t index;
		};
		const auto setFloat = [](cStateMachine& io_machine, const uint16_t i_index)
		{
			// 9 differs from the defaults 2, 1 and 0, so a write that got through would show.
			io_machine.SetFloat(i_index, 9.0f);
		};
		const auto setBool = [](cStateMachine& io_machine, const uint16_t i_index)
		{
			io_machine.SetBool(i_index, false);
		};
		const auto setTrigger = [](cStateMachine& io_machine, const uint16_t i_index)
		{
			io_machine.SetTrigger(i_index);
		};
		// The four parameters have indices 0 to 3, so 4 is the first one out of range;
		// InvalidIndex covers the value a failed lookup would leave.
		const std::vector<sCase> ignored = {
			{"SetBool on a float", setBool, speed},
			{"SetTrigger on a float", setTrigger, speed},
			{"SetFloat on a bool", setFloat, flag},
			{"SetTrigger on a bool", setTrigger, flag},
			{"SetFloat on a trigger", setFloat, trigger},
			{"SetBool on a trigger", setBool, trigger},
			{"SetFloat with InvalidIndex", setFloat, InvalidIndex},
			{"SetBool with InvalidIndex", setBool, InvalidIndex},
			{"SetTrigger with InvalidIndex", setTrigger, InvalidIndex},
			{"SetFloat past the last parameter", setFloat, 4},
		};
		for (const sCase& c : ignored)
		{
			SCOPED_TRACE(c.what);
			c.set(m_machine, c.index);
			// Values are read back after each case, so a stray write is reported under the case
			// that made it.
			EXPECT_EQ(m_machine.GetParameterValue(speed), 2.0f);
			EXPECT_EQ(m_machine.GetParameterValue(flag), 1.0f);
			EXPECT_EQ(m_machine.GetParameterValue(trigger), 0.0f);
		}

		EXPECT_FALSE(m_machine.IsTriggerSet(speed)) << "not 0, but not a trigger";
		EXPECT_FALSE(m_machine.IsTriggerSet(flag));
		EXPECT_FALSE(m_machine.IsTriggerSet(InvalidIndex));
		EXPECT_TRUE(m_machine.IsTriggerSet(unset)) << "a non-number counts as set";

		m_machine.SetFloat(speed, -3.5f);
		m_machine.SetBool(flag, false);
		// No update runs in this test, so nothing clears the trigger before it is read as 1.
		m_machine.SetTrigger(trigger);
		EXPECT_EQ(m_machine.GetParameterValue(speed), -3.5f);
		EXPECT_EQ(m_machine.GetParameterValue(flag), 0.0f);
		EXPECT_EQ(m_machine.GetParameterValue(trigger), 1.0f);
		m_machine.SetBool(flag, true);
		EXPECT_EQ(m_machine.GetParameterValue(flag), 1.0f);
	}

	TEST_F(StateMachineTest, ProgressFollowsTheFirstUnconditionalTimedOwnTransition)
	{
		cFsmMachine machine;
		const uint16_t never = machine.AddParameter("never", eParameterType::Bool);
		const uint16_t a = machine.AddState("A");
		const uint16_t b = machine.AddState("B");
		const uint16_t c = machine.AddState("C");
		// Neither of these two counts: one is from any state, one has a condition.
		machine.AddTransition(AnyState, b, 10.0f);
		machine.AddTransition(a, b, 1.0f, {Condition(never, eComparison::IsSet)});
		// This is the transition progress is measured by: the first of A's own with no condition
		// and a minimum time. The 4 s one after it has no influence.
		machine.AddTransition(a, c, 2.0f);
		machine.AddTransition(a, b, 4.0f);
		// C's only transition has a condition and no minimum time, so C has nothing to measure
		// progress by.
		machine.AddTransition(c, a, 0.0f, {Condition(never, eComparison::IsSet)});
		Start(machine);
		// Starts at a value progress doesn't take, so a callback that never ran would show.
		float progressOnExit = -1.0f;
		// The exit callback has to take the reading, since by the time Update returns the machine
		// is in C and A's progress is gone.
		m_machine.SetStateCallbacks(a,
			{nullptr, nullptr,
				[](cStateMachine& io_machine, void* const io_progress)
				{ *static_cast<float*>(io_progress) = io_machine.GetProgress(); },
				&progressOnExit});

		EXPECT_EQ(m_machine.GetProgress(), 0.0f);
		m_machine.Update(0.5f);
		// 0.5 s of 2 s. Measured by the 1 s transition it would be 0.5, by the 4 s one 0.125.
		EXPECT_EQ(m_machine.GetProgress(), 0.25f);
		m_machine.Update(1.0f);
		EXPECT_EQ(m_machine.GetProgress(), 0.75f);
		// A's time becomes 2.5 s. The any-state transition still lacks time and the 1 s one lacks
		// its condition, so the 2 s one is taken; 2.5 / 2 = 1.25 is capped at 1.
		m_machine.Update(1.0f);
		EXPECT_EQ(m_machine.GetCurrentState(), c);
		EXPECT_EQ(progressOnExit, 1.0f) << "2.5 s into a 2 s transition";
		EXPECT_EQ(m_machine.GetProgress(), 0.0f) << "C has no unconditional timed transition";

		m_machine.CleanUp();
		EXPECT_EQ(m_machine.GetProgress(), 0.0f);
	}

	TEST_F(StateMachineTest, AnUpdateOfZeroSecondsStillTransitionsRunsUpdateAndClearsTriggers)
	{
		cFsmMachine machine;
		const uint16_t fire = machine.AddParameter("fire", eParameterType::Trigger);
		const uint16_t other = machine.AddParameter("other", eParameterType::Trigger);
		const uint16_t a = machine.AddState("A");
		const uint16_t b = machine.AddState("B");
		machine.AddTransition(a, b, 0.0f, {Condition(fire, eComparison::IsSet)});
		Start(machine);
		// Neither trigger is set, so the machine stays in A, but entering and updating happen as
		// usual.
		m_machine.Update(0.0f);
		EXPECT_EQ(m_recorder.Take(), (tEvents{"enter A t=0", "update A 0 t=0"}));

		m_machine.SetTrigger(fire);
		m_machine.SetTrigger(other);
		m_machine.Update(0.0f);
		// A minimum time of 0 is met at time 0, so the condition alone decides.
		EXPECT_EQ(m_recorder.Take(), (tEvents{"exit A t=0", "enter B t=0", "update B 0 t=0"}));
		EXPECT_FALSE(m_machine.IsTriggerSet(fire));
		EXPECT_FALSE(m_machine.IsTriggerSet(other));
	}

	TEST_F(StateMachineTest, ComparisonsFollowTheTableIncludingNonNumbers)
	{
		constexpr float Infinity = std::numeric_limits<float>::infinity();
		struct sCase
		{
			eComparison comparison;
			float parameter;
			float value;
			bool holds;
		};
		// Each row reads as parameter, comparison, value. With a NaN on either side the ordered
		// comparisons and Equal are false and NotEqual is true. IsSet ignores the value and asks
		// whether the parameter differs from 0, so -0.0 is not set and NaN is.
		const std::vector<sCase> cases = {
			{eComparison::LessThan, 1.0f, 2.0f, true},
			{eComparison::LessThan, 2.0f, 2.0f, false},
			{eComparison::LessThan, -Infinity, 2.0f, true},
			{eComparison::LessThan, NaN, 2.0f, false},
			{eComparison::LessThan, 1.0f, NaN, false},
			{eComparison::LessThanOrEqual, 2.0f, 2.0f, true},
			{eComparison::LessThanOrEqual, 3.0f, 2.0f, false},
			{eComparison::LessThanOrEqual, NaN, 2.0f, false},
			{eComparison::LessThanOrEqual, 2.0f, NaN, false},
			{eComparison::GreaterThan, 3.0f, 2.0f, true},
			{eComparison::GreaterThan, 2.0f, 2.0f, false},
			{eComparison::GreaterThan, NaN, 2.0f, false},
			{eComparison::GreaterThan, 3.0f, NaN, false},
			{eComparison::GreaterThanOrEqual, 2.0f, 2.0f, true},
			{eComparison::GreaterThanOrEqual, 1.0f, 2.0f, false},
			{eComparison::GreaterThanOrEqual, NaN, NaN, false},
			{eComparison::Equal, 2.0f, 2.0f, true},
			{eComparison::Equal, -0.0f, 0.0f, true},
			{eComparison::Equal, 1.0f, 2.0f, false},
			{eComparison::Equal, NaN, NaN, false},
			{eComparison::NotEqual, 1.0f, 2.0f, true},
			{eComparison::NotEqual, 2.0f, 2.0f, false},
			{eComparison::NotEqual, NaN, 2.0f, true},
			{eComparison::NotEqual, 2.0f, NaN, true},
			{eComparison::NotEqual, NaN, NaN, true},
			{eComparison::IsSet, 1.0f, 0.0f, true},
			{eComparison::IsSet, -0.5f, 0.0f, true},
			{eComparison::IsSet, 0.0f, 1.0f, false},
			{eComparison::IsSet, -0.0f, 0.0f, false},
			{eComparison::IsSet, NaN, 0.0f, true},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE("comparison " + std::to_string(static_cast<int>(c.comparison)) + ", p " +
				std::to_string(c.parameter) + ", v " + std::to_string(c.value));
			// The comparison and its value are part of the file, so each case needs a machine of
			// its own; only the parameter is set on the instance.
			cFsmMachine machine;
			const uint16_t p = machine.AddParameter("p", eParameterType::Float);
			const uint16_t a = machine.AddState("A");
			const uint16_t b = machine.AddState("B");
			machine.AddTransition(a, b, 0.0f, {Condition(p, c.comparison, c.value)});
			cStateMachineDefinition* const definition = machine.Load();
			ASSERT_NE(definition, nullptr);
			cStateMachine instance;
			instance.Initialize(definition, "Comparison");
			// The instance holds its own reference, so the definition lives until the instance
			// goes out of scope at the end of this iteration.
			definition->DecrementReferenceCount();
			instance.SetFloat(p, c.parameter);
			// The transition has no minimum time, so a step of zero is enough to try it.
			instance.Update(0.0f);
			EXPECT_EQ(instance.GetCurrentState(), c.holds ? b : a);
		}
	}

	TEST_F(StateMachineTest, EveryConditionOfATransitionMustHold)
	{
		cFsmMachine machine;
		const uint16_t x = machine.AddParameter("x", eParameterType::Float);
		const uint16_t a = machine.AddState("A");
		const uint16_t b = machine.AddState("B");
		// Together the two conditions accept values strictly between 1 and 3.
		machine.AddTransition(
			a, b, 0.0f, {Condition(x, eComparison::GreaterThan, 1.0f), Condition(x, eComparison::LessThan, 3.0f)});
		Start(machine);
		// 4 meets the first condition and fails the second, so a check that stopped at the first
		// success would move to B.
		m_machine.SetFloat(x, 4.0f);
		m_machine.Update(0.25f);
		EXPECT_EQ(m_machine.GetCurrentState(), a);
		m_machine.SetFloat(x, 2.0f);
		m_machine.Update(0.25f);
		EXPECT_EQ(m_machine.GetCurrentState(), b);
	}

	TEST_F(StateMachineTest, EachCallbackIsReadFromTheArrayWhenItIsCalled)
	{
		cFsmMachine machine;
		const uint16_t a = machine.AddState("A");
		const uint16_t b = machine.AddState("B");
		machine.AddTransition(a, b);
		Start(machine);
		// Carries the recorder as well as B's index, because the replacement callback gets the
		// recorder directly instead of one of its probes.
		struct sContext
		{
			cCallbackRecorder* recorder;
			uint16_t b;
		} context{&m_recorder, b};
		// A's exit replaces B's callbacks: the new enter runs in the same update.
		m_machine.SetStateCallbacks(a,
			{nullptr, nullptr,
				[](cStateMachine& io_machine, void* const io_context)
				{
					const auto& context = *static_cast<sContext*>(io_context);
					// This runs in the middle of Update, after the transition was chosen. If B's
					// callbacks had been fetched before A's exit, the recorder's "enter B" would
					// appear instead.
					io_machine.SetStateCallbacks(context.b,
						{[](cStateMachine&, void* const io_recorder)
							{ static_cast<cCallbackRecorder*>(io_recorder)->Record("replaced enter B"); },
							nullptr, nullptr, context.recorder});
				},
				&context});
		m_machine.SetStateCallbacks(InvalidIndex, {});
		// With two states, 2 is the first index past the end. Both this call and the one before it
		// must leave A's and B's callbacks alone.
		m_machine.SetStateCallbacks(2, {});
		m_machine.Update(0.25f);
		// A's enter and update were replaced by null, as was B's update, so nothing else is
		// recorded.
		EXPECT_EQ(m_recorder.Take(), (tEvents{"replaced enter B"}));
	}

	TEST_F(StateMachineTest, CleanUpAndANewInitializeDropTheDefinitionCallbacksAndValues)
	{
		cFsmMachine machine;
		const uint16_t speed = machine.AddParameter("speed", eParameterType::Float, 2.0f);
		const uint16_t a = machine.AddState("A");
		const uint16_t b = machine.AddState("B");
		machine.AddTransition(a, b);
		Start(machine);
		// One reference belongs to the fixture and one to the instance.
		EXPECT_EQ(m_definition->GetReferenceCount(), 2u);
		EXPECT_STREQ(m_machine.GetName(), "Test");
		// Moves the parameter away from its default, and the next update moves the machine to B,
		// so the new Initialize has something to reset.
		m_machine.SetFloat(speed, 5.0f);
		m_machine.Update(0.25f);
		// Discards the events so far, so the check for no events below covers only what follows.
		m_recorder.Take();

		// Re-initialising with the definition it holds keeps the definition alive.
		ASSERT_EQ(m_machine.Initialize(m_definition, nullptr), Outcomes::Success);
		// Still 2 and not 3: the reference from the first Initialize was given back.
		EXPECT_EQ(m_definition->GetReferenceCount(), 2u);
		// A null name is stored as an empty string.
		EXPECT_STREQ(m_machine.GetName(), "");
		EXPECT_EQ(m_machine.GetCurrentState(), a);
		EXPECT_EQ(m_machine.GetParameterValue(speed), 2.0f);
		m_machine.Update(0.25f);
		EXPECT_TRUE(m_recorder.Take().empty()) << "the callbacks went with the old initialisation";
		// Without callbacks the transition is still taken.
		EXPECT_EQ(m_machine.GetCurrentState(), b);

		m_machine.CleanUp();
		EXPECT_TRUE(m_recorder.Take().empty());
		EXPECT_EQ(m_definition->GetReferenceCount(), 1u);
		EXPECT_EQ(m_machine.GetDefinition(), nullptr);
		EXPECT_EQ(m_machine.GetCurrentState(), InvalidIndex);
		EXPECT_EQ(m_machine.GetTimeInState(), 0.0f);
		// Without a definition the update and the setters do nothing, and a parameter reads as 0,
		// not as the 2 the file gives it.
		m_machine.Update(0.25f);
		m_machine.SetFloat(speed, 1.0f);
		m_machine.SetStateCallbacks(a, {});
		EXPECT_EQ(m_machine.GetCurrentState(), InvalidIndex);
		EXPECT_EQ(m_machine.GetParameterValue(speed), 0.0f);

		{
			cStateMachine scoped;
			scoped.Initialize(m_definition, "Scoped");
			EXPECT_EQ(m_definition->GetReferenceCount(), 2u);
		}
		EXPECT_EQ(m_definition->GetReferenceCount(), 1u) << "the destructor cleans up";
	}

	TEST_F(StateMachineTest, RestartGoesBackToTheInitialStateAndDefaultsKeepingTheCallbacks)
	{
		cFsmMachine machine;
		const uint16_t speed = machine.AddParameter("speed", eParameterType::Float, 2.0f);
		const uint16_t go = machine.AddParameter("go", eParameterType::Trigger);
		const uint16_t a = machine.AddState("A");
		const uint16_t b = machine.AddState("B");
		machine.AddTransition(a, b, 0.0f, {Condition(go, eComparison::IsSet)});
		Start(machine);
		// The steps up to the restart leave the machine in B for 0.25 s with speed at 5 and the
		// trigger set, so each of these has to be put back.
		m_machine.SetTrigger(go);
		m_machine.Update(0.25f);
		m_machine.Update(0.25f);
		m_machine.SetFloat(speed, 5.0f);
		m_machine.SetTrigger(go);
		m_recorder.Take();

		m_machine.Restart();
		EXPECT_TRUE(m_recorder.Take().empty()) << "a restart runs no callback";
		EXPECT_EQ(m_machine.GetCurrentState(), a);
		EXPECT_EQ(m_machine.GetTimeInState(), 0.0f);
		EXPECT_EQ(m_machine.GetParameterValue(speed), 2.0f);
		EXPECT_FALSE(m_machine.IsTriggerSet(go));
		EXPECT_STREQ(m_machine.GetName(), "Test");
		// Entered anew by the next update, as after Initialize, with the callbacks it had.
		m_machine.Update(0.25f);
		// Staying in A also shows that the trigger was cleared, since it would have led to B at
		// once.
		EXPECT_EQ(m_recorder.Take(), (tEvents{"enter A t=0", "update A 0.25 t=0.25"}));

		// There is no initial state to go back to without a definition, so a restart leaves the
		// state invalid.
		cStateMachine uninitialised;
		uninitialised.Restart();
		EXPECT_EQ(uninitialised.GetCurrentState(), InvalidIndex);
	}

	TEST_F(StateMachineTest, ACallbackThatCleansUpTheInstanceEndsTheUpdate)
	{
		cFsmMachine machine;
		const uint16_t a = machine.AddState("A");
		const uint16_t b = machine.AddState("B");
		machine.AddTransition(a, b);
		Start(machine);
		// Replaces all of A's callbacks, so A's own enter is not recorded either.
		m_machine.SetStateCallbacks(
			a, {nullptr, nullptr, [](cStateMachine& io_machine, void*) { io_machine.CleanUp(); }, nullptr});
		m_machine.Update(0.25f);
		// B still had the recorder's callbacks when the update began, so going on after the exit
		// callback would have recorded an enter.
		EXPECT_TRUE(m_recorder.Take().empty()) << "B is not entered";
		EXPECT_EQ(m_machine.GetCurrentState(), InvalidIndex);
		// The instance's reference is already given back; the one left is the fixture's.
		EXPECT_EQ(m_definition->GetReferenceCount(), 1u);
	}

	TEST_F(StateMachineTest, InitializeReportsWhatItCouldNotDo)
	{
		cFsmMachine machine;
		machine.AddParameter("speed", eParameterType::Float);
		machine.AddState("A");
		// Loaded without Start because the instance must not be initialised yet. Keeping it in
		// m_definition lets the fixture release it.
		m_definition = machine.Load();
		ASSERT_NE(m_definition, nullptr);
		{
			const Testing::cLogCapture capture;
			cOutcome outcome = Outcomes::Unset;
			{
				// The inner block ends the counter before the checks, which allocate strings of
				// their own; the outcome is declared outside to survive it.
				Testing::cAllocationCounter counter;
				counter.FailNextAllocations(1);
				outcome = m_machine.Initialize(m_definition, "Player");
			}
			EXPECT_EQ(outcome, Outcomes::OutOfMemory);
			EXPECT_EQ(capture.GetLines(),
				std::vector<std::string>{"Failed to allocate memory for the state machine instance Player"});
			EXPECT_EQ(m_machine.GetDefinition(), nullptr);
			EXPECT_EQ(m_machine.GetCurrentState(), InvalidIndex);
			// A failed Initialize must not keep a reference, or the definition would outlive its
			// owners.
			EXPECT_EQ(m_definition->GetReferenceCount(), 1u);
		}

		const Testing::cLogCapture capture;
		// A missing definition is a Failure and not OutOfMemory, and the log line still names the
		// instance.
		EXPECT_EQ(m_machine.Initialize(nullptr, "Gate"), Outcomes::Failure);
		EXPECT_EQ(capture.GetLines(),
			std::vector<std::string>{
				"Failed to initialize the state machine instance Gate: it was given no definition"});
		EXPECT_EQ(m_machine.GetCurrentState(), InvalidIndex);
	}

	TEST_F(StateMachineTest, UpdateAllocatesNothing)
	{
		// Five states, a dozen transitions, every kind of parameter and callbacks on every state.
		cFsmMachine machine;
		const uint16_t speed = machine.AddParameter("speed", eParameterType::Float);
		const uint16_t ground = machine.AddParameter("ground", eParameterType::Bool);
		const uint16_t jump = machine.AddParameter("jump", eParameterType::Trigger);
		std::vector<uint16_t> states;
		for (const char* const name : {"A", "B", "C", "D", "E"})
		{
			states.push_back(machine.AddState(name));
		}
		// Together with two transitions for each of the five states and the one added after the
		// loop, this makes twelve.
		machine.AddTransition(AnyState, states[4], 0.0f, {Condition(speed, eComparison::LessThan, -10.0f)});
		for (size_t index = 0; index < states.size(); ++index)
		{
			// The states form a ring: after index 4, (4 + 1) % 5 = 0 leads from E back to A.
			const uint16_t next = states[(index + 1) % states.size()];
			machine.AddTransition(states[index], next, 0.0f, {Condition(jump, eComparison::IsSet)});
			// Comparing a bool with 0 makes the condition hold while it is false.
			machine.AddTransition(states[index], states[0], 0.1f,
				{Condition(ground, eComparison::Equal, 0.0f), Condition(speed, eComparison::GreaterThan, 1.0f)});
		}
		// Added last, so E tries it only when neither of its earlier transitions can be taken.
		machine.AddTransition(states[4], states[1], 0.5f);
		cStateMachineDefinition* const definition = machine.Load();
		ASSERT_NE(definition, nullptr);
		cStateMachine instance;
		instance.Initialize(definition, "Allocations");
		// From here the instance alone keeps the definition alive.
		definition->DecrementReferenceCount();
		int callCount = 0;
		// The callbacks only increment an int through the context pointer, so they add no
		// allocations of their own.
		const cStateMachine::sStateCallbacks callbacks = {
			[](cStateMachine&, void* const io_count) { ++*static_cast<int*>(io_count); },
			[](cStateMachine&, void* const io_count, float) { ++*static_cast<int*>(io_count); },
			[](cStateMachine&, void* const io_count) { ++*static_cast<int*>(io_count); },
			&callCount,
		};
		for (const uint16_t state : states)
		{
			instance.SetStateCallbacks(state, callbacks);
		}

		// Created after loading, initialising and setting callbacks, so the allocations of the
		// setup are not counted.
		const Testing::cAllocationCounter counter;
		for (int step = 0; step < 600; ++step)
		{
			// Sweeps from -15 to 14 every 30 steps. The first five values, -15 to -11, are below
			// -10 and satisfy the any-state transition.
			instance.SetFloat(speed, static_cast<float>(step % 30) - 15.0f);
			// False on every seventh step, while the trigger is set on every fifth, so the mix of
			// inputs keeps shifting.
			instance.SetBool(ground, step % 7 != 0);
			if (step % 5 == 0)
			{
				instance.SetTrigger(jump);
			}
			instance.Update(1.0f / 60.0f);
			// The result is dropped; the call is here so that its allocations would be counted
			// too.
			instance.GetProgress();
		}
		EXPECT_EQ(counter.GetAllocationCount(), 0u);
		// Each of the 600 updates runs one update callback, so a higher count needs enter or exit
		// calls as well.
		EXPECT_GT(callCount, 600) << "the updates ran callbacks and took transitions";
	}

	TEST_F(StateMachineTest, TheByNameCallsWriteTheNamedParameterOrStateAndLogAMissingName)
	{
		cFsmMachine machine;
		const uint16_t speed = machine.AddParameter("speed", eParameterType::Float);
		const uint16_t held = machine.AddParameter("held", eParameterType::Bool);
		const uint16_t jump = machine.AddParameter("jump", eParameterType::Trigger);
		machine.AddState("A");
		const uint16_t b = machine.AddState("B");
		// 0 is A, the first state added.
		machine.AddTransition(0, b, 0.0f, {Condition(jump, eComparison::IsSet)});
		Start(machine);

		const Testing::cLogCapture capture;
		m_machine.SetFloatByName("speed", 2.5f);
		m_machine.SetBoolByName("held", true);
		m_machine.SetTriggerByName("jump");
		// A name of another type is that setter's to ignore, as an index of it would be.
		m_machine.SetBoolByName("speed", true);
		// Still 2.5: the bool setter found the name but left the float alone.
		EXPECT_EQ(m_machine.GetParameterValue(speed), 2.5f);
		EXPECT_EQ(m_machine.GetParameterValue(held), 1.0f);
		EXPECT_TRUE(m_machine.IsTriggerSet(jump));
		int enterCount = 0;
		// The empty braces are null pointers, so B has no update or exit callback.
		EXPECT_TRUE(m_machine.SetStateCallbacksByName(
			"B", {[](cStateMachine&, void* const io_count) { ++*static_cast<int*>(io_count); }, {}, {}, &enterCount}));
		// Neither the name of the wrong type nor the lookups that succeeded logged anything.
		EXPECT_TRUE(capture.GetLines().empty());
		m_machine.Update(0.25f);
		EXPECT_EQ(m_machine.GetCurrentState(), b);
		EXPECT_EQ(enterCount, 1) << "B's callbacks were replaced by name";

		// A misspelt literal written every step is logged the first time only.
		const char* const misspelt = "hold";
		for (int step = 0; step < 3; ++step)
		{
			m_machine.SetBoolByName(misspelt, false);
		}
		// Lookup is case-sensitive: "Speed" does not find "speed", nor "b" below the state "B". An
		// empty name is reported like any other missing one.
		m_machine.SetFloatByName("Speed", 1.0f);
		m_machine.SetTriggerByName("");
		EXPECT_FALSE(m_machine.SetStateCallbacksByName("b", {}));
		EXPECT_EQ(m_machine.GetParameterValue(speed), 2.5f);
		EXPECT_EQ(m_machine.GetParameterValue(held), 1.0f);
		// Six failed calls give four lines, because the three with the same misspelt name share
		// one. The file name is the default path of LoadFsmBytes.
		EXPECT_EQ(capture.GetLines(),
			(std::vector<std::string>{
				"The state machine file test.fsmbin doesn't have a parameter named \"hold\"",
				"The state machine file test.fsmbin doesn't have a parameter named \"Speed\"",
				"The state machine file test.fsmbin doesn't have a parameter named \"\"",
				"The state machine file test.fsmbin doesn't have a state named \"b\"",
			}));
	}

	TEST(StateMachineByName, AnInstanceWithoutADefinitionIgnoresEveryNameSilently)
	{
		// This test doesn't use the fixture, so it has to open the log itself before capturing.
		Log::EnsureOpen();
		cStateMachine machine;
		const Testing::cLogCapture capture;
		machine.SetFloatByName("speed", 1.0f);
		machine.SetBoolByName("held", true);
		machine.SetTriggerByName("jump");
		// Returns false just as for a missing state name, but with no definition to search there
		// is no log line.
		EXPECT_FALSE(machine.SetStateCallbacksByName("A", {}));
		EXPECT_TRUE(capture.GetLines().empty());
	}
}
