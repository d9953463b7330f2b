// crew-escape-sounds: renders every sound of the content folder to a WAV file, to listen to a
// recipe while tuning it. The game itself renders them as it loads.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/scene/resources.h"
#include "engine/scene/type_registry.h"

int main(int argc, char** argv) {
  CLI::App cli("Renders the content's sound recipes to WAV files");
  std::filesystem::path contentDir = CREW_ESCAPE_CONTENT_DIR;
  std::filesystem::path outDir;
  cli.add_option("--content-dir", contentDir, "The content folder")->check(CLI::ExistingDirectory);
  cli.add_option("out", outDir, "Where the WAV files go")->required();
  CLI11_PARSE(cli, argc, argv);

  // The clips alone: no world, so no window, card or physics
  engine::TypeRegistry types;
  types.Register<engine::AudioClip>("AudioClip");
  engine::Resources resources(types);
  resources.AddContentDir(contentDir);
  std::filesystem::create_directories(outDir);
  int written = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(contentDir)) {
    if (entry.path().extension() != ".json") continue;
    const auto document = nlohmann::json::parse(std::ifstream(entry.path()), nullptr, false);
    if (!document.is_object() || document.value("asset", "") != "AudioClip") continue;
    auto* clip = resources.Load<engine::AudioClip>(entry.path().stem().string());
    if (!clip || clip->Samples().data.empty()) continue;
    const std::vector<uint8_t> wav = engine::EncodeWav(clip->Samples());
    const std::filesystem::path file = outDir / (clip->name() + ".wav");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    fmt::print("{} ({:.2f} s)\n", file.string(), clip->Samples().Seconds());
    ++written;
  }
  return written > 0 ? 0 : 1;
}
