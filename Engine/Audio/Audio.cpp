/*
 * Carries sound requests from the simulation to the mixer through s_queue, and owns the loaded
 * samples the mixer reads. Play and StopPlaying only push; the device's callback, MixForDevice,
 * runs the mixer with the current gain. A separate thread opens the device, sleeps until told to
 * close it, and reports through s_device, which Start reads once the opened event is set. Stop
 * depends on its order: drain, end the device thread, and only then empty the queue and free the
 * samples.
 */
#include "Audio.h"

#include "AudioDevice.h"
#include "cMixer.h"
#include "cPlayQueue.h"
#include "sSound.h"
#include "WaveFile.h"

#include <Platform/cWaitableEvent.h>
#include <Platform/cWorkerThread.h>
#include <Platform/Log.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace brenvik::Audio
{
	namespace
	{
		// A request waits at most one device buffer to be taken; this is many of them.
		constexpr auto LongestDrain = std::chrono::milliseconds(250);
		constexpr auto DrainPoll = std::chrono::milliseconds(2);

		sSound s_sounds[MaximumSoundCount];
		std::string s_soundPaths[MaximumSoundCount];
		size_t s_soundCount = 0;
		cPlayQueue s_queue;
		cMixer s_mixer(s_sounds, MaximumSoundCount, s_queue);
		bool s_isDeviceOpen = false;
		std::atomic<bool> s_isAccepting = false;
		std::atomic<bool> s_isMuted = false;
		std::atomic<float> s_volume = DefaultVolume;

		void MixForDevice(int16_t* const o_frames, const uint32_t i_frameCount)
		{
			// Muting leaves s_volume alone, so unmuting brings back the volume last set. The mixer
			// still runs while muted, with a gain of 0.
			const float gain =
				s_isMuted.load(std::memory_order_relaxed) ? 0.0f : s_volume.load(std::memory_order_relaxed);
			s_mixer.Mix(o_frames, i_frameCount, gain);
		}

		// Both ends of the device on one thread, as the platform halves need (COM's apartment on
		// Windows), and the opening beside the rest of start-up.
		struct sDeviceThread
		{
			Sync::cWorkerThread thread;
			// Manual: set once the opening is over, whatever came of it.
			Sync::cWaitableEvent opened;
			// Manual: set when the device is to be closed and the thread to end.
			Sync::cWaitableEvent closing;
			// Written by the thread before it sets opened.
			bool isOpen = false;
			std::string description;
			std::string problem;
		};
		sDeviceThread s_device;

		void RunDevice(void*)
		{
			s_device.isOpen = Device::Open(&MixForDevice, s_device.description, s_device.problem);
			s_device.opened.Set();
			// The thread stays parked here for as long as the device is open, so that
			// Device::Close runs on the thread that called Device::Open.
			s_device.closing.Wait(Sync::NoTimeLimit);
			Device::Close();
		}

		void EndDeviceThread()
		{
			if (!s_device.thread.IsHoldingThread())
			{
				return;
			}
			// Set before the join, since the thread waits for this event without a time limit and
			// the join would otherwise never return. The events are closed only once the thread
			// that uses them has ended.
			s_device.closing.Set();
			s_device.thread.Join(Sync::NoTimeLimit);
			s_device.thread.Close();
			s_device.opened.Close();
			s_device.closing.Close();
			s_device.isOpen = false;
		}

		void WaitForQueueToDrain()
		{
			// The deadline keeps a device that has stopped calling the mixer from holding up the
			// exit: after 250 ms the requests left are given up. An empty queue means they were
			// taken, not that they were heard to the end.
			const auto deadline = std::chrono::steady_clock::now() + LongestDrain;
			while (!s_queue.IsEmpty() && std::chrono::steady_clock::now() < deadline)
			{
				std::this_thread::sleep_for(DrainPoll);
			}
		}

		void FreeSounds()
		{
			for (size_t i = 0; i < s_soundCount; ++i)
			{
				delete[] s_sounds[i].samples;
				s_sounds[i] = {};
				s_soundPaths[i].clear();
			}
			s_soundCount = 0;
		}
	}

	void BeginOpening()
	{
		if (s_device.thread.IsHoldingThread())
		{
			return;
		}
		// The line about it waits for Start, so that it stands where it always stood in the log.
		s_device.problem = "its thread couldn't be started";
		if (s_device.opened.Create(Sync::eResetMode::Manual, Sync::eStartState::Clear) &&
			s_device.closing.Create(Sync::eResetMode::Manual, Sync::eStartState::Clear))
		{
			s_device.thread.Start(&RunDevice, nullptr);
		}
	}

	void Start()
	{
		BeginOpening();
		if (s_device.thread.IsHoldingThread())
		{
			// Besides waiting, this makes isOpen and the two strings readable here, because the
			// thread writes them before it sets the event.
			s_device.opened.Wait(Sync::NoTimeLimit);
		}
		if (!s_device.isOpen)
		{
			Log::Write("Audio is not available: %s", s_device.problem.c_str());
			return;
		}
		s_isDeviceOpen = true;
		s_isAccepting = true;
		Log::Write("Audio plays through %s", s_device.description.c_str());
	}

	void Stop()
	{
		if (s_isDeviceOpen)
		{
			WaitForQueueToDrain();
			s_isDeviceOpen = false;
		}
		EndDeviceThread();
		s_isAccepting = false;
		sPlayRequest leftOver;
		// With the device closed no callback pops any more, so this thread may act as the queue's
		// consumer. Requests left here would otherwise be played by a later Start, with ids whose
		// sounds are freed.
		while (s_queue.Pop(leftOver))
		{
		}
		s_mixer.StopAll();
		FreeSounds();
	}

	cOutcome LoadSound(const char* const i_path, tSoundId& o_sound)
	{
		o_sound = NoSound;
		// Compares the text of the paths, so two spellings of one file take two entries.
		const auto loaded = std::find(s_soundPaths, s_soundPaths + s_soundCount, i_path);
		if (loaded != s_soundPaths + s_soundCount)
		{
			o_sound = static_cast<tSoundId>(loaded - s_soundPaths);
			return Outcomes::Success;
		}
		if (s_soundCount == MaximumSoundCount)
		{
			Log::WriteError("The sound %s can't be loaded: at most %zu sounds are held", i_path, MaximumSoundCount);
			return Outcomes::Failure;
		}
		int16_t* samples = nullptr;
		uint32_t sampleCount = 0;
		if (const cOutcome outcome = LoadWaveFile(i_path, samples, sampleCount); !outcome)
		{
			return outcome;
		}
		// An entry is filled only after a successful load, so a failed one uses up no id and the
		// next call tries the file again.
		s_sounds[s_soundCount] = {samples, sampleCount};
		s_soundPaths[s_soundCount] = i_path;
		o_sound = static_cast<tSoundId>(s_soundCount++);
		return Outcomes::Success;
	}

	void Play(const tSoundId i_sound, const sPlacement& i_placement)
	{
		if (i_sound == NoSound || !s_isAccepting.load(std::memory_order_relaxed))
		{
			return;
		}
		s_queue.Push(i_sound, i_placement);
	}

	void StopPlaying(const tSoundId i_sound)
	{
		if (i_sound == NoSound || !s_isAccepting.load(std::memory_order_relaxed))
		{
			return;
		}
		s_queue.PushStop(i_sound);
	}

	void SetMuted(const bool i_isMuted)
	{
		s_isMuted = i_isMuted;
	}

	bool IsMuted()
	{
		return s_isMuted;
	}

	void SetVolume(const float i_volume)
	{
		s_volume = std::clamp(i_volume, 0.0f, 1.0f);
	}

	float GetVolume()
	{
		return s_volume;
	}

	void AcceptRequestsForTesting(const bool i_isAccepting)
	{
		s_isAccepting = i_isAccepting;
	}

	bool TakeRequestForTesting(tSoundId& o_sound, sPlacement& o_placement)
	{
		bool isStop = true;
		while (isStop)
		{
			if (!TakeRequestForTesting(o_sound, o_placement, isStop))
			{
				return false;
			}
		}
		return true;
	}

	bool TakeRequestForTesting(tSoundId& o_sound, sPlacement& o_placement, bool& o_isStop)
	{
		sPlayRequest request;
		// An open device's callback is already taking requests, and a second consumer would steal
		// from it.
		if (s_isDeviceOpen || !s_queue.Pop(request))
		{
			return false;
		}
		o_sound = request.sound;
		o_placement = request.placement;
		o_isStop = request.isStop;
		return true;
	}

	bool AreRequestsWaitingForTesting()
	{
		return !s_queue.IsEmpty();
	}
}
