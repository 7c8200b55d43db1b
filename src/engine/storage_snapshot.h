// Every key of the settings store and the save file as bytes, and back: what a replay starts from,
// so a match plays again against the progress it was played with, on any machine, without touching
// the player's own saves.
#pragma once

#include <string>

#include "engine/storage.h"

namespace engine {

std::string SnapshotStorage(SettingsStore& settings, SaveFile& save);
// Writes every stored key into the stores (meant to be empty); false, with nothing promised about
// the stores, when the bytes do not parse.
bool RestoreStorage(const std::string& bytes, SettingsStore& settings, SaveFile& save);

}  // namespace engine
