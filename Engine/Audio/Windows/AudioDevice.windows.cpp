// The XAudio2 half: one source voice fed by a ring of buffers. When the voice finishes a buffer,
// XAudio2's own thread calls OnBufferEnd, which mixes that buffer again and hands it back; the
// mix runs there and nowhere else.
#include "../AudioDevice.h"

#include "../Audio.h"

#include <Platform/Windows/WindowsApi.h>

#include <mmdeviceapi.h>
#include <xaudio2.h>

#include <cstdio>

namespace brenvik::Audio::Device
{
	namespace
	{
		// Three buffers of about 11 ms: one playing, one queued, one being mixed.
		constexpr UINT32 BufferFrames = 512;
		constexpr UINT32 ChannelCount = 2;
		constexpr size_t BufferCount = 3;

		tMix s_mix = nullptr;
		int16_t s_buffers[BufferCount][BufferFrames * ChannelCount] = {};
		IXAudio2* s_engine = nullptr;
		IXAudio2MasteringVoice* s_masteringVoice = nullptr;
		IXAudio2SourceVoice* s_sourceVoice = nullptr;
		bool s_isComInitialized = false;

		void SubmitBuffer(IXAudio2SourceVoice* const io_voice, const size_t i_index)
		{
			s_mix(s_buffers[i_index], BufferFrames);
			XAUDIO2_BUFFER buffer{};
			buffer.AudioBytes = sizeof(s_buffers[i_index]);
			buffer.pAudioData = reinterpret_cast<const BYTE*>(s_buffers[i_index]);
			buffer.pContext = reinterpret_cast<void*>(i_index);
			io_voice->SubmitSourceBuffer(&buffer);
		}

		class cRefill final : public IXAudio2VoiceCallback
		{
		public:
			void STDMETHODCALLTYPE OnBufferEnd(void* const i_context) override
			{
				SubmitBuffer(s_sourceVoice, reinterpret_cast<size_t>(i_context));
			}
			void STDMETHODCALLTYPE OnVoiceProcessingPassStart(UINT32) override {}
			void STDMETHODCALLTYPE OnVoiceProcessingPassEnd() override {}
			void STDMETHODCALLTYPE OnStreamEnd() override {}
			void STDMETHODCALLTYPE OnBufferStart(void*) override {}
			void STDMETHODCALLTYPE OnLoopEnd(void*) override {}
			void STDMETHODCALLTYPE OnVoiceError(void*, HRESULT) override {}
		};

		cRefill s_refill;

		// XAudio2 opens the default output endpoint; where there is none, some implementations (Wine's)
		// fail inside CreateMasteringVoice instead of returning an error, so it is looked for first.
		HRESULT FindDefaultOutput()
		{
			IMMDeviceEnumerator* enumerator = nullptr;
			HRESULT result = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
				__uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(&enumerator));
			if (FAILED(result))
			{
				return result;
			}
			IMMDevice* device = nullptr;
			result = enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device);
			if (SUCCEEDED(result))
			{
				device->Release();
			}
			enumerator->Release();
			return result;
		}

		bool Fail(const char* const i_attempt, const HRESULT i_result, std::string& o_problem)
		{
			char text[160];
			std::snprintf(
				text, sizeof(text), "XAudio2 failed to %s (%#010lx)", i_attempt, static_cast<unsigned long>(i_result));
			o_problem = text;
			Close();
			return false;
		}
	}

	bool Open(const tMix i_mix, std::string& o_description, std::string& o_problem)
	{
		s_mix = i_mix;
		// A thread already in another apartment keeps it; XAudio2 works in either.
		const HRESULT comResult = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
		if (FAILED(comResult) && comResult != RPC_E_CHANGED_MODE)
		{
			return Fail("initialize COM", comResult, o_problem);
		}
		s_isComInitialized = SUCCEEDED(comResult);
		if (const HRESULT result = FindDefaultOutput(); FAILED(result))
		{
			return Fail("find an audio output device", result, o_problem);
		}
		if (const HRESULT result = XAudio2Create(&s_engine, 0, XAUDIO2_DEFAULT_PROCESSOR); FAILED(result))
		{
			return Fail("create its engine", result, o_problem);
		}
		if (const HRESULT result = s_engine->CreateMasteringVoice(&s_masteringVoice, ChannelCount, SampleRate);
			FAILED(result))
		{
			return Fail("open an audio device", result, o_problem);
		}
		WAVEFORMATEX format{};
		format.wFormatTag = WAVE_FORMAT_PCM;
		format.nChannels = ChannelCount;
		format.nSamplesPerSec = SampleRate;
		format.wBitsPerSample = 16;
		format.nBlockAlign = ChannelCount * sizeof(int16_t);
		format.nAvgBytesPerSec = SampleRate * format.nBlockAlign;
		if (const HRESULT result = s_engine->CreateSourceVoice(&s_sourceVoice, &format, 0, 1.0f, &s_refill);
			FAILED(result))
		{
			return Fail("create a source voice", result, o_problem);
		}
		for (size_t i = 0; i < BufferCount; ++i)
		{
			SubmitBuffer(s_sourceVoice, i);
		}
		if (const HRESULT result = s_sourceVoice->Start(0); FAILED(result))
		{
			return Fail("start its source voice", result, o_problem);
		}
		o_description = "XAudio2 at " + std::to_string(SampleRate) + " Hz";
		return true;
	}

	void Close()
	{
		// Destroying the source voice waits for its callbacks to end.
		if (s_sourceVoice != nullptr)
		{
			s_sourceVoice->DestroyVoice();
			s_sourceVoice = nullptr;
		}
		if (s_masteringVoice != nullptr)
		{
			s_masteringVoice->DestroyVoice();
			s_masteringVoice = nullptr;
		}
		if (s_engine != nullptr)
		{
			s_engine->Release();
			s_engine = nullptr;
		}
		if (s_isComInitialized)
		{
			CoUninitialize();
			s_isComInitialized = false;
		}
	}
}
