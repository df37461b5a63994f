// The menus' parts: a menu's navigation from one pass's input, and the results screen as the
// goal shows it over the paused game.
#include "GameFixture.h"

#include <Course/CourseFile.h>
#include <Graphics/Renderer.h>
#include <Menu/cMenu.h>
#include <Menu/cMenus.h>
#include <Menu/RunResults.h>

#include <Collision/cCollider.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		// A menu of three items where the second changes with left and right.
		struct sMenuCase
		{
			const char* name;
			sMenuInput input;
			eMenuEvent event;
			size_t selected;
			const char* called;
		};

		void PrintTo(const sMenuCase& i_case, std::ostream* const o_stream)
		{
			*o_stream << i_case.name;
		}

		sMenuInput Pointer(const float i_x, const float i_y, const bool i_isClicked)
		{
			sMenuInput input;
			input.hasPointerMoved = true;
			input.isPointerClicked = i_isClicked;
			input.pointerX = i_x;
			input.pointerY = i_y;
			return input;
		}

		sMenuInput Keys(const bool i_up, const bool i_down, const bool i_left, const bool i_right, const bool i_choose,
			const bool i_back)
		{
			sMenuInput input;
			input.isUpPressed = i_up;
			input.isDownPressed = i_down;
			input.isLeftPressed = i_left;
			input.isRightPressed = i_right;
			input.isChoosePressed = i_choose;
			input.isBackPressed = i_back;
			return input;
		}

		class MenuNavigationTest : public testing::TestWithParam<sMenuCase>
		{
		};

		// Each item's box: 100 pixels tall, one under the other from y 0.
		const std::vector<sMenuBox> Boxes{{0, 0, 200, 100}, {0, 100, 200, 100}, {0, 200, 200, 100}};
	}

	// From the second item selected.
	TEST_P(MenuNavigationTest, OnePassMovesChangesChoosesOrGoesBack)
	{
		const sMenuCase& test = GetParam();
		std::string called;
		cMenu menu;
		menu.Reset("Menu");
		menu.Add("First", [&called] { called = "choose first"; });
		menu.Add(
			"Second", [&called] { called = "choose second"; }, [&called] { called = "left"; },
			[&called] { called = "right"; });
		menu.Add("Third", {});
		menu.Select(1);
		EXPECT_EQ(menu.Navigate(test.input, Boxes), test.event);
		EXPECT_EQ(menu.GetSelected(), test.selected);
		EXPECT_EQ(called, test.called);
	}

	INSTANTIATE_TEST_SUITE_P(Passes, MenuNavigationTest,
		testing::Values(sMenuCase{"nothing", {}, eMenuEvent::None, 1, ""},
			sMenuCase{"up", Keys(true, false, false, false, false, false), eMenuEvent::Moved, 0, ""},
			sMenuCase{"down", Keys(false, true, false, false, false, false), eMenuEvent::Moved, 2, ""},
			// Both at once cancel out; the choice in the same pass still counts.
			sMenuCase{
				"up and down", Keys(true, true, false, false, true, false), eMenuEvent::Chosen, 1, "choose second"},
			sMenuCase{"left", Keys(false, false, true, false, false, false), eMenuEvent::Changed, 1, "left"},
			sMenuCase{"right", Keys(false, false, false, true, false, false), eMenuEvent::Changed, 1, "right"},
			sMenuCase{"choose", Keys(false, false, false, false, true, false), eMenuEvent::Chosen, 1, "choose second"},
			// Back wins over everything else in its pass.
			sMenuCase{"back", Keys(false, true, false, false, true, true), eMenuEvent::Back, 1, ""},
			sMenuCase{"hover", Pointer(50, 250, false), eMenuEvent::Moved, 2, ""},
			sMenuCase{"hover on the selected", Pointer(50, 150, false), eMenuEvent::None, 1, ""},
			sMenuCase{"hover outside", Pointer(250, 50, false), eMenuEvent::None, 1, ""},
			sMenuCase{"click", Pointer(50, 50, true), eMenuEvent::Chosen, 0, "choose first"},
			// An item without a handler is selected but does nothing.
			sMenuCase{"click on nothing to do", Pointer(50, 250, true), eMenuEvent::None, 2, ""}));

	// The selection wraps at both ends, and a menu without items goes back but moves nowhere.
	TEST(MenuTest, TheSelectionWrapsAndAnEmptyMenuOnlyGoesBack)
	{
		cMenu menu;
		menu.Reset("Menu");
		menu.Add("First", {});
		menu.Add("Last", {});
		EXPECT_EQ(menu.Navigate(Keys(true, false, false, false, false, false), {}), eMenuEvent::Moved);
		EXPECT_EQ(menu.GetSelectedText(), "Last");
		EXPECT_EQ(menu.Navigate(Keys(false, true, false, false, false, false), {}), eMenuEvent::Moved);
		EXPECT_EQ(menu.GetSelectedText(), "First");
		menu.Reset("Empty");
		EXPECT_EQ(menu.Navigate(Keys(false, true, false, false, true, false), Boxes), eMenuEvent::None);
		EXPECT_EQ(menu.Navigate(Keys(false, false, false, false, false, true), {}), eMenuEvent::Back);
		EXPECT_EQ(menu.GetSelectedText(), "");
	}

	namespace
	{
		struct sResultsCase
		{
			const char* name;
			// Seconds from the course's gold time, and the record's checkpoint and goal from the run's.
			float fromGold;
			float recordAhead;
			const char* difference;
			bool isGreen;
			eMedal medal;
		};

		void PrintTo(const sResultsCase& i_case, std::ostream* const o_stream)
		{
			*o_stream << i_case.name;
		}

		class ResultsTest : public Testing::GameFixture, public testing::WithParamInterface<sResultsCase>
		{
		protected:
			struct sShown
			{
				std::string text;
				Renderer::sColor color;
			};

			std::vector<sShown> SubmitFrame()
			{
				Renderer::sOverlay& overlay = Renderer::s_frameBeingFilled->overlay;
				overlay.Clear();
				m_game.SubmitRenderData(0.0f, 0.0f);
				std::vector<sShown> shown;
				for (uint8_t i = 0; i < overlay.itemCount; ++i)
				{
					if (overlay.items[i].kind == Renderer::sOverlayItem::eKind::Text)
					{
						shown.push_back(
							{std::string(overlay.items[i].text, overlay.items[i].length), overlay.items[i].color});
					}
				}
				Renderer::s_frameBeingFilled->ReleaseItems();
				return shown;
			}

			// The text run right after the one that starts with i_start: its coloured tail.
			static std::optional<sShown> TailOf(const std::vector<sShown>& i_shown, const std::string& i_start)
			{
				for (size_t i = 0; i + 1 < i_shown.size(); ++i)
				{
					if (i_shown[i].text.starts_with(i_start))
					{
						return i_shown[i + 1];
					}
				}
				return std::nullopt;
			}

			void Touch(cCollider* const i_collider) const
			{
				sContact contact;
				contact.other = i_collider;
				contact.normal = {0.0f, 1.0f, 0.0f};
				m_probe.ContactPlayer(contact, true);
			}
		};

		constexpr const char* MedalWords[] = {"gold medal", "silver medal", "bronze medal", "no medal"};
	}

	// A run ahead of the record and one behind it: its time, each difference in its colour and the medal
	// won, over the paused game.
	TEST_P(ResultsTest, TheResultsShowTheTimeTheDifferencesAndTheMedalWon)
	{
		const sResultsCase& test = GetParam();
		// The course's medal times and checkpoints from its file; the record is set before the start, as the records
		// set it.
		sCourse course;
		ASSERT_EQ(CourseFile::Load("data/courses/rooftops.coursebin", course), Outcomes::Success);
		const float time = course.header->gold + test.fromGold;
		const float split = time * 0.25f;
		sRunSplits record = sRunSplits::ForCourse(course.checkpoints.size());
		record.checkpointTimes[1] = split + test.recordAhead;
		record.goalTime = time + test.recordAhead;
		record.isFinished = true;
		m_game.SetBestRun(record);
		m_game.StartAtTitle("Parvelle test");
		InitializeGame();

		m_probe.TimeRun(split);
		Touch(m_probe.Checkpoint(1).collider);
		m_probe.TimeRun(time);
		Touch(m_probe.Goal().collider);
		m_probe.HandleGoal();
		EXPECT_EQ(m_game.GetMenus().GetScreen(), cMenus::eScreen::Results);
		EXPECT_TRUE(m_probe.IsPaused());

		const std::vector<sShown> shown = SubmitFrame();
		for (const char* const line : {"Time ", "CP 1 "})
		{
			const std::optional<sShown> tail = TailOf(shown, line);
			ASSERT_TRUE(tail.has_value()) << line;
			EXPECT_EQ(tail->text, test.difference) << line;
			EXPECT_EQ(tail->color.g > tail->color.r, test.isGreen) << line;
		}
		const std::string medal = std::string("Medal   ") + MedalWords[static_cast<size_t>(test.medal)];
		EXPECT_TRUE(
			std::any_of(shown.begin(), shown.end(), [&](const sShown& i_shown) { return i_shown.text == medal; }))
			<< medal;
		EXPECT_TRUE(std::any_of(
			shown.begin(), shown.end(), [](const sShown& i_shown) { return i_shown.text == std::string("> Retry"); }));
	}

	INSTANTIATE_TEST_SUITE_P(Runs, ResultsTest,
		testing::Values(sResultsCase{"ahead", -0.5f, 1.0f, "-1.00", true, eMedal::Gold},
			sResultsCase{"behind", 0.5f, -0.25f, "+0.25", false, eMedal::Silver}));

	// The sum of the best splits takes each part's best of the record and the run.
	TEST(RunResultsTest, TheSumOfTheBestSplitsTakesEachPartsBestOfTheRecordAndTheRun)
	{
		CourseFormat::sHeader course{};
		course.gold = 30.0f;
		course.silver = 35.0f;
		course.bronze = 40.0f;
		sRunSplits record = sRunSplits::ForCourse(3);
		record.checkpointTimes[1] = 10.0f;
		record.checkpointTimes[2] = 25.0f;
		record.goalTime = 32.0f;
		record.isFinished = true;
		sRunSplits run = sRunSplits::ForCourse(3);
		run.checkpointTimes[1] = 12.0f;
		run.checkpointTimes[2] = 24.0f;
		tBestSegments best = RunResults::NoSegments();
		const sRunResults results = RunResults::Of(course, run, 33.0f, record, 2, best);
		// Parts: record 10, 15, 7; run 12, 12, 9: the best are 10, 12 and 7.
		EXPECT_TRUE(results.hasBestSum);
		EXPECT_FLOAT_EQ(results.bestSum, 29.0f);
		EXPECT_EQ(results.difference, 100);
		EXPECT_EQ(results.medal, eMedal::Silver);
		EXPECT_EQ(results.falls, 2u);
		ASSERT_EQ(results.splitCount, 2u);
		EXPECT_EQ(results.splits[0].difference, 200);
		EXPECT_EQ(results.splits[1].difference, -100);

		// A run that missed a checkpoint leaves its two parts to what was seen before.
		sRunSplits missed = sRunSplits::ForCourse(3);
		missed.checkpointTimes[2] = 20.0f;
		const sRunResults again = RunResults::Of(course, missed, 26.0f, record, 0, best);
		EXPECT_FALSE(again.splits[0].hasRun);
		EXPECT_FLOAT_EQ(again.bestSum, 29.0f - 1.0f) << "only the last part, 6 s, is new";
	}
}

