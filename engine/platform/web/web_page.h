// The browser page around the game (built only for the web): the data folder kept in the
// browser's IndexedDB, the page being left, and the game's events and end handed to the page.
#pragma once

#include <functional>
#include <string>

namespace engine::web {

// Mounts IndexedDB at `folder`, loads what an earlier visit stored there, then calls `ready`
void MountStorage(const std::string& folder, std::function<void()> ready);
// Starts writing the folder to IndexedDB (the browser finishes it in the background)
void PersistStorage();
// Persists when a file of the folder changed since the last time; it looks at most once a
// second, so it may be called every frame
void PersistStorageIfChanged();
// Calls `leaving` when the page is closed or navigated away from: the last moment to save
void OnPageLeft(std::function<void()> leaving);
// Hands one event-log line (JSON) to the page's Module.onGameEvent
void ReportEvent(const std::string& line);
// Hands the exit code to the page's Module.onGameEnd
void ReportEnd(int exitCode);

}  // namespace engine::web
