/*
 * Passes the scene's clip to the music controller on awake; a null clip is ignored there, so the
 * current music continues.
 */
#include "menu/music/Music.h"

#include "menu/music/MusicController.h"

#include "engine/audio/SoundClip.h"

namespace menu {

void Music::awake() { MusicController::setMusic(musicClip.shared()); }

}  // namespace menu
