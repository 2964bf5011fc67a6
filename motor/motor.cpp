// The engine's frame: loading submodules, compiling the machines' indexes,
// dispatching a run, replaying a reported run and its result lines.
// This file's external interface is motor/motor.h.
#include "motor/motor.h"

#include <algorithm>
#include <string>

#include "motor/interno.h"

namespace {

// Fills a result-line field that would otherwise be empty, such as a step without output.
const char kVacio[] = "\x80";

CString Numero(long long n) { return CString(std::to_string(n)); }

// The main machine's tapes at the start: its own, the word (when given)
// replacing the first one.
std::vector<motor::CCintaViva> CintasDeInicio(CMotor::CImpl* p,
                                              const CMaquinaMotor& m,
                                              const std::vector<int>* palabra) {
  std::vector<motor::CCintaViva> cintas = motor::CintasIniciales(p, 0);
  if (palabra && !cintas.empty()) {
    cintas[0] = motor::CCintaViva();
    // An empty word keeps the single blank cell of a new tape, because CCintaViva::Leer needs a
    // cell under the head. Otherwise that cell is dropped, so that the first symbol lands in cell
    // 0, where the head starts.
    if (!palabra->empty()) cintas[0].celdas.clear();
    for (int s : *palabra) cintas[0].celdas.push_back(p->Global(m, s));
  }
  return cintas;
}

}  // namespace

CFuenteSubmodulos::~CFuenteSubmodulos() = default;

const char* TextoVeredicto(CVeredicto v) {
  switch (v) {
    case kAceptada:
      return "aceptada";
    case kRechazada:
      return "rechazada";
    default:
      return "indecidida";
  }
}

void motor::CContexto::Agotado(const char* que) {
  // The first bound reached is the one reported; a later one does not overwrite it.
  if (limite.IsEmpty()) limite = que;
}

// Builds the indexes of one machine. Each list in salientes holds transition numbers in ascending
// order, so a search going through it tries them as they stand in the definition. Turing machines
// also get their symbols translated to the program's numbering, since tapes pass between machines.
void CMotor::CImpl::Compilar(motor::CCompilada* c) {
  const CMaquinaMotor& m = *c->m;
  c->salientes.assign(static_cast<size_t>(m.estados), {});
  if (m.tipo == kMaquinaFinita) {
    for (size_t i = 0; i < m.finitas.size(); ++i)
      c->salientes[m.finitas[i].origen].push_back(static_cast<int>(i));
    return;
  }
  if (m.tipo == kMaquinaPila) {
    for (size_t i = 0; i < m.reglas.size(); ++i)
      c->salientes[m.reglas[i].origen].push_back(static_cast<int>(i));
    return;
  }
  const size_t n = m.turing.size();
  c->lee.resize(n);
  c->escribe.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const CTransicionTuring& t = m.turing[i];
    for (int s : t.lee) c->lee[i].push_back(Global(m, s));
    for (int s : t.escribe) c->escribe[i].push_back(Global(m, s));
    c->salientes[t.origen].push_back(static_cast<int>(i));
  }
  c->determinista = true;
  for (size_t i = 0; i < n; ++i) {
    uint64_t clave = static_cast<uint64_t>(m.turing[i].origen);
    for (int s : c->lee[i])
      clave = motor::Mezclar(clave, static_cast<uint64_t>(s));
    std::vector<int>& lista = c->porLectura[clave];
    // Different readings can share a hash, so state and symbols are compared before calling two
    // transitions rivals. Two transitions from state 3 that both read (1, 2) make the machine
    // nondeterministic; (1, 2) and (2, 1) do not, even when they fall in the same list.
    for (int j : lista)
      if (m.turing[j].origen == m.turing[i].origen && c->lee[j] == c->lee[i])
        c->determinista = false;
    lista.push_back(static_cast<int>(i));
  }
  // The symbol count at this moment: machines compiled later may add symbols, so whoever reads
  // denso must check that a symbol is below ancho, or the index lands in another state's row.
  const long long ancho = simbolos.Cantidad();
  // A cell of the dense table holds one transition, hence the demand for determinism and a single
  // tape. The table is also capped at 4194304 cells: 1000 states by 50 symbols (50000) fit, 100000
  // by 50 (5000000) do not, and then ancho stays 0 and only porLectura serves.
  if (m.cintas.size() == 1 && c->determinista &&
      static_cast<long long>(m.estados) * ancho <= (1LL << 22)) {
    c->ancho = static_cast<int>(ancho);
    c->denso.assign(static_cast<size_t>(m.estados * ancho), -1);
    for (size_t i = 0; i < n; ++i) {
      const CTransicionTuring& t = m.turing[i];
      // With ancho 10, state 3 reading symbol 4 fills cell 34. The three vectors below get one
      // entry per transition, so the number found in the cell indexes them directly.
      c->denso[static_cast<size_t>(t.origen * ancho + c->lee[i][0])] =
          static_cast<int>(i);
      c->destino1.push_back(t.destino);
      c->escribe1.push_back(c->escribe[i][0]);
      c->mueve1.push_back(t.mueve[0]);
    }
  }
}

