#include "cMixer.h"

#include <algorithm>

namespace brenvik::Audio
{
	cMixer::cMixer(const sSound* const i_sounds, const size_t i_soundCount, cPlayQueue& io_queue)
		: m_sounds(i_sounds), m_soundCount(i_soundCount), m_queue(io_queue)
	{
	}

	void cMixer::Mix(int16_t* const o_samples, const uint32_t i_count, const float i_gain)
	{
		StartRequestedVoices();
		for (uint32_t i = 0; i < i_count; ++i)
		{
			int32_t sum = 0;
			for (sVoice& voice : m_voices)
			{
				if (voice.sound == nullptr)
				{
					continue;
				}
				sum += voice.sound->samples[voice.position];
				if (++voice.position == voice.sound->sampleCount)
				{
					voice.sound = nullptr;
				}
			}
			const float scaled = static_cast<float>(sum) * i_gain;
			o_samples[i] = static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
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
		uint8_t index = 0;
		while (m_queue.Pop(index))
		{
			// An index the game never loaded, or a sound that failed to load, stays silent.
			if (index >= m_soundCount || m_sounds[index].sampleCount == 0)
			{
				continue;
			}
			sVoice& voice = ChooseVoice();
			voice.sound = &m_sounds[index];
			voice.position = 0;
		}
	}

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
