/*
 * Drives Collision::Update through whole scenes and checks the events it sends, the pushing it
 * does and the state it leaves. An update purges released colliders and ends their contacts, finds
 * the touching pairs, pushes solid ones apart, then tells both colliders of a pair what began,
 * stayed or ended. The tests place owners by hand, since Update does not move them by their
 * velocity, and read the events back as texts such as "A begin B". Order matters throughout: pairs
 * follow the order in which colliders were loaded, which many expected lists rely on. The later
 * tests use callbacks that release, load, replace themselves, re-enter or throw.
 */
#include "CollisionFixture.h"

#include <Collision/World.h>

#include <Support/cAllocationCounter.h>
#include <Support/cLogCapture.h>

#include <optional>
#include <stdexcept>

namespace brenvik
{
	namespace
	{
		using Collision::eColliderFlags::Static;
		using Collision::eColliderFlags::Trigger;
		using Math::sVec3;
		using Testing::MakeBox;
		using Testing::MakeSphere;
		using tTexts = std::vector<std::string>;

		const sVec3 HalfUnit{0.5f, 0.5f, 0.5f};
		const sVec3 Unit{1, 1, 1};

		// The trace names the vector, because the three checks alone would not say which one was
		// off.
		void ExpectNear(const sVec3& i_actual, const sVec3& i_expected, const char* const i_what)
		{
			SCOPED_TRACE(i_what);
			EXPECT_NEAR(i_actual.x, i_expected.x, 1e-5f);
			EXPECT_NEAR(i_actual.y, i_expected.y, 1e-5f);
			EXPECT_NEAR(i_actual.z, i_expected.z, 1e-5f);
		}

		class UpdateTest : public Testing::cCollisionTest
		{
		protected:
			// A watched collider named i_name.
			cCollider* Add(const std::string& i_name, const Collision::sColliderDescription& i_description,
				const sVec3& i_position, const sVec3& i_velocity = {})
			{
				// The order of Add calls fixes the order of pairs and events: the collider added
				// first is the first of its pair and is told first.
				cCollider* const collider = Load(i_description, MakeEntity(i_position, i_velocity));
				m_recorder.Watch(*collider, i_name);
				return collider;
			}

			// Clears the recorder first, so the texts are those of this one update.
			tTexts UpdateAndTakeTexts()
			{
				m_recorder.Clear();
				Collision::Update();
				return m_recorder.GetTexts();
			}
		};
	}

