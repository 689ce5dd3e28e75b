#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace engine {

class Font;
class Material;
class Mesh;
class SoundClip;
class Texture;
class Resources;

// The key of an asset kind (works while T is only declared).
template <class T> std::type_index assetKind() { return std::type_index(typeid(T*)); }

// An asset named by its resource path inside the data folder. The loaded object comes from
// Resources, which keeps each asset once; a backend registers how a kind is loaded. Until
// then (or when the file is missing) get() is null and the path is still known.
template <class T> class Asset {
public:
    Asset() = default;
    Asset(std::string path, std::shared_ptr<T> object) : path_(std::move(path)), object_(std::move(object)) {}

    const std::string& path() const { return path_; }
    bool empty() const { return path_.empty(); }
    T* get() const { return object_.get(); }
    const std::shared_ptr<T>& shared() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    T* operator->() const { return object_.get(); }

private:
    std::string path_;
    std::shared_ptr<T> object_;
};

using TextureAsset = Asset<Texture>;
using MeshAsset = Asset<Mesh>;
using MaterialAsset = Asset<Material>;
using SoundClipAsset = Asset<SoundClip>;
using FontAsset = Asset<Font>;

}  // namespace engine
