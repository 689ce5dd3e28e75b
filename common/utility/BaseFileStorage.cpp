/*
 * Maps storage operations onto files of one directory: the item name picks the file, and the file
 * object does the work. Save and Load hand the file a callback that passes its payload stream to
 * the subclass's WriteData or ReadData.
 */
#include "common/utility/BaseFileStorage.h"

#include "common/utility/Exceptions.h"
#include "common/utility/IFile.h"

namespace Zanvo::Common::Utility {

BaseFileStorage::BaseFileStorage(std::shared_ptr<IDirectory> directory) : directory_(std::move(directory)) {
    // Tests the member because the parameter has already been moved from.
    if (!directory_) {
        throw ArgumentNullException("directory");
    }
}

void BaseFileStorage::Save(std::string_view name, Serialization::ConstRef obj) {
    directory_->File(name)->Save([&](Stream& output) { WriteData(output, obj); });
}

void BaseFileStorage::Load(Serialization::MutRef target, std::string_view name) {
    directory_->File(name)->Load(ReadDataFunc([&](Stream& input) { ReadData(input, target); }));
}

bool BaseFileStorage::ItemExists(std::string_view name) const {
    return directory_->File(name)->exists();
}

void BaseFileStorage::Delete(std::string_view name) {
    directory_->File(name)->Delete();
}

bool BaseFileStorage::Revert(std::string_view name) {
    return directory_->File(name)->Revert();
}

}  // namespace Zanvo::Common::Utility
