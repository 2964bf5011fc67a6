// Large spans of memory in whole huge pages: the buffers that grow with the
// input (a file held whole, its table of lines, the tables by id) and the
// regions the small objects' pool cuts its pages from.
//
// A span given back is kept, its pages left for the kernel to take back
// under memory pressure, and handed out again by the next request it can
// serve. So the document loaded after a file check takes the pages the
// check touched, and a second load of a large file reuses the first one's,
// instead of the kernel faulting in and clearing new ones for each.
//
// Internal; usable by the host too. The functions are exported so that host
// and library share one store.
#ifndef TRAMORA_PLATAFORMA_MAPEOS_H_
#define TRAMORA_PLATAFORMA_MAPEOS_H_

#include <cstddef>

#include "plataforma/exportar.h"
#include "plataforma/memoria.h"

namespace mapeos {

// At most this many bytes are kept; a span that would pass it is unmapped.
constexpr std::size_t kMaximoGuardado = std::size_t{1} << 30;

// A span of largo bytes (a positive multiple of kPaginaGrande) that starts
// on a kPaginaGrande boundary, asked for transparent huge pages. Its
// contents are unspecified. Throws std::bad_alloc when there is no memory.
TRAMORA_API void* Tomar(std::size_t largo);
// Gives back [p, p + largo): a span from Tomar, or part of one cut on
// kPaginaGrande boundaries.
TRAMORA_API void Devolver(void* p, std::size_t largo) noexcept;
// Unmaps every span kept.
TRAMORA_API void Soltar() noexcept;
// The bytes kept, and how many spans have been newly mapped so far.
TRAMORA_API std::size_t Guardados() noexcept;
TRAMORA_API std::size_t Mapeados() noexcept;

}  // namespace mapeos

#endif  // TRAMORA_PLATAFORMA_MAPEOS_H_
