// SDL's ALSA driver with a default device on a card that does not exist: what ALSA says of it
// must not reach standard error, where a terminal start would show it around the game's lines.
#include <Audio/Audio.h>
#include <Platform/Log.h>

#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace brenvik
{
	TEST(AlsaErrors, WhatAlsaSaysOfAMissingDeviceIsPartOfTheOneLineAboutTheDevice)
	{
		const Testing::cScratchDirectory directory;
		Log::EnsureOpen();
		directory.WriteFile("missing-card.conf", "pcm.!default {\n\ttype hw\n\tcard \"brenvik_no_such_card\"\n}\n");
		// ALSA's whole configuration, so that no machine's own devices answer.
		const std::string configPath = directory.GetPath() + "/missing-card.conf";
		setenv("ALSA_CONFIG_PATH", configPath.c_str(), 1);
		setenv("SDL_AUDIODRIVER", "alsa", 1);
		const Testing::cLogCapture capture;
		// Standard error into a file for the opening.
		std::fflush(stderr);
		const int savedError = dup(STDERR_FILENO);
		const int errorFile = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
		ASSERT_GE(errorFile, 0);
		dup2(errorFile, STDERR_FILENO);
		Audio::Start();
		std::fflush(stderr);
		dup2(savedError, STDERR_FILENO);
		close(errorFile);
		close(savedError);
		std::ifstream file("stderr.txt");
		const std::string printed{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
		EXPECT_EQ(printed, "");
		const std::vector<std::string> lines = capture.GetLines();
		ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
		EXPECT_TRUE(lines[0].starts_with("Audio is not available: SDL failed to open an audio device: ")) << lines[0];
		EXPECT_NE(lines[0].find(" (ALSA reported: "), std::string::npos) << lines[0];
		Audio::Stop();
		Log::Close();
		unsetenv("SDL_AUDIODRIVER");
		unsetenv("ALSA_CONFIG_PATH");
	}
}
