// BRENVIK_PRINTF_FORMAT: has the compiler check a function's format string and arguments against
// the printf that the C runtime really uses. mingw-w64 builds use its C99 printf
// (__USE_MINGW_ANSI_STDIO), which GCC calls gnu_printf there; its plain printf means Microsoft's.
#pragma once

#include <cstdio>

#ifdef __MINGW_PRINTF_FORMAT
#define BRENVIK_PRINTF_FORMAT(formatIndex, firstArgument) \
	__attribute__((format(__MINGW_PRINTF_FORMAT, formatIndex, firstArgument)))
#else
#define BRENVIK_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))
#endif
