// Audio: the sound effects of a program. Sounds are loaded from WAV files before the run; the
// simulation asks for one to play, placed or not, and the platform's audio thread mixes what plays
// into its stereo output.
//
// Sound is never essential: without a device (a server, CI) Start logs one line and the program
// runs silent, and a sound that fails to load stays silent while the others play. Nothing here
// logs per request or changes what the simulation does, so a replay plays the same.
//
// The device lives on a thread of its own from its opening to its closing. The framework begins
// opening it once the main window is open, so that the search for one (long on a machine without
// any) runs beside the rest of start-up, and starts taking requests once the application has
// started; sounds may be loaded before then.
//
// Threads: BeginOpening, Start, Stop and LoadSound on the main thread, while the loop thread is not running;
// Play and StopPlaying on the simulation thread alone (the queue has one producer); SetMuted, IsMuted,
// SetVolume and GetVolume on any thread.
#pragma once

#include "sPlacement.h"

#include <Platform/cOutcome.h>

#include <cstddef>
#include <cstdint>

namespace brenvik::Audio
{
	using tSoundId = uint8_t;
	inline constexpr tSoundId NoSound = 0xFF;
	inline constexpr uint32_t SampleRate = 48000;
	inline constexpr size_t MaximumSoundCount = 32;
	inline constexpr float DefaultVolume = 0.8f;

	// Begins opening the device on its own thread and returns at once; logs nothing. Nothing
	// while a device is opening or open.
	void BeginOpening();
	// Waits for the device's opening (begun here if it was not) and starts taking requests;
	// without a device logs "Audio is not available: ..." and takes none.
	void Start();
	// Hands the device the requests still waiting, closes it and frees every sound.
	void Stop();

	// The sound at i_path, loaded once per path; o_sound is NoSound when the file is missing or
	// damaged (its line is logged).
	cOutcome LoadSound(const char* i_path, tSoundId& o_sound);
	// Asks for i_sound to start, heard as i_placement says; does nothing for NoSound, without a
	// device, or when the queue is full.
	void Play(tSoundId i_sound, const sPlacement& i_placement = {});
	// Asks every voice playing i_sound to stop, after the requests before it and before those after it; does
	// nothing where Play would do nothing.
	void StopPlaying(tSoundId i_sound);

	void SetMuted(bool i_isMuted);
	bool IsMuted();
	// The gain of everything that plays, from 0 to 1.
	void SetVolume(float i_volume);
	// The gain SetVolume last set, as it took it (DefaultVolume before).
	float GetVolume();

	// For tests only: takes requests without a device (true) or stops taking them (false).
	void AcceptRequestsForTesting(bool i_isAccepting);
	// For tests only, without a device: the oldest request to play waiting, as the mixer would take it; the
	// stops before it are passed over.
	bool TakeRequestForTesting(tSoundId& o_sound, sPlacement& o_placement);
	// For tests only, without a device: the oldest request waiting, a stop (o_isStop) or a play.
	bool TakeRequestForTesting(tSoundId& o_sound, sPlacement& o_placement, bool& o_isStop);
	// For tests only: whether requests wait that the mixer has not taken yet.
	bool AreRequestsWaitingForTesting();
}