CMotor::CMotor(const CMaquinaMotor* maquina, CFuenteSubmodulos* fuente,
               const CString& origen)
    : maquina_(maquina), fuente_(fuente), origen_(origen) {}

CMotor::~CMotor() = default;

bool CMotor::Preparar(CString* error) {
  // Starts from an empty program each time, dropping the machines, indexes and symbol numbers of
  // an earlier call.
  impl_.reset(new CImpl);
  CImpl& p = *impl_;
  p.programa.emplace_back(new motor::CCompilada);
  p.programa[0]->m = maquina_;
  p.programa[0]->origen = origen_;
  // Every machine the calls reach, each file once; then their indexes.
  for (size_t i = 0; i < p.programa.size(); ++i) {
    // The loop is a work list: loading a submodule appends to programa, and the size is read again
    // each round, so its own calls are handled in turn. This reference survives the growth because
    // the vector holds pointers.
    motor::CCompilada& c = *p.programa[i];
    const CMaquinaMotor& m = *c.m;
    std::vector<int> cargado(m.modulos.size(), -1);
    for (const CLlamadaMotor& ll : m.llamadas) {
      const CModuloMotor& mod = m.modulos[static_cast<size_t>(ll.modulo)];
      const CString quien =
          "subm\xF3"
          "dulo \xAB" +
          mod.nombre + "\xBB (" + mod.archivo + ")";
      // A reference into cargado, so the assignments below also serve later calls to the same
      // module, which then skip the source.
      int& destino = cargado[static_cast<size_t>(ll.modulo)];
      if (destino < 0) {
        if (!fuente_) {
          *error = quien +
                   ": no hay de d\xF3nde leer subm\xF3"
                   "dulos";
          return false;
        }
        CStringList lista;
        CString clave, por_que;
        if (!fuente_->Definicion(mod.archivo, c.origen, &lista, &clave,
                                 &por_que)) {
          *error = quien + ": " + por_que;
          return false;
        }
        // Two machines may name the same file in different ways; the key from the source brings
        // both to one number. A new key is entered before that machine's own calls are examined,
        // so recursive submodules find themselves here and loading ends.
        auto it = p.porClave.find(clave);
        if (it != p.porClave.end()) {
          destino = it->second;
        } else {
          std::unique_ptr<CMaquinaMotor> nueva(new CMaquinaMotor);
          if (!LeerDefinicion(lista, nueva.get(), &por_que)) {
            *error = quien + ": " + por_que;
            return false;
          }
          destino = static_cast<int>(p.programa.size());
          p.porClave.emplace(clave, destino);
          p.programa.emplace_back(new motor::CCompilada);
          p.programa.back()->m = nueva.get();
          p.programa.back()->origen = clave;
          // Ownership goes to propias while programa keeps the plain pointer; moving the
          // unique_ptr does not move the machine.
          p.propias.push_back(std::move(nueva));
        }
      }
      c.destinoLlamada.push_back(destino);
      // The caller's tapes handed over, in the callee's order: the ones the
      // call names, or without names the first ones.
      const CMaquinaMotor& s = *p.programa[static_cast<size_t>(destino)]->m;
      // A finite or pushdown submodule takes exactly one tape, as its input.
      const size_t suyas = s.tipo == kMaquinaTuring ? s.cintas.size() : 1;
      std::vector<int> mapa;
      for (const CString& a : ll.argumentos)
        for (size_t k = 0; k < m.cintas.size(); ++k)
          if (m.cintas[k].nombre == a) {
            mapa.push_back(static_cast<int>(k));
            break;
          }
      if (ll.argumentos.empty())
        for (size_t k = 0; k < std::min(suyas, m.cintas.size()); ++k)
          mapa.push_back(static_cast<int>(k));
      // Only a call with named tapes can fail here, since the unnamed case is already cut to the
      // smaller count: a caller with 3 tapes and a callee with 2 give the map {0, 1}. Passing
      // fewer tapes than the callee has is allowed.
      if (mapa.size() > suyas) {
        *error = quien + ": la llamada le pasa " + Numero(mapa.size()) +
                 " cintas y tiene " + Numero(suyas);
        return false;
      }
      // Grows in step with destinoLlamada, one entry per call, so the same call number indexes
      // both.
      c.cintasLlamada.push_back(std::move(mapa));
    }
  }
  for (auto& c : p.programa) p.Compilar(c.get());
  return true;
}

