#include "Gamepad.sdl.h"

#include "../cGamepadOrder.h"
#include "../DeterministicRun.h"
#include "../Gamepad.h"
#include "../GamepadReading.h"

#include <Platform/Log.h>

namespace brenvik::Application::GamepadReader
{
	namespace
	{
		bool s_isStarted = false;
		// By joystick instance id.
		cGamepadOrder s_pads;

		// SDL's name for the pad; a pad without one, or already gone from SDL's list, is unnamed.
		const char* NameOf(SDL_GameController* const i_controller)
		{
			const char* const name = i_controller ? SDL_GameControllerName(i_controller) : nullptr;
			return name ? name : "unnamed pad";
		}

		GamepadReading::sReading Read(SDL_GameController* const i_controller)
		{
			const auto isDown = [i_controller](const SDL_GameControllerButton i_button)
			{
				return SDL_GameControllerGetButton(i_controller, i_button) != 0;
			};
			GamepadReading::sReading reading;
			reading.isDpadLeft = isDown(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
			reading.isDpadRight = isDown(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
			reading.isDpadUp = isDown(SDL_CONTROLLER_BUTTON_DPAD_UP);
			reading.isDpadDown = isDown(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
			reading.isSouth = isDown(SDL_CONTROLLER_BUTTON_A);
			reading.isStart = isDown(SDL_CONTROLLER_BUTTON_START);
			reading.isBack = isDown(SDL_CONTROLLER_BUTTON_BACK);
			reading.isEast = isDown(SDL_CONTROLLER_BUTTON_B);
			reading.stickX =
				GamepadReading::NormalizeAxis(SDL_GameControllerGetAxis(i_controller, SDL_CONTROLLER_AXIS_LEFTX));
			// SDL's y grows downwards.
			reading.stickY =
				-GamepadReading::NormalizeAxis(SDL_GameControllerGetAxis(i_controller, SDL_CONTROLLER_AXIS_LEFTY));
			return reading;
		}

		// The table from the pad that plays, all up when none does. A replay's table is its own.
		void PublishPlayingPad()
		{
			if (DeterministicRun::IsReplaying())
			{
				return;
			}
			SDL_GameController* const playing = SDL_GameControllerFromInstanceID(s_pads.GetPlaying());
			if (!playing)
			{
				Gamepad::Reset();
				return;
			}
			GamepadReading::PublishControls(GamepadReading::ControlsOf(Read(playing)));
		}

		// An event carries one change; the pad's whole state is read, so that none is missed.
		void RefreshIfPlaying(const SDL_JoystickID i_id)
		{
			if (i_id == s_pads.GetPlaying())
			{
				PublishPlayingPad();
			}
		}

		void Connect(const int i_deviceIndex)
		{
			SDL_GameController* const controller = SDL_GameControllerOpen(i_deviceIndex);
			if (!controller)
			{
				Log::WriteError("SDL failed to open gamepad %i: %s", i_deviceIndex, SDL_GetError());
				return;
			}
			const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
			if (s_pads.Contains(id))
			{
				// Opening an open pad only counted one more user of it.
				SDL_GameControllerClose(controller);
				return;
			}
			if (!s_pads.Add(id))
			{
				Log::WriteError("SDL gamepad \"%s\" is left unused: %zu pads are connected already", NameOf(controller),
					s_pads.GetCount());
				SDL_GameControllerClose(controller);
				return;
			}
			Log::Write("Parvelle: gamepad connected: %s", NameOf(controller));
			if (s_pads.GetPlaying() == id)
			{
				PublishPlayingPad();
			}
		}

		void Disconnect(const SDL_JoystickID i_id)
		{
			const bool wasPlaying = s_pads.GetPlaying() == i_id;
			if (!s_pads.Remove(i_id))
			{
				return;
			}
			// Released (or handed to the next pad) before the line, so that whoever sees the line
			// sees the table without this pad.
			if (wasPlaying)
			{
				PublishPlayingPad();
			}
			SDL_GameController* const controller = SDL_GameControllerFromInstanceID(i_id);
			Log::Write("Parvelle: gamepad disconnected: %s", NameOf(controller));
			if (controller)
			{
				SDL_GameControllerClose(controller);
			}
		}
	}

	void Start()
	{
		if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
		{
			Log::WriteError("SDL failed to start its game controllers, so only the keyboard plays: %s", SDL_GetError());
			return;
		}
		s_isStarted = true;
	}

	void Stop()
	{
		if (!s_isStarted)
		{
			return;
		}
		while (s_pads.GetCount() > 0)
		{
			const SDL_JoystickID id = s_pads.GetPlaying();
			s_pads.Remove(id);
			if (SDL_GameController* const controller = SDL_GameControllerFromInstanceID(id))
			{
				SDL_GameControllerClose(controller);
			}
		}
		if (!DeterministicRun::IsReplaying())
		{
			Gamepad::Reset();
		}
		SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
		s_isStarted = false;
	}

	bool HandleEvent(const SDL_Event& i_event)
	{
		switch (i_event.type)
		{
		case SDL_CONTROLLERDEVICEADDED: Connect(i_event.cdevice.which); return true;
		case SDL_CONTROLLERDEVICEREMOVED: Disconnect(i_event.cdevice.which); return true;
		case SDL_CONTROLLERDEVICEREMAPPED: RefreshIfPlaying(i_event.cdevice.which); return true;
		case SDL_CONTROLLERBUTTONDOWN:
		case SDL_CONTROLLERBUTTONUP: RefreshIfPlaying(i_event.cbutton.which); return true;
		case SDL_CONTROLLERAXISMOTION: RefreshIfPlaying(i_event.caxis.which); return true;
		default: return false;
		}
	}
}
