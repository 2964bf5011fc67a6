// What the library's own allocators share: whether they leave every block to
// the general allocator, TRAMORA_RESERVA_GENERAL (builds under a memory
// sanitizer, whose checks must see each allocation), and the system's huge
// page, which they map and align their large regions to.
//
// Internal; header only, usable by the host too.
#ifndef TRAMORA_PLATAFORMA_MEMORIA_H_
#define TRAMORA_PLATAFORMA_MEMORIA_H_

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define TRAMORA_RESERVA_GENERAL 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define TRAMORA_RESERVA_GENERAL 1
#endif
#endif

// A huge page of the system's.
constexpr std::size_t kPaginaGrande = std::size_t{2} << 20;

#endif  // TRAMORA_PLATAFORMA_MEMORIA_H_
