// The course changed while the game runs: the file of the course played rewritten under it (as
// --watch tells it), read and made on the main thread between frames, and played from the next
// pass with the run restarted; a file that cannot be read keeps the course played.
#include "GameFixture.h"

#include <Collision/cCollider.h>
#include <Course/CourseFile.h>
#include <Support/cLogCapture.h>

#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Testing::cGameDirectory;
		using Testing::cLogCapture;

		constexpr const char* PlayedPath = "data/courses/rooftops.coursebin";
		// Another course's file, written over the one played as a rebuilt course would be.
		constexpr const char* OtherPath = "data/courses/first-steps.coursebin";

		class CourseChangeTest : public Testing::GameFixture
		{
		protected:
			CourseChangeTest() : GameFixture(cGameDirectory::eData::Copied) {}

			void SetUp() override
			{
				GameFixture::SetUp();
				InitializeGame();
				ASSERT_TRUE(StepUntilGrounded());
				// A run under way, past its first checkpoint's reach or not: the restart must end it.
				Step({Application::Keyboard::eKey::Right}, 30);
				ASSERT_TRUE(m_probe.IsRunTimerRunning());
			}

			// The played course's file rewritten with i_contents, told as the watch tells it, then the main
			// thread's part before a frame.
			void RewritePlayedCourse(const std::string& i_contents)
			{
				m_directory.WriteFile(PlayedPath, i_contents);
				m_game.ReactToChangedDataFile(PlayedPath);
				m_game.BetweenFrames();
			}
		};
	}

	namespace
	{
		// With records kept: each course played keeps its own.
		class CourseChangeRecordsTest : public Testing::GameFixture
		{
		protected:
			CourseChangeRecordsTest() : GameFixture(cGameDirectory::eData::Copied) {}

			void SetUp() override
			{
				GameFixture::SetUp();
				m_game.UseRecords((m_directory.GetPath() + "/records").c_str());
				InitializeGame();
				ASSERT_TRUE(StepUntilGrounded());
			}

			// A run of i_seconds finished at the goal of the course played.
			void FinishRun(const float i_seconds) const
			{
				m_probe.TimeRun(i_seconds);
				sContact contact;
				contact.other = m_probe.Goal().collider;
				contact.normal = {0.0f, 1.0f, 0.0f};
				m_probe.ContactPlayer(contact, true);
				m_probe.HandleGoal();
			}

			void PlayCourse(const char* i_name)
			{
				m_game.RequestCourse(i_name);
				m_game.BetweenFrames();
				Step({});
				// The records of the course left are stopped on the main thread's next turn.
				m_game.BetweenFrames();
			}
		};
	}

	TEST_F(CourseChangeRecordsTest, ACourseChosenWhileTheProgramRunsKeepsItsOwnRecordsAndComparesWithItsOwnBest)
	{
		FinishRun(40.0f);
		ASSERT_NE(m_game.GetRecord(), nullptr);
		const cLogCapture capture;
		PlayCourse("first-steps");
		EXPECT_EQ(m_game.GetRecord(), nullptr) << "first-steps has no record yet";
		EXPECT_FALSE(m_game.GetBestRun().IsFinished());
		FinishRun(20.0f);
		ASSERT_NE(m_game.GetRecord(), nullptr);
		EXPECT_EQ(m_game.GetRecord()->bestTime, 20.0f);

		PlayCourse("rooftops");
		ASSERT_NE(m_game.GetRecord(), nullptr);
		EXPECT_EQ(m_game.GetRecord()->bestTime, 40.0f);
		EXPECT_EQ(m_game.GetBestRun().goalTime, 40.0f);
		EXPECT_TRUE(capture.GetLinesStartingWith("Parvelle: no records are kept").empty());
		m_game.CleanUp();
		for (const char* const course : {"rooftops", "first-steps"})
		{
			EXPECT_NE(m_directory.ReadFile(std::string("records/courses/") + course + "/records").find("\nbest "),
				std::string::npos)
				<< course;
		}
	}

	TEST_F(CourseChangeTest, ARewrittenCourseIsPlayedFromTheNextPassWithTheRunRestarted)
	{
		sCourse other;
		ASSERT_EQ(CourseFile::Load(OtherPath, other), Outcomes::Success);
		const Math::sVec3 start{other.header->start.x, other.header->start.y, other.header->start.z};
		const size_t playedCheckpoints = m_probe.Course().checkpoints.size();
		ASSERT_NE(other.checkpoints.size(), playedCheckpoints) << "the two courses must tell apart";

		const cLogCapture capture;
		RewritePlayedCourse(m_directory.ReadFile(OtherPath));
		// Made, not yet played: the loop swaps it in before a pass's steps.
		EXPECT_EQ(m_probe.Course().checkpoints.size(), playedCheckpoints);
		Step({});
		EXPECT_EQ(capture.GetLinesStartingWith("Parvelle: "),
			std::vector<std::string>{"Parvelle: the course \"rooftops\" was loaded; the run was restarted"});
		ASSERT_EQ(m_probe.Course().checkpoints.size(), other.checkpoints.size());
		EXPECT_FALSE(m_probe.IsRunTimerRunning());
		EXPECT_EQ(m_probe.RunTime(), 0.0f);
		EXPECT_EQ(m_probe.RunSplits().checkpointCount, other.checkpoints.size());
		for (size_t i = 0; i < other.checkpoints.size(); ++i)
		{
			EXPECT_EQ(m_probe.Checkpoint(i).isReached, i == 0) << "checkpoint " << i;
			EXPECT_EQ(m_probe.Checkpoint(i).entity.position.x, other.checkpoints[i].at.x) << "checkpoint " << i;
		}
		// Back through Respawning at the new start, which no fall counts; then it stands on the new course.
		ASSERT_TRUE(StepUntilGrounded());
		EXPECT_EQ(m_probe.FallCount(), 0u);
		EXPECT_EQ(m_probe.Player().entity.position.x, start.x);
		EXPECT_EQ(m_probe.Player().respawnPosition.x, start.x);
		// The old world's meshes go on the main thread's next turn; CleanUp must then leave nothing held.
		m_game.BetweenFrames();
		Step({Application::Keyboard::eKey::Right}, 5);
		EXPECT_TRUE(m_probe.IsRunTimerRunning());
	}

	TEST_F(CourseChangeTest, ADamagedCourseFileKeepsTheCoursePlayedWithItsReadersLine)
	{
		const cCourseWorld* const world = m_probe.World();
		const float runTime = m_probe.RunTime();
		const std::string original = m_directory.ReadFile(PlayedPath);
		for (const std::string& damaged : {original.substr(0, 10), std::string(original.size(), 'x')})
		{
			const cLogCapture capture;
			RewritePlayedCourse(damaged);
			Step({Application::Keyboard::eKey::Right});
			const std::vector<std::string> lines = capture.GetLines();
			ASSERT_EQ(lines.size(), 1u) << damaged.size();
			EXPECT_EQ(lines[0].rfind(std::string("The course file ") + PlayedPath, 0), 0u) << lines[0];
			EXPECT_EQ(m_probe.World(), world);
			EXPECT_TRUE(m_probe.IsRunTimerRunning());
			EXPECT_GT(m_probe.RunTime(), runTime);
		}
		// The course played is still asked for by its name: the file mended is played.
		const cLogCapture capture;
		RewritePlayedCourse(original);
		Step({});
		EXPECT_NE(m_probe.World(), world);
		EXPECT_TRUE(capture.HasLine("Parvelle: the course \"rooftops\" was loaded; the run was restarted"));
	}

	TEST_F(CourseChangeTest, ACourseAskedForByNameIsPlayedAndTheWatchFollowsItWhileAnUnknownOneChangesNothing)
	{
		sCourse other;
		ASSERT_EQ(CourseFile::Load(OtherPath, other), Outcomes::Success);
		const cLogCapture capture;
		m_game.RequestCourse("first-steps");
		m_game.BetweenFrames();
		Step({});
		ASSERT_EQ(m_probe.World()->GetName(), "first-steps");
		EXPECT_EQ(m_probe.Course().checkpoints.size(), other.checkpoints.size());
		EXPECT_FALSE(m_probe.IsRunTimerRunning());

		const cCourseWorld* const world = m_probe.World();
		m_game.RequestCourse("nowhere");
		m_game.BetweenFrames();
		// The course no longer played is not watched; the one played is.
		m_game.ReactToChangedDataFile(PlayedPath);
		m_game.BetweenFrames();
		Step({});
		EXPECT_EQ(m_probe.World(), world);
		m_game.ReactToChangedDataFile(OtherPath);
		m_game.BetweenFrames();
		Step({});
		EXPECT_NE(m_probe.World(), world);
		EXPECT_EQ(m_probe.World()->GetName(), "first-steps");
		EXPECT_EQ(capture.GetLines(),
			(std::vector<std::string>{"Parvelle: the course \"first-steps\" was loaded; the run was restarted",
				"There is no course \"nowhere\": the file data/courses/nowhere.coursebin doesn't exist",
				"Parvelle: the course \"first-steps\" was loaded; the run was restarted"}));
	}
}
