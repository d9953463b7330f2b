/*
 * Keeps a folder mirrored in IndexedDB through Emscripten's IDBFS and carries page and game events
 * between C++ and JavaScript. Mounting is asynchronous: the JavaScript callback comes back in
 * through an exported function, which records the folder's signature and then runs the stored
 * callback. Later checks compare against that signature, so MountStorage has to come before them.
 */
#include "engine/platform/web/web_page.h"

#include <emscripten.h>

#include <filesystem>
#include <system_error>

namespace engine::web {
namespace {

std::string storageFolder;
std::function<void()> storageReady;
std::function<void()> pageLeft;
// What the folder looked like at the last persist: sizes and times of its files
long long lastSignature = 0;
double lastCheck = 0.0;

// Folds the size and write time of each regular file into one number; an empty folder gives 0.
long long Signature() {
  long long signature = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(storageFolder, error)) {
    if (!entry.is_regular_file(error)) continue;
    const auto size = static_cast<long long>(entry.file_size(error));
    const auto time = entry.last_write_time(error).time_since_epoch().count();
    signature = signature * 31 + size * 7 + static_cast<long long>(time);
  }
  return signature;
}

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void CrewEscapeStorageLoaded() {
  // The files just loaded are the baseline, taken before the callback so that whatever it writes
  // counts as a change.
  lastSignature = Signature();
  if (storageReady) storageReady();
}

EMSCRIPTEN_KEEPALIVE void CrewEscapePageLeft() {
  if (pageLeft) pageLeft();
}
}

void MountStorage(const std::string& folder, std::function<void()> ready) {
  storageFolder = folder;
  storageReady = std::move(ready);
  EM_ASM(
      {
        const folder = UTF8ToString($0);
        FS.mkdir(folder);
        FS.mount(IDBFS, {}, folder);
        FS.syncfs(
            true, function(error) {
              // A failed load only warns; the call below still runs, so the game starts either
              // way.
              if (error) console.warn("crew-escape: the saved progress cannot be read", error);
              Module._CrewEscapeStorageLoaded();
            });
      },
      folder.c_str());
}

void PersistStorage() {
  // Taken before the sync starts, so a later write differs from it and leads to another persist.
  lastSignature = Signature();
  EM_ASM({
    FS.syncfs(
        false, function(error) {
          if (error) console.warn("crew-escape: the progress cannot be stored", error);
        });
  });
}

void PersistStorageIfChanged() {
  const double now = emscripten_get_now();
  // Comes before the folder walk, which is the costly part; a change skipped here is found by a
  // later call.
  if (now - lastCheck < 1000.0) return;
  lastCheck = now;
  if (Signature() != lastSignature) PersistStorage();
}

void OnPageLeft(std::function<void()> leaving) {
  pageLeft = std::move(leaving);
  EM_ASM({
    window.addEventListener(
        "pagehide", function() { Module._CrewEscapePageLeft(); });
  });
}

void ReportEvent(const std::string& line) {
  EM_ASM(
      {
        if (Module.onGameEvent) Module.onGameEvent(UTF8ToString($0));
      },
      line.c_str());
}

void ReportEnd(int exitCode) {
  EM_ASM(
      {
        if (Module.onGameEnd) Module.onGameEnd($0);
      },
      exitCode);
}

}  // namespace engine::web
