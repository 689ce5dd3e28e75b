#pragma once

#include "engine/DataError.h"
#include "engine/SceneData.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class ComponentRegistry;
class DataFolder;

// Reads scene and template files from the data folder and checks them against the registered
// component types: every key, type name, field name and value kind, enum name, template and
// asset path. Templates are kept once read.
class DataLoader {
public:
    DataLoader(const DataFolder& folder, const ComponentRegistry& registry) : folder_(folder), registry_(registry) {}

    // scenes/<name>.json; null with the error when it is missing or bad.
    std::shared_ptr<const SceneData> loadScene(std::string_view name, DataError& error);
    // templates/<name>.json; null with the error when it is missing (missing set) or bad.
    std::shared_ptr<const ObjectTemplate> loadTemplate(std::string_view name, DataError& error, bool& missing);
    // Forgets templates that nothing else holds.
    std::size_t unloadUnused();

    // Parses text as a scene or template file named path (for tests and tools).
    std::shared_ptr<const SceneData> parseScene(std::string path, std::string text, DataError& error);

private:
    friend class CheckContext;

    std::shared_ptr<const DataFile> readFile(const std::string& path, DataError& error, bool& missing);
    bool checkObject(const DataFile& file, const JsonNode& node, ObjectDef& def, std::set<std::string>& ids,
                     DataError& error);

    const DataFolder& folder_;
    const ComponentRegistry& registry_;
    std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>> templates_;
    std::set<std::string, std::less<>> inProgress_;
};

}  // namespace engine
