// A child process that shows one message box, for what happens where no display can show it:
// a box there must not wait for anyone, and its text must still reach the user.
#include <Platform/UserMessage.h>

int main()
{
	brenvik::UserMessage::Show("The probe's message %d", 7);
	return 0;
}