	TEST_F(UpdateTest, OverlappingSolidsArePushedApartAndLoseTheirApproachSpeed)
	{
		// The starting state of one collider and its owner.
		struct sBody
		{
			Collision::sColliderDescription description;
			sVec3 position;
			sVec3 velocity;
		};
		// One pair with what both owners should look like after a single update.
		struct sCase
		{
			const char* what;
			sBody a;
			sBody b;
			// As told to A (B is told the opposite), measured before any pushing.
			sVec3 normal;
			float depth;
			// The state after the update. Two dynamic bodies share the push: boxes of half size 1
			// at 1.8 and 0 overlap by 0.2 and end at 1.9 and -0.1. Approach speeds of -1 and 3
			// both become their mean, 1; bodies already parting keep theirs. Beside a static body
			// the dynamic one takes the whole push and loses its whole approach speed.
			sVec3 aPosition, aVelocity, bPosition, bVelocity;
		};
		// Its top is at y = 1, so a box of half size 0.5 centred at 1.25 is sunk 0.25 and belongs
		// at 1.5.
		const sBody floor{MakeBox({10, 1, 10}, 0, Static), {}, {}};
		const sCase cases[] = {
			{"sunk 0.25 into a static top, falling", {MakeBox(HalfUnit), {3, 1.25f, 0}, {2, -3, 0}}, floor, {0, 1, 0},
				0.25f, {3, 1.5f, 0}, {2, 0, 0}, {}, {}},
			{"sunk 0.25 into a static top, rising", {MakeBox(HalfUnit), {3, 1.25f, 0}, {2, 3, 0}}, floor, {0, 1, 0},
				0.25f, {3, 1.5f, 0}, {2, 3, 0}, {}, {}},
			{"the static one created first", floor, {MakeBox(HalfUnit), {3, 1.25f, 0}, {2, -3, 0}}, {0, -1, 0}, 0.25f,
				{}, {}, {3, 1.5f, 0}, {2, 0, 0}},
			{"a gap inside the slop: not moved, approach removed", {MakeBox(Unit), {2.0005f, 0.5f, 0}, {-1, 4, 0}},
				{MakeBox(Unit, 0, Static), {}, {}}, {1, 0, 0}, 0.0f, {2.0005f, 0.5f, 0}, {0, 4, 0}, {}, {}},
			{"two dynamic boxes meeting", {MakeBox(Unit), {1.8f, 0, 0}, {-1, 1, 0}}, {MakeBox(Unit), {}, {3, 0, 0}},
				{1, 0, 0}, 0.2f, {1.9f, 0, 0}, {1, 1, 0}, {-0.1f, 0, 0}, {1, 0, 0}},
			{"two dynamic boxes already parting", {MakeBox(Unit), {1.8f, 0, 0}, {3, 0, 0}},
				{MakeBox(Unit), {}, {1, 0, 0}}, {1, 0, 0}, 0.2f, {1.9f, 0, 0}, {3, 0, 0}, {-0.1f, 0, 0}, {1, 0, 0}},
			{"a sphere resting on a static box", {MakeSphere(0.5f), {0, 1.4f, 0}, {0, -1, 0}}, floor, {0, 1, 0}, 0.1f,
				{0, 1.5f, 0}, {}, {}, {}},
			{"a trigger is never pushed", {MakeBox(HalfUnit, 0, Trigger), {3, 1.25f, 0}, {0, -3, 0}}, floor, {0, 1, 0},
				0.25f, {3, 1.25f, 0}, {0, -3, 0}, {}, {}},
			{"nor is a solid overlapping a trigger", {MakeBox(HalfUnit), {3, 1.25f, 0}, {0, -3, 0}},
				{MakeBox({10, 1, 10}, 0, Trigger), {}, {}}, {0, 1, 0}, 0.25f, {3, 1.25f, 0}, {0, -3, 0}, {}, {}},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(c.what);
			cCollider* a = Add("A", c.a.description, c.a.position, c.a.velocity);
			cCollider* b = Add("B", c.b.description, c.b.position, c.b.velocity);
			ASSERT_EQ(UpdateAndTakeTexts(), (tTexts{"A begin B", "B begin A"}));
			const std::vector<Testing::cContactRecorder::sEvent> events = m_recorder.GetEvents();
			ExpectNear(events[0].normal, c.normal, "A's normal");
			ExpectNear(events[1].normal, sVec3{} - c.normal, "B's normal");
			EXPECT_NEAR(events[0].depth, c.depth, 1e-5f);
			// Exact, because both sides are told the same depth; only the normal is turned round
			// for the second.
			EXPECT_EQ(events[1].depth, events[0].depth);
			ExpectNear(a->owner->position, c.aPosition, "A's position");
			ExpectNear(a->owner->velocity, c.aVelocity, "A's velocity");
			ExpectNear(b->owner->position, c.bPosition, "B's position");
			ExpectNear(b->owner->velocity, c.bVelocity, "B's velocity");
			Release(a);
			Release(b);
			// Purges the two released colliders, so that the next case starts in an empty world.
			Collision::Update();
		}
	}

