// The finite and pushdown processors: the textual definition and the
// execution exchange. This file's external interface is
// procesadores/procesador.h (internal).
#include "procesadores/procesador.h"

#include <algorithm>
#include <string>

#include "docs/maquina.h"
#include "plataforma/cambios.h"
#include "plataforma/texto.h"
#include "plataforma/traza.h"

namespace {

// Carries no line end, unlike kMensajeEjecutar: Recibir compares it with a whole line as
// ReadString hands it over, while the other is written out as an entry of the definition.
const char kMensajeResultado[] = "RESULTADO_EJECUCION";
const char kMensajeEjecutar[] = "EJECUTAR_MAQUINA\n";

CString Recortado(CString s) {
  s.Trim();
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// CProcesador

CProcesador::CProcesador(CDocAutomata* doc) {
  // Qualified because no override of a derived class can run while the base is being built. Each
  // derived constructor calls Inicializar again for that reason.
  CProcesador::Inicializar(doc);
  archivoEntrada = nullptr;
  archivoSalida = nullptr;
  resultadoEjecucion = nullptr;
}

CProcesador::~CProcesador() = default;

// Clearing indiceEstados leaves cantidadEstados as it was, so until the next header EstadoEn is
// held back by the size of the vector and returns null. Dropping the index marks matters as well,
// since the tables still point at elements of the former document.
void CProcesador::Inicializar(CDocAutomata* doc) {
  documento = doc;
  elementos = &doc->GetElementos();
  alfabeto = &doc->GetAlfabeto();
  alfabetoTraduccion = &doc->GetAlfabetoTraduccion();
  cintaEntrada = &doc->GetCintaEntrada();
  // A copy, where the lists above are pointers: a later change of the document's flag shows in the
  // header only after Inicializar has run again.
  esTraductor = doc->EsTraductor() ? 1 : 0;
  indiceEstados.clear();
  elementosIndexados_ = kSinIndexar;
  indicesIndexados_ = false;
  estadosIndexados_ = kSinIndexar;
}

// The header has to come before the body. It is what sets cantidadEstados and fills indiceEstados,
// and the sections number the states through both.
void CProcesador::ConstruirDefinicion() {
  definicion.RemoveAll();
  // Entry 1 is this empty string, which is why the header's entries count from 2.
  Agregar("");
  EscribirEncabezado();
  EscribirCuerpo();
}

void CProcesador::EscribirCuerpo() {
  EscribirAlfabeto();
  EscribirCintaEntrada();
  EscribirTransiciones();
  EscribirFinales();
  EscribirTraduccion();
}

void CProcesador::EscribirFinales() {
  Agregar("#FINALES:\n");
  for (int i = 0; i < cantidadEstados; ++i) {
    // Running past the last state does no harm, as AnticiparEstadoEn checks the range. On the
    // first turn the index may still be stale; then nothing is fetched and EstadoEn builds it.
    AnticiparEstadoEn(i + 16);
    CEstado* e = EstadoEn(i);
    if (e && e->EsFinal()) Agregar(EnteroATexto(i) + "\n");
  }
}

void CProcesador::EscribirTransiciones() {
  Agregar("#TRANSICIONES \n");
  // The states of the transition kAdelanto places ahead are numbered
  // (IndiceDe) at random: their lookups are fetched that far ahead.
  constexpr int kAdelanto = 16;
  // Done before the first fetch, because filling the table afterwards would waste what had been
  // fetched from it. The calls inside IndiceDe then find it up to date and return at once.
  IndexarEstados();
  POSITION adelante = elementos->GetHeadPosition();
  // Moves a second cursor to the next transition, passing over the states, and fetches its two
  // ends. Once the list is used up the cursor is null and further calls do nothing.
  auto anticipar = [&] {
    while (adelante) {
      CComponente* e = elementos->GetNext(adelante);
      if (!e->EsTransicion()) continue;
      const CTransicion* t = static_cast<CTransicion*>(e);
      if (t->GetOrigen()) indicePorEstado_.Anticipar(t->GetOrigen());
      if (t->GetDestino()) indicePorEstado_.Anticipar(t->GetDestino());
      return;
    }
  };
  // Takes the cursor over transitions 0 to 15. The loop below then adds one call for each
  // transition, so number 16 is fetched just before number 0 is written.
  for (int k = 0; k < kAdelanto; ++k) anticipar();
  for (CComponente* e : *elementos) {
    if (!e->EsTransicion()) continue;
    anticipar();
    EscribirTransicion(static_cast<CTransicion*>(e));
  }
}

int CProcesador::ContarEstados(int& finales) {
  finales = 0;
  int n = 0;
  // When the document knows how many states its list holds, the walk stops
  // at the last one instead of reading every transition.
  const int estados = documento->EstadosAgregados();
  for (POSITION p = elementos->GetHeadPosition(); p && n != estados;) {
    CComponente* e = elementos->GetNext(p);
    if (!e->EsEstado()) continue;
    ++n;
    if (static_cast<CEstado*>(e)->EsFinal()) ++finales;
  }
  // Kept with the list's change count, so that EstadosEnLista can reuse the number while the list
  // stays the same.
  estadosContados_ = n;
  cambiosContados_ = CambiosDeLista::De(*elementos);
  return n;
}

int CProcesador::EstadosEnLista() {
  if (cambiosContados_ != CambiosDeLista::De(*elementos)) {
    int finales;
    // Qualified on purpose: CProcesadorTuring overrides ContarEstados with the document's own
    // count, which neither walks this list nor refreshes estadosContados_.
    CProcesador::ContarEstados(finales);
  }
  return estadosContados_;
}

// cantidadEstados must be set already, since it gives the size of the vector and bounds k. A list
// of state 7, transition 3 and state 9 gives {7, 9}: indices 0 and 1.
void CProcesador::ArmarIndiceEstados() {
  PrepararIndiceEstados();
  int k = 0;
  for (POSITION p = elementos->GetHeadPosition(); p && k < cantidadEstados;) {
    CComponente* e = elementos->GetNext(p);
    if (e->EsEstado()) indiceEstados[k++] = e->GetId();
  }
}

int CProcesador::GetIndiceInicial() {
  for (int i = 0; i < cantidadEstados; ++i) {
    CEstado* e = EstadoEn(i);
    if (e && e->EsInicial()) return i;
  }
  return -1;
}

// The index counts from 0 here, while the override in CProcesadorTuring counts from 1.
CString CProcesador::GetNombreEstado(int indice) {
  CEstado* e = EstadoEn(indice);
  return e ? e->GetNombre() : CString();
}

void CProcesador::ProcesarResultado() {
  if (!archivoEntrada) return;
  CString linea;
  archivoEntrada->ReadString(linea);
  CStringList descartadas;
  // Without a result list the incoming one is still read, into a local list, so that the archive
  // ends up past it and the next Recibir starts on a message line.
  CStringList* destino = resultadoEjecucion ? resultadoEjecucion : &descartadas;
  destino->Serialize(*archivoEntrada);
}

void CProcesador::SetCanales(CArchive* entrada, CArchive* salida,
                             CStringList* resultado) {
  archivoEntrada = entrada;
  archivoSalida = salida;
  resultadoEjecucion = resultado;
}

// The definition is built even with no output channel and can then be read through GetDefinicion.
// The closing message becomes part of that list and stays there until the next
// ConstruirDefinicion.
void CProcesador::Ejecutar(CString) {
  ConstruirDefinicion();
  Agregar(kMensajeEjecutar);
  if (!archivoSalida) return;
  definicion.Serialize(*archivoSalida);
  // Pushes out what the archive still buffers; otherwise the engine could wait for the end of a
  // definition that has not left yet.
  archivoSalida->Flush();
}

void CProcesador::Recibir() {
  if (!archivoEntrada) return;
  CString linea;
  archivoEntrada->ReadString(linea);
  // ProcesarResultado is virtual, so the derived class also puts the state names in. It reads one
  // more line of its own before the list.
  if (linea == kMensajeResultado) ProcesarResultado();
}

void CProcesador::VolcarDefinicion() {
  if (!TrazaActiva()) return;
  for (const CString& e : definicion) Traza("%s", e);
}

// Every entry of the definition passes through here, which makes this the one place that chooses
// between writer and list. The view is good only during the call: callers reuse the buffer behind
// it for their next entry, so a writer that keeps the text must copy it.
void CProcesador::AgregarTexto(std::string_view texto) {
  if (escritor_) {
    (*escritor_)(texto);
    return;
  }
  // Moved into place: one allocation, as long as the text.
  definicion.AddTail(CString());
  definicion.GetTail() = CString(std::string(texto));
}

CString CProcesador::EnteroATexto(int n) { return CString(std::to_string(n)); }

// With "ESTADOS\t\t" and 3 the entry is "ESTADOS\t\t3\n". The prefix brings its own tabs, and it
// may be empty.
void CProcesador::EscribirCuenta(const char* prefijo, int n) {
  Agregar(prefijo + EnteroATexto(n) + "\n");
}

// Only the stack mark differs between machines: "€" for the finite one, the initial stack symbol
// for the pushdown one, and "€" between blanks for the Turing one.
void CProcesador::EscribirMarcas(const CString& topePila) {
  const CString vacia(kPalabraVacia);
  Agregar("NO_TRADUCIR\t\t" + vacia + "\n");
  Agregar("TOPE_PILA\t\t" + topePila + "\n");
  Agregar("DESAPILAR\t\t" + vacia + "\n");
  Agregar("BLANCO\t\t" + vacia + "\n");
}

void CProcesador::EscribirEncabezadoAutomata(const char* tipo,
                                             const CString& topePila) {
  int finales = 0;
  // First of a fixed order: ArmarIndiceEstados sizes its table with this count, and
  // EscribirInicial looks the initial state up in that table.
  cantidadEstados = ContarEstados(finales);
  // Virtual, and tied to EscribirTransicion: both must agree on how many entries a transition
  // yields, or the number announced here differs from the lines of the section.
  int transiciones = ContarTransiciones();
  ArmarIndiceEstados();
  Agregar(CString("TIPO\t\t") + tipo + " \n");
  Agregar("");
  Agregar(esTraductor ? "TRADUCTOR\t1\n" : "TRADUCTOR\t0\n");
  EscribirCuenta("ESTADOS\t\t", cantidadEstados);
  EscribirCuenta("ALFABETO\t", alfabeto->GetCount());
  EscribirCuenta("TRANSICIONES\t", transiciones);
  EscribirCuenta("FINALES\t\t", finales);
  EscribirCuenta("TRADUCCION\t", alfabetoTraduccion->GetCount());
  Agregar("CINTAS\t\t1\n");
  EscribirMarcas(topePila);
  EscribirInicial();
  Agregar("MODULOS\t0\n");
}

void CProcesador::EscribirInicial() {
  // With no initial state the entry is still written, as "INICIAL\t\t-1\n" for the finite and
  // pushdown machines.
  EscribirCuenta("INICIAL\t\t", GetIndiceInicial());
}

void CProcesador::EscribirAlfabeto() {
  Agregar("#ALFABETO:\n");
  for (const CString& s : *alfabeto) Agregar(s + "\n");
}

void CProcesador::EscribirCintaEntrada() {
  Agregar("#CINTA ENTRADA \n");
  // The header gives the size of the alphabet but not the length of the tape, so the length goes
  // here, ahead of the cells.
  Agregar(EnteroATexto(cintaEntrada->GetCount()) + "\n");
  for (const CString& s : *cintaEntrada) Agregar(s + "\n");
}

void CProcesador::EscribirTraduccion() {
  Agregar("#TRADUCCION \n");
  // A bar closes each symbol in place of a line end, so a and b come out as "a|b|" on a single
  // line.
  for (const CString& s : *alfabetoTraduccion) Agregar(s + "|");
}

namespace {

// Inserts the first n ids into a table (the first value of each stays),
// fetching each one's line kAdelanto ids ahead.
template <class V, class F>
void LlenarPorId(const std::vector<int>& ids, size_t n, CTablaPorId<V>* tabla,
                 F valor) {
  constexpr size_t kAdelanto = 16;
  tabla->Reservar(n);
  for (size_t i = 0; i < n; ++i) {
    // Written as a sum because n is unsigned: with fewer than 16 ids, n - kAdelanto would wrap
    // round to a huge number and the test would let reads run past the end.
    if (i + kAdelanto < n) tabla->Anticipar(ids[i + kAdelanto]);
    tabla->Insertar(ids[i], valor(i));
  }
}

}  // namespace

// Works in two steps: the ids of indiceEstados are gathered in a set, then the elements are walked
// and only those with a wanted id are kept. The table thus stays the size of the states, however
// many transitions there are.
void CProcesador::IndexarElementos() {
  elementoPorId_.Vaciar();
  CTablaPorId<bool> buscados;
  LlenarPorId(indiceEstados, indiceEstados.size(), &buscados,
              [](size_t) { return true; });
  elementoPorId_.Reservar(indiceEstados.size());
  // Every id looked for is a state's, so no element after the last state
  // comes first with one: the walk stops there (a loaded document's
  // transitions all follow its states). The states' lookups are random in
  // tables that outgrow the cache: each is fetched when the element is
  // met and made a few elements later.
  int estados = EstadosEnLista();
  CColaAnticipada<CComponente*> cola;
  auto indexar = [&](CComponente* e) {
    if (buscados.Buscar(e->GetId())) elementoPorId_.Insertar(e->GetId(), e);
  };
  for (POSITION p = elementos->GetHeadPosition(); p && estados > 0;) {
    CComponente* e = elementos->GetNext(p);
    if (e->EsEstado()) --estados;
    buscados.Anticipar(e->GetId());
    elementoPorId_.Anticipar(e->GetId());
    cola.Poner(e, indexar);
  }
  // The queue still holds the last few elements met; without this they would be missing from the
  // index.
  cola.Vaciar(indexar);
  elementosIndexados_ = CambiosDeLista::De(*elementos);
}

CComponente* CProcesador::BuscarElemento(int id) {
  if (elementosIndexados_ != CambiosDeLista::De(*elementos)) IndexarElementos();
  if (CComponente* const* e = elementoPorId_.Buscar(id)) return *e;
  // Reached by ids outside indiceEstados, which the index leaves out on purpose. This search is
  // linear, so it does not suit a loop.
  for (CComponente* e : *elementos)
    if (e->GetId() == id) return e;
  return nullptr;
}

void CProcesador::IndexarIds() {
  if (indicesIndexados_) return;
  indicePorId_.Vaciar();
  // A negative count is raised to 0 before the cast, which would turn it into a huge size. Filling
  // in ascending order with the first value kept gives repeated ids their smallest index: {5, 8,
  // 5} maps 5 to 0 and 8 to 1.
  LlenarPorId(indiceEstados, static_cast<size_t>(std::max(cantidadEstados, 0)),
              &indicePorId_, [](size_t i) { return static_cast<int>(i); });
  indicesIndexados_ = true;
}

int CProcesador::IndiceDeEstado(int id) {
  IndexarIds();
  const int* i = indicePorId_.Buscar(id);
  return i ? *i : -1;
}

// A state of the list is found by its address. One that is not in the list falls back on its id,
// and that builds the id table again, since IndexarEstados releases it.
int CProcesador::IndiceDe(const CEstado* estado) {
  if (!estado) return -1;
  IndexarEstados();
  const int* i = indicePorEstado_.Buscar(estado);
  return i ? *i : IndiceDeEstado(estado->GetId());
}

void CProcesador::IndexarEstados() {
  const unsigned long long cambios = CambiosDeLista::De(*elementos);
  if (estadosIndexados_ != cambios) {
    indicePorEstado_.Vaciar();
    indicePorEstado_.Reservar(static_cast<size_t>(cantidadEstados));
    // Both lookups of a state are fetched when it is met and made a few
    // states later.
    IndexarIds();
    CColaAnticipada<const CEstado*> cola;
    auto indexar = [this](const CEstado* e) {
      // The number comes from the id and not from the position in the walk, so states that share
      // an id share its smallest index, and one whose id is not in indiceEstados gets -1.
      indicePorEstado_.Insertar(e, IndiceDeEstado(e->GetId()));
    };
    int quedan = EstadosEnLista();
    for (POSITION p = elementos->GetHeadPosition(); p && quedan > 0;) {
      CComponente* e = elementos->GetNext(p);
      if (!e->EsEstado()) continue;
      --quedan;
      const CEstado* estado = static_cast<CEstado*>(e);
      indicePorId_.Anticipar(estado->GetId());
      indicePorEstado_.Anticipar(estado);
      cola.Poner(estado, indexar);
    }
    // Must precede the emptying of indicePorId_, because the insertions still queued look their
    // ids up in it.
    cola.Vaciar(indexar);
    estadosIndexados_ = cambios;
    indicePorId_.Vaciar();  // built again if an id is looked up
    // Goes together with the emptying: left true, IndexarIds would take the empty table as current
    // and every lookup by id would give -1.
    indicesIndexados_ = false;
  }
}

CString CProcesador::ConcatenarSimbolos(const CStringList& lista) {
  if (lista.IsEmpty()) return CString(kPalabraVacia);
  return Unir(lista, "") + " ";
}

// The marks are dropped even if the element list has not changed, because the indexes also depend
// on indiceEstados, and the change count says nothing about that.
void CProcesador::PrepararIndiceEstados() {
  if (cantidadEstados < 0) cantidadEstados = 0;
  indiceEstados.assign(static_cast<size_t>(cantidadEstados), 0);
  elementosIndexados_ = kSinIndexar;
  indicesIndexados_ = false;
  estadosIndexados_ = kSinIndexar;
}

// Fetches only from an index that is current and never builds one; a stale index is left for
// EstadoEn to renew.
void CProcesador::AnticiparEstadoEn(int indice) {
  if (indice >= 0 && indice < cantidadEstados &&
      indice < static_cast<int>(indiceEstados.size()) &&
      elementosIndexados_ == CambiosDeLista::De(*elementos))
    elementoPorId_.Anticipar(indiceEstados[static_cast<size_t>(indice)]);
}

CEstado* CProcesador::EstadoEn(int indice) {
  if (indice < 0 || indice >= cantidadEstados ||
      indice >= static_cast<int>(indiceEstados.size()))
    return nullptr;
  CComponente* e = BuscarElemento(indiceEstados[static_cast<size_t>(indice)]);
  // The first element with the id can be a transition, and the type is checked before the cast so
  // that this gives null.
  return e && e->EsEstado() ? static_cast<CEstado*>(e) : nullptr;
}

std::vector<CString> CProcesador::ExtraerResultado() {
  std::vector<CString> lineas;
  if (!resultadoEjecucion) return lineas;
  lineas.reserve(static_cast<size_t>(resultadoEjecucion->GetCount()));
  while (!resultadoEjecucion->IsEmpty())
    lineas.push_back(resultadoEjecucion->RemoveHead());
  return lineas;
}

void CProcesador::DevolverInvertido(const std::vector<CString>& lineas) {
  if (!resultadoEjecucion) return;
  // Lines A, B, C are appended as C, B, A. PalabraDeSalida counts on this order.
  for (auto it = lineas.rbegin(); it != lineas.rend(); ++it)
    resultadoEjecucion->AddTail(*it);
}

CString CProcesador::PalabraDeSalida(CString (*campo)(const CString&)) {
  CString palabra;
  if (!resultadoEjecucion) return palabra;
  for (const CString& linea : *resultadoEjecucion) {
    CString f = campo(linea);
    // Each field goes in front because the list holds the last line first. Fields c, b, "€", a
    // build "c", "bc", "bc" and "abc", which is arrival order again.
    if (f != kPalabraVacia) palabra = Recortado(f) + palabra;
  }
  return palabra;
}

int CProcesador::SumarTransiciones(int (*entradas)(CTransicion*)) {
  int n = 0;
  for (CComponente* e : *elementos)
    if (e->EsTransicion()) n += entradas(static_cast<CTransicion*>(e));
  return n;
}

// Read against the numbering of the last header, so the definition must have been built before
// results are translated; with an empty table the finite and pushdown names come out empty.
CString CProcesador::NombreDeCampo(const CString& campo) {
  return GetNombreEstado(EnteroDeTexto(campo));
}

// ---------------------------------------------------------------------------
// CProcesadorFinito

CProcesadorFinito::CProcesadorFinito(CDocFinito* doc) : CProcesador(doc) {
  Inicializar(doc);
}

CProcesadorFinito::~CProcesadorFinito() = default;

void CProcesadorFinito::EscribirEncabezado() {
  EscribirEncabezadoAutomata("0", kPalabraVacia);
}

// A label with symbols a and b counts 2. One without symbols, or no label at all, counts 1 for the
// "€" entry that EscribirTransicion writes in that case.
int CProcesadorFinito::ContarTransiciones() {
  return SumarTransiciones([](CTransicion* t) {
    const CEtiquetaFinito* e = static_cast<CEtiquetaFinito*>(t->GetEtiqueta());
    int k = e ? e->CantidadSimbolos() : 0;
    return k > 0 ? k : 1;
  });
}

// From state 0 to state 1 with symbols a and b and translation x, y, the entries are "0\t1\ta\txy
// \n" and "0\t1\tb\txy \n". Only the symbol changes, so the text before and after it is built
// once.
void CProcesadorFinito::EscribirTransicion(CTransicion* t) {
  const CEtiquetaFinito* etiqueta =
      static_cast<CEtiquetaFinito*>(t->GetEtiqueta());
  // "from\tto\t", then each symbol, then "\t" + the output + "\n": the
  // output is the translation symbols concatenated and a blank, "€" for
  // none.
  std::string prefijo = std::to_string(IndiceDe(t->GetOrigen()));
  prefijo += '\t';
  prefijo += std::to_string(IndiceDe(t->GetDestino()));
  prefijo += '\t';
  std::string cola = "\t";
  if (etiqueta && etiqueta->CantidadTraduccion() > 0) {
    etiqueta->ParaCadaTraduccion([&](std::string_view s) { cola += s; });
    cola += ' ';
  } else {
    cola += kPalabraVacia;
  }
  cola += '\n';
  std::string& e = entrada_;
  auto entrada = [&](std::string_view simbolo) {
    e = prefijo;
    e += simbolo;
    e += cola;
    AgregarTexto(e);
  };
  if (!etiqueta || etiqueta->CantidadSimbolos() == 0) {
    entrada(kPalabraVacia);
    return;
  }
  etiqueta->ParaCadaSimbolo(entrada);
}

void CProcesadorFinito::SepararCampos(const CString& linea, CString campos[4]) {
  // Each field runs to the next tab; the last takes the rest. A line with
  // fewer tabs leaves the later fields empty.
  int inicio = 0;
  for (int k = 0; k < 4; ++k) {
    if (inicio < 0) {
      // Cleared explicitly because callers pass the same array for line after line; a short line
      // would otherwise show fields of the one before.
      campos[k].Empty();
      continue;
    }
    int p = k < 3 ? linea.Find('\t', inicio) : -1;
    campos[k] =
        Recortado(p < 0 ? linea.Mid(inicio) : linea.Mid(inicio, p - inicio));
    inicio = p < 0 ? -1 : p + 1;
  }
}

namespace {

CString CuartoCampo(const CString& linea) {
  CString f[4];
  CProcesadorFinito::SepararCampos(linea, f);
  return f[3];
}

CString SextoCampo(const CString& linea) {
  CString t[6];
  CProcesadorPila::SepararCamposPila(linea, t);
  return t[5];
}

}  // namespace

// A line "0\t1\ta\tx", with states p and q at 0 and 1, becomes "p\ta\tq\tx": the symbol moves
// between the two names. The output stays fourth, where GetSalida looks for it.
void CProcesadorFinito::ProcesarResultado() {
  CProcesador::ProcesarResultado();
  std::vector<CString> lineas = ExtraerResultado();
  CString f[4];
  for (CString& l : lineas) {
    SepararCampos(l, f);
    l = NombreDeCampo(f[0]) + "\t" + f[2] + "\t" + NombreDeCampo(f[1]) + "\t" +
        f[3];
  }
  DevolverInvertido(lineas);
}

// Expects the list as ProcesarResultado leaves it, last line first.
CString CProcesadorFinito::GetSalida() { return PalabraDeSalida(CuartoCampo); }

// ---------------------------------------------------------------------------
// CProcesadorPila

CProcesadorPila::CProcesadorPila(CDocPila* doc) : CProcesador(doc) {
  Inicializar(doc);
}

CProcesadorPila::~CProcesadorPila() = default;

void CProcesadorPila::EscribirEncabezado() {
  // The cast needs documento to be a CDocPila, which the constructor ensures; a later Inicializar
  // must keep to that type.
  EscribirEncabezadoAutomata(
      "1", static_cast<CDocPila*>(documento)->GetSimboloInicialPila());
}

namespace {

// Null for a transition without a label, which then counts 0 and writes nothing, whereas the
// finite machine gives such a transition one entry.
const CListaReglas* ReglasDe(CTransicion* t) {
  CEtiqueta* e = t->GetEtiqueta();
  return e ? &static_cast<CEtiquetaPila*>(e)->GetReglas() : nullptr;
}

}  // namespace

int CProcesadorPila::ContarTransiciones() {
  return SumarTransiciones([](CTransicion* t) {
    const CListaReglas* r = ReglasDe(t);
    return r ? r->GetCount() : 0;
  });
}

void CProcesadorPila::EscribirTransicion(CTransicion* t) {
  const CListaReglas* reglas = ReglasDe(t);
  if (!reglas) return;
  const std::string desde = std::to_string(IndiceDe(t->GetOrigen()));
  const std::string hacia = std::to_string(IndiceDe(t->GetDestino()));
  // From 0 to 1, reading a with Z on top, pushing A and Z and with no output, the entry is
  // "0\ta\tZ\t1\t2\tA\tZ\t0\t\n". Each pushed symbol takes a field of its own, so a reader needs
  // the count before them to find where the output starts.
  for (const CReglaPila* r : *reglas) {
    // The eight fields joined by tabs: from, input, top, to, the push count
    // and symbols, the output count and symbols.
    std::string& e = entrada_;
    e = desde;
    auto campo = [&e](std::string_view s) {
      e += '\t';
      e += s;
    };
    campo(r->GetEntrada().Std());
    campo(r->GetTope().Std());
    campo(hacia);
    campo(std::to_string(r->CantidadApilar()));
    // Added outside the loop over the symbols, so that an empty list still leaves its field in
    // place.
    e += '\t';
    bool primero = true;
    r->ParaCadaApilar([&](std::string_view s) {
      if (!primero) e += '\t';
      e += s;
      primero = false;
    });
    campo(std::to_string(r->CantidadSalida()));
    e += '\t';
    primero = true;
    r->ParaCadaSalida([&](std::string_view s) {
      if (!primero) e += '\t';
      e += s;
      primero = false;
    });
    e += '\n';
    AgregarTexto(e);
  }
}

// Empty fields take no place here: "a\t\tb" yields a and b as the first two tokens, where
// SepararCampos would put an empty field between them.
void CProcesadorPila::SepararCamposPila(const CString& linea,
                                        CString campos[6]) {
  CTokensTab tokens(linea);
  for (int k = 0; k < 6; ++k) {
    tokens.Siguiente(&campos[k]);
    campos[k] = Recortado(campos[k]);
  }
}

void CProcesadorPila::ProcesarResultado() {
  CProcesador::ProcesarResultado();
  std::vector<CString> lineas = ExtraerResultado();
  CString t[6];
  for (CString& l : lineas) {
    SepararCamposPila(l, t);
    l = NombreDeCampo(t[0]) + "\t" + t[2] + "\t" + NombreDeCampo(t[1]) + "\t" +
        t[3] + "\t" + t[4] + "\t" + t[5];
  }
  CEstado* inicial = documento->GetEstadoInicial();
  // Put in front so that DevolverInvertido leaves it at the end of the list. This also happens
  // when no result lines arrived.
  if (inicial) lineas.insert(lineas.begin(), inicial->GetNombre());
  DevolverInvertido(lineas);
}

CString CProcesadorPila::GetSalida() { return PalabraDeSalida(SextoCampo); }
