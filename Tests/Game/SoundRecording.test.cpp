// What a headless replay really plays, recorded by SDL's disk audio driver: each effect is a
// one-sample mark of its own bit, so every frame of the recording says which effects started
// in that buffer. They must be the ones the same replay asks for in-process to be heard, in that
// order, each on both channels alike (the player's own and the world's out of earshot are not
// panned), and the run must be the one it is without any sound.
#include "GameFixture.h"
#include "SoundTaps.h"

#include <Support/WaveTestFiles.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace brenvik
{
	namespace
	{
		// A jump and its landing, a run over the first roof, a restart, another jump.
		const std::string Replay =
			"parvelle-replay 1\n30 Right\n45 Right Space\n60 Right\n120 R\n125\n150 Space\n160\n200 end\n";

		class SoundRecordingTest : public Testing::GameFixture
		{
		protected:
			SoundRecordingTest() : GameFixture(Testing::cGameDirectory::eData::Copied) {}

			void SetUp() override
			{
				for (size_t sound = 0; sound < SoundCount; ++sound)
				{
					m_directory.WriteDataFile(std::string("sounds/") + SoundNames[sound] + ".wav",
						Testing::MakeWaveFile({static_cast<int16_t>(1 << sound)}));
				}
				// Unscaled, so that the marks add up exactly.
				m_directory.WriteFile("settings.ini", "volume = 1.0\n");
				m_directory.WriteFile("run.replay", Replay);
				GameFixture::SetUp();
			}
		};

		// The replay with its sound recorded into played.raw, or with no device at all (SDL offers
		// none by that name); its last frame goes to last.png.
		int RunReplay(const bool i_isRecorded)
		{
			const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + PARVELLE_ENVIRONMENT +
				(i_isRecorded ? " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=played.raw " : " SDL_AUDIODRIVER=none ") +
				PARVELLE_PATH + " --no-records --headless --replay run.replay --screenshot last.png 2>stderr.txt";
			const int status = std::system(command.c_str());
			return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		}

		// The log without its line about the device, which is all that sound may change.
		std::string WithoutDeviceLine(const std::string& i_log)
		{
			const size_t start = i_log.find("\nAudio ");
			return start == std::string::npos ? i_log
											  : i_log.substr(0, start) + i_log.substr(i_log.find('\n', start + 1));
		}
	}

	static_assert(SoundCount < 15, "each effect's mark is one bit of a positive 16-bit sample");

	TEST_F(SoundRecordingTest, AHeadlessReplayPlaysWhatItsEventsCallForInOrderAndRunsAsWithoutSound)
	{
		InitializeGame();
		Audio::AcceptRequestsForTesting(true);
		ASSERT_TRUE(PlayReplay(m_game, Replay));
		// A request out of earshot takes no voice, and so leaves no mark.
		std::vector<eSound> expected;
		for (const Testing::sRequestedSound& request : Testing::TakeRequests(m_probe))
		{
			if (request.placement.gain > 0.0f)
			{
				ASSERT_EQ(request.placement.gain, 1.0f);
				ASSERT_EQ(request.placement.pan, 0.0f);
				expected.push_back(request.sound);
			}
		}
		ASSERT_GE(expected.size(), 4u) << "the replay should jump, land, restart and jump";
		EXPECT_EQ(expected.front(), eSound::Jump);

		ASSERT_EQ(RunReplay(false), 0) << m_directory.ReadFile("stderr.txt");
		const std::string silentLog = m_directory.ReadFile("brenvik.log");
		const std::string silentPicture = m_directory.ReadFile("last.png");
		ASSERT_EQ(RunReplay(true), 0) << m_directory.ReadFile("stderr.txt");
		const std::string heardLog = m_directory.ReadFile("brenvik.log");
		EXPECT_NE(heardLog.find("\nAudio plays through SDL's disk driver"), std::string::npos) << heardLog;
		EXPECT_NE(silentLog.find("\nAudio is not available: "), std::string::npos) << silentLog;
		// Sound changes nothing else: the same run, the same last picture.
		EXPECT_EQ(WithoutDeviceLine(heardLog), WithoutDeviceLine(silentLog));
		EXPECT_FALSE(silentPicture.empty());
		EXPECT_EQ(m_directory.ReadFile("last.png"), silentPicture);
		const std::string played = m_directory.ReadFile("played.raw");
		ASSERT_EQ(played.size() % 4, 0u) << "stereo frames of two 16-bit samples";
		const auto sampleAt = [&played](const size_t i_offset)
		{
			return static_cast<int16_t>(
				static_cast<uint8_t>(played[i_offset]) | (static_cast<uint8_t>(played[i_offset + 1]) << 8));
		};
		// Each frame with marks: the effects that started in its buffer, in any order among themselves.
		size_t next = 0;
		for (size_t offset = 0; offset < played.size(); offset += 4)
		{
			const int16_t sample = sampleAt(offset);
			ASSERT_EQ(sampleAt(offset + 2), sample) << "the right channel of frame " << offset / 4;
			if (sample == 0)
			{
				continue;
			}
			ASSERT_GT(sample, 0) << "at frame " << offset / 4;
			const auto marks = static_cast<unsigned>(sample);
			const size_t count = static_cast<size_t>(std::popcount(marks));
			ASSERT_LE(next + count, expected.size()) << "more effects played than asked for";
			std::set<size_t> asked;
			for (size_t i = next; i < next + count; ++i)
			{
				asked.insert(static_cast<size_t>(expected[i]));
			}
			std::set<size_t> heard;
			for (size_t bit = 0; bit < SoundCount; ++bit)
			{
				if ((marks & (1u << bit)) != 0)
				{
					heard.insert(bit);
				}
			}
			ASSERT_EQ(heard, asked) << "effects " << next << " to " << next + count - 1;
			next += count;
		}
		EXPECT_EQ(next, expected.size()) << "some effects never played";
	}
}
