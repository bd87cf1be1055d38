// resource_ids.h: numbers of the resources in the Windows program (puzzle.rc.in).
#pragma once

#define IDR_PHOTO 201
#define IDI_PROGRAM 1  // the icon group
// Its images, 101 to 108: 16, 20, 24, 32, 40, 48 and 64 pixels, a window's sizes, then 256 for
// Explorer.
#define IDI_IMAGE_FIRST 101
#define IDI_WINDOW_IMAGES 7
