// The HUD's layout; the notices last 3 s of steps, so a pause holds them too.
#include "cHud.h"

#include "ControlsText.h"
#include "Run/Medal.h"
#include "Run/RunTimeText.h"

#include <Audio/Audio.h>
#include <Graphics/cFont.h>
#include <Graphics/Overlay.h>
#include <Graphics/Renderer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string_view>

namespace brenvik
{
	namespace
	{
		constexpr float NoticeSeconds = 3.0f;
		constexpr Renderer::sColor TextColor{1.0f, 1.0f, 1.0f, 1.0f};
		constexpr Renderer::sColor PanelColor{0.0f, 0.0f, 0.0f, 0.55f};
		constexpr Renderer::sColor AheadColor{0.35f, 0.95f, 0.35f, 1.0f};
		constexpr Renderer::sColor BehindColor{1.0f, 0.35f, 0.3f, 1.0f};
		constexpr Renderer::sColor BestColor{1.0f, 0.85f, 0.3f, 1.0f};
		constexpr Renderer::sColor SilverColor{0.8f, 0.82f, 0.86f, 1.0f};
		constexpr Renderer::sColor BronzeColor{0.85f, 0.55f, 0.3f, 1.0f};
		// The run panel's width in characters: its longest line.
		constexpr float PanelCharacterCount = 13.0f;
		// Between the pieces of a notice ("Run 2  0:25.08  +2.26").
		constexpr float PieceGapCharacterCount = 2.0f;
		constexpr float MutedMarkScale = 0.75f;

		// A run of text in one colour, one of a panel's line.
		struct sPiece
		{
			std::string_view text;
			Renderer::sColor color = TextColor;
		};
		using tLine = std::span<const sPiece>;

		// How a medal shows: its word in its colour, so that it reads without the colour too.
		struct sMedalLook
		{
			const char* label;
			const char* banner;
			Renderer::sColor color;
		};
		constexpr sMedalLook MedalLooks[] = {
			{"Gold", "gold medal", BestColor},
			{"Silver", "silver medal", SilverColor},
			{"Bronze", "bronze medal", BronzeColor},
			{"", "no medal", TextColor},
		};

		const sMedalLook& LookOf(const eMedal i_medal)
		{
			return MedalLooks[static_cast<size_t>(i_medal)];
		}

		const cFont& Font()
		{
			return Renderer::GetOverlayFont();
		}

		Renderer::sOverlay& Overlay()
		{
			return Renderer::s_frameBeingFilled->overlay;
		}

		float Margin()
		{
			return std::round(Font().GetLineHeight() * 0.4f);
		}

		float MeasureText(const std::string_view i_text)
		{
			return Font().GetAdvance() * static_cast<float>(i_text.size());
		}

		// At the font's size, the pieces laid out on one line.
		float MeasurePieces(const std::span<const sPiece> i_pieces)
		{
			float width = 0.0f;
			for (const sPiece& piece : i_pieces)
			{
				width += (width > 0.0f ? Font().GetAdvance() * PieceGapCharacterCount : 0.0f) + MeasureText(piece.text);
			}
			return width;
		}

		void SubmitLine(const float i_left, const float i_top, const char* const i_label, const char* const i_value)
		{
			char line[Renderer::MaxOverlayTextLength];
			std::snprintf(line, sizeof(line), "%-6s%s", i_label, i_value);
			Overlay().AddText(i_left, i_top, TextColor, line);
		}

		// A text longer than a run holds goes in several runs, which the monospaced font joins up.
		void AddLongText(const float i_left, const float i_top, const sPiece& i_piece, const float i_scale)
		{
			char run[Renderer::MaxOverlayTextLength + 1];
			for (size_t start = 0; start < i_piece.text.size(); start += Renderer::MaxOverlayTextLength)
			{
				const std::string_view part = i_piece.text.substr(start, Renderer::MaxOverlayTextLength);
				part.copy(run, part.size());
				run[part.size()] = '\0';
				Overlay().AddText(
					i_left + MeasureText(i_piece.text.substr(0, start)) * i_scale, i_top, i_piece.color, run, i_scale);
			}
		}

		struct sPanelSize
		{
			float width;
			float height;
		};

		sPanelSize MeasurePanel(const std::span<const tLine> i_lines, const float i_scale)
		{
			const float margin = Margin();
			float width = 0.0f;
			for (const tLine& line : i_lines)
			{
				width = std::max(width, MeasurePieces(line));
			}
			return {(width + margin * 2.0f) * i_scale,
				(Font().GetLineHeight() * static_cast<float>(i_lines.size()) + margin * 2.0f) * i_scale};
		}

