// Turing machines: the straight run of a deterministic machine, the
// breadth-first search of a nondeterministic one, and submodule calls.
// This file's external interface is the Turing runs declared in
// motor/interno.h.
#include <algorithm>

#include "motor/interno.h"

namespace motor {

namespace {

// The transitions that apply in state q to what the heads read.
void Aplicables(const CCompilada& c, int q,
                const std::vector<CCintaViva>& cintas, std::vector<int>* r) {
  r->clear();
  const size_t t = cintas.size();
  // The state goes into the key first and then each head's symbol in tape order. The entries of
  // porLectura have to be keyed the same way, or the lookup finds nothing.
  uint64_t clave = static_cast<uint64_t>(q);
  for (const CCintaViva& x : cintas)
    clave = Mezclar(clave, static_cast<uint64_t>(x.Leer()));
  auto it = c.porLectura.find(clave);
  if (it == c.porLectura.end()) return;
  for (int i : it->second) {
    // The map is keyed by the hash alone, so one entry may hold transitions of another state or
    // another reading. The state and every tape's symbol are compared before a transition is
    // accepted.
    if (c.m->turing[i].origen != q) continue;
    bool igual = true;
    for (size_t k = 0; k < t && igual; ++k)
      igual = c.lee[i][k] == cintas[k].Leer();
    if (igual) r->push_back(i);
  }
}

size_t BytesDeCintas(const std::vector<CCintaViva>& cintas) {
  size_t b = 0;
  // Capacity is counted rather than size, since that is the memory the tape holds.
  for (const CCintaViva& c : cintas) b += c.celdas.capacity() * sizeof(int);
  return b;
}

// The word a finite or pushdown submodule reads: the cells from the head
// up to the first blank, in the callee's symbol numbers.
std::vector<int> PalabraDeCinta(CMotor::CImpl* p, const CMaquinaMotor& m,
                                const CCintaViva& c) {
  std::vector<int> w;
  // The head's index in celdas is origen + cabeza: with origen 2 and cabeza 1 the word starts at
  // celdas[3]. An index past the last cell gives the empty word.
  for (size_t i = static_cast<size_t>(c.origen + c.cabeza);
       i < c.celdas.size() && c.celdas[i] != kSimboloVacio; ++i)
    w.push_back(p->Local(m, c.celdas[i]));
  return w;
}

}  // namespace

std::vector<CCintaViva> CintasIniciales(CMotor::CImpl* p, int maquina) {
  const CMaquinaMotor& m = *p->programa[static_cast<size_t>(maquina)]->m;
  std::vector<CCintaViva> r(m.cintas.size());
  for (size_t i = 0; i < m.cintas.size(); ++i) {
    // A tape declared without contents keeps the state a new CCintaViva has. The others are filled
    // with global symbol numbers, the numbering all machines share on a live tape.
    if (m.cintas[i].celdas.empty()) continue;
    r[i].celdas.clear();
    for (int s : m.cintas[i].celdas) r[i].celdas.push_back(p->Global(m, s));
  }
  return r;
}

// Copies the part of a tape worth showing, without the blanks at its ends. A negative ventana
// takes the whole tape; otherwise only the cells within that distance of the head count: with the
// head at index 10 and ventana 3, indices 7 to 13. The head's index must lie inside celdas.
CCintaFinal Fotografia(const CCintaViva& c, const CString& nombre,
                       long long ventana) {
  CCintaFinal f;
  f.nombre = nombre;
  const long long h = c.origen + c.cabeza;
  long long a = 0, b = static_cast<long long>(c.celdas.size());
  if (ventana >= 0) {
    a = std::max(a, h - ventana);
    b = std::min(b, h + ventana + 1);
  }
  while (a < b && c.celdas[static_cast<size_t>(a)] == kSimboloVacio) ++a;
  while (b > a && c.celdas[static_cast<size_t>(b - 1)] == kSimboloVacio) --b;
  // Trimming may have passed the head, so the range is widened to hold its cell again. With origen
  // 2, cabeza 3 and letters only at indices 2 and 3, trimming leaves [2, 4) and the head at index
  // 5 makes it [2, 6).
  a = std::min(a, h);
  b = std::max(b, h + 1);
  f.primera = a - c.origen;
  f.cabeza = c.cabeza;
  f.celdas.assign(c.celdas.begin() + a, c.celdas.begin() + b);
  return f;
}

// Carries out one transition in place on the tapes and returns the next state. A result of -1 with
// *indecidida set means that the whole run must stop undecided; without it, there is no state to
// go on in. *veredicto stays -1 unless a submodule ran to an answer.
int AplicarTuring(CMotor::CImpl* p, int maquina, int t,
                  std::vector<CCintaViva>* cintas, bool pilaVacia, CContexto* x,
                  int profundidad, int* veredicto, bool* indecidida) {
  CCompilada& c = *p->programa[static_cast<size_t>(maquina)];
  const CTransicionTuring& tr = c.m->turing[static_cast<size_t>(t)];
  *veredicto = -1;
  *indecidida = false;
  // Writing and moving come before the call, so the submodule sees the tapes as the transition
  // leaves them.
  for (size_t k = 0; k < cintas->size(); ++k) {
    (*cintas)[k].Escribir(c.escribe[t][k]);
    (*cintas)[k].Mover(tr.mueve[k]);
  }
  if (tr.llamada < 0) return tr.destino;
  const CLlamadaMotor& ll = c.m->llamadas[static_cast<size_t>(tr.llamada)];
  // The top run has depth 0 if its caller passes 0, and each call adds one. With a limit of 3, a
  // machine at depth 2 may still call and one at depth 3 may not.
  if (profundidad + 1 > std::min(x->limites->anidamiento, kAnidamientoMaximo)) {
    x->Agotado("anidamiento");
    *indecidida = true;
    return -1;
  }
  const int sub = c.destinoLlamada[static_cast<size_t>(tr.llamada)];
  CCompilada* s = p->programa[static_cast<size_t>(sub)].get();
  const std::vector<int>& mapa =
      c.cintasLlamada[static_cast<size_t>(tr.llamada)];
  CEjecucion e;
  if (s->m->tipo == kMaquinaTuring) {
    // The callee gets its own initial tapes, and the caller's are swapped in for those the call
    // maps. It therefore works on the caller's cells without copying them, and swapping back hands
    // over its changes. The unmapped tapes vanish with suyas.
    std::vector<CCintaViva> suyas = CintasIniciales(p, sub);
    for (size_t i = 0; i < mapa.size(); ++i)
      std::swap(suyas[i], (*cintas)[static_cast<size_t>(mapa[i])]);
    e = EjecutarTuring(p, sub, &suyas, false, pilaVacia, x, profundidad + 1);
    for (size_t i = 0; i < mapa.size(); ++i)
      std::swap(suyas[i], (*cintas)[static_cast<size_t>(mapa[i])]);
  } else {
    // Finite and pushdown submodules work on a copied word, so the caller's tapes stay as they
    // are. Only the first mapped tape is read; a call that maps none gives the empty word.
    std::vector<int> w =
        mapa.empty()
            ? std::vector<int>()
            : PalabraDeCinta(p, *s->m, (*cintas)[static_cast<size_t>(mapa[0])]);
    e = s->m->tipo == kMaquinaFinita ? EjecutarFinito(s, w, false, x)
                                     : EjecutarPila(s, w, false, pilaVacia, x);
  }
  *veredicto = e.veredicto;
  if (e.veredicto == kIndecidida) {
    // Steps and nesting are bounds of the whole run; only a search that ran
    // out of its own memory leaves the caller something to go on with.
    if (ll.estados[2] < 0 || x->limite != "memoria") {
      *indecidida = true;
      return -1;
    }
    // The caller goes on in the state set for an undecided call, so the limit is cleared; left in
    // place, it would still mark the caller's run as out of memory.
    x->limite.Empty();
  }
  // The verdict itself is the index into the call's states. A negative entry makes both kinds of
  // run halt in the state the transition left from.
  return ll.estados[e.veredicto];
}

namespace {

CEjecucion Determinista(CMotor::CImpl* p, int maquina,
                        std::vector<CCintaViva>* cintas, bool recorrido,
                        bool pilaVacia, CContexto* x, int profundidad) {
  CCompilada& c = *p->programa[static_cast<size_t>(maquina)];
  const CMaquinaMotor& m = *c.m;
  CEjecucion r;
  r.conRecorrido = recorrido;
  int q = m.inicial;
  std::vector<int> aplicables;
  bool indecidida = false;
  // The memory bound, looked at every 2^16 steps: the tapes and the run.
  size_t revisar = 1 << 16;
  // Runs after each completed step but measures only on every 65536th call. When it returns false,
  // indecidida is already set, so the loops need only break.
  auto Revisar = [&] {
    if (--revisar > 0) return true;
    revisar = 1 << 16;
    indecidida = !x->Memoria(BytesDeCintas(*cintas) +
                             r.pasos.capacity() * sizeof(CPasoMotor));
    return !indecidida;
  };
  if (cintas->size() == 1 && !c.denso.empty()) {
    // The hot loop of one-tape machines: one table lookup per step.
    CCintaViva& cinta = (*cintas)[0];
    const int* denso = c.denso.data();
    const unsigned ancho = static_cast<unsigned>(c.ancho);
    while (q >= 0) {
      unsigned s = static_cast<unsigned>(cinta.Leer());
      // The table has one row of ancho entries per state: with ancho 4, state 2 and symbol 3 read
      // entry 11. The unsigned cast turns a negative symbol into a large number, so one comparison
      // rejects both ends of the range.
      int t = s < ancho ? denso[static_cast<size_t>(q) * ancho + s] : -1;
      if (t < 0) break;
      if (!x->Paso()) {
        indecidida = true;
        break;
      }
      if (recorrido) r.pasos.push_back({t, -1});
      int d = c.destino1[static_cast<size_t>(t)];
      // A target of -1 is not enough to tell a call, so llamada is checked too. Without a call,
      // the step is still written and moved, and the negative state ends the loop as a rejection.
      if (d == -1 && m.turing[static_cast<size_t>(t)].llamada >= 0) {
        int v;
        d = AplicarTuring(p, maquina, t, cintas, pilaVacia, x, profundidad, &v,
                          &indecidida);
        if (recorrido) r.pasos.back().llamada = v;
        if (indecidida) break;
        if (d < 0) {
          // The call left no state to go on in, so the machine halts where the transition began.
          // Acceptance is then judged by that state; leaving q at -1 would always reject.
          q = m.turing[static_cast<size_t>(t)].origen;
          break;
        }
      } else {
        cinta.Escribir(c.escribe1[static_cast<size_t>(t)]);
        cinta.Mover(c.mueve1[static_cast<size_t>(t)]);
      }
      q = d;
      if (!Revisar()) break;
    }
  } else {
    while (q >= 0) {
      Aplicables(c, q, *cintas, &aplicables);
      if (aplicables.empty()) break;
      if (!x->Paso()) {
        indecidida = true;
        break;
      }
      int t = aplicables[0], v;
      int d = AplicarTuring(p, maquina, t, cintas, pilaVacia, x, profundidad,
                            &v, &indecidida);
      if (recorrido) r.pasos.push_back({t, v});
      if (indecidida) break;
      if (d < 0) {
        d = m.turing[static_cast<size_t>(t)].origen;
        q = d;
        break;
      }
      q = d;
      if (!Revisar()) break;
    }
  }
  if (indecidida) {
    r.veredicto = kIndecidida;
    r.limite = x->limite;
    // An undecided run gives back no partial trace, only the limit that stopped it.
    r.pasos.clear();
    r.conRecorrido = false;
  } else {
    r.veredicto = q >= 0 && q == m.FinalTuring() ? kAceptada : kRechazada;
  }
  return r;
}

// The breadth-first search of a nondeterministic machine. A configuration
// is its state and its tapes, held trimmed of blanks at both ends in one
// pool: per tape its first cell's number, the head, the length and the
// cells.
struct CBusquedaTuring {
  struct CConfig {
    int estado, padre, transicion, llamada;
    // Offsets rather than pointers, because pool may move its storage as it grows.
    size_t inicio, fin;  // in pool
    bool detenida;       // a call left it without a state to go on in
  };
  std::vector<CConfig> configs;
  std::vector<long long> pool;
  CConjunto vistos;

