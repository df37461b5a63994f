/*
 * Mixes playing sounds into interleaved 16-bit stereo. A call to Mix first drains the play queue
 * into the voice array, then walks the frames, adding one sample from each busy voice and freeing
 * voices that reach their end. A voice with a null sound is free; that one pointer is how
 * starting, stopping, mixing and counting agree on what is playing.
 */
#include "cMixer.h"

#include <algorithm>

namespace brenvik::Audio
{
	namespace
	{
		int16_t Clip(const float i_sum)
		{
			return static_cast<int16_t>(std::clamp(i_sum, -32768.0f, 32767.0f));
		}

		// Written so that a value that is not a number counts as the lowest.
		float Limit(const float i_value, const float i_lowest, const float i_highest)
		{
			return i_value > i_lowest ? std::min(i_value, i_highest) : i_lowest;
		}
	}

	cMixer::cMixer(const sSound* const i_sounds, const size_t i_soundCount, cPlayQueue& io_queue)
		: m_sounds(i_sounds), m_soundCount(i_soundCount), m_queue(io_queue)
	{
	}

	void cMixer::Mix(int16_t* const o_frames, const uint32_t i_frameCount, const float i_gain)
	{
		StartRequestedVoices();
		for (uint32_t i = 0; i < i_frameCount; ++i)
		{
			float left = 0.0f;
			float right = 0.0f;
			for (sVoice& voice : m_voices)
			{
				if (voice.sound == nullptr)
				{
					continue;
				}
				const auto sample = static_cast<float>(voice.sound->samples[voice.position]);
				left += sample * voice.leftGain;
				right += sample * voice.rightGain;
				// A voice is freed as soon as its last sample is used, so a busy voice's position
				// stays below sampleCount and the read above stays in bounds.
				if (++voice.position == voice.sound->sampleCount)
				{
					voice.sound = nullptr;
				}
			}
			// Clipping comes after the gain: two samples of 30000 at gain 0.5 give 30000, where
			// clipping the sum first would give 16383.
			o_frames[2 * i] = Clip(left * i_gain);
			o_frames[2 * i + 1] = Clip(right * i_gain);
		}
	}

	size_t cMixer::GetActiveVoiceCount() const
	{
		return static_cast<size_t>(std::count_if(
			std::begin(m_voices), std::end(m_voices), [](const sVoice& i_voice) { return i_voice.sound; }));
	}

	void cMixer::StopAll()
	{
		for (sVoice& voice : m_voices)
		{
			voice.sound = nullptr;
		}
	}

	void cMixer::StartRequestedVoices()
	{
		sPlayRequest request;
		while (m_queue.Pop(request))
		{
			if (request.isStop)
			{
				StopVoicesOf(request.sound);
				continue;
			}
			// An index the game never loaded, a sound that failed to load, or one out of earshot stays silent.
			const float gain = Limit(request.placement.gain, 0.0f, 1.0f);
			// The index test must come first, since it guards the array access. Refusing empty
			// sounds matters too: Mix reads a sample before it compares the position with the
			// count.
			if (request.sound >= m_soundCount || m_sounds[request.sound].sampleCount == 0 || gain == 0.0f)
			{
				continue;
			}
			// Balance: the middle keeps both channels at full level, so an unplaced sound is as loud as ever.
			const float pan = Limit(request.placement.pan, -1.0f, 1.0f);
			sVoice& voice = ChooseVoice();
			voice.sound = &m_sounds[request.sound];
			voice.position = 0;
			// A pan of 0.5 gives left 0.5 and right 1, both times gain; a pan of -1 gives left 1
			// and right 0.
			voice.leftGain = gain * std::min(1.0f - pan, 1.0f);
			voice.rightGain = gain * std::min(1.0f + pan, 1.0f);
		}
	}

	void cMixer::StopVoicesOf(const uint8_t i_sound)
	{
		if (i_sound >= m_soundCount)
		{
			return;
		}
		for (sVoice& voice : m_voices)
		{
			if (voice.sound == &m_sounds[i_sound])
			{
				voice.sound = nullptr;
			}
		}
	}

	// Position counts the frames played, so the largest marks the longest-playing voice; a tie
	// keeps the earlier slot. The caller must overwrite all the voice's fields, as a reused one
	// still holds its old state.
	cMixer::sVoice& cMixer::ChooseVoice()
	{
		sVoice* oldest = &m_voices[0];
		for (sVoice& voice : m_voices)
		{
			if (voice.sound == nullptr)
			{
				return voice;
			}
			if (voice.position > oldest->position)
			{
				oldest = &voice;
			}
		}
		return *oldest;
	}
}
