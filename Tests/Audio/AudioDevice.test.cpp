// The device of the machine the test runs on: where one opens (SDL's driver, XAudio2 under
// Wine), a request is taken by the device's thread; where none does, one line says why and
// requests are not even queued. With BRENVIK_AUDIO_DEVICE_EXPECTED set, a device must open.
#include <Audio/Audio.h>
#include <Platform/Log.h>

#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>
#include <Support/WaveTestFiles.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace brenvik
{
	TEST(AudioDevice, ADeviceTakesRequestsOrOneLineSaysWhyThereIsNone)
	{
		const Testing::cScratchDirectory directory;
		Log::EnsureOpen();
		directory.WriteFile("beep.wav", Testing::MakeWaveFile(std::vector<int16_t>(4800, 1000)));
		const Testing::cLogCapture capture;
		Audio::Start();
		Audio::tSoundId beep = Audio::NoSound;
		ASSERT_EQ(Audio::LoadSound("beep.wav", beep), Outcomes::Success);
		Audio::Play(beep);
		const std::vector<std::string> lines = capture.GetLines();
		ASSERT_EQ(lines.size(), 1u);
		if (lines[0].starts_with("Audio is not available: "))
		{
			EXPECT_EQ(std::getenv("BRENVIK_AUDIO_DEVICE_EXPECTED"), nullptr) << lines[0];
			EXPECT_FALSE(Audio::AreRequestsWaitingForTesting());
		}
		else
		{
			EXPECT_TRUE(lines[0].starts_with("Audio plays through ")) << lines[0];
			const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
			while (Audio::AreRequestsWaitingForTesting() && std::chrono::steady_clock::now() < deadline)
			{
				std::this_thread::sleep_for(std::chrono::milliseconds(5));
			}
			EXPECT_FALSE(Audio::AreRequestsWaitingForTesting()) << "the device's thread never mixed";
		}
		RecordProperty("audio", lines[0]);
		Audio::Stop();
		Log::Close();
	}
}