	TEST_F(UpdateTest, PushingRunsAtMostFourPassesOverTheFoundPairs)
	{
		// A sits 0.1 deep in the floor and B 0.2 deep in A: each pass lifts A out of the floor, then shares the
		// overlap with B, halving what is left.
		Add("floor", MakeBox({5, 1, 5}, 0, Static), {0, -1, 0});
		cCollider* const a = Add("A", MakeBox(HalfUnit), {0, 0.4f, 0});
		cCollider* const b = Add("B", MakeBox(HalfUnit), {0, 1.2f, 0});
		// Lifting A to 0.5 makes the overlap with B 0.3, and sharing it puts them at 0.35 and
		// 1.35. The next passes leave A at 0.425, 0.4625 and 0.48125, with B always 1 higher. A
		// fifth pass would bring A to 0.490625 and fail the check.
		Collision::Update();
		EXPECT_NEAR(a->owner->position.y, 0.48125f, 1e-5f) << "0.01875 left in the floor after four passes";
		EXPECT_NEAR(b->owner->position.y, 1.48125f, 1e-5f);
	}

	TEST_F(UpdateTest, PushingThatCannotSucceedStillEnds)
	{
		// Two units wide in a gap of one, from -0.5 to 0.5. Each pass pushes it to 0.5 out of
		// "left" and then to -0.5 out of "right", so the pair order decides where it stops.
		cCollider* const squeezed = Add("A", MakeBox(Unit), {0.2f, 0, 0});
		Add("left", MakeBox(Unit, 0, Static), {-1.5f, 0, 0});
		Add("right", MakeBox(Unit, 0, Static), {1.5f, 0, 0});
		Collision::Update();
		EXPECT_NEAR(squeezed->owner->position.x, -0.5f, 1e-5f) << "where the last pair of the fourth pass put it";
	}

	TEST_F(UpdateTest, AContactBeginsStaysAndEnds)
	{
		cCollider* const a = Add("A", MakeBox(HalfUnit), {0, 1.25f, 0}, {0, -1, 0});
		Add("B", MakeBox(Unit, 0, Static), {});
		EXPECT_EQ(UpdateAndTakeTexts(), (tTexts{"A begin B", "B begin A"}));
		// Pushed out, it still touches within the slop.
		EXPECT_EQ(UpdateAndTakeTexts(), (tTexts{"A stay B", "B stay A"}));
		// Resting exactly on the surface counts as touching with depth 0. Were it not so, a body
		// at rest would begin and end its contact in turn.
		EXPECT_EQ(m_recorder.GetEvents()[0].depth, 0.0f);
		a->owner->position.y = 5.0f;
		EXPECT_EQ(UpdateAndTakeTexts(), (tTexts{"A end B", "B end A"}));
		for (const auto& event : m_recorder.GetEvents())
		{
			// The pair no longer overlaps, so there is nothing to measure and the contact carries
			// zeros.
			ExpectNear(event.normal, {}, "an ended contact's normal");
			EXPECT_EQ(event.depth, 0.0f);
		}
		EXPECT_TRUE(UpdateAndTakeTexts().empty());
	}

	TEST_F(UpdateTest, AContactFoundInOneUpdateOnlyBeginsAndEndsWithoutStaying)
	{
		// A trigger, so that nothing is pushed and the overlap changes only when the test moves
		// the owner.
		cCollider* const a = Add("A", MakeBox(HalfUnit, 0, Trigger), {0, 0.5f, 0});
		Add("B", MakeBox(Unit), {});
		EXPECT_EQ(UpdateAndTakeTexts(), (tTexts{"A begin B", "B begin A"}));
		a->owner->position.x = 3.0f;
		EXPECT_EQ(UpdateAndTakeTexts(), (tTexts{"A end B", "B end A"}));
	}

