// What the HUD tells a player beside the run's figures, read from the overlay the game fills on
// its own picture: the goal banner against the best the HUD shows, the course's name and medals,
// the controls named by the keys bound and the course's hint, and the Muted and Paused marks, each
// with its log line.
#include "GameFixture.h"
#include "Run/RunTimeText.h"
#include "SoundTaps.h"

#include <Application/Settings.h>
#include <Audio/Audio.h>
#include <Collision/cCollider.h>
#include <Graphics/Overlay.h>
#include <Math/sMatrix4.h>
#include <Support/cLogCapture.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Application::Keyboard::eKey;
		using tChannels = std::array<uint8_t, 3>;

		constexpr tChannels White{255, 255, 255};
		constexpr tChannels Ahead{89, 242, 89};
		constexpr tChannels Behind{255, 89, 77};
		constexpr tChannels Gold{255, 217, 77};
		constexpr tChannels Silver{204, 209, 219};
		constexpr tChannels Bronze{217, 140, 77};

		// The medals as the course file gives their times.
		struct sMedalCase
		{
			const char* what;
			float time;
			// What the HUD shows while running: the medal's word (empty past bronze) and its time.
			const char* label;
			tChannels color;
			float medalTime;
			const char* banner;
		};

		std::vector<sMedalCase> MedalCases(const CourseFormat::sHeader& i_course)
		{
			// A hundredth over a medal's time, as the screen shows it, is past that medal.
			constexpr float Hundredth = 0.01f;
			return {
				{"at the start", 0.0f, "Gold", Gold, i_course.gold, "gold medal"},
				{"at gold's time", i_course.gold, "Gold", Gold, i_course.gold, "gold medal"},
				{"just past gold", i_course.gold + Hundredth, "Silver", Silver, i_course.silver, "silver medal"},
				{"at silver's time", i_course.silver, "Silver", Silver, i_course.silver, "silver medal"},
				{"at bronze's time", i_course.bronze, "Bronze", Bronze, i_course.bronze, "bronze medal"},
				{"just past bronze", i_course.bronze + Hundredth, "", White, 0.0f, "no medal"},
			};
		}

		std::string RunTime(const float i_seconds)
		{
			char text[RunTimeText::MaxLength];
			RunTimeText::FormatRunTime(i_seconds, text);
			return text;
		}

		struct sShownText
		{
			std::string text;
			tChannels color;
			Renderer::sOverlayBounds box;
			float scale;
		};

		class HudNoticesTest : public Testing::GameFixture
		{
		protected:
			explicit HudNoticesTest(
				const Testing::cGameDirectory::eData i_data = Testing::cGameDirectory::eData::Linked)
				: GameFixture(i_data)
			{
				m_game.GetDesiredResolution(m_width, m_height);
			}

			void TearDown() override
			{
				Renderer::SetOverlayTextLarger(false);
				Audio::SetMuted(false);
				GameFixture::TearDown();
				Settings::ResetForTesting();
			}

			// What the game's next frame shows: its text runs, and its panels in the order added.
			void SubmitFrame()
			{
				m_texts.clear();
				m_panels.clear();
				const Renderer::sOverlay& overlay = TakeRecordToFill().overlay;
				m_game.SubmitRenderData(0.0f, 0.0f);
				for (uint8_t i = 0; i < overlay.itemCount; ++i)
				{
					const Renderer::sOverlayItem& item = overlay.items[i];
					const Renderer::sOverlayBounds box{
						item.left, item.top, item.left + item.width, item.top + item.height};
					if (item.kind == Renderer::sOverlayItem::eKind::Rectangle)
					{
						m_panels.push_back(box);
						continue;
					}
					Renderer::sOverlayBounds glyphs{};
					Renderer::MeasureOverlayText(item, glyphs);
					m_texts.push_back({std::string(item.text, item.length),
						{Renderer::ToChannelByte(item.color.r), Renderer::ToChannelByte(item.color.g),
							Renderer::ToChannelByte(item.color.b)},
						glyphs, item.scale});
				}
				ASSERT_EQ(Renderer::s_frameIsFilled.Set(), Outcomes::Success);
				Renderer::DrawFrame();
				FindPlayerOnScreen();
			}

			// The player's box as the frame just drawn shows it, in overlay pixels from the top left.
			void FindPlayerOnScreen()
			{
				const Renderer::sFrameData& frame = *Renderer::s_frameBeingDrawn;
				const cPlayer& player = m_probe.Player();
				const Math::sVec3& half = player.collider->description.halfExtents;
				const Math::sMatrix4 place = Math::MakeRigidTransform({}, player.entity.position);
				const auto project = [&](const float i_x, const float i_y)
				{
					return Testing::ProjectToScreen(frame.perFrame.viewTransform, frame.perFrame.projectionTransform,
						place, {i_x, i_y, half.z}, static_cast<float>(m_width), static_cast<float>(m_height));
				};
				const Testing::sScreenPoint low = project(-half.x, -half.y);
				const Testing::sScreenPoint high = project(half.x, half.y);
				const auto height = static_cast<float>(m_height);
				m_player = {low.x, height - high.y, high.x, height - low.y};
			}

			std::optional<sShownText> FindText(const std::string& i_text) const
			{
				const auto found = std::find_if(
					m_texts.begin(), m_texts.end(), [&](const sShownText& i_shown) { return i_shown.text == i_text; });
				return found == m_texts.end() ? std::nullopt : std::optional(*found);
			}

			// The texts shown in the panel i_panel, in the order added.
			std::vector<std::string> TextsOn(const Renderer::sOverlayBounds& i_panel) const
			{
				std::vector<std::string> texts;
				for (const sShownText& shown : m_texts)
				{
					if (i_panel.left <= shown.box.left && i_panel.right >= shown.box.right &&
						i_panel.top <= shown.box.top && i_panel.bottom >= shown.box.bottom)
					{
						texts.push_back(shown.text);
					}
				}
				return texts;
			}

			bool ShowsTextStartingWith(const std::string& i_start) const
			{
				return std::any_of(m_texts.begin(), m_texts.end(),
					[&](const sShownText& i_shown) { return i_shown.text.starts_with(i_start); });
			}

			// The panel a text stands on.
			Renderer::sOverlayBounds PanelOf(const sShownText& i_text) const
			{
				for (const Renderer::sOverlayBounds& panel : m_panels)
				{
					if (panel.left <= i_text.box.left && panel.right >= i_text.box.right &&
						panel.top <= i_text.box.top && panel.bottom >= i_text.box.bottom)
					{
						return panel;
					}
				}
				ADD_FAILURE() << "no panel under " << i_text.text;
				return {};
			}

			void Touch(cCollider* const i_collider) const
			{
				sContact contact;
				contact.other = i_collider;
				contact.normal = {0.0f, 1.0f, 0.0f};
				m_probe.ContactPlayer(contact, true);
			}

			std::vector<std::string> GameLines() const
			{
				std::vector<std::string> lines;
				for (const std::string& line : m_capture.GetLines())
				{
					if (line.starts_with("Parvelle: "))
					{
						lines.push_back(line);
					}
				}
				return lines;
			}

			std::vector<sShownText> m_texts;
			std::vector<Renderer::sOverlayBounds> m_panels;
			Renderer::sOverlayBounds m_player;
			Testing::cLogCapture m_capture;
		};

		bool Overlaps(const Renderer::sOverlayBounds& i_a, const Renderer::sOverlayBounds& i_b)
		{
			return i_a.left < i_b.right && i_b.left < i_a.right && i_a.top < i_b.bottom && i_b.top < i_a.bottom;
		}

		struct sGoalCase
		{
			const char* name;
			// Negative: no best run on record.
			float record;
			float time;
			const char* difference;
			tChannels differenceColor;
			bool isNewBest;
			const char* logLine;
		};

		void PrintTo(const sGoalCase& i_case, std::ostream* const o_stream)
		{
			*o_stream << i_case.name;
		}

		class GoalBannerTest : public HudNoticesTest, public testing::WithParamInterface<sGoalCase>
		{
		};
	}

	// The session's first finished run is the session's best, as the log says, but the banner and
	// its sound say "new best" only against the record the Best line shows.
	TEST_P(GoalBannerTest, TheBannerComparesWithTheBestShownTakesTheSplitsPlaceAndHidesNeitherPlayerNorPanel)
	{
		const sGoalCase& run = GetParam();
		if (run.record >= 0.0f)
		{
			sRunSplits best;
			best.goalTime = run.record;
			best.isFinished = true;
			m_game.SetBestRun(best);
		}
		InitializeGame();
		ASSERT_TRUE(StepUntilGrounded());
		// Sounds play from the first run key on; the restart stops the timer until the case times its run.
		Step({eKey::Right});
		Step({eKey::R});
		for (int i = 0; i < 600 && m_probe.PlayerStateName() != std::string("Grounded"); ++i)
		{
			Step({});
		}
		Touch(m_probe.Checkpoint(1).collider);
		Step({});
		SubmitFrame();
		ASSERT_TRUE(ShowsTextStartingWith("Checkpoint 1")) << "the split before the goal";
		Audio::AcceptRequestsForTesting(true);
		m_capture.Clear();
		// A run timed at the case's time touches the goal, handled as a step handles the contact.
		m_probe.TimeRun(run.time);
		Touch(m_probe.Goal().collider);
		m_probe.HandleGoal();
		const std::vector<eSound> sounds = Testing::TakeRequestedSounds(m_probe);
		Audio::AcceptRequestsForTesting(false);
		EXPECT_EQ(std::count(sounds.begin(), sounds.end(), eSound::NewBest), run.isNewBest ? 1 : 0);
		EXPECT_EQ(std::count(sounds.begin(), sounds.end(), eSound::Goal), run.isNewBest ? 0 : 1);
		EXPECT_EQ(GameLines(), std::vector<std::string>{run.logLine});

		SubmitFrame();
		EXPECT_FALSE(ShowsTextStartingWith("Checkpoint")) << "the banner clears the split";
		char banner[32];
		std::snprintf(banner, sizeof banner, "Run 1  0:%05.2f", static_cast<double>(run.time));
		const std::optional<sShownText> shown = FindText(banner);
		ASSERT_TRUE(shown.has_value()) << banner;
		EXPECT_EQ(shown->color, run.isNewBest ? Gold : White);
		EXPECT_EQ(FindText("new best").has_value(), run.isNewBest);
		const std::optional<sShownText> difference = FindText(run.difference);
		if (*run.difference == '\0')
		{
			EXPECT_FALSE(ShowsTextStartingWith("+") || ShowsTextStartingWith("-")) << "nothing to compare with";
		}
		else
		{
			ASSERT_TRUE(difference.has_value()) << run.difference;
			EXPECT_EQ(difference->color, run.differenceColor);
		}
		// The run panel is the first.
		const Renderer::sOverlayBounds panel = PanelOf(*shown);
		ASSERT_FALSE(m_panels.empty());
		EXPECT_FALSE(Overlaps(panel, m_panels.front()));
		EXPECT_LT(m_player.top, m_player.bottom);
		EXPECT_FALSE(Overlaps(panel, m_player)) << "the player at " << m_player.left << ", " << m_player.top;
		EXPECT_GE(panel.left, 0.0f);
		EXPECT_LE(panel.right, static_cast<float>(m_width) * 2.0f / 3.0f) << "clear of F4's third";
	}

	INSTANTIATE_TEST_SUITE_P(Runs, GoalBannerTest,
		testing::Values(
			sGoalCase{"SlowerThanTheRecord", 22.82f, 25.08f, "+2.26", Behind, false,
				"Parvelle: run 1 reached the goal in 25.08 s with 0 falls (best time of this session: 25.08 s, a new "
				"best)"},
			sGoalCase{"FasterThanTheRecord", 22.82f, 22.4f, "-0.42", Ahead, true,
				"Parvelle: run 1 reached the goal in 22.40 s with 0 falls (best time of this session: 22.40 s, a new "
				"best)"},
			sGoalCase{"AsFastAsTheRecord", 22.82f, 22.82f, "+0.00", White, false,
				"Parvelle: run 1 reached the goal in 22.82 s with 0 falls (best time of this session: 22.82 s, a new "
				"best)"},
			sGoalCase{"NoRecord", -1.0f, 25.08f, "", White, true,
				"Parvelle: run 1 reached the goal in 25.08 s with 0 falls (best time of this session: 25.08 s, a new "
				"best)"}),
		[](const testing::TestParamInfo<sGoalCase>& i_info) { return std::string(i_info.param.name); });

	// The hint before the first run and the log's start line name the keys each action has now.
	TEST_F(HudNoticesTest, TheControlsHintAndTheStartLineNameTheKeysBound)
	{
		const struct
		{
			const char* settings;
			const char* hint;
			const char* startLine;
		} cases[] = {
			{"", "arrows or A/D run, Space jumps, R restarts, P pauses",
				"Parvelle: arrows or A/D run, Space jumps, R restarts the run, Esc quits"},
			{"keys = { restart = {\"Backspace\"} }\n", "arrows or A/D run, Space jumps, Backspace restarts, P pauses",
				"Parvelle: arrows or A/D run, Space jumps, Backspace restarts the run, Esc quits"},
			{"keys = { left = {\"A\", \"Left\"}, right = {\"D\", \"Right\"}, quit = {\"Q\", \"Escape\"} }\n",
				"A/D or arrows run, Space jumps, R restarts, P pauses",
				"Parvelle: A/D or arrows run, Space jumps, R restarts the run, Q or Esc quits"},
			// Longer than a text run holds, and run keys that do not pair up.
			{"keys = { left = {\"J\"}, right = {\"L\", \"Keypad 6\"}, jump = {\"Space\", \"Up\", \"Left Shift\"}, "
			 "pause = {\"F5\"} }\n",
				"J runs left, L or Keypad 6 runs right, Space, Up or Left Shift jumps, R restarts, F5 pauses",
				"Parvelle: J runs left, L or Keypad 6 runs right, Space, Up or Left Shift jumps, R restarts the run, "
				"Esc quits"},
		};
		for (const auto& start : cases)
		{
			SCOPED_TRACE(start.settings);
			m_game.CleanUp();
			Settings::ResetForTesting();
			m_directory.WriteFile(Settings::FileName, start.settings);
			m_capture.Clear();
			InitializeGame();
			const std::vector<std::string> lines = GameLines();
			EXPECT_NE(std::find(lines.begin(), lines.end(), start.startLine), lines.end());
			SubmitFrame();
			// The hint's runs along the bottom, left to right.
			std::string hint;
			float right = 0.0f;
			for (const sShownText& shown : m_texts)
			{
				if (shown.box.top > static_cast<float>(m_height) / 2.0f)
				{
					hint += shown.text;
					right = std::max(right, shown.box.right);
				}
			}
			EXPECT_EQ(hint, start.hint);
			EXPECT_LE(right, static_cast<float>(m_width));
		}
	}

	// M mutes and unmutes: one line per change, and a small mark while muted; pausing shows Paused.
	TEST_F(HudNoticesTest, MuteAndPauseShowWhileOnAndAreLoggedOncePerChange)
	{
		InitializeGame();
		ASSERT_TRUE(StepUntilGrounded());
		m_capture.Clear();
		Step({eKey::M}, 3);
		SubmitFrame();
		const std::optional<sShownText> muted = FindText("Muted");
		ASSERT_TRUE(muted.has_value());
		EXPECT_LT(muted->scale, 1.0f) << "a small mark";
		ASSERT_FALSE(m_panels.empty());
		EXPECT_GT(muted->box.left, m_panels.front().right) << "beside the run panel";
		EXPECT_LT(muted->box.bottom, m_panels.front().bottom);
		const Renderer::sOverlayBounds mark = PanelOf(*muted);
		EXPECT_EQ(std::count_if(m_panels.begin(), m_panels.end(),
					  [&](const Renderer::sOverlayBounds& i_panel) { return Overlaps(i_panel, mark); }),
			1)
			<< "on a panel of its own";
		Step({}, 2);
		Step({eKey::M}, 2);
		SubmitFrame();
		EXPECT_FALSE(FindText("Muted").has_value());
		EXPECT_EQ(GameLines(),
			(std::vector<std::string>{"Parvelle: the sound was muted", "Parvelle: the sound was unmuted"}));

		EXPECT_FALSE(FindText("Paused").has_value());
		Step({eKey::P});
		m_game.ReactToInput();
		SubmitFrame();
		EXPECT_TRUE(FindText("Paused").has_value());
	}
}

