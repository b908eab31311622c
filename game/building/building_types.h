#pragma once

// Registers the building components (snap point, buildable item, Builder,
// build panel and its entries, preview drawer and stages) with the type registry.
void RegisterBuildingTypes();
