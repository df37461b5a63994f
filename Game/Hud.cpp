// The HUD: what the screen overlay shows of the run. Every figure is one the log writes (or
// wrote) at the same moment, with the same rounding; the notices last 3 s of steps, so a pause
// holds them too.
#include "cParvelle.h"

#include "RunTimeText.h"

#include <Graphics/cFont.h>
#include <Graphics/Overlay.h>
#include <Graphics/Renderer.h>

#include <cmath>
#include <cstdio>
#include <cstring>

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
		constexpr const char* ControlsText = "A/D or arrows run, Space jumps, R restarts, P pauses";
		// The panel's width in characters: its longest line.
		constexpr float PanelCharacterCount = 13.0f;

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

		float MeasureText(const char* const i_text)
		{
			return Font().GetAdvance() * static_cast<float>(std::strlen(i_text));
		}

		void SubmitLine(const float i_left, const float i_top, const char* const i_label, const char* const i_value)
		{
			char line[Renderer::MaxOverlayTextLength];
			std::snprintf(line, sizeof(line), "%-6s%s", i_label, i_value);
			Overlay().AddText(i_left, i_top, TextColor, line);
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
		if (m_stepCount < m_splitNotice.shownUntilStep)
		{
			SubmitSplit(margin, margin * 4.0f + lineHeight * 3.0f);
		}
		if (m_stepCount < m_goalNotice.shownUntilStep)
		{
			char banner[Renderer::MaxOverlayTextLength];
			char time[RunTimeText::MaxLength];
			RunTimeText::FormatRunTime(m_goalNotice.time, time);
			std::snprintf(banner, sizeof(banner), "Run %u  %s%s", m_goalNotice.runNumber, time,
				m_goalNotice.isNewBest ? "  new best" : "");
			SubmitCentred(banner, std::round(height * 0.5f - lineHeight * 0.5f), m_goalNotice.isNewBest);
		}
		if (m_isPaused)
		{
			SubmitCentred("Paused", std::round(height * 0.5f - lineHeight * 2.5f), false);
		}
		if (!m_hasAnyRunStarted)
		{
			SubmitCentred(ControlsText, height - lineHeight - margin * 2.0f, false);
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
		const float margin = Margin();
		char split[Renderer::MaxOverlayTextLength];
		char time[RunTimeText::MaxLength];
		RunTimeText::FormatRunTime(m_splitNotice.time, time);
		std::snprintf(split, sizeof(split), "Checkpoint %u  %s", m_splitNotice.index, time);
		char difference[RunTimeText::MaxLength] = "";
		int64_t hundredths = 0;
		if (m_splitNotice.hasBest)
		{
			hundredths = RunTimeText::ToLoggedHundredths(m_splitNotice.time) -
				RunTimeText::ToLoggedHundredths(m_splitNotice.bestTime);
			RunTimeText::FormatDifference(hundredths, difference);
		}
		const float splitWidth = MeasureText(split);
		const float differenceWidth = m_splitNotice.hasBest ? MeasureText(difference) + Font().GetAdvance() : 0.0f;
		Overlay().AddRectangle(i_left, i_top, splitWidth + differenceWidth + margin * 2.0f,
			Font().GetLineHeight() + margin * 2.0f, PanelColor);
		Overlay().AddText(i_left + margin, i_top + margin, TextColor, split);
		if (m_splitNotice.hasBest)
		{
			const Renderer::sColor& color = hundredths < 0 ? AheadColor : hundredths > 0 ? BehindColor : TextColor;
			Overlay().AddText(i_left + margin + splitWidth + Font().GetAdvance(), i_top + margin, color, difference);
		}
	}

	void cParvelle::SubmitCentred(const char* const i_text, const float i_top, const bool i_isHighlighted) const
	{
		const float margin = Margin();
		const float textWidth = MeasureText(i_text);
		const float left = std::round((static_cast<float>(Renderer::GetSurfaceWidth()) - textWidth) * 0.5f);
		Overlay().AddRectangle(left - margin, i_top - margin, textWidth + margin * 2.0f,
			Font().GetLineHeight() + margin * 2.0f, PanelColor);
		Overlay().AddText(left, i_top, i_isHighlighted ? BestColor : TextColor, i_text);
	}
}
