#pragma once
#include "engine/sdl/SdlRenderer.h"

namespace eng {

// The renderer's drawer for TileMap nodes: every visible tile layer in
// document order, each tile cut from its tileset's page and drawn on the
// map's grid (a tile taller than the grid stands on its cell's bottom edge),
// mirrored by its flip flags. Tiles of a tileset without a page (an external
// tileset, a missing image) are not drawn. Installed by every SdlRenderer.
SdlRenderer::NodeDrawer tileMapDrawer();

}  // namespace eng
