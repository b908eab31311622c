#pragma once
// Editable weight tables kept in settings assets.

#include <map>
#include <string>

namespace Utility {

// A table of float weights by key, stored in a settings asset and edited
// there (entries added, removed and changed). It is a plain std::map with no
// operations of its own; it is a type of its own so that the settings loader
// can recognise it.
template <class T>
class RandomTable : public std::map<T, float> {
public:
    using std::map<T, float>::map;
};

// A RandomTable with text keys.
class StringRandomTable : public RandomTable<std::string> {
public:
    using RandomTable<std::string>::RandomTable;
};

}  // namespace Utility
