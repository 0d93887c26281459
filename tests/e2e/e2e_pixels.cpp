// Prints a digest of the pixels an X window shows, to tell whether two pictures of a window are
// the same: its width and height, then a 64-bit FNV-1a hash of its pixels' red, green and blue,
// row by row. ImageMagick's `import` does the same work with a tenth of a second of processor
// time a picture, most of it its own start.
//   vestora-e2e-pixels WINDOW-ID     (decimal or 0x-prefixed hexadecimal)
// The window must be mapped; what covers it is taken with it, as on the screen.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>

#include "x_helper.h"

namespace {

// The byte order of the digest is fixed, whatever the server's pixel format: red, green, blue.
std::uint64_t Digest(XImage* image) {
  const unsigned long masks[] = {image->red_mask, image->green_mask, image->blue_mask};
  int shifts[3];
  for (int c = 0; c < 3; ++c) shifts[c] = __builtin_ctzl(masks[c]);
  std::uint64_t hash = 14695981039346656037ULL;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      for (int c = 0; c < 3; ++c) {
        hash ^= ((pixel & masks[c]) >> shifts[c]) & 0xff;
        hash *= 1099511628211ULL;
      }
    }
  }
  return hash;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vestora::e2e;
  helperName = "vestora-e2e-pixels";
  const auto [display, window] = OpenTarget(argc, argv);
  if (display == nullptr) return 1;

  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0 || caughtError) {
    return Fail("no such window");
  }
  if (attributes.map_state != IsViewable) return Fail("the window is not shown");
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr || caughtError) return Fail("the window's pixels could not be read");
  if (image->red_mask == 0 || image->green_mask == 0 || image->blue_mask == 0) {
    return Fail("the display has no true-colour pixels");
  }
  std::printf("%dx%d %016llx\n", image->width, image->height,
              static_cast<unsigned long long>(Digest(image)));
  XDestroyImage(image);
  XCloseDisplay(display);
  return 0;
}