CEjecucion CMotor::Ejecutar(const std::vector<int>* palabra) {
  CEjecucion r;
  if (!impl_) {
    CString error;
    if (!Preparar(&error)) {
      // Without the reset the next Ejecutar would take the half-built program for a prepared one.
      // The failure comes back as undecided, with the error text in place of a bound.
      impl_.reset();
      r.veredicto = kIndecidida;
      r.limite = error;
      return r;
    }
  }
  motor::CContexto x;
  x.limites = &limites_;
  const CMaquinaMotor& m = *maquina_;
  motor::CCompilada* c = impl_->programa[0].get();
  if (m.tipo == kMaquinaFinita) {
    r = motor::EjecutarFinito(c, palabra ? *palabra : m.entrada, recorrido_,
                              &x);
  } else if (m.tipo == kMaquinaPila) {
    r = motor::EjecutarPila(c, palabra ? *palabra : m.entrada, recorrido_,
                            pilaVacia_, &x);
  } else {
    std::vector<motor::CCintaViva> cintas =
        CintasDeInicio(impl_.get(), m, palabra);
    r = motor::EjecutarTuring(impl_.get(), 0, &cintas, recorrido_, pilaVacia_,
                              &x, 0);
    for (size_t i = 0; i < cintas.size(); ++i)
      r.cintas.push_back(motor::Fotografia(cintas[i], m.cintas[i].nombre));
  }
  if (r.veredicto == kIndecidida) r.limite = x.limite;
  r.pasosDados = x.pasos;
  return r;
}

const CString& CMotor::Texto(int simbolo) const {
  // Reads impl_ directly, so the engine must have been prepared, by Preparar or by Ejecutar,
  // before this is called.
  return impl_->simbolos.Texto(simbolo);
}

// Replays the transition numbers in e.pasos from the initial configuration, so a run of n steps
// gives n + 1 visits. Only Turing machines use palabra here, to rebuild the tapes; it must be the
// word given to Ejecutar.
void CMotor::Recorrer(
    const CEjecucion& e, const std::vector<int>* palabra,
    const std::function<void(const CConfiguracion&, int)>& visitar,
    long long ventana) {
  const CMaquinaMotor& m = *maquina_;
  if (!impl_) {
    CString error;
    if (!Preparar(&error)) return;
  }
  CConfiguracion k;
  k.estado = m.inicial;
  if (m.tipo == kMaquinaFinita) {
    visitar(k, -1);
    for (size_t i = 0; i < e.pasos.size(); ++i) {
      const CTransicionFinita& t = m.finitas[e.pasos[i].transicion];
      if (t.simbolo != kSimboloVacio) ++k.posicion;
      k.estado = t.destino;
      visitar(k, static_cast<int>(i));
    }
    return;
  }
  if (m.tipo == kMaquinaPila) {
    std::vector<int> pila;  // top last
    auto Mostrar = [&](int paso) {
      size_t n = pila.size();
      if (ventana >= 0) n = std::min(n, static_cast<size_t>(ventana));
      k.pila.assign(pila.rbegin(), pila.rbegin() + static_cast<long>(n));
      // The full height, even when the window cuts the copied symbols.
      k.altura = pila.size();
      visitar(k, paso);
    };
    if (m.topePila != kSimboloVacio) pila.push_back(m.topePila);
    Mostrar(-1);
    for (size_t i = 0; i < e.pasos.size(); ++i) {
      const CReglaMotor& g = m.reglas[e.pasos[i].transicion];
      if (g.entrada != kSimboloVacio) ++k.posicion;
      // The top is popped without comparing it with the rule: the search that reported the run
      // already matched it.
      if (g.tope != kSimboloVacio && !pila.empty()) pila.pop_back();
      // Pushes from last to first so that apilar[0] ends on top: for {A, B}, B goes in first and A
      // above it.
      for (size_t j = g.apilar.size(); j-- > 0;)
        if (g.apilar[j] != kSimboloVacio) pila.push_back(g.apilar[j]);
      k.estado = g.destino;
      Mostrar(static_cast<int>(i));
    }
    return;
  }
  std::vector<motor::CCintaViva> cintas =
      CintasDeInicio(impl_.get(), m, palabra);
  auto Fotos = [&] {
    k.cintas.clear();
    for (size_t i = 0; i < cintas.size(); ++i)
      k.cintas.push_back(
          motor::Fotografia(cintas[i], m.cintas[i].nombre, ventana));
  };
  Fotos();
  visitar(k, -1);
  // Replaying a step applies its submodule call again, so the replay counts its steps in a context
  // of its own, starting at zero.
  motor::CContexto x;
  x.limites = &limites_;
  for (size_t i = 0; i < e.pasos.size(); ++i) {
    int v;
    bool indecidida;
    int d = motor::AplicarTuring(impl_.get(), 0, e.pasos[i].transicion, &cintas,
                                 pilaVacia_, &x, 0, &v, &indecidida);
    // A negative result is a halt: the last state stays in the configuration, while the tapes are
    // still shown as the step left them.
    if (d >= 0) k.estado = d;
    Fotos();
    visitar(k, static_cast<int>(i));
  }
}

