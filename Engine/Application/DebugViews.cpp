/*
 * Turns two switchable views into lines, rectangles and text appended to the frame record that the
 * loop is filling. Submit reads each view's flag, then either walks the collision world's
 * colliders or formats the watched objects into text lines. Those lines are all written first and
 * measured next, and only then placed as a panel. What is watched and the colours set for layers
 * are plain statics without a lock, unlike the atomic flags, and are read afresh at each Submit.
 */
#include "DebugViews.h"

#include <Collision/cCollider.h>
#include <Collision/Collision.h>
#include <Graphics/cEffect.h>
#include <Graphics/cEntity.h>
#include <Graphics/cFont.h>
#include <Graphics/DebugLines.h>
#include <Graphics/Overlay.h>
#include <Graphics/Renderer.h>
#include <Math/sMotionState.h>
#include <StateMachine/cStateMachine.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace brenvik::Application::DebugViews
{
	namespace
	{
		constexpr size_t ViewCount = static_cast<size_t>(eView::Count);
		// Apart from each other and from the sky and roof tints that lie behind most colliders.
		constexpr Renderer::sColor FixedColors[] = {
			{0.0f, 1.0f, 1.0f, 1.0f},
			{1.0f, 0.0f, 1.0f, 1.0f},
			{1.0f, 1.0f, 0.0f, 1.0f},
			{0.0f, 1.0f, 0.0f, 1.0f},
			{1.0f, 0.0f, 0.0f, 1.0f},
			{1.0f, 1.0f, 1.0f, 1.0f},
			{0.0f, 0.0f, 1.0f, 1.0f},
			{1.0f, 0.5f, 0.0f, 1.0f},
		};

		// The layers past the fixed colours take rings of evenly spread hues, pale, deep and mid, each turned away
		// from the fixed hues so that no two layers look alike.
		struct sHueRing
		{
			float saturation;
			float value;
			// In turns.
			float hueOffset;
		};
		// An offset has to stay below 1/8 of a turn, because a ring's last hue is 7/8 plus its
		// offset. The largest one here gives 7/8 + 1/12 = 23/24, still inside the range FromHsv
		// takes.
		constexpr sHueRing HueRings[] = {
			{0.35f, 1.0f, 1.0f / 16.0f}, {0.75f, 0.55f, 1.0f / 12.0f}, {0.65f, 0.85f, 1.0f / 16.0f}};
		constexpr uint32_t HuesPerRing = 8;
		// 8 fixed colours and 3 rings of 8 make 32. With more layers than that, MakePalette would
		// index past the end of HueRings, so a higher layer count needs another ring.
		static_assert(std::size(FixedColors) + std::size(HueRings) * HuesPerRing >= Collision::MaximumLayerCount,
			"every layer the collision world can have needs a colour of its own");

		// i_hue in turns, from 0 to below 1.
		constexpr Renderer::sColor FromHsv(const float i_hue, const float i_saturation, const float i_value)
		{
			// The colour circle falls into six sectors; in each, one channel stays at i_value, one
			// at low, and the third moves between them. For hue 1/16, saturation 0.35 and value 1,
			// sector is 0.375, so index is 0, low is 0.65 and rising is 1 - 0.35 * 0.625 = 0.78: a
			// pale orange of (1, 0.78, 0.65).
			const float sector = i_hue * 6.0f;
			const int index = static_cast<int>(sector);
			const float fraction = sector - static_cast<float>(index);
			const float low = i_value * (1.0f - i_saturation);
			const float falling = i_value * (1.0f - i_saturation * fraction);
			const float rising = i_value * (1.0f - i_saturation * (1.0f - fraction));
			switch (index)
			{
			case 0: return {i_value, rising, low, 1.0f};
			case 1: return {falling, i_value, low, 1.0f};
			case 2: return {low, i_value, rising, 1.0f};
			case 3: return {low, falling, i_value, 1.0f};
			case 4: return {rising, low, i_value, 1.0f};
			default: return {i_value, low, falling, 1.0f};
			}
		}

		constexpr std::array<Renderer::sColor, Collision::MaximumLayerCount> MakePalette()
		{
			std::array<Renderer::sColor, Collision::MaximumLayerCount> palette;
			for (uint32_t i = 0; i < palette.size(); ++i)
			{
				if (i < std::size(FixedColors))
				{
					palette[i] = FixedColors[i];
					continue;
				}
				// Counts from the first layer without a fixed colour. Index 20, for instance,
				// gives 12: ring 12 / 8 = 1, and hue 4/8 + 1/12 = 0.58.
				const uint32_t generated = i - static_cast<uint32_t>(std::size(FixedColors));
				const sHueRing& ring = HueRings[generated / HuesPerRing];
				const float hue = static_cast<float>(generated % HuesPerRing) / HuesPerRing + ring.hueOffset;
				palette[i] = FromHsv(hue, ring.saturation, ring.value);
			}
			return palette;
		}
		constexpr std::array<Renderer::sColor, Collision::MaximumLayerCount> Palette = MakePalette();
		constexpr Renderer::sColor TextColor{1.0f, 1.0f, 1.0f, 1.0f};
		constexpr Renderer::sColor PanelColor{0.0f, 0.0f, 0.0f, 0.55f};

		std::atomic<bool> s_isShown[ViewCount] = {};

		// Borrowed pointers, followed again on each Submit that shows the state view. A null
		// pointer leaves its lines out, while the label is an empty string rather than null
		// because it goes straight to a %s.
		struct sWatched
		{
			const char* label = "";
			const sMotionState* body = nullptr;
			const cStateMachine* stateMachine = nullptr;
		} s_watched;

		// isSet is needed because no colour value is reserved to mean "none": black, or even a
		// fully transparent colour, may be set on purpose.
		struct sLayerColor
		{
			Renderer::sColor color;
			bool isSet = false;
		};
		sLayerColor s_layerColors[Collision::MaximumLayerCount];

		// The state view's lines, made before they are placed so that the panel fits the longest.
		struct sStateLines
		{
			// The state's line, the parameters, the line of those left out, the position and the velocity.
			static constexpr size_t Capacity = 1 + MaxShownParameterCount + 1 + 2;
			char lines[Capacity][Renderer::MaxOverlayTextLength] = {};
			size_t count = 0;

			// Hands out the next free line, or null when all are taken. The writers pass the
			// result on unchecked, so Capacity, now 1 + 16 + 1 + 2 = 20, has to grow with each
			// line they gain.
			char* Next() { return count < Capacity ? lines[count++] : nullptr; }
		};

		void SubmitColliders(Renderer::sDebugLines& io_lines, const float i_seconds)
		{
			const uint32_t count = Collision::GetColliderCount();
			for (uint32_t i = 0; i < count; ++i)
			{
				const cCollider& collider = *Collision::GetCollider(i);
				// Released colliders wait for the next update to go; disabled ones touch nothing.
				if (collider.GetReferenceCount() < 2 || !collider.isEnabled)
				{
					continue;
				}
				const Collision::sColliderDescription& description = collider.description;
				const sMotionState& owner = *collider.owner;
				// Carries the owner along its velocity in a straight line for the time since the
				// last step: at 6 units a second and 0.01 s, 0.06 units ahead. The collider's own
				// offset is added as it stands, with no rotation.
				const Math::sVec3 center = owner.position + owner.velocity * i_seconds + description.center;
				const Renderer::sColor color = GetLayerColor(description.layer);
				if (description.shape == Collision::eShape::Sphere)
				{
					io_lines.AddSphere(center, description.radius, color);
				}
				else
				{
					// Every shape but the sphere lands here and is drawn from its half extents, so
					// a new shape needs a branch of its own.
					io_lines.AddBox(center, description.halfExtents, color);
				}
			}
		}

		// The state machine must have a definition and i_index must lie within its parameters;
		// WriteStateMachine checks both. Values of all types arrive as floats, so a Bool or a
		// Trigger counts as on when its value is not 0.
		void WriteParameter(char* const o_line, const cStateMachine& i_stateMachine, const uint16_t i_index)
		{
			const sParameterRecord& parameter = i_stateMachine.GetDefinition()->GetParameters()[i_index];
			const char* const name = i_stateMachine.GetDefinition()->GetName(parameter.nameOffset);
			const float value = i_stateMachine.GetParameterValue(i_index);
			switch (parameter.type)
			{
			case eParameterType::Bool:
				std::snprintf(
					o_line, Renderer::MaxOverlayTextLength, "%s = %s", name, value != 0.0f ? "true" : "false");
				break;
			case eParameterType::Trigger:
				std::snprintf(o_line, Renderer::MaxOverlayTextLength, "%s = %s", name, value != 0.0f ? "set" : "clear");
				break;
			default: std::snprintf(o_line, Renderer::MaxOverlayTextLength, "%s = %.2f", name, value); break;
			}
		}

		void WriteStateMachine(sStateLines& io_lines, const cStateMachine& i_stateMachine)
		{
			const cStateMachineDefinition* const definition = i_stateMachine.GetDefinition();
			// Without a definition there are no names or states to look up, so one line says so
			// and WriteWatched goes on with the body.
			if (definition == nullptr)
			{
				std::snprintf(io_lines.Next(), Renderer::MaxOverlayTextLength, "%s: no state machine", s_watched.label);
				return;
			}
			const uint16_t state = i_stateMachine.GetCurrentState();
			// The current state may be an index outside the table, so it is checked before it is
			// used to look up a name.
			const char* const stateName = state < definition->GetStates().size()
				? definition->GetName(definition->GetStates()[state].nameOffset)
				: "(not entered)";
			std::snprintf(io_lines.Next(), Renderer::MaxOverlayTextLength, "%s: %s for %.2f s", s_watched.label,
				stateName, i_stateMachine.GetTimeInState());
			const auto parameterCount = static_cast<uint16_t>(definition->GetParameters().size());
			// With 20 parameters, the first 16 get a line each and the line after them reads "(4
			// more parameters)".
			for (uint16_t i = 0; i < parameterCount && i < MaxShownParameterCount; ++i)
			{
				WriteParameter(io_lines.Next(), i_stateMachine, i);
			}
			if (parameterCount > MaxShownParameterCount)
			{
				std::snprintf(io_lines.Next(), Renderer::MaxOverlayTextLength, "(%u more parameters)",
					static_cast<unsigned>(parameterCount - MaxShownParameterCount));
			}
		}

		void WriteVector(char* const o_line, const char* const i_name, const Math::sVec3& i_vector)
		{
			std::snprintf(o_line, Renderer::MaxOverlayTextLength, "%s = (%.2f, %.2f, %.2f)", i_name, i_vector.x,
				i_vector.y, i_vector.z);
		}

		void WriteWatched(sStateLines& io_lines)
		{
			if (s_watched.stateMachine)
			{
				WriteStateMachine(io_lines, *s_watched.stateMachine);
			}
			if (s_watched.body)
			{
				WriteVector(io_lines.Next(), "position", s_watched.body->position);
				WriteVector(io_lines.Next(), "velocity", s_watched.body->velocity);
			}
		}

		// The panel keeps to the picture's top right third each way, off the middle where a game keeps its player.
		constexpr float PanelShareOfPicture = 1.0f / 3.0f;

		// The share of the font's size at which a panel i_width x i_height font pixels large, with i_margin all round,
		// fits its part of the picture: 1 where it fits as it is.
		float FitPanel(const float i_width, const float i_height, const float i_margin)
		{
			// On a 1920 x 1080 surface the room is 640 x 360. A panel of 700 x 300 with a margin
			// of 10 needs 720 x 320, so the width decides: 640 / 720 = 0.89. The 1 in the minimum
			// keeps a small panel from being enlarged.
			const auto roomWidth = static_cast<float>(Renderer::GetSurfaceWidth()) * PanelShareOfPicture;
			const auto roomHeight = static_cast<float>(Renderer::GetSurfaceHeight()) * PanelShareOfPicture;
			return std::min({1.0f, roomWidth / (i_width + i_margin * 2.0f), roomHeight / (i_height + i_margin * 2.0f)});
		}

		// A panel in the top right corner, clear of the game's own overlay on the left. Where it would not fit its
		// third of the picture with its margin all round, all of it shrinks alike, so that no line is ever cut.
		void SubmitState(Renderer::sOverlay& io_overlay)
		{
			sStateLines lines;
			WriteWatched(lines);
			if (lines.count == 0)
			{
				return;
			}
			const cFont& font = Renderer::GetOverlayFont();
			const float fontMargin = std::round(font.GetLineHeight() * 0.4f);
			size_t longest = 0;
			for (size_t i = 0; i < lines.count; ++i)
			{
				// Lengths are in bytes, and the font gives one advance for all characters, so the
				// longest string is also the widest line.
				longest = std::max(longest, std::strlen(lines.lines[i]));
			}
			// These sizes already hold the margin inside the panel; FitPanel adds the one outside
			// it. With a line height of 20, an advance of 10 and 5 lines of at most 24 characters,
			// the margin is 8 and the panel 256 x 116, taking 272 x 132 with its outer margin.
			const float fontWidth = font.GetAdvance() * static_cast<float>(longest) + fontMargin * 2.0f;
			const float fontHeight = font.GetLineHeight() * static_cast<float>(lines.count) + fontMargin * 2.0f;
			const float scale = FitPanel(fontWidth, fontHeight, fontMargin);
			const float lineHeight = font.GetLineHeight() * scale;
			const float margin = fontMargin * scale;
			const float width = fontWidth * scale;
			const float left = static_cast<float>(Renderer::GetSurfaceWidth()) - margin - width;
			io_overlay.AddRectangle(left, margin, width, fontHeight * scale, PanelColor);
			for (size_t i = 0; i < lines.count; ++i)
			{
				// left already includes the outer margin, so one more margin is added across;
				// downwards both the outer and the inner one are still to be added.
				io_overlay.AddText(left + margin, margin * 2.0f + lineHeight * static_cast<float>(i), TextColor,
					lines.lines[i], scale);
			}
		}
	}

	void SetShown(const eView i_view, const bool i_isShown)
	{
		// i_view must name a real view: eView::Count would index one past the flags. Toggle and
		// IsShown rely on the same.
		s_isShown[static_cast<size_t>(i_view)] = i_isShown;
	}

	void Toggle(const eView i_view)
	{
		std::atomic<bool>& isShown = s_isShown[static_cast<size_t>(i_view)];
		bool wasShown = isShown;
		// A separate load and store could lose a flip when two threads toggle at once. A failed
		// exchange puts the current value into wasShown, so the next try negates that one.
		while (!isShown.compare_exchange_weak(wasShown, !wasShown))
		{
		}
	}

	bool IsShown(const eView i_view)
	{
		return s_isShown[static_cast<size_t>(i_view)];
	}

	bool FindView(const char* const i_name, eView& o_view)
	{
		const struct
		{
			const char* name;
			eView view;
		} names[] = {{"colliders", eView::Colliders}, {"state", eView::State}};
		// Names must match exactly, case included, and o_view is left untouched when none does. A
		// new view needs an entry here and a branch in Submit.
		for (const auto& name : names)
		{
			if (std::strcmp(i_name, name.name) == 0)
			{
				o_view = name.view;
				return true;
			}
		}
		return false;
	}

	cOutcome StartDrawing()
	{
		if (const cOutcome lines =
				Renderer::StartDebugLines({cEffect::StandardVertexShaderPath, cEffect::FlatColorFragmentShaderPath});
			!lines)
		{
			// The overlay is not started after this failure, although the state view draws with
			// nothing else.
			return lines;
		}
		return Renderer::StartStandardOverlay();
	}

	void Watch(const char* const i_label, const sMotionState* const i_body, const cStateMachine* const i_stateMachine)
	{
		s_watched = {i_label ? i_label : "", i_body, i_stateMachine};
	}

	void StopWatching()
	{
		s_watched = {};
	}

	Renderer::sColor GetLayerColor(const uint32_t i_layerIndex)
	{
		if (i_layerIndex < Collision::MaximumLayerCount && s_layerColors[i_layerIndex].isSet)
		{
			return s_layerColors[i_layerIndex].color;
		}
		// An index past the last layer wraps round instead of failing: MaximumLayerCount itself
		// gets the first palette colour. SetLayerColor ignores such an index.
		return Palette[i_layerIndex % std::size(Palette)];
	}

	void SetLayerColor(const uint32_t i_layerIndex, const Renderer::sColor& i_color)
	{
		if (i_layerIndex < Collision::MaximumLayerCount)
		{
			s_layerColors[i_layerIndex] = {i_color, true};
		}
	}

	void Submit(Renderer::sFrameData& io_frame, const float i_secondsSinceLastStep)
	{
		if (IsShown(eView::Colliders))
		{
			SubmitColliders(io_frame.debugLines, i_secondsSinceLastStep);
		}
		if (IsShown(eView::State))
		{
			SubmitState(io_frame.overlay);
		}
	}
}
