// LiveReload: with --watch, built assets that change under data/ are loaded again while the
// program runs, into the objects made from them, so the world keeps its objects: entities keep
// their places, states and velocities, colliders their places in the world.
//
// Meshes and shaders (their effects) are made on the main thread, which owns the graphics
// context, between two frames; colliders and state machines on the application-loop thread
// before a pass's steps. A failed reload keeps the old asset; its loader's line names the file
// and why. It does not load files that nothing loaded before, nor the layers file, sounds or the
// input layout; the application hears of every changed file (iApplication::ReactToChangedDataFile)
// and loads its own. Main thread, except ReloadOnLoopThread.
#pragma once

namespace brenvik::Application
{
	class iApplication;
}

namespace brenvik::Application::LiveReload
{
	// Records what the loaders load from now on; call before the application's Initialize.
	void Enable();
	bool IsEnabled();
	// Starts watching data/ once enabled, after Initialize; a failure (logged) leaves the run without
	// reloads.
	void Start();
	// Takes the changed files: reloads meshes and shaders now, hands colliders and state machines to the
	// loop thread. Does nothing unless started.
	void ReloadOnMainThread();
	// ReloadOnMainThread, then tells io_application of every changed file (ReactToChangedDataFile), whether or not
	// anything was reloaded from it.
	void ReloadOnMainThread(iApplication& io_application);
	// Reloads the colliders and state machines handed over. Application-loop thread, before a pass's steps.
	void ReloadOnLoopThread();
	// Stops watching; what was handed over and not yet reloaded is dropped.
	void Stop();
}