		// The lines on a panel of their own whose top left is (i_left, i_top), i_scale of the font's size.
		void SubmitPanel(
			const float i_left, const float i_top, const std::span<const tLine> i_lines, const float i_scale)
		{
			const sPanelSize size = MeasurePanel(i_lines, i_scale);
			Overlay().AddRectangle(i_left, i_top, size.width, size.height, PanelColor);
			const float margin = Margin() * i_scale;
			float top = i_top + margin;
			for (const tLine& line : i_lines)
			{
				float left = i_left + margin;
				for (const sPiece& piece : line)
				{
					AddLongText(left, top, piece, i_scale);
					left += (MeasureText(piece.text) + Font().GetAdvance() * PieceGapCharacterCount) * i_scale;
				}
				top += Font().GetLineHeight() * i_scale;
			}
		}

		void SubmitPanel(const float i_left, const float i_top, const tLine i_pieces, const float i_scale)
		{
			const tLine lines[] = {i_pieces};
			SubmitPanel(i_left, i_top, lines, i_scale);
		}

		// The scale at which the lines' panel is at most i_width wide: the font's size, or smaller where it would not
		// fit.
		float FitPanel(const std::span<const tLine> i_lines, const float i_width)
		{
			return std::clamp(i_width / MeasurePanel(i_lines, 1.0f).width, 0.0f, 1.0f);
		}

		// Centred across the picture; smaller where it would not fit between the margins.
		void SubmitCentredPanel(const float i_top, const tLine i_pieces)
		{
			const auto width = static_cast<float>(Renderer::GetSurfaceWidth());
			const tLine lines[] = {i_pieces};
			const float scale = FitPanel(lines, width - Margin() * 2.0f);
			SubmitPanel(std::round((width - MeasurePanel(lines, scale).width) * 0.5f), i_top, lines, scale);
		}

		Renderer::sColor DifferenceColor(const int64_t i_hundredths)
		{
			return i_hundredths < 0 ? AheadColor : i_hundredths > 0 ? BehindColor : TextColor;
		}

		float RunPanelWidth()
		{
			return Font().GetAdvance() * PanelCharacterCount + Margin() * 2.0f;
		}
	}

	void cHud::Start(const Application::cActionMap& i_actions, const float i_stepPeriod)
	{
		m_controlsHint = ControlsText::DescribeForHint(i_actions);
		m_noticeStepCount = static_cast<uint32_t>(std::lround(NoticeSeconds / i_stepPeriod));
	}

	void cHud::ShowSplit(const uint32_t i_index, const float i_time, const sRunSplits& i_bestRun, const uint64_t i_step)
	{
		const bool hasBest = i_bestRun.IsFinished() && i_bestRun.HasCheckpoint(i_index);
		m_splitNotice = {
			i_index, i_time, hasBest, hasBest ? i_bestRun.checkpointTimes[i_index] : 0.0f, i_step + m_noticeStepCount};
	}

	void cHud::ShowGoal(const cRun::sFinish& i_finish, const uint64_t i_step)
	{
		const int64_t difference = i_finish.hadShownBest
			? RunTimeText::ToLoggedHundredths(i_finish.time) - RunTimeText::ToLoggedHundredths(i_finish.shownBestTime)
			: 0;
		m_goalNotice = {i_finish, difference, i_step + m_noticeStepCount};
		// The banner takes the split's place.
		m_splitNotice.shownUntilStep = 0;
	}

	void cHud::Submit(const sView& i_view) const
	{
		if (!Renderer::IsOverlayShown())
		{
			return;
		}
		const float height = static_cast<float>(Renderer::GetSurfaceHeight());
		const float margin = Margin();
		const float lineHeight = Font().GetLineHeight();
		SubmitRunPanel(i_view.run, margin, margin);
		const float courseRight = SubmitCoursePanel(i_view, margin * 2.0f + RunPanelWidth(), margin);
		// Below the run panel, above the player in the picture's middle and left of F4's panel.
		const float noticeTop = margin * 4.0f + lineHeight * 3.0f;
		if (i_view.stepCount < m_splitNotice.shownUntilStep)
		{
			SubmitSplit(margin, noticeTop);
		}
		if (i_view.stepCount < m_goalNotice.shownUntilStep)
		{
			SubmitGoalBanner(i_view.course, margin, noticeTop);
		}
		if (i_view.isPaused)
		{
			const sPiece paused[] = {{"Paused"}};
			SubmitCentredPanel(std::round(height * 0.5f - lineHeight * 2.5f) - margin, paused);
		}
		if (!i_view.run.HasAnyRunStarted())
		{
			const float controlsTop = height - lineHeight - margin * 3.0f;
			const sPiece controls[] = {{m_controlsHint}};
			SubmitCentredPanel(controlsTop, controls);
			// The course's own hint just above, at most as tall as the controls' panel.
			const sPiece hint[] = {{i_view.course.Text(i_view.course.header->hint)}};
			if (!hint[0].text.empty())
			{
				SubmitCentredPanel(controlsTop - lineHeight - margin * 3.0f, hint);
			}
		}
		if (Audio::IsMuted())
		{
			SubmitMutedMark(courseRight + margin);
		}
	}

