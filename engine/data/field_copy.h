#pragma once
// Copying the reflected fields of one object onto another of the same type
// without going through JSON: the fields of `from` are recorded in the order
// its Reflect visits them and played back onto `to`'s Reflect, name by name.
// References are remapped through `remap` (by object id; ids not in it keep
// their object). Internal to the data module (cloning).

#include <map>

#include "engine/core/object.h"

namespace engine {

// Returns false, having perhaps copied some leading fields, when `to` visits
// its fields in another order or with other kinds than `from` did, or a
// reference does not fit its field: the caller then copies by name instead.
bool CopyFieldsInOrder(Object& from, Object& to, const std::map<ObjectId, Object*>& remap);

}  // namespace engine
