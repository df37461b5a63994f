/*
 * Checks how UserMessage::Show turns a printf-style call into the caption, text and owner of a
 * message box. The fixture's capture collects the boxes, and the tests read them back in the order
 * they were shown. Texts go through a buffer of 512 characters, with fallback forms for a message
 * that does not fit or cannot be encoded. The owner comes from the static s_ownerWindow, which
 * threads share and which outlives a test.
 */
#include <Platform/UserMessage.h>

#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>
#include <Support/cUserMessageCapture.h>
#include <Support/EncodingErrors.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace brenvik
{
	namespace
	{
		// Stands in for the main window: the portable code only stores and compares it.
		int s_fakeWindow = 0;
		const tWindowHandle FakeWindow = reinterpret_cast<tWindowHandle>(&s_fakeWindow);

		class UserMessageTest : public testing::Test
		{
		protected:
			// The owner is static, so a window left set here would become the owner of boxes in
			// later tests.
			~UserMessageTest() override { UserMessage::s_ownerWindow = nullptr; }

			std::string ShowAndGetTheOnlyText(const std::string& i_message)
			{
				// Drops the boxes of earlier calls, since the loops below call this several times
				// within one test and the count must be 1.
				m_capture.Clear();
				UserMessage::Show("%s", i_message.c_str());
				const std::vector<Testing::sShownMessage> messages = m_capture.GetMessages();
				if (messages.size() != 1)
				{
					ADD_FAILURE() << messages.size() << " messages were shown";
					return {};
				}
				EXPECT_EQ(messages[0].caption, "Message to User");
				return messages[0].text;
			}

			Testing::cUserMessageCapture m_capture;
		};
	}

	TEST_F(UserMessageTest, TextsUpTo511CharactersAreShownLongerOnesInTheErrorFormWithTheirLength)
	{
		// 511 characters and the terminating null fill the 512 exactly.
		for (const size_t length : {0u, 1u, 511u})
		{
			const std::string message(length, 'x');
			EXPECT_EQ(ShowAndGetTheOnlyText(message), message) << length;
		}
		for (const size_t length : {512u, 600u})
		{
			// The final y shows where the cut falls: at length 512 it is the first character lost,
			// so 511 x remain. The reported length counts the terminating null, giving 513 and
			// 601.
			EXPECT_EQ(ShowAndGetTheOnlyText(std::string(length - 1, 'x') + "y"),
				"FORMATTING ERROR! (The internal user output buffer of size 512 was not big enough to hold the "
				"formatted message of length " +
					std::to_string(length + 1) + ".) Cut-off message is:\n\t" + std::string(511, 'x'))
				<< length;
		}
	}

	TEST_F(UserMessageTest, AMessageThatCannotBeEncodedIsShownUnformatted)
	{
		if (!Testing::DoesFormatterReportEncodingErrors())
		{
			GTEST_SKIP() << "this C library reports no encoding errors";
		}
		UserMessage::Show("name %ls", Testing::UnencodableText);
		const std::vector<Testing::sShownMessage> messages = m_capture.GetMessages();
		ASSERT_EQ(messages.size(), 1u);
		EXPECT_EQ(messages[0].text, "ENCODING ERROR! Unformatted message was:\n\tname %ls");
	}

	TEST_F(UserMessageTest, ArgumentsAreFormattedLikePrintf)
	{
		// The width of 10 in %#010x includes the 0x, so 0x502 is padded to eight digits.
		UserMessage::Show("%s failed with %d (%#010x)", "Start", -3, 0x502u);
		const std::vector<Testing::sShownMessage> messages = m_capture.GetMessages();
		ASSERT_EQ(messages.size(), 1u);
		EXPECT_EQ(messages[0].text, "Start failed with -3 (0x00000502)");
	}

	TEST_F(UserMessageTest, ABoxBelongsToTheMainWindowOnlyWhileOneIsSet)
	{
		UserMessage::Show("before");
		UserMessage::s_ownerWindow = FakeWindow;
		UserMessage::Show("during");
		// The application-loop thread shows boxes too.
		std::thread([] { UserMessage::Show("during, from another thread"); }).join();
		UserMessage::s_ownerWindow = nullptr;
		UserMessage::Show("after");

		const std::vector<Testing::sShownMessage> messages = m_capture.GetMessages();
		ASSERT_EQ(messages.size(), 4u);
		EXPECT_EQ(messages[0].owner, nullptr);
		EXPECT_EQ(messages[1].owner, FakeWindow);
		EXPECT_EQ(messages[2].owner, FakeWindow);
		EXPECT_EQ(messages[2].text, "during, from another thread");
		EXPECT_EQ(messages[3].owner, nullptr);
	}

	TEST_F(UserMessageTest, ShowingAddsNothingToTheLog)
	{
		const Testing::cLogCapture log;
		UserMessage::Show("Initialization failed! (Check the log file for details.) This program will now exit.");
		// 600 characters take the error form, which must stay out of the log too.
		UserMessage::Show("%s", std::string(600, 'x').c_str());
		EXPECT_EQ(m_capture.GetMessages().size(), 2u);
		EXPECT_TRUE(log.GetLines().empty());
	}
}
