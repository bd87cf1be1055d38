// resource_ids.h: numbers of the resources in the Windows program (puzzle.rc.in).
#pragma once

#define IDR_PHOTO 201
#define IDR_ICON16_PNG 202
#define IDR_ICON32_PNG 203
#define IDI_WINDOW 1
#define IDI_WINDOW16_IMAGE 101
#define IDI_WINDOW32_IMAGE 102