namespace brenvik
{
	// Beside the run's figures: the course's name and the medal a run ending now would win, with its
	// time, in its colour and by its word; past bronze "no medal".
	TEST_F(HudNoticesTest, TheCoursePanelShowsTheNameAndTheMedalStillWithinReach)
	{
		InitializeGame();
		const CourseFormat::sHeader& course = *m_probe.Course().header;
		const std::string name(m_probe.Course().Text(course.name));
		for (const sMedalCase& run : MedalCases(course))
		{
			SCOPED_TRACE(run.what);
			m_probe.TimeRun(run.time);
			SubmitFrame();
			const std::optional<sShownText> shownName = FindText(name);
			ASSERT_TRUE(shownName.has_value()) << name;
			const Renderer::sOverlayBounds panel = PanelOf(*shownName);
			ASSERT_FALSE(m_panels.empty());
			EXPECT_FALSE(Overlaps(panel, m_panels.front())) << "beside the run panel";
			EXPECT_LT(panel.top, m_panels.front().bottom);
			EXPECT_LE(panel.right, static_cast<float>(m_width) * 2.0f / 3.0f) << "clear of F4's third";
			if (*run.label == '\0')
			{
				EXPECT_EQ(TextsOn(panel), (std::vector<std::string>{name, "no medal"}));
				continue;
			}
			EXPECT_EQ(TextsOn(panel), (std::vector<std::string>{name, run.label, RunTime(run.medalTime)}));
			const std::optional<sShownText> label = FindText(run.label);
			ASSERT_TRUE(label.has_value());
			EXPECT_EQ(label->color, run.color);
			EXPECT_GT(label->box.top, shownName->box.bottom) << "under the name";
		}
	}

