// The HUD: what the screen overlay shows of the run. Every figure is one the log writes (or
// wrote) at the same moment, with the same rounding; the notices last 3 s of steps, so a pause
// holds them too.
#include "cParvelle.h"

#include "RunTimeText.h"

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

		sPanelSize MeasurePanel(const std::span<const sPiece> i_pieces, const float i_scale)
		{
			const float margin = Margin();
			return {(MeasurePieces(i_pieces) + margin * 2.0f) * i_scale,
				(Font().GetLineHeight() + margin * 2.0f) * i_scale};
		}

		// The pieces on a panel of their own whose top left is (i_left, i_top), i_scale of the font's size.
		void SubmitPanel(
			const float i_left, const float i_top, const std::span<const sPiece> i_pieces, const float i_scale)
		{
			const sPanelSize size = MeasurePanel(i_pieces, i_scale);
			Overlay().AddRectangle(i_left, i_top, size.width, size.height, PanelColor);
			const float margin = Margin() * i_scale;
			float left = i_left + margin;
			for (const sPiece& piece : i_pieces)
			{
				AddLongText(left, i_top + margin, piece, i_scale);
				left += (MeasureText(piece.text) + Font().GetAdvance() * PieceGapCharacterCount) * i_scale;
			}
		}

		// Centred across the picture; smaller where it would not fit between the margins.
		void SubmitCentredPanel(const float i_top, const std::span<const sPiece> i_pieces)
		{
			const auto width = static_cast<float>(Renderer::GetSurfaceWidth());
			const float fullWidth = MeasurePanel(i_pieces, 1.0f).width;
			const float scale = std::clamp((width - Margin() * 2.0f) / fullWidth, 0.0f, 1.0f);
			SubmitPanel(std::round((width - fullWidth * scale) * 0.5f), i_top, i_pieces, scale);
		}

		Renderer::sColor DifferenceColor(const int64_t i_hundredths)
		{
			return i_hundredths < 0 ? AheadColor : i_hundredths > 0 ? BehindColor : TextColor;
		}
	}

	uint32_t cParvelle::GetNoticeStepCount() const
	{
		return static_cast<uint32_t>(std::lround(NoticeSeconds / GetSimulationStepPeriod()));
	}

	void cParvelle::SubmitHud() const
	{
		if (!Renderer::IsOverlayShown())
		{
			return;
		}
		const float height = static_cast<float>(Renderer::GetSurfaceHeight());
		const float margin = Margin();
		const float lineHeight = Font().GetLineHeight();
		SubmitRunPanel(margin, margin);
		// Below the run panel, above the player in the picture's middle and left of F4's panel.
		const float noticeTop = margin * 4.0f + lineHeight * 3.0f;
		if (m_stepCount < m_splitNotice.shownUntilStep)
		{
			SubmitSplit(margin, noticeTop);
		}
		if (m_stepCount < m_goalNotice.shownUntilStep)
		{
			SubmitGoalBanner(margin, noticeTop);
		}
		if (m_isPaused)
		{
			const sPiece paused[] = {{"Paused"}};
			SubmitCentredPanel(std::round(height * 0.5f - lineHeight * 2.5f) - margin, paused);
		}
		if (!m_hasAnyRunStarted)
		{
			const sPiece controls[] = {{m_controlsHint}};
			SubmitCentredPanel(height - lineHeight - margin * 3.0f, controls);
		}
		if (Audio::IsMuted())
		{
			SubmitMutedMark();
		}
	}

	void cParvelle::SubmitRunPanel(const float i_left, const float i_top) const
	{
		const float margin = Margin();
		const float lineHeight = Font().GetLineHeight();
		Overlay().AddRectangle(i_left, i_top, Font().GetAdvance() * PanelCharacterCount + margin * 2.0f,
			lineHeight * 3.0f + margin * 2.0f, PanelColor);
		char value[RunTimeText::MaxLength];
		const float left = i_left + margin;
		RunTimeText::FormatRunTime(m_runTime, value);
		SubmitLine(left, i_top + margin, "Time", value);
		std::snprintf(value, sizeof(value), "%u", m_fallCount);
		SubmitLine(left, i_top + margin + lineHeight, "Falls", value);
		if (m_bestRun.IsFinished())
		{
			RunTimeText::FormatRunTime(m_bestRun.goalTime, value);
		}
		else
		{
			std::snprintf(value, sizeof(value), "-:--.--");
		}
		SubmitLine(left, i_top + margin + lineHeight * 2.0f, "Best", value);
	}

	void cParvelle::SubmitSplit(const float i_left, const float i_top) const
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

	void cParvelle::SubmitGoalBanner(const float i_left, const float i_top) const
	{
		char banner[Renderer::MaxOverlayTextLength];
		char time[RunTimeText::MaxLength];
		RunTimeText::FormatRunTime(m_goalNotice.time, time);
		std::snprintf(banner, sizeof(banner), "Run %u  %s", m_goalNotice.runNumber, time);
		char difference[RunTimeText::MaxLength] = "";
		if (m_goalNotice.hasBest)
		{
			RunTimeText::FormatDifference(m_goalNotice.difference, difference);
		}
		const Renderer::sColor color = m_goalNotice.isNewBest ? BestColor : TextColor;
		sPiece pieces[3] = {{banner, color}};
		size_t count = 1;
		if (m_goalNotice.hasBest)
		{
			pieces[count++] = {difference, DifferenceColor(m_goalNotice.difference)};
		}
		if (m_goalNotice.isNewBest)
		{
			pieces[count++] = {"new best", BestColor};
		}
		SubmitPanel(i_left, i_top, std::span<const sPiece>(pieces, count), 1.0f);
	}

	void cParvelle::SubmitMutedMark() const
	{
		// Beside the run panel, as part of the game's state; the bottom is the controls hint's, whatever its length.
		const sPiece muted[] = {{"Muted"}};
		const float margin = Margin();
		SubmitPanel(Font().GetAdvance() * PanelCharacterCount + margin * 4.0f, margin, muted, MutedMarkScale);
	}
}
