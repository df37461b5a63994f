// brenvik.h: the whole public engine in one include, for a game that would rather not name each
// header (the framework, input, sound, collision, drawing, maths, the platform's services and
// state machines). It declares nothing of its own, and leaves out the headers that only the
// engine's own halves share. Any thread, as each header says.
#pragma once

#include <Application/cActionMap.h>
#include <Application/DebugViews.h>
#include <Application/DeterministicRun.h>
#include <Application/Display.h>
#include <Application/EndingSignal.h>
#include <Application/Gamepad.h>
#include <Application/GraphicsApiName.h>
#include <Application/iApplication.h>
#include <Application/Keyboard.h>
#include <Application/KeyNames.h>
#include <Application/Mouse.h>
#include <Application/RunGame.h>
#include <Application/RunOptions.h>
#include <Application/Settings.h>
#include <Audio/Audio.h>
#include <Audio/sSound.h>
#include <Collision/cCollider.h>
#include <Collision/Collision.h>
#include <Collision/sColliderDescription.h>
#include <Graphics/cEffect.h>
#include <Graphics/cEntity.h>
#include <Graphics/cFont.h>
#include <Graphics/cInputLayout.h>
#include <Graphics/cMesh.h>
#include <Graphics/cShader.h>
#include <Graphics/DebugLines.h>
#include <Graphics/Overlay.h>
#include <Graphics/Renderer.h>
#include <Graphics/sCamera.h>
#include <Graphics/sDebugLines.h>
#include <Graphics/sFrameData.h>
#include <Graphics/sOverlay.h>
#include <Math/sMatrix4.h>
#include <Math/sMotionState.h>
#include <Math/sQuaternion.h>
#include <Math/sVec3.h>
#include <Platform/AtomicFile.h>
#include <Platform/cBackgroundWorker.h>
#include <Platform/cExclusiveLock.h>
#include <Platform/cOutcome.h>
#include <Platform/cWaitableEvent.h>
#include <Platform/cWorkerThread.h>
#include <Platform/Locations.h>
#include <Platform/Log.h>
#include <Platform/Os.h>
#include <Platform/Release.h>
#include <Platform/UserDataFolder.h>
#include <Platform/UserMessage.h>
#include <StateMachine/cStateMachine.h>
#include <StateMachine/cStateMachineDefinition.h>
