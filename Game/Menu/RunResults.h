// RunResults: what the results screen shows of a finished run, worked out from the run's splits
// and the record's (the best run the screen compared with, as it stood before this run): the
// time and its difference to the record, the medal won, each checkpoint's time, the record's and
// their difference, the sum of the best splits known and the falls. Every difference is in the
// log's hundredths, as the HUD shows it. Pure: it draws nothing and keeps only the best splits
// it is handed. Any thread.
#pragma once

#include "Course/CourseFileFormat.h"
#include "Run/Medal.h"
#include "Run/sRecord.h"
#include "Run/sRunSplits.h"

#include <array>
#include <cstdint>

namespace brenvik
{
	// The best time of each part of a course (start to checkpoint 1, ..., last checkpoint to the goal) seen so
	// far; negative for a part never seen whole.
	using tBestSegments = std::array<float, MaxCheckpointCount>;

	struct sRunResults
	{
		struct sSplit
		{
			bool hasRun = false;
			float run = 0.0f;
			bool hasRecord = false;
			float record = 0.0f;
			// Run minus record; meaningful with both.
			int64_t difference = 0;
		};

		float time = 0.0f;
		bool hasRecord = false;
		int64_t difference = 0;
		eMedal medal = eMedal::None;
		uint32_t falls = 0;
		// A split for each checkpoint after the start's.
		uint32_t splitCount = 0;
		std::array<sSplit, MaxSplitCount> splits{};
		bool hasBestSum = false;
		float bestSum = 0.0f;
	};
}

namespace brenvik::RunResults
{
	// Every part unseen.
	tBestSegments NoSegments();
	// The results of i_run (finished in i_time with i_falls falls) on i_course against i_record (not finished:
	// no record); io_best takes the record's parts and the run's where they are faster, and gives the sum.
	sRunResults Of(const CourseFormat::sHeader& i_course, const sRunSplits& i_run, float i_time,
		const sRunSplits& i_record, uint32_t i_falls, tBestSegments& io_best);
}
