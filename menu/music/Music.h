#pragma once

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace menu {

// The music of a scene: handed to the music controller when the scene is made.
class Music : public engine::Component {
public:
    engine::SoundClipAsset musicClip;

    static void registerFields(engine::FieldList<Music>& f) { f.field("musicClip", &Music::musicClip); }

protected:
    void awake() override;
};

}  // namespace menu
