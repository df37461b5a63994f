// cPlayQueue: play requests from one producer thread (the simulation) to one consumer thread
// (the mixer), without locks or allocation: sounds to start and sounds to stop, in one order. A full
// queue drops the request.
//
// Push only on the producer thread, Pop only on the consumer thread; IsEmpty on either.
#pragma once

#include "sPlacement.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace brenvik::Audio
{
	struct sPlayRequest
	{
		uint8_t sound = 0;
		sPlacement placement;
		// Ends the voices playing the sound instead of starting one.
		bool isStop = false;
	};

	class cPlayQueue
	{
	public:
		// A power of two, so the indices wrap by masking.
		static constexpr size_t Capacity = 64;

		// False when the queue is full; the request is dropped.
		bool Push(uint8_t i_sound, const sPlacement& i_placement = {});
		// A request to stop every voice of i_sound; false when the queue is full, as Push.
		bool PushStop(uint8_t i_sound);
		// False when nothing is waiting.
		bool Pop(sPlayRequest& o_request);
		bool IsEmpty() const;

	private:
		bool Write(const sPlayRequest& i_request);

		sPlayRequest m_requests[Capacity] = {};
		// Both only grow; their difference is the number waiting.
		std::atomic<size_t> m_written = 0;
		std::atomic<size_t> m_read = 0;
	};
}