	TEST_F(UpdateTest, EventsGoEndsThenBeginsThenStaysEachInPairOrderFirstColliderFirst)
	{
		const Collision::sColliderDescription trigger = MakeBox(HalfUnit, 0, Trigger);
		cCollider* const a = Add("A", trigger, {0, 0, 0});
		cCollider* const b = Add("B", trigger, {10, 0, 0});
		cCollider* const c = Add("C", trigger, {10.9f, 0, 0});
		cCollider* const d = Add("D", trigger, {0.9f, 0, 0});
		// A and D are added first and last but still come before B and C, because pairs are
		// ordered by their first collider.
		EXPECT_EQ(UpdateAndTakeTexts(), (tTexts{"A begin D", "D begin A", "B begin C", "C begin B"}));
		// B moves from C to A's left side and C to D's right side. That ends B-C, begins A-B and
		// C-D and keeps A-D, which is reported last although it precedes C-D in pair order.
		b->owner->position.x = -0.9f;
		c->owner->position.x = 1.8f;
		EXPECT_EQ(UpdateAndTakeTexts(),
			(tTexts{"B end C", "C end B", "A begin B", "B begin A", "C begin D", "D begin C", "A stay D", "D stay A"}));
		EXPECT_NE(a, d);
	}

	TEST_F(UpdateTest, AColliderReleasedBetweenUpdatesEndsItsContactsBeforeAnythingElse)
	{
		const Collision::sColliderDescription trigger = MakeBox(HalfUnit, 0, Trigger);
		cCollider* a = Add("A", trigger, {0, 0, 0});
		Add("B", trigger, {0.5f, 0, 0});
		EXPECT_EQ(UpdateAndTakeTexts(), (tTexts{"A begin B", "B begin A"}));
		Add("C", trigger, {10, 0, 0});
		Add("D", trigger, {10.5f, 0, 0});
		// Gives up the reference without removing anything: the count below is still 4 until the
		// next update purges it.
		Release(a);
		EXPECT_EQ(Testing::CountWorldColliders(), 4u);
		// Only B is told, since A is no longer held. The purge comes before new pairs are looked
		// for, hence before the begins of C and D.
		EXPECT_EQ(UpdateAndTakeTexts(), (tTexts{"B end A", "C begin D", "D begin C"}));
		ExpectNear(m_recorder.GetEvents()[0].normal, {}, "the purged contact's normal");
		EXPECT_EQ(m_recorder.GetEvents()[0].depth, 0.0f);
		EXPECT_EQ(Testing::CountWorldColliders(), 3u);
	}

	TEST_F(UpdateTest, AColliderReleasedInItsOwnBeginHearsNothingMoreAndItsPartnersEndInTheSamePurge)
	{
		const Collision::sColliderDescription trigger = MakeBox(HalfUnit, 0, Trigger);
		cCollider* a = Add("A", trigger, {0, 0, 0});
		Add("B", trigger, {0.9f, 0, 0});
		Add("C", trigger, {-0.9f, 0, 0});
		// Replaces the callback that Watch installed, so it has to record the event itself to
		// appear in the texts.
		a->onContactBegin = [this, &a](const sContact& i_contact)
		{
			m_recorder.Record(*a, "begin", i_contact);
			Release(a);
		};
		// A's begin with C is left out because A was released by then, but B and C still hear
		// theirs. The purge at the end of the same update then ends both contacts, so every begin
		// heard by B and C gets its end.
		EXPECT_EQ(UpdateAndTakeTexts(), (tTexts{"A begin B", "B begin A", "C begin A", "B end A", "C end A"}));
		EXPECT_EQ(Testing::CountWorldColliders(), 2u);
		EXPECT_TRUE(Collision::s_currentContacts.empty());
		EXPECT_TRUE(UpdateAndTakeTexts().empty());
	}

