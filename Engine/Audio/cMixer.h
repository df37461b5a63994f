// cMixer: sums up to VoiceCount playing sounds into the device's stereo buffer, with clipping.
// Each call first starts (and stops) the voices the queue asks for, in order, each at the channel
// gains of its placing; a request out of earshot (gain 0) takes no voice, a stop ends every voice of
// its sound. When every voice is busy, the
// one that has played longest gives way.
//
// It never allocates, locks or logs: Mix runs on the audio device's thread, and only there.
#pragma once

#include "cPlayQueue.h"
#include "sSound.h"

#include <cstddef>
#include <cstdint>

namespace brenvik::Audio
{
	class cMixer
	{
	public:
		static constexpr size_t VoiceCount = 16;

		// The sounds a request's index chooses; they must outlive the mixer's use of them.
		cMixer(const sSound* i_sounds, size_t i_soundCount, cPlayQueue& io_queue);

		// Fills i_frameCount frames (a left then a right sample each) with the voices' sum times i_gain,
		// clipped to 16 bits.
		void Mix(int16_t* o_frames, uint32_t i_frameCount, float i_gain);
		// How many voices are sounding.
		size_t GetActiveVoiceCount() const;
		// Silences every voice (the queue is left as it is).
		void StopAll();

	private:
		struct sVoice
		{
			const sSound* sound = nullptr;
			uint32_t position = 0;
			float leftGain = 1.0f;
			float rightGain = 1.0f;
		};

		void StartRequestedVoices();
		void StopVoicesOf(uint8_t i_sound);
		sVoice& ChooseVoice();

		const sSound* m_sounds;
		size_t m_soundCount;
		cPlayQueue& m_queue;
		sVoice m_voices[VoiceCount];
	};
}
