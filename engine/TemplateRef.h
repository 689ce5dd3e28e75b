#pragma once

#include <memory>
#include <string>
#include <utility>

namespace engine {

class ObjectTemplate;

// An object template by name ("Volisks/Default" is data/templates/Volisks/Default.json), as a
// component field holds it. Engine::instantiate makes objects from it.
class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(std::string name, std::shared_ptr<const ObjectTemplate> data)
        : name_(std::move(name)), data_(std::move(data)) {}

    const std::string& name() const { return name_; }
    const ObjectTemplate* get() const { return data_.get(); }
    const std::shared_ptr<const ObjectTemplate>& shared() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    std::string name_;
    std::shared_ptr<const ObjectTemplate> data_;
};

}  // namespace engine