	// The banner's second line names the medal the run won; the goal line keeps its words.
	TEST_F(HudNoticesTest, TheGoalBannerNamesTheMedalWonAndTheGoalLineStaysAsItWas)
	{
		InitializeGame();
		ASSERT_TRUE(StepUntilGrounded());
		const CourseFormat::sHeader& course = *m_probe.Course().header;
		uint32_t runNumber = 0;
		for (const sMedalCase& run : MedalCases(course))
		{
			if (run.time == 0.0f)
			{
				continue;
			}
			SCOPED_TRACE(run.what);
			m_capture.Clear();
			m_probe.TimeRun(run.time);
			Touch(m_probe.Goal().collider);
			m_probe.HandleGoal();
			++runNumber;
			const std::vector<std::string> lines = GameLines();
			ASSERT_EQ(lines.size(), 1u);
			char start[64];
			std::snprintf(start, sizeof start, "Parvelle: run %u reached the goal in %.2f s with 0 falls (best",
				runNumber, static_cast<double>(run.time));
			EXPECT_TRUE(lines[0].starts_with(start)) << lines[0];
			SubmitFrame();
			const std::string banner = "Run " + std::to_string(runNumber) + "  " + RunTime(run.time);
			const std::optional<sShownText> shown = FindText(banner);
			ASSERT_TRUE(shown.has_value()) << banner;
			const std::optional<sShownText> medal = FindText(run.banner);
			ASSERT_TRUE(medal.has_value()) << run.banner;
			EXPECT_EQ(medal->color, run.color);
			EXPECT_GT(medal->box.top, shown->box.bottom) << "a line of its own";
			const Renderer::sOverlayBounds panel = PanelOf(*shown);
			EXPECT_EQ(PanelOf(*medal).top, panel.top) << "on the banner";
			EXPECT_FALSE(Overlaps(panel, m_player)) << "the player at " << m_player.left << ", " << m_player.top;
			EXPECT_LE(panel.right, static_cast<float>(m_width) * 2.0f / 3.0f) << "clear of F4's third";
		}
	}
}

