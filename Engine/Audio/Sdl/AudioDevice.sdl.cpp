// The SDL half: a device opened at exactly the mixer's format, so SDL converts nothing, and
// SDL's callback thread runs the mix.
#include "../AudioDevice.h"

#include "../AlsaErrors.h"
#include "../Audio.h"

#include <Platform/Log.h>

#include <SDL.h>

namespace brenvik::Audio::Device
{
	namespace
	{
		// About 11 ms: a request starts within that.
		constexpr Uint16 BufferFrames = 512;
		constexpr int ChannelCount = 2;

		SDL_AudioDeviceID s_device = 0;
		tMix s_mix = nullptr;

		void SDLCALL Fill(void*, Uint8* const o_stream, const int i_byteCount)
		{
			s_mix(reinterpret_cast<int16_t*>(o_stream),
				static_cast<uint32_t>(i_byteCount) / (ChannelCount * sizeof(int16_t)));
		}

		// SDL's search for a device, whatever it found.
		bool OpenDevice(const tMix i_mix, std::string& o_description, std::string& o_problem)
		{
			if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
			{
				o_problem = std::string("SDL failed to initialize its audio: ") + SDL_GetError();
				return false;
			}
			SDL_AudioSpec desired{};
			desired.freq = static_cast<int>(SampleRate);
			desired.format = AUDIO_S16SYS;
			desired.channels = ChannelCount;
			desired.samples = BufferFrames;
			desired.callback = &Fill;
			s_mix = i_mix;
			SDL_AudioSpec obtained{};
			s_device = SDL_OpenAudioDevice(nullptr, 0, &desired, &obtained, 0);
			if (s_device == 0)
			{
				o_problem = std::string("SDL failed to open an audio device: ") + SDL_GetError();
				SDL_QuitSubSystem(SDL_INIT_AUDIO);
				return false;
			}
			o_description = std::string("SDL's ") + SDL_GetCurrentAudioDriver() + " driver at " +
				std::to_string(obtained.freq) + " Hz";
			SDL_PauseAudioDevice(s_device, 0);
			return true;
		}
	}

	// What ALSA says while SDL looks for a device joins the one line about the device.
	bool Open(const tMix i_mix, std::string& o_description, std::string& o_problem)
	{
		AlsaErrors::BeginGathering();
		const bool isOpen = OpenDevice(i_mix, o_description, o_problem);
		if (const std::string alsa = AlsaErrors::TakeReports(); !alsa.empty())
		{
			(isOpen ? o_description : o_problem) += " (ALSA reported: " + alsa + ")";
		}
		return isOpen;
	}

	void Close()
	{
		if (s_device != 0)
		{
			// Returns once the callback thread has finished.
			SDL_CloseAudioDevice(s_device);
			s_device = 0;
			SDL_QuitSubSystem(SDL_INIT_AUDIO);
		}
		// What ALSA said while the device played, once it has ended.
		if (const std::string alsa = AlsaErrors::TakeReports(); !alsa.empty())
		{
			Log::Write("Audio: ALSA reported: %s", alsa.c_str());
		}
		// SDL frees a thread's error text by itself only on the threads it made.
		SDL_TLSCleanup();
	}
}
