#include "game/levels/skin_catalogue.h"

#include <set>

const SkinInfo* SkinCatalogue::Find(std::string_view name, SkinKind kind) const {
    if (name.empty()) return nullptr;
    for (const SkinInfo& skin : Skins)
        if (skin.Name == name && skin.KindOf() == kind) return &skin;
    return nullptr;
}

std::vector<const SkinInfo*> SkinCatalogue::OfKind(SkinKind kind) const {
    std::vector<const SkinInfo*> out;
    for (const SkinInfo& skin : Skins)
        if (skin.KindOf() == kind) out.push_back(&skin);
    return out;
}

void SkinCatalogue::CheckValues(std::vector<engine::FieldFault>& faults) const {
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < Skins.size(); ++i) {
        const SkinInfo& skin = Skins[i];
        const std::string at = "/Skins/" + std::to_string(i);
        if (skin.Name.empty()) faults.push_back({at + "/Name", "is empty: every skin needs a name"});
        else if (skin.Name.find(',') != std::string::npos)
            faults.push_back({at + "/Name", "holds ','; the unlocked skins are stored joined by ','"});
        else if (!names.insert(skin.Name).second)
            faults.push_back({at + "/Name", "'" + skin.Name + "' is the name of another skin; names are unique"});
        if (skin.Kind != "Ball" && skin.Kind != "Trail")
            faults.push_back({at + "/Kind", "is '" + skin.Kind + "'; a kind is Ball or Trail"});
        if (skin.Price < 0) faults.push_back({at + "/Price", "is " + std::to_string(skin.Price) + "; a price is 0 or more"});
    }
}
