#pragma once

namespace frontend {

class ScreenGallery;

// Registers every screen of the client built so far with the gallery, each
// with demo inputs the stand-in server's data knows (bid 2001 and the pages
// its home banners link to), presented the way the client presents it.
void registerClientScreens(ScreenGallery& gallery);

}  // namespace frontend
