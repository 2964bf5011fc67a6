// The unique-decodability test done the slow, literal way: every candidate
// string (non-empty, over the alphabet's characters, shorter than the
// longest symbol) is tried against every element of every set. It is the
// reference that UDAlfabeto::Verificar must agree with, shared by the tests
// and the benchmark. Exponential in the longest symbol: small alphabets only.
//
// The sets S2, S3, ... are computed one after the other; the test ends on an
// empty set (1), on a set equal to the one before it once two sets are kept
// (1), or on a set equal to any kept set (1, so that sets repeating with a
// longer period end too); a set sharing a string with the alphabet gives 0,
// whatever else ended the test.
#ifndef TRAMORA_TESTS_ALFABETO_REFERENCIA_H_
#define TRAMORA_TESTS_ALFABETO_REFERENCIA_H_

#include <climits>

#include "plataforma/cadena.h"
#include "plataforma/listas.h"

namespace referencia {

inline int MaximaLongitud(CStringList* lista) {
  int m = INT_MIN;
  for (const CString& s : *lista)
    if (s.GetLength() > m) m = s.GetLength();
  return m;
}

inline void GetCaracteresUsados(const CString& s, CStringList* caracteres) {
  for (int i = 0; i < s.GetLength(); ++i) {
    CString c(s[i]);
    if (!caracteres->Find(c)) caracteres->AddHead(c);
  }
}

inline void GetCaracteresUsados(CStringList* alfabeto,
                                CStringList* caracteres) {
  for (const CString& s : *alfabeto) GetCaracteresUsados(s, caracteres);
}

// Every string of length exactly n after prefijo (depth n: small n only).
inline void GetCadenasLongitud(CStringList* caracteres, int n,
                               const CString& prefijo, CStringList* salida) {
  for (const CString& c : *caracteres) {
    CString t = prefijo + c;
    if (n <= 1)
      salida->AddTail(t);
    else
      GetCadenasLongitud(caracteres, n - 1, t, salida);
  }
}

inline void GetCadenasLongitud(CStringList* caracteres, int n,
                               CStringList* salida) {
  for (int l = 1; l <= n; ++l) GetCadenasLongitud(caracteres, l, "", salida);
}

inline void ConstruirSubfijos(CStringList* alfabeto, CStringList* candidatos) {
  int m = MaximaLongitud(alfabeto);
  // m - 1 would overflow for an empty list; there is nothing to enumerate.
  if (m <= 1) return;
  CStringList caracteres;
  GetCaracteresUsados(alfabeto, &caracteres);
  GetCadenasLongitud(&caracteres, m - 1, candidatos);
}

inline void BuscarCadenas(int maxima, CStringList* a, CStringList* b,
                          CStringList* candidatos, CStringList* salida) {
  for (const CString& x : *a) {
    if (x.GetLength() >= maxima) continue;
    for (const CString& s : *candidatos)
      if (b->Find(x + s) && !salida->Find(s)) salida->AddHead(s);
  }
}

// New set, owned by the caller.
inline CStringList* ConstruirS_i_mas_1(CStringList* alfabeto, int maxima,
                                       CStringList* si,
                                       CStringList* candidatos) {
  CStringList* r = new CStringList;
  BuscarCadenas(maxima, alfabeto, si, candidatos, r);
  BuscarCadenas(maxima, si, alfabeto, candidatos, r);
  return r;
}

inline int ConjuntoPerteneceConjunto(CStringList* a, CStringList* b) {
  for (const CString& s : *a)
    if (!b->Find(s)) return 0;
  return 1;
}

inline int ConjuntosIguales(CStringList* a, CStringList* b) {
  return a->GetCount() == b->GetCount() && ConjuntoPerteneceConjunto(a, b) &&
         ConjuntoPerteneceConjunto(b, a);
}

inline int ElementosEnComun(CStringList* a, CStringList* b) {
  for (const CString& s : *a)
    if (b->Find(s)) return 1;
  return 0;
}

inline void DestruirLista(CPtrList* lista) {
  while (!lista->IsEmpty()) {
    CStringList* s = static_cast<CStringList*>(lista->RemoveHead());
    s->RemoveAll();
    delete s;
  }
}

// How the test ended, for the tests that look at it.
struct Recorrido {
  int conjuntos = 0;            // sets computed
  bool por_repeticion = false;  // a set repeated one before the previous
};

inline int Verificar(CStringList* alfabeto, Recorrido* recorrido = nullptr) {
  int m = MaximaLongitud(alfabeto);
  CStringList candidatos;
  ConstruirSubfijos(alfabeto, &candidatos);
  CStringList* anterior = alfabeto;
  CPtrList seguimiento;
  int resultado = 0;
  for (;;) {
    CStringList* nuevo = ConstruirS_i_mas_1(alfabeto, m, anterior, &candidatos);
    if (recorrido) ++recorrido->conjuntos;
    bool parar = false;
    if (nuevo->IsEmpty()) {
      parar = true;
      resultado = 1;
    } else if (seguimiento.GetCount() > 1 &&
               ConjuntosIguales(anterior, nuevo)) {
      parar = true;
      resultado = 1;
    } else {
      for (void* p : seguimiento) {
        if (ConjuntosIguales(static_cast<CStringList*>(p), nuevo)) {
          parar = true;
          resultado = 1;
          if (recorrido) recorrido->por_repeticion = true;
          break;
        }
      }
    }
    if (ElementosEnComun(nuevo, alfabeto)) {
      parar = true;
      resultado = 0;
    }
    seguimiento.AddHead(nuevo);
    anterior = nuevo;
    if (parar) break;
  }
  DestruirLista(&seguimiento);
  return resultado;
}

}  // namespace referencia

#endif  // TRAMORA_TESTS_ALFABETO_REFERENCIA_H_