  size_t Bytes() const {
    return configs.size() * sizeof(CConfig) + pool.size() * 8 + vistos.Bytes();
  }
  // Writes the configuration at the end of pool first, so that hashing and comparing work on the
  // stored form, and cuts it off again if it was seen. Two nonblank cells 5 and 7 from position 0,
  // with the head at 1, are stored as 0, 1, 2, 5, 7. Returns the new number, or -1 for a repeat.
  int Agregar(int q, const std::vector<CCintaViva>& cintas, int de, int t,
              int v, bool detenida) {
    const size_t inicio = pool.size();
    // The halted mark is part of the identity: a configuration stopped by a call must not be
    // merged with one in the same state and tapes that can still move.
    uint64_t h = Mezclar(static_cast<uint64_t>(q), detenida);
    for (const CCintaViva& c : cintas) {
      CCintaFinal f = Fotografia(c, CString());
      pool.push_back(f.primera);
      pool.push_back(f.cabeza);
      pool.push_back(static_cast<long long>(f.celdas.size()));
      for (int s : f.celdas) pool.push_back(s);
    }
    for (size_t i = inicio; i < pool.size(); ++i)
      h = Mezclar(h, static_cast<uint64_t>(pool[i]));
    const size_t fin = pool.size();
    const int64_t nueva = static_cast<int64_t>(configs.size());
    if (vistos.Insertar(nueva, h, [&](int64_t o) {
          const CConfig& c = configs[static_cast<size_t>(o)];
          return c.estado == q && c.detenida == detenida &&
                 c.fin - c.inicio == fin - inicio &&
                 std::equal(pool.begin() + static_cast<long>(c.inicio),
                            pool.begin() + static_cast<long>(c.fin),
                            pool.begin() + static_cast<long>(inicio));
        }) >= 0) {
      pool.resize(inicio);
      return -1;
    }
    configs.push_back({q, de, t, v, inicio, fin, detenida});
    return static_cast<int>(nueva);
  }
  std::vector<CCintaViva> Cintas(int n) const {
    const CConfig& c = configs[static_cast<size_t>(n)];
    std::vector<CCintaViva> r;
    for (size_t i = c.inicio; i < c.fin;) {
      CCintaViva x;
      long long primera = pool[i], cabeza = pool[i + 1], largo = pool[i + 2];
      i += 3;
      x.celdas.assign(pool.begin() + static_cast<long>(i),
                      pool.begin() + static_cast<long>(i + largo));
      i += static_cast<size_t>(largo);
      // Undoes the numbering of Fotografia: the first stored cell is now index 0, so position
      // primera must map to it. With primera 3 and cabeza 5, origen is -3 and the head is at index
      // 2.
      x.origen = -primera;
      x.cabeza = cabeza;
      r.push_back(std::move(x));
    }
    return r;
  }
  std::vector<CPasoMotor> Camino(int n) const {
    std::vector<CPasoMotor> r;
    for (; configs[static_cast<size_t>(n)].padre >= 0;
         n = configs[static_cast<size_t>(n)].padre)
      r.push_back({configs[static_cast<size_t>(n)].transicion,
                   configs[static_cast<size_t>(n)].llamada});
    std::reverse(r.begin(), r.end());
    return r;
  }
};

CEjecucion Busqueda(CMotor::CImpl* p, int maquina,
                    std::vector<CCintaViva>* cintas, bool recorrido,
                    bool pilaVacia, CContexto* x, int profundidad) {
  CCompilada& c = *p->programa[static_cast<size_t>(maquina)];
  const CMaquinaMotor& m = *c.m;
  CEjecucion r;
  r.conRecorrido = recorrido;
  const int final = m.FinalTuring();
  CBusquedaTuring b;
  b.Agregar(m.inicial, *cintas, -1, -1, -1, false);
  int aceptada = -1, parada = -1;
  std::vector<int> aplicables;
  bool indecidida = false;
  for (size_t i = 0; i < b.configs.size() && aceptada < 0 && !indecidida; ++i) {
    // A copy, since Agregar may reallocate configs while the transitions below are tried.
    const CBusquedaTuring::CConfig k = b.configs[i];
    std::vector<CCintaViva> aqui = b.Cintas(static_cast<int>(i));
    if (!k.detenida) Aplicables(c, k.estado, aqui, &aplicables);
    if (k.detenida || aplicables.empty()) {
      // Acceptance needs a halt in the final state, so it is tested when a configuration is taken
      // from the queue, not when it is added. The first one found has the fewest transitions, a
      // call counting as one.
      if (k.estado == final) aceptada = static_cast<int>(i);
      if (parada < 0) parada = static_cast<int>(i);
      continue;
    }
    for (int t : aplicables) {
      if (!x->Paso()) {
        indecidida = true;
        break;
      }
      // Each transition starts from the same tapes, and AplicarTuring changes its argument in
      // place.
      std::vector<CCintaViva> nuevas = aqui;
      int v;
      int d = AplicarTuring(p, maquina, t, &nuevas, pilaVacia, x, profundidad,
                            &v, &indecidida);
      if (indecidida) break;
      const bool detenida = d < 0;
      b.Agregar(detenida ? k.estado : d, nuevas, static_cast<int>(i), t, v,
                detenida);
    }
    // The guard keeps an undecided step from being overwritten by a memory check that passes.
    if (!indecidida) indecidida = !x->Memoria(b.Bytes());
  }
  Concluir(
      aceptada, parada, recorrido, *x, [&](int k) { return b.Camino(k); }, &r);
  const int informe = aceptada >= 0 ? aceptada : parada;
  // The tapes handed back are those of the accepting configuration or else of the first that
  // halted. An undecided search leaves them as it received them, and a caller that goes on after a
  // memory limit continues from there.
  if (r.veredicto != kIndecidida && informe >= 0) *cintas = b.Cintas(informe);
  return r;
}

}  // namespace

CEjecucion EjecutarTuring(CMotor::CImpl* p, int maquina,
                          std::vector<CCintaViva>* cintas, bool recorrido,
                          bool pilaVacia, CContexto* x, int profundidad) {
  const CCompilada& c = *p->programa[static_cast<size_t>(maquina)];
  // Without an initial state nothing runs: the tapes stay untouched and the result keeps its
  // default verdict.
  if (c.m->inicial < 0) {
    CEjecucion r;
    r.conRecorrido = recorrido;
    return r;
  }
  return c.determinista ? Determinista(p, maquina, cintas, recorrido, pilaVacia,
                                       x, profundidad)
                        : Busqueda(p, maquina, cintas, recorrido, pilaVacia, x,
                                   profundidad);
}

}  // namespace motor