	TEST_F(UpdateTest, AnEndCallbackThatReleasesAnotherColliderEndsThatOnesContactsToo)
	{
		const Collision::sColliderDescription trigger = MakeBox(HalfUnit, 0, Trigger);
		cCollider* a = Add("A", trigger, {0, 0, 0});
		cCollider* b = Add("B", trigger, {0.9f, 0, 0});
		Add("C", trigger, {1.8f, 0, 0});
		EXPECT_EQ(UpdateAndTakeTexts(), (tTexts{"A begin B", "B begin A", "B begin C", "C begin B"}));
		// Runs during the purge of A and releases B in the middle of it. The purge must therefore
		// look again for released colliders until none is left.
		b->onContactEnd = [this, &b](const sContact& i_contact)
		{
			m_recorder.Record(*b, "end", i_contact);
			Release(b);
		};
		Release(a);
		// B hears the end with A, but not the one with C, because it has already let go of itself.
		EXPECT_EQ(UpdateAndTakeTexts(), (tTexts{"B end A", "C end B"}));
		EXPECT_EQ(Testing::CountWorldColliders(), 1u);
	}

	TEST_F(UpdateTest, ADisabledColliderEndsItsContactsAndBeginsThemAgainWhenEnabled)
	{
		cCollider* const a = Add("A", MakeBox(HalfUnit, 0, Trigger), {0, 0, 0});
		Add("B", MakeBox(HalfUnit), {0.5f, 0, 0});
		EXPECT_EQ(UpdateAndTakeTexts(), (tTexts{"A begin B", "B begin A"}));
		a->isEnabled = false;
		// Unlike a released collider, a disabled one is still held and hears its own end.
		EXPECT_EQ(UpdateAndTakeTexts(), (tTexts{"A end B", "B end A"}));
		EXPECT_TRUE(UpdateAndTakeTexts().empty());
		a->isEnabled = true;
		EXPECT_EQ(UpdateAndTakeTexts(), (tTexts{"A begin B", "B begin A"}));
	}

	TEST_F(UpdateTest, TriggersAreReportedButNeverPushed)
	{
		cCollider* const a = Add("A", MakeSphere(0.5f, 0, Trigger), {0, 0.5f, 0}, {0, -2, 0});
		cCollider* const b = Add("B", MakeBox(HalfUnit), {0.25f, 0, 0}, {1, 0, 0});
		for (const char* const kind : {"begin", "stay", "stay"})
		{
			// The overlap is never resolved, so the contact stays for as long as nobody moves the
			// owners.
			EXPECT_EQ(UpdateAndTakeTexts(), (tTexts{std::string("A ") + kind + " B", std::string("B ") + kind + " A"}));
		}
		ExpectNear(a->owner->position, {0, 0.5f, 0}, "the trigger's position");
		ExpectNear(a->owner->velocity, {0, -2, 0}, "the trigger's velocity");
		ExpectNear(b->owner->position, {0.25f, 0, 0}, "the solid's position");
		ExpectNear(b->owner->velocity, {1, 0, 0}, "the solid's velocity");
	}

	TEST_F(UpdateTest, TwoStaticCollidersAreNeverReported)
	{
		Add("A", MakeBox(Unit, 0, Static), {});
		// Being a trigger as well makes no difference: two static colliders are not paired at all.
		Add("B", MakeBox(Unit, 0, Static | Trigger), {0.5f, 0, 0});
		EXPECT_TRUE(UpdateAndTakeTexts().empty());
		EXPECT_TRUE(UpdateAndTakeTexts().empty());
	}