	float cHud::SubmitCoursePanel(const sView& i_view, const float i_left, const float i_top) const
	{
		// The medal a run that ended now would win: the next one within reach, with its time.
		const CourseFormat::sHeader& course = *i_view.course.header;
		const eMedal medal = Medal::Win(course, i_view.run.GetTime());
		const sMedalLook& look = LookOf(medal);
		char time[RunTimeText::MaxLength];
		RunTimeText::FormatRunTime(Medal::GetTime(course, medal), time);
		const sPiece name[] = {{i_view.course.Text(course.name)}};
		const sPiece reachable[] = {{look.label, look.color}, {time}};
		const sPiece none[] = {{look.banner}};
		const tLine lines[] = {name, medal == eMedal::None ? tLine(none) : tLine(reachable)};
		// Beside the run panel and clear of F4's third; a long name makes it smaller.
		const float right = static_cast<float>(Renderer::GetSurfaceWidth()) * 2.0f / 3.0f;
		const float scale = FitPanel(lines, right - i_left);
		SubmitPanel(i_left, i_top, lines, scale);
		return i_left + MeasurePanel(lines, scale).width;
	}

	void cHud::SubmitRunPanel(const cRun& i_run, const float i_left, const float i_top) const
	{
		const float margin = Margin();
		const float lineHeight = Font().GetLineHeight();
		Overlay().AddRectangle(i_left, i_top, RunPanelWidth(), lineHeight * 3.0f + margin * 2.0f, PanelColor);
		char value[RunTimeText::MaxLength];
		const float left = i_left + margin;
		RunTimeText::FormatRunTime(i_run.GetTime(), value);
		SubmitLine(left, i_top + margin, "Time", value);
		std::snprintf(value, sizeof(value), "%u", i_run.GetFallCount());
		SubmitLine(left, i_top + margin + lineHeight, "Falls", value);
		if (i_run.GetBestRun().IsFinished())
		{
			RunTimeText::FormatRunTime(i_run.GetBestRun().goalTime, value);
		}
		else
		{
			std::snprintf(value, sizeof(value), "-:--.--");
		}
		SubmitLine(left, i_top + margin + lineHeight * 2.0f, "Best", value);
	}

	void cHud::SubmitSplit(const float i_left, const float i_top) const
	{
		char split[Renderer::MaxOverlayTextLength];
		char time[RunTimeText::MaxLength];
		RunTimeText::FormatRunTime(m_splitNotice.time, time);
		std::snprintf(split, sizeof(split), "Checkpoint %u  %s", m_splitNotice.index, time);
		if (!m_splitNotice.hasBest)
		{
			const sPiece pieces[] = {{split}};
			SubmitPanel(i_left, i_top, pieces, 1.0f);
			return;
		}
		const int64_t hundredths = RunTimeText::ToLoggedHundredths(m_splitNotice.time) -
			RunTimeText::ToLoggedHundredths(m_splitNotice.bestTime);
		char difference[RunTimeText::MaxLength];
		RunTimeText::FormatDifference(hundredths, difference);
		const sPiece pieces[] = {{split}, {difference, DifferenceColor(hundredths)}};
		SubmitPanel(i_left, i_top, pieces, 1.0f);
	}

	void cHud::SubmitGoalBanner(const sCourse& i_course, const float i_left, const float i_top) const
	{
		char banner[Renderer::MaxOverlayTextLength];
		char time[RunTimeText::MaxLength];
		RunTimeText::FormatRunTime(m_goalNotice.finish.time, time);
		std::snprintf(banner, sizeof(banner), "Run %u  %s", m_goalNotice.finish.runNumber, time);
		char difference[RunTimeText::MaxLength] = "";
		if (m_goalNotice.finish.hadShownBest)
		{
			RunTimeText::FormatDifference(m_goalNotice.difference, difference);
		}
		const Renderer::sColor color = m_goalNotice.finish.isShownBest ? BestColor : TextColor;
		sPiece pieces[3] = {{banner, color}};
		size_t count = 1;
		if (m_goalNotice.finish.hadShownBest)
		{
			pieces[count++] = {difference, DifferenceColor(m_goalNotice.difference)};
		}
		if (m_goalNotice.finish.isShownBest)
		{
			pieces[count++] = {"new best", BestColor};
		}
		const sMedalLook& medal = LookOf(Medal::Win(*i_course.header, m_goalNotice.finish.time));
		const sPiece won[] = {{medal.banner, medal.color}};
		const tLine lines[] = {tLine(pieces, count), won};
		SubmitPanel(i_left, i_top, lines, 1.0f);
	}

	void cHud::SubmitMutedMark(const float i_left) const
	{
		// Beside the figures, as part of the game's state; the bottom is the controls hint's, whatever its length.
		const sPiece muted[] = {{"Muted"}};
		SubmitPanel(i_left, Margin(), muted, MutedMarkScale);
	}
}
