/*
 * Compares a finished run with the record and works out the best time known for each part of the
 * course. Of is the entry: it fills the splits, then cuts both runs into parts with SegmentsOf and
 * merges them through KeepFaster into the caller's best segments. The sum is taken last, so it
 * already counts this run. A negative segment means unknown throughout, which is why callers start
 * from NoSegments.
 */
#include "RunResults.h"

#include "Run/RunTimeText.h"

#include <algorithm>

namespace brenvik::RunResults
{
	namespace
	{
		int64_t Hundredths(const float i_seconds)
		{
			return RunTimeText::ToLoggedHundredths(i_seconds);
		}

		// Each part's time of a run on its checkpoints and its goal; negative for a part not run whole.
		tBestSegments SegmentsOf(const sRunSplits& i_run, const float i_time)
		{
			// Parts that fail the test below keep the negative mark.
			tBestSegments segments = NoSegments();
			const uint32_t count = i_run.checkpointCount;
			for (uint32_t part = 1; part <= count; ++part)
			{
				// Checkpoint 0 is the start, so the count of checkpoints is also the count of
				// parts, and the last part ends at the goal instead of a checkpoint.
				const bool isLast = part == count;
				const bool hasEnd = isLast || i_run.HasCheckpoint(part);
				const float end = isLast ? i_time : i_run.checkpointTimes[part];
				const float start = part == 1 ? 0.0f : i_run.checkpointTimes[part - 1];
				if (hasEnd && (part == 1 || i_run.HasCheckpoint(part - 1)))
				{
					// With 3 checkpoints at 0, 10 and 25 and a goal at 40, the parts are 10, 15
					// and 15. Without checkpoint 1, parts 1 and 2 stay negative and only the last
					// is known.
					segments[part - 1] = end - start;
				}
			}
			return segments;
		}

		void KeepFaster(const tBestSegments& i_segments, const uint32_t i_count, tBestSegments& io_best)
		{
			for (uint32_t part = 0; part < i_count; ++part)
			{
				// The unknown mark is tested on both sides first, as -1 would otherwise count as
				// faster than every real time.
				if (i_segments[part] >= 0.0f && (io_best[part] < 0.0f || i_segments[part] < io_best[part]))
				{
					io_best[part] = i_segments[part];
				}
			}
		}
	}

	tBestSegments NoSegments()
	{
		tBestSegments segments{};
		// A zero would pass for a part run in no time and could never be beaten.
		segments.fill(-1.0f);
		return segments;
	}

	sRunResults Of(const CourseFormat::sHeader& i_course, const sRunSplits& i_run, const float i_time,
		const sRunSplits& i_record, const uint32_t i_falls, tBestSegments& io_best)
	{
		sRunResults results;
		results.time = i_time;
		results.medal = Medal::Win(i_course, i_time);
		results.falls = i_falls;
		results.hasRecord = i_record.IsFinished();
		// Both times become hundredths before the subtraction, so the difference agrees with the
		// two times in hundredths.
		results.difference = results.hasRecord ? Hundredths(i_time) - Hundredths(i_record.goalTime) : 0;
		// The start's checkpoint has no split. The test keeps an unsigned 0 - 1 from wrapping to a
		// huge count.
		results.splitCount = i_run.checkpointCount > 0 ? i_run.checkpointCount - 1 : 0;
		for (uint32_t index = 1; index <= results.splitCount; ++index)
		{
			sRunResults::sSplit& split = results.splits[index - 1];
			split.hasRun = i_run.HasCheckpoint(index);
			split.run = split.hasRun ? i_run.checkpointTimes[index] : 0.0f;
			// An unfinished record counts as none, even for checkpoints it did reach.
			split.hasRecord = results.hasRecord && i_record.HasCheckpoint(index);
			split.record = split.hasRecord ? i_record.checkpointTimes[index] : 0.0f;
			split.difference = split.hasRun && split.hasRecord ? Hundredths(split.run) - Hundredths(split.record) : 0;
		}
		// The parts of a course: one more than its splits, the last ending at the goal.
		const uint32_t partCount = results.splitCount + 1;
		if (results.hasRecord)
		{
			KeepFaster(SegmentsOf(i_record, i_record.goalTime), partCount, io_best);
		}
		KeepFaster(SegmentsOf(i_run, i_time), partCount, io_best);
		// One unknown part is enough to leave no sum, and bestSum then keeps its 0.
		results.hasBestSum = std::all_of(
			io_best.begin(), io_best.begin() + partCount, [](const float i_part) { return i_part >= 0.0f; });
		for (uint32_t part = 0; results.hasBestSum && part < partCount; ++part)
		{
			results.bestSum += io_best[part];
		}
		return results;
	}
}