	TEST_F(UpdateTest, APairIsTestedWhenTheEarlierCollidersLayerListsTheOthers)
	{
		// The fixture has started a world already, and Initialize fails while one is up.
		ASSERT_EQ(Collision::CleanUp(), Outcomes::Success);
		// "lister" lists "listed"; "listed" lists nothing; "apart" neither.
		WriteLayersFile({{"lister", 0b010u}, {"listed", 0u}, {"apart", 0u}});
		ASSERT_EQ(Collision::Initialize(Testing::LayersFilePath), Outcomes::Success);
		struct sCase
		{
			uint8_t firstLayer;
			uint8_t secondLayer;
			bool isReported;
		};
		for (const sCase c :
			{sCase{0, 1, true}, sCase{1, 0, false}, sCase{0, 2, false}, sCase{2, 2, false}, sCase{0, 0, false}})
		{
			SCOPED_TRACE(std::to_string(c.firstLayer) + " then " + std::to_string(c.secondLayer));
			cCollider* first = Add("A", MakeBox(Unit, c.firstLayer), {});
			cCollider* second = Add("B", MakeBox(Unit, c.secondLayer), {0.5f, 0, 0});
			EXPECT_EQ(UpdateAndTakeTexts(), (c.isReported ? tTexts{"A begin B", "B begin A"} : tTexts{}));
			// The boxes overlap by 1.5 and share the push, so A goes to -0.75. An untested pair is
			// not pushed either.
			EXPECT_EQ(first->owner->position.x, c.isReported ? -0.75f : 0.0f);
			Release(first);
			Release(second);
			Collision::Update();
		}
	}

	TEST_F(UpdateTest, ACallbackRunsFromACopySoItMayReplaceItselfWhileRunning)
	{
		const Collision::sColliderDescription trigger = MakeBox(HalfUnit, 0, Trigger);
		cCollider* const a = Add("A", trigger, {0, 0, 0});
		Add("B", trigger, {0.9f, 0, 0});
		Add("C", trigger, {-0.9f, 0, 0});
		// A has two begins in one update. The first runs this callback and the second already
		// finds the replacement, so the stored callback is looked up anew for each event.
		a->onContactBegin = [this, a](const sContact& i_contact)
		{
			// Destroys the stored callback, not this running copy: its captures stay usable.
			a->onContactBegin = [this, a](const sContact& i_later)
			{
				m_recorder.Record(*a, "replaced", i_later);
			};
			m_recorder.Record(*a, "begin", i_contact);
		};
		EXPECT_EQ(UpdateAndTakeTexts(), (tTexts{"A begin B", "B begin A", "A replaced C", "C begin A"}));
	}

