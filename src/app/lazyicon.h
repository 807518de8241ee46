#pragma once
// Icons made the first time anything asks them for a picture: the main
// window starts without drawing or decoding the pictures of menus, toolbars
// and palettes before they are shown. Once made, such an icon answers every
// question as the made icon does, so it shows exactly as that would.
#include <QIcon>
#include <QSize>

#include <functional>

namespace kal::app {

// An icon that calls `make` when first asked for a picture or its sizes.
// Where the made icon is known to be one picture of `size`, a valid `size`
// lets the icon tell its actual size without making it.
QIcon LazyIcon(std::function<QIcon()> make, QSize size = {});

} // namespace kal::app
