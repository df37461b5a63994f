// cHud: the screen's overlay: the run's figures, the course and its medals, the last split, the
// goal banner, the controls and the course's hint, the pause and the mute. Every figure is one the
// log writes (or wrote) at the same moment, with the same rounding. It keeps the notices, which
// the steps show and SubmitRenderData only reads; it reads the run and the course and changes
// neither.
//
// Start on the main thread in Initialize; the rest on the application-loop thread.
#pragma once

#include "Course/sCourse.h"
#include "Run/cRun.h"

#include <Application/cActionMap.h>

#include <cstdint>
#include <string>

namespace brenvik
{
	class cHud
	{
	public:
		// What the overlay shows, as the steps left it.
		struct sView
		{
			const cRun& run;
			const sCourse& course;
			bool isPaused = false;
			// Steps run since the program started, as the notices count them.
			uint64_t stepCount = 0;
		};

		// The controls' hint named by the keys of i_actions, and the notices' length in steps of i_stepPeriod.
		void Start(const Application::cActionMap& i_actions, float i_stepPeriod);
		// Checkpoint i_index reached at i_time in step i_step, against i_bestRun when that reached it.
		void ShowSplit(uint32_t i_index, float i_time, const sRunSplits& i_bestRun, uint64_t i_step);
		// The goal banner of i_finish from step i_step, in the split's place.
		void ShowGoal(const cRun::sFinish& i_finish, uint64_t i_step);
		// The time of the last run that reached the goal, as its banner shows it.
		float GetLastGoalTime() const { return m_goalNotice.finish.time; }
		// The overlay of i_view, onto the frame being filled.
		void Submit(const sView& i_view) const;

	private:
		struct sSplitNotice
		{
			uint32_t index = 0;
			float time = 0.0f;
			bool hasBest = false;
			float bestTime = 0.0f;
			uint64_t shownUntilStep = 0;
		};
		struct sGoalNotice
		{
			cRun::sFinish finish;
			// Against the best shown before, in the log's hundredths, negative when faster.
			int64_t difference = 0;
			uint64_t shownUntilStep = 0;
		};

		void SubmitRunPanel(const cRun& i_run, float i_left, float i_top) const;
		// The course's name and the medal still within reach; its right edge.
		float SubmitCoursePanel(const sView& i_view, float i_left, float i_top) const;
		void SubmitSplit(float i_left, float i_top) const;
		void SubmitGoalBanner(const sCourse& i_course, float i_left, float i_top) const;
		void SubmitMutedMark(float i_left) const;

		sSplitNotice m_splitNotice;
		sGoalNotice m_goalNotice;
		uint32_t m_noticeStepCount = 0;
		// Named by the keys bound, so made once they are.
		std::string m_controlsHint;
	};
}