std::vector<CString> CMotor::LineasDeResultado(const CEjecucion& e) const {
  const CMaquinaMotor& m = *maquina_;
  std::vector<CString> r;
  for (const CPasoMotor& p : e.pasos) {
    CString l;
    if (m.tipo == kMaquinaFinita) {
      const CTransicionFinita& t = m.finitas[p.transicion];
      // A step from state 0 to 1 reading a with output x gives the fields 0, 1, a and x, with a
      // blank after the x.
      l = Numero(t.origen) + "\t" + Numero(t.destino) + "\t" +
          m.Texto(t.simbolo) + "\t" +
          (t.salida.IsEmpty() ? CString(kVacio) : t.salida + " ");
    } else if (m.tipo == kMaquinaPila) {
      const CReglaMotor& g = m.reglas[p.transicion];
      CString apila, sale;
      // Pushed symbols are separated by blanks, as in "A B", while the output symbols below are
      // joined directly and empty ones skipped.
      for (int s : g.apilar) apila += (apila.IsEmpty() ? "" : " ") + m.Texto(s);
      for (int s : g.salida)
        if (s != kSimboloVacio) sale += m.Texto(s);
      l = Numero(g.origen) + "\t" + Numero(g.destino) + "\t" +
          m.Texto(g.entrada) + "\t" + m.Texto(g.tope) + "\t" +
          (apila.IsEmpty() ? CString(kVacio) : apila) + "\t" +
          (sale.IsEmpty() ? CString(kVacio) : sale);
    } else {
      const CTransicionTuring& t = m.turing[p.transicion];
      l = Numero(t.origen);
      for (int s : t.lee) l += "\t" + m.Texto(s);
      // Writes and moves alternate, tape by tape. On one tape, going from state 2 to 3, reading a,
      // writing b and moving by 1 gives the fields 2, a, b, D, 3.
      for (size_t k = 0; k < t.escribe.size(); ++k)
        l += "\t" + m.Texto(t.escribe[k]) + "\t" +
             (t.mueve[k] < 0   ? "I"
              : t.mueve[k] > 0 ? "D"
                               : "N");
      int destino = t.destino;
      if (t.llamada >= 0) {
        const CLlamadaMotor& ll = m.llamadas[t.llamada];
        l += "\t@" + m.modulos[ll.modulo].nombre + ":" +
             TextoVeredicto(static_cast<CVeredicto>(p.llamada));
        // After a call the verdict picks the next state: a rejected call, verdict 1, leads to
        // estados[1]. Without a verdict the target is written as -1.
        destino = p.llamada >= 0 ? ll.estados[p.llamada] : -1;
      }
      l += "\t" + Numero(destino);
    }
    r.push_back(l);
  }
  return r;
}