namespace brenvik
{
	namespace
	{
		using Application::Keyboard::eKey;

		// What the options screen asked of the parts beneath it.
		class cRecordingHost final : public iOptionsHost
		{
		public:
			bool Keep(const std::string& i_key, const std::string& i_value, std::string& o_problem) override
			{
				kept.push_back(i_key + "=" + i_value);
				o_problem = "the data home is read-only";
				return isKeeping;
			}
			bool ApplyDisplay(const sDisplayChoice& i_display) override
			{
				displays.push_back(i_display);
				return true;
			}
			bool SetLargerText(const bool i_isLarger) override
			{
				isLargerText = i_isLarger;
				return true;
			}
			bool Rebind(const size_t i_action, const eKey i_key) override
			{
				rebound.push_back({i_action, i_key});
				return true;
			}
			bool ResetBindings() override { return true; }

			bool isKeeping = true;
			std::vector<std::string> kept;
			std::vector<sDisplayChoice> displays;
			bool isLargerText = false;
			std::vector<std::pair<size_t, eKey>> rebound;
		};

		class OptionsScreenTest : public Testing::GameFixture
		{
		protected:
			void SetUp() override
			{
				GameFixture::SetUp();
				m_game.StartAtTitle("Parvelle test");
				m_game.GetMenus().SetOptionsHost(&m_host);
				InitializeGame();
			}

