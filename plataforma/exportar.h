// The library's one export macro. Everything the shared library exports is
// marked with TRAMORA_API; the build hides every other symbol.
#ifndef TRAMORA_PLATAFORMA_EXPORTAR_H_
#define TRAMORA_PLATAFORMA_EXPORTAR_H_

#if defined(TRAMORA_ESTATICA)
#define TRAMORA_API
#elif defined(_WIN32)
#if defined(TRAMORA_CONSTRUYENDO)
#define TRAMORA_API __declspec(dllexport)
#else
#define TRAMORA_API __declspec(dllimport)
#endif
#else
#define TRAMORA_API __attribute__((visibility("default")))
#endif

// Windows-style scalar names that host code written for the class library uses.
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned int UINT;
typedef unsigned int DWORD;
typedef long long LONGLONG;
typedef unsigned long long ULONGLONG;
typedef const char* LPCTSTR;
typedef const char* LPCSTR;
typedef char* LPTSTR;
typedef unsigned int COLORREF;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#endif  // TRAMORA_PLATAFORMA_EXPORTAR_H_