	TEST_F(UpdateTest, InsideACallbackUpdateDoesNothingCleanUpFailsAndRaycastsSeeTheResolvedWorld)
	{
		cCollider* const a = Add("A", MakeBox(HalfUnit), {0, 1.25f, 0});
		cCollider* const ground = Add("B", MakeBox(Unit, 0, Static), {});
		// Optional, so that a callback that never ran can be told from one that ran and got a
		// value.
		std::optional<cOutcome> cleanUpOutcome;
		std::optional<float> groundDistance;
		const Testing::cLogCapture capture;
		a->onContactBegin = [&](const sContact& i_contact)
		{
			m_recorder.Record(*a, "begin", i_contact);
			Collision::sRaycastHit hit;
			// Pushing is finished before events are sent: A has been lifted to 1.5, so its top is
			// at 2.0 and the ray from 5 travels 3.
			if (Collision::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit, 1u))
			{
				groundDistance = hit.distance;
			}
			// Sunk again: a nested update that ran would lift it and report a stay.
			a->owner->position.y = 1.25f;
			Collision::Update();
			// Must be refused, because the update underneath is still going through the world's
			// colliders and contacts.
			cleanUpOutcome = Collision::CleanUp();
			EXPECT_TRUE(Collision::s_isUpdating);
		};
		EXPECT_EQ(UpdateAndTakeTexts(), (tTexts{"A begin B", "B begin A"}));
		EXPECT_EQ(a->owner->position.y, 1.25f) << "the nested update pushed nothing";
		EXPECT_EQ(cleanUpOutcome, Outcomes::Failure);
		// One line in all: the refused clean-up is logged, the nested update is not.
		EXPECT_EQ(capture.GetLines(),
			tTexts{"Collision::CleanUp() was called from inside a collision event, which isn't allowed"});
		ASSERT_TRUE(groundDistance.has_value());
		EXPECT_NEAR(*groundDistance, 3.0f, 1e-5f) << "the top of A, lifted to 2.0";
		EXPECT_FALSE(Collision::s_isUpdating);
		EXPECT_TRUE(Collision::s_isInitialized);
		EXPECT_EQ(Testing::CountWorldColliders(), 2u);
		EXPECT_NE(ground, nullptr);
	}

	TEST_F(UpdateTest, AColliderLoadedInACallbackJoinsTheWorldForTheNextUpdate)
	{
		cCollider* const a = Add("A", MakeBox(HalfUnit, 0, Trigger), {0, 0, 0});
		Add("B", MakeBox(HalfUnit, 0, Trigger), {0.5f, 0, 0});
		// Covers -1.1 to -0.1, so a box here overlaps A but stops short of B, which starts at 0.
		cEntity& newOwner = MakeEntity({-0.6f, 0, 0});
		cCollider* loaded = nullptr;
		a->onContactBegin = [&](const sContact&)
		{
			// A begins a contact with the new collider in the next update, which calls this again;
			// the check keeps it from loading another.
			if (loaded == nullptr)
			{
				loaded = Load(MakeBox(HalfUnit, 0, Trigger), newOwner);
				m_recorder.Watch(*loaded, "new");
			}
		};
		// A's own begin is missing because the loader records nothing. The new collider overlaps A
		// already but is not paired in the update that was running when it was loaded.
		EXPECT_EQ(UpdateAndTakeTexts(), (tTexts{"B begin A"}));
		ASSERT_NE(loaded, nullptr);
		// A's begin callback is the loader now, which loads only once.
		EXPECT_EQ(UpdateAndTakeTexts(), (tTexts{"new begin A", "A stay B", "B stay A"}));
	}

	TEST_F(UpdateTest, AnExceptionFromACallbackEndsTheUpdateAndLeavesTheWorldUsable)
	{
		const Collision::sColliderDescription trigger = MakeBox(HalfUnit, 0, Trigger);
		cCollider* const a = Add("A", trigger, {0, 0, 0});
		Add("B", trigger, {0.5f, 0, 0});
		a->onContactBegin = [](const sContact&)
		{
			throw std::runtime_error("from a callback");
		};
		// The flag must be reset on the way out too: left set, it would turn every later update
		// into a nested one that does nothing.
		EXPECT_THROW(Collision::Update(), std::runtime_error);
		EXPECT_FALSE(Collision::s_isUpdating);
		m_recorder.Watch(*a, "A");
		// The list of current contacts is stored before events are sent, so the pair counts as
		// known. B's begin was lost with the exception and is not sent again.
		EXPECT_EQ(UpdateAndTakeTexts(), (tTexts{"A stay B", "B stay A"})) << "the pair was current when it threw";
	}

	TEST_F(UpdateTest, AnExceptionFromAPurgesEndCallbackStillFreesTheReleasedCollider)
	{
		const Collision::sColliderDescription trigger = MakeBox(HalfUnit, 0, Trigger);
		cCollider* a = Add("A", trigger, {0, 0, 0});
		cCollider* const b = Add("B", trigger, {0.5f, 0, 0});
		Collision::Update();
		// Thrown while the purge is telling B about A, before A has been taken care of as far as
		// the caller can see.
		b->onContactEnd = [](const sContact&)
		{
			throw std::runtime_error("from an end callback");
		};
		Release(a);
		EXPECT_THROW(Collision::Update(), std::runtime_error);
		EXPECT_FALSE(Collision::s_isUpdating);
		// The release is completed in spite of the exception: A is gone from the list, its contact
		// is dropped, and the next update does not repeat the end.
		EXPECT_EQ(Collision::s_colliders, std::vector<cCollider*>{b});
		EXPECT_TRUE(Collision::s_currentContacts.empty());
		EXPECT_TRUE(UpdateAndTakeTexts().empty());
	}

	TEST_F(UpdateTest, ASteadyWorldUpdatesWithoutAllocating)
	{
		struct sCounts
		{
			int begins = 0;
			int stays = 0;
			int ends = 0;
		};
		// Counts instead of recording, as building texts would allocate and spoil the measurement.
		sCounts counts;
		// Small captures, as the game's: they copy without allocating.
		const auto count = [&counts](cCollider* const io_collider)
		{
			sCounts* const tally = &counts;
			io_collider->onContactBegin = [tally](const sContact&)
			{
				++tally->begins;
			};
			io_collider->onContactStay = [tally](const sContact&)
			{
				++tally->stays;
			};
			io_collider->onContactEnd = [tally](const sContact&)
			{
				++tally->ends;
			};
		};
		for (int i = 0; i < 8; ++i)
		{
			// Static platforms with their tops at y = 0, four wide and five apart, so they don't
			// touch one another.
			count(Load(MakeBox({2, 1, 1}, 0, Static), MakeEntity({5.0f * i, -1, 0})));
		}
		// Stands on the first platform. Each step sinks it by 1/60 and the update lifts it back,
		// so the pushing code runs in every step.
		cEntity& player = MakeEntity({0, 0.5f, 0});
		count(Load(MakeBox({0.3f, 0.5f, 0.3f}), player));
		count(Load(MakeSphere(0.4f), MakeEntity({10, 0.3f, 0})));
		for (int i = 0; i < 3; ++i)
		{
			count(Load(MakeBox(Unit, 0, Trigger), MakeEntity({1.0f + 12.0f * i, 1, 0})));
		}
		// Moves in and out of a second body every other update: contacts begin and end all the time.
		cEntity& mover = MakeEntity({25, 0, 0});
		count(Load(MakeBox({1, 0.25f, 1}, 0, Static), mover));
		count(Load(MakeBox(HalfUnit, 0, Trigger), MakeEntity({25, 0.7f, 0})));

		const auto step = [&](const int i_step)
		{
			player.velocity = {0, -1, 0};
			player.position.y -= 1.0f / 60.0f;
			// At 0 its top is at 0.25 and reaches into the trigger whose bottom is at 0.2; at -3
			// it is clear of it.
			mover.position.y = (i_step % 2) == 0 ? 0.0f : -3.0f;
			Collision::Update();
			Collision::sRaycastHit hit;
			Collision::Raycast(player.position, {0, -1, 0}, 0.6f, hit, 1u);
		};
		// A warm-up: the world's internal lists grow to the size this scene needs before counting
		// starts. Ten steps cover both positions of the mover several times.
		for (int i = 0; i < 10; ++i)
		{
			step(i);
		}
		// Reset before the counter is created, so that both measure the same 1000 steps.
		counts = {};
		const Testing::cAllocationCounter counter;
		for (int i = 0; i < 1000; ++i)
		{
			step(i);
		}
		EXPECT_EQ(counter.GetAllocationCount(), 0u);
		EXPECT_EQ(counter.GetDeallocationCount(), 0u);
		// Asking for one more than the capacity forces an allocation. It comes after the check on
		// deallocations because growing may also free the old storage.
		m_held.reserve(m_held.capacity() + 1);
		EXPECT_EQ(counter.GetAllocationCount(), 1u) << "the counter sees what is allocated";
		// The mover makes 500 visits and each tells two colliders, hence 1000 begins and 1000
		// ends. The player resting on its platform gives two stays in each of the 1000 steps.
		EXPECT_GE(counts.begins, 1000);
		EXPECT_GE(counts.ends, 1000);
		EXPECT_GE(counts.stays, 2000);
	}

	TEST(UpdateWithoutWorldTest, DoesNothing)
	{
		// Uses no fixture, so no world has been started. The call must return without leaving the
		// updating flag set, which would block later updates.
		Collision::Update();
		EXPECT_FALSE(Collision::s_isUpdating);
	}
}