			// i_key pressed and let go over two passes of the loop's input part.
			void Press(const eKey i_key)
			{
				Application::Keyboard::SetKeyDown(i_key, true);
				m_game.ReactToInput();
				Application::Keyboard::SetKeyDown(i_key, false);
				m_game.ReactToInput();
			}

			// Down to the item i_text from the top of the screen.
			void SelectItem(const std::string& i_text)
			{
				for (int i = 0; i < 40 && m_game.GetMenus().GetMenu().GetSelectedText() != i_text; ++i)
				{
					Press(eKey::Down);
				}
				ASSERT_EQ(m_game.GetMenus().GetMenu().GetSelectedText(), i_text);
			}

			cRecordingHost m_host;
		};
	}

	// A change applies at once and is kept; a change that could not be kept says so on the screen.
	TEST_F(OptionsScreenTest, AChangeAppliesAtOnceAndIsKeptOrSaysWhyNot)
	{
		SelectItem("Options");
		Press(eKey::Return);
		ASSERT_EQ(m_game.GetMenus().GetScreen(), cMenus::eScreen::Options);
		SelectItem("Ghost");
		Press(eKey::Right);
		EXPECT_FALSE(m_probe.IsGhostShown());
		SelectItem("Window size");
		Press(eKey::Right);
		ASSERT_FALSE(m_host.displays.empty());
		EXPECT_EQ(m_host.displays.back().width, 1280);
		EXPECT_EQ(m_host.kept, (std::vector<std::string>{"ghostShown=false", "windowSize=1280x720"}));
		EXPECT_TRUE(m_game.GetMenus().GetNotes().empty()) << "nothing to say when kept";

		m_host.isKeeping = false;
		Press(eKey::Left);
		EXPECT_EQ(m_host.displays.back().width, 960);
		EXPECT_EQ(m_game.GetMenus().GetOptions().GetText(eOption::WindowSize), "960 x 540") << "applied all the same";
		const std::vector<sMenuNote>& notes = m_game.GetMenus().GetNotes();
		ASSERT_EQ(notes.size(), 1u);
		EXPECT_EQ(notes[0].text, "Window size: the data home is read-only");
		// Escape goes back to the title, as from where it came.
		Press(eKey::Escape);
		EXPECT_EQ(m_game.GetMenus().GetScreen(), cMenus::eScreen::Title);
	}

	// Choosing an action waits for the next key, which rebinds it; Escape leaves it as it was.
	TEST_F(OptionsScreenTest, TheNextKeyPressedRebindsTheChosenActionAndEscapeCancels)
	{
		SelectItem("Options");
		Press(eKey::Return);
		SelectItem("Jump");
		Press(eKey::Return);
		// W is also a menu move: while the screen waits, it is only the new key.
		Press(eKey::W);
		ASSERT_EQ(m_host.rebound.size(), 1u);
		EXPECT_EQ(m_host.rebound[0].first, static_cast<size_t>(eAction::Jump));
		EXPECT_EQ(m_host.rebound[0].second, eKey::W);
		EXPECT_EQ(m_game.GetMenus().GetMenu().GetSelectedText(), "Jump");

		Press(eKey::Return);
		Press(eKey::Escape);
		EXPECT_EQ(m_host.rebound.size(), 1u) << "Escape cancels";
		EXPECT_EQ(m_game.GetMenus().GetScreen(), cMenus::eScreen::Options) << "and stays on the screen";
	}
}
