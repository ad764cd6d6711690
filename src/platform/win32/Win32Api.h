// windows.h as the Win32 layer uses it: Vista's calls, without the rarely used parts and the min/max macros.
#pragma once

// GetFinalPathNameByHandleA and PROCESS_QUERY_LIMITED_INFORMATION are Vista's.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0600
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
