/*
 * Gives chain parameters their test names and runs a callable on a pthread of its own, joined
 * before the function returns.
 */
#include "arboles.h"

#include <pthread.h>

namespace prueba {

std::string NombreDeParametro(const ::testing::TestParamInfo<Cadena>& i) {
  return NombreDeCadena(i.param);
}

void EnPilaPequena(const std::function<void()>& f) {
  pthread_attr_t atributos;
  ASSERT_EQ(pthread_attr_init(&atributos), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&atributos, 256 * 1024), 0);
  pthread_t hilo;
  auto Correr = [](void* p) -> void* {
    (*static_cast<const std::function<void()>*>(p))();
    return nullptr;
  };
  // Only the address of f travels to the thread, which holds because the join below waits for it.
  int r = pthread_create(&hilo, &atributos, Correr,
                         const_cast<std::function<void()>*>(&f));
  pthread_attr_destroy(&atributos);
  ASSERT_EQ(r, 0);
  pthread_join(hilo, nullptr);
}

}  // namespace prueba