namespace brenvik
{
	namespace
	{
		// Rooftops as built, with a hint added to its file: the course's own words to a newcomer.
		class CourseHintTest : public HudNoticesTest
		{
		protected:
			CourseHintTest() : HudNoticesTest(Testing::cGameDirectory::eData::Copied) {}

			void UseHintedCourse(const std::string& i_hint)
			{
				std::string bytes = m_directory.ReadFile("data/courses/rooftops.coursebin");
				CourseFormat::sHeader header;
				ASSERT_GE(bytes.size(), sizeof header);
				std::memcpy(&header, bytes.data(), sizeof header);
				// The block is the file's end, so the text goes after it.
				header.hint = {header.blockSize, static_cast<uint32_t>(i_hint.size())};
				header.blockSize += header.hint.size;
				std::memcpy(bytes.data(), &header, sizeof header);
				m_directory.WriteDataFile("courses/hinted.coursebin", bytes + i_hint);
				m_game.UseCourse("hinted");
			}
		};
	}

	TEST_F(CourseHintTest, TheCoursesHintShowsAboveTheControlsUntilTheFirstRun)
	{
		const std::string hint = "Jumps too hard? jumpAssist = true in settings.ini";
		UseHintedCourse(hint);
		InitializeGame();
		SubmitFrame();
		const std::optional<sShownText> shown = FindText(hint);
		ASSERT_TRUE(shown.has_value());
		const std::optional<sShownText> controls = FindText("arrows or A/D run, Space jumps, R restarts, P pauses");
		ASSERT_TRUE(controls.has_value());
		const Renderer::sOverlayBounds panel = PanelOf(*shown);
		EXPECT_LE(panel.bottom, PanelOf(*controls).top) << "just above the controls";
		EXPECT_GT(panel.top, static_cast<float>(m_height) / 2.0f);
		EXPECT_NEAR(panel.left + panel.right, static_cast<float>(m_width), 1.0f) << "centred";
		EXPECT_FALSE(Overlaps(panel, m_player));

		Step({eKey::Right}, 3);
		SubmitFrame();
		EXPECT_FALSE(FindText(hint).has_value()) << "gone with the controls once the run has started";
		EXPECT_FALSE(controls.has_value() && FindText(controls->text).has_value());
	}
}

namespace brenvik
{
	// The HUD lays itself out from the overlay's metrics, so at the larger text size its text is larger and still
	// stands on its panels, inside the picture, with no two panels over each other.
	TEST_F(HudNoticesTest, AtTheLargerTextSizeEveryTextIsLargerAndStillStandsOnItsPanelInsideThePicture)
	{
		InitializeGame();
		ASSERT_TRUE(StepUntilGrounded());
		// The mark beside the panels too, and the controls' hint along the bottom.
		Step({eKey::M}, 3);
		std::vector<sShownText> normal;
		for (const bool isLarger : {false, true})
		{
			SCOPED_TRACE(isLarger ? "larger" : "normal");
			Renderer::SetOverlayTextLarger(isLarger);
			SubmitFrame();
			ASSERT_FALSE(m_texts.empty());
			for (size_t i = 0; i < m_texts.size(); ++i)
			{
				const sShownText& shown = m_texts[i];
				SCOPED_TRACE(shown.text);
				PanelOf(shown);
				EXPECT_GE(shown.box.left, 0.0f);
				EXPECT_GE(shown.box.top, 0.0f);
				EXPECT_LE(shown.box.right, static_cast<float>(m_width));
				EXPECT_LE(shown.box.bottom, static_cast<float>(m_height));
				if (isLarger && i < normal.size() && normal[i].text == shown.text && shown.scale >= 1.0f)
				{
					EXPECT_GT(shown.box.bottom - shown.box.top, normal[i].box.bottom - normal[i].box.top);
				}
			}
			for (size_t a = 0; a < m_panels.size(); ++a)
			{
				for (size_t b = a + 1; b < m_panels.size(); ++b)
				{
					EXPECT_FALSE(Overlaps(m_panels[a], m_panels[b])) << "panels " << a << " and " << b;
				}
			}
			normal = m_texts;
		}
		Renderer::SetOverlayTextLarger(false);
		EXPECT_GT(normal.size(), 3u) << "the larger frame showed the run's, the course's and the hint's texts";
	}
}
