// The finite and pushdown machine documents: their elements, their loading
// from a machine file and the string operations they share. This file's
// external interface is docs/docautomata.h (internal).
#include "docs/docautomata.h"

#include <atomic>
#include <climits>
#include <unordered_set>

#include "docs/maquina.h"
#include "plataforma/cambios.h"
#include "procesadores/procesador.h"

// Builds finite and pushdown automata in memory from a line reader and hands them to a processor
// that constructs their definition. Cargar reads the header first, because its counts bound the
// loops over states, transitions and alphabets in the body. States and transitions become elements
// of one owned list, and a queue turns the state ids in each transition into pointers through an
// id index shared with GetEstado. The derived documents override the steps whose layout differs,
// chiefly the label, and the pushdown one parses each rule from a line of tokens.
const char kPalabraVacia[] = "\x80";

// ---------------------------------------------------------------------------
// Shared string operations

CString Unir(const CStringList& lista, const CString& separador) {
  CString r;
  bool primero = true;
  for (const CString& s : lista) {
    // A flag rather than a test for empty r, so an empty first item still gets its separator: ""
    // and "a" joined with "," give ",a".
    if (!primero) r += separador;
    r += s;
    primero = false;
  }
  return r;
}

// ---------------------------------------------------------------------------
// Elements

namespace {

// Unsigned so that running past INT_MAX wraps instead of overflowing.
std::atomic<unsigned> contadorDeIds{0};

}  // namespace

// fetch_add returns the value before the increment, so the first element gets 0. Being atomic, it
// gives distinct ids even to elements created on different threads.
CComponente::CComponente() : id(static_cast<int>(contadorDeIds.fetch_add(1))) {}

CComponente::~CComponente() = default;

void CComponente::SetDocumento(CDocAutomata* doc) { documento = doc; }
bool CComponente::EsEstado() const { return false; }
bool CComponente::EsTransicion() const { return false; }
bool CComponente::EsEtiqueta() const { return false; }

// Reads the counter without advancing it, so the answer holds only until another element is
// constructed.
int CComponente::ProximoId() { return static_cast<int>(contadorDeIds.load()); }

CEstado::CEstado() = default;
CEstado::~CEstado() = default;
bool CEstado::EsEstado() const { return true; }

CTransicion::CTransicion() = default;

CTransicion::~CTransicion() { delete etiqueta; }

void CTransicion::SetDocumento(CDocAutomata* doc) {
  CComponente::SetDocumento(doc);
  // AgregarTransicion attaches the label before the transition has a document; this call is what
  // later gives the label its own.
  if (etiqueta) etiqueta->SetDocumento(doc);
}

bool CTransicion::EsTransicion() const { return true; }

void CTransicion::SetEtiqueta(CEtiqueta* e) {
  // Setting the label already held must not destroy it; passing null destroys the old one and
  // leaves none.
  if (e != etiqueta) delete etiqueta;
  etiqueta = e;
  if (etiqueta) etiqueta->SetDocumento(documento);
}

CEtiqueta::CEtiqueta() = default;
CEtiqueta::~CEtiqueta() = default;
bool CEtiqueta::EsEtiqueta() const { return true; }
bool CEtiqueta::EsMultiple() const { return false; }
CString CEtiqueta::GetTexto() const { return CString(); }

// Asks the document on each call, so the text of a label follows a later SetTraductor.
bool CEtiqueta::DocumentoEsTraductor() const {
  return documento && documento->EsTraductor();
}

namespace {

// The strings f gives, joined with the separator.
template <class Recorrer>
std::string Juntar(Recorrer recorrer, std::string_view separador) {
  std::string r;
  bool primero = true;
  recorrer([&](std::string_view s) {
    if (!primero) r += separador;
    r += s;
    primero = false;
  });
  return r;
}

// The symbols concatenated; "€" when that is empty.
template <class Recorrer>
CString PegadoOVacio(Recorrer recorrer, bool recortar) {
  CString r(Juntar(recorrer, ""));
  // Trimming comes before the empty test, so a text of nothing but blanks also becomes the
  // empty-word mark.
  if (recortar) r.Trim();
  return r.IsEmpty() ? CString(kPalabraVacia) : r;
}

}  // namespace

CEtiquetaFinito::CEtiquetaFinito() = default;
CEtiquetaFinito::~CEtiquetaFinito() = default;

// In a translator, symbols a and b with translations x and y give "a,b | xy".
CString CEtiquetaFinito::GetTexto() const {
  CString r = CantidadSimbolos() == 0
                  ? CString(kPalabraVacia)
                  : CString(Juntar([&](auto f) { ParaCadaSimbolo(f); }, ","));
  if (DocumentoEsTraductor())
    r += " | " + PegadoOVacio([&](auto f) { ParaCadaTraduccion(f); }, true);
  return r;
}

CEtiquetaPila::CEtiquetaPila() = default;

CEtiquetaPila::~CEtiquetaPila() {
  for (CReglaPila* r : reglas) delete r;
}

bool CEtiquetaPila::EsMultiple() const { return reglas.GetCount() > 1; }

CString CEtiquetaPila::GetTexto() const {
  bool traductor = DocumentoEsTraductor();
  CString r;
  bool primera = true;
  for (const CReglaPila* regla : reglas) {
    if (!primera) r += "\n";
    primera = false;
    r += regla->GetEntrada() + ", " + regla->GetTope() + " | ";
    // Only the pop flag yields the mark here; a rule that pushes A and then Z shows "AZ".
    r += regla->EsDesapilar()
             ? CString(kPalabraVacia)
             : CString(Juntar([&](auto f) { regla->ParaCadaApilar(f); }, ""));
    if (traductor)
      r += " , " +
           PegadoOVacio([&](auto f) { regla->ParaCadaSalida(f); }, false);
  }
  return r;
}

// ---------------------------------------------------------------------------
// CDocAutomata

CDocAutomata::CDocAutomata() = default;

CDocAutomata::~CDocAutomata() {
  // The processor is bound to this document, so it goes while the elements still exist.
  delete procesador;
  for (CComponente* e : elementos) delete e;
}

// Walks the list instead of trusting cantidadEstados, which is the header's figure and can exceed
// what a short file supplied.
int CDocAutomata::CantidadEstados() {
  int n = 0;
  for (CComponente* e : elementos)
    if (e->EsEstado()) ++n;
  return n;
}

int CDocAutomata::CantidadTransiciones() {
  int n = 0;
  for (CComponente* e : elementos)
    if (e->EsTransicion()) ++n;
  return n;
}

// Reads the fixed start of a record: a skipped line, both state ids and the label count. A
// non-null result from CargarEtiqueta means that t is already in elementos and owned there, so
// only the null case may delete it.
void CDocAutomata::CargarTransicion(CLectorLineas& lector) {
  CTransicion* t = new CTransicion();
  lector.Ignorar();
  int idOrigen = lector.LeerNumero();
  int idDestino = lector.LeerNumero();
  int cantidad = lector.LeerNumero();
  // A kind without labels keeps no transition.
  if (!CargarEtiqueta(idOrigen, idDestino, cantidad, t, lector)) delete t;
}

void CDocAutomata::Cargar(CLectorLineas& lector) {
  CargarEncabezado(lector);
  CargarCuerpo(lector);
  // CargarTransiciones already links what it reads; this covers transitions that a derived body
  // adds outside it.
  EnlazarPendientes();
  // The transitions are linked: a later GetEstado builds the index again.
  estadoPorId_.Vaciar();
  // Has to be reset along with the table: a count still equal to the list length would make
  // ActualizarIndice skip the rebuild, and GetEstado would find nothing.
  indexados_ = 0;
}

void CDocAutomata::CargarEncabezado(CLectorLineas& lector) {
  lector.Ignorar();
  cantidadEstados = lector.LeerNumero();
  cantidadTransiciones = lector.LeerNumero();
  esTraductor = lector.LeerBandera() ? 1 : 0;
  tamanoAlfabeto = lector.LeerNumero();
  tamanoAlfabetoTraduccion = lector.LeerNumero();
}

// Each section follows one skipped line; CargarTransiciones skips its own. States must be read
// before transitions, since linking starts while transitions are still being read and an id
// without a state links to null.
void CDocAutomata::CargarCuerpo(CLectorLineas& lector) {
  lector.Ignorar();
  // A count larger than the file creates no records past its end.
  for (int i = 0; i < cantidadEstados && lector.QuedanLineas(); ++i)
    CargarEstado(lector);
  CargarTransiciones(lector, cantidadTransiciones);
  lector.Ignorar();
  LeerLista(lector, tamanoAlfabeto, &alfabeto, false);
  lector.Ignorar();
  LeerLista(lector, tamanoAlfabetoTraduccion, &alfabetoTraduccion, false);
}

// A state takes six lines: id, name, initial flag, final flag and two that are skipped.
void CDocAutomata::CargarEstado(CLectorLineas& lector) {
  int id = lector.LeerNumero();
  CString nombre = lector.LeerValor();
  bool inicial = lector.LeerBandera();
  bool final = lector.LeerBandera();
  lector.Ignorar();
  lector.Ignorar();
  CEstado* e = new CEstado();
  e->SetFinal(final);
  // Must precede AgregarElemento, which indexes the state under the id it has at that moment.
  e->SetId(id);
  e->SetInicial(inicial);
  e->SetNombre(nombre);
  AgregarElemento(e);
}

void CDocAutomata::CargarTransiciones(CLectorLineas& lector, int n) {
  lector.Ignorar();
  for (int i = 0; i < n && lector.QuedanLineas(); ++i) CargarTransicion(lector);
  EnlazarPendientes();
}

CEtiqueta* CDocAutomata::CargarEtiqueta(int, int, int, CTransicion*,
                                        CLectorLineas&) {
  return nullptr;
}

void CDocAutomata::GenerarDefinicion() {
  delete procesador;
  // Cleared before the new one is made, so that an exception in CrearProcesador does not leave a
  // dangling pointer for the destructor to delete again.
  procesador = nullptr;
  procesador = CrearProcesador();
  procesador->ConstruirDefinicion();
}

CEstado* CDocAutomata::GetEstadoInicial() {
  for (CComponente* e : elementos)
    if (e->EsEstado() && static_cast<CEstado*>(e)->EsInicial())
      return static_cast<CEstado*>(e);
  return nullptr;
}

void CDocAutomata::ActualizarIndice() {
  // Equal lengths count as up to date, which keeps the repeated calls during loading down to one
  // comparison.
  if (indexados_ == elementos.GetCount()) return;
  estadoPorId_.Vaciar();
  for (CComponente* e : elementos)
    if (e->EsEstado())
      estadoPorId_.Insertar(e->GetId(), static_cast<CEstado*>(e));
  indexados_ = elementos.GetCount();
}

CEstado* CDocAutomata::GetEstado(int id) {
  ActualizarIndice();
  CEstado* const* e = estadoPorId_.Buscar(id);
  return e ? *e : nullptr;
}

void CDocAutomata::AgregarElemento(CComponente* e) {
  // This and the change count must be taken before AddTail, which alters both the length and the
  // count they are compared with.
  bool alDia = indexados_ == elementos.GetCount();
  const bool contados = CambiosDeLista::De(elementos) == cambiosAgregados_;
  elementos.AddTail(e);
  e->SetDocumento(this);
  const bool estado = e->EsEstado();
  // Once the list has been changed elsewhere, the stored change count is no longer advanced, so
  // EstadosAgregados keeps answering -1.
  if (contados) {
    estadosAgregados_ += estado ? 1 : 0;
    cambiosAgregados_ = CambiosDeLista::De(elementos);
  }
  if (!alDia) return;  // rebuilt on the next lookup
  if (estado) estadoPorId_.Insertar(e->GetId(), static_cast<CEstado*>(e));
  // Counts elements of every kind, not just states, because it is compared with the length of the
  // whole list.
  ++indexados_;
}

int CDocAutomata::EstadosAgregados() const {
  return CambiosDeLista::De(elementos) == cambiosAgregados_ ? estadosAgregados_
                                                            : -1;
}

void CDocAutomata::LeerLista(CLectorLineas& lector, int cantidad,
                             CStringList* lista, bool sinRepetir) {
  std::unordered_set<CString, CStringHash> vistos;
  // Seeds the set with what the list already holds. For a stack alphabet that has Z, the lines Z,
  // A, A add only A.
  if (sinRepetir)
    for (const CString& s : *lista) vistos.insert(s);
  for (int i = 0; i < cantidad && lector.QuedanLineas(); ++i) {
    CString s = lector.LeerCruda();
    // The insertion runs only when repetitions are unwanted; its second member is true for a
    // string not seen before.
    if (!sinRepetir || vistos.insert(s).second) lista->AddTail(s);
  }
}

void CDocAutomata::AgregarTransicion(CTransicion* t, int idOrigen,
                                     int idDestino, CEtiqueta* etiqueta) {
  // The label goes in first so that AgregarElemento, through SetDocumento, reaches it as well.
  t->SetEtiqueta(etiqueta);
  AgregarElemento(t);
  // Transitions name states at random: the table outgrows the cache on
  // large files, so its lines are fetched now and read a few records later.
  ActualizarIndice();
  estadoPorId_.Anticipar(idOrigen);
  estadoPorId_.Anticipar(idDestino);
  // Queuing this transition can release an earlier one to Enlazar, whose index entries have had
  // time to arrive.
  enlacesPendientes_.Poner({t, idOrigen, idDestino},
                           [this](const CEnlacePendiente& e) { Enlazar(e); });
}

void CDocAutomata::Enlazar(const CEnlacePendiente& e) {
  e.transicion->SetOrigen(GetEstado(e.idOrigen));
  e.transicion->SetDestino(GetEstado(e.idDestino));
}

void CDocAutomata::EnlazarPendientes() {
  enlacesPendientes_.Vaciar([this](const CEnlacePendiente& e) { Enlazar(e); });
}

// ---------------------------------------------------------------------------
// CDocFinito

CDocFinito::CDocFinito() = default;
CDocFinito::~CDocFinito() = default;

CProcesador* CDocFinito::CrearProcesador() {
  return new CProcesadorFinito(this);
}

CEtiqueta* CDocFinito::CargarEtiqueta(int idOrigen, int idDestino, int cantidad,
                                      CTransicion* transicion,
                                      CLectorLineas& lector) {
  CEtiquetaFinito* etiqueta = new CEtiquetaFinito();
  for (int i = 0; i < cantidad && lector.QuedanLineas(); ++i) {
    CString s = lector.LeerValor();
    s.Trim();
    // A blank line uses up one of the cantidad lines but adds no symbol: "a" and a blank line give
    // a label with just a. A label left without symbols stands for the empty word.
    if (!s.IsEmpty()) etiqueta->AgregarSimbolo(s);
  }
  // This count is read for every finite label, translator or not, so the reader stays aligned with
  // the next record.
  int m = lector.LeerNumero();
  for (int i = 0; i < m && lector.QuedanLineas(); ++i)
    etiqueta->AgregarTraduccion(lector.LeerRecortada());
  AgregarTransicion(transicion, idOrigen, idDestino, etiqueta);
  return etiqueta;
}

// ---------------------------------------------------------------------------
// CDocPila

CDocPila::CDocPila() = default;
CDocPila::~CDocPila() = default;

CProcesador* CDocPila::CrearProcesador() { return new CProcesadorPila(this); }

void CDocPila::CargarEncabezado(CLectorLineas& lector) {
  CDocAutomata::CargarEncabezado(lector);
  tamanoAlfabetoPila = lector.LeerNumero();
  // Runs before the body, so the symbol is already in alfabetoPila when LeerLista adds the file's
  // symbols, and it is not entered twice.
  SetSimboloInicialPila(lector.LeerValor());
}

void CDocPila::CargarCuerpo(CLectorLineas& lector) {
  CDocAutomata::CargarCuerpo(lector);
  lector.Ignorar();
  LeerLista(lector, tamanoAlfabetoPila, &alfabetoPila, true);
}

CEtiqueta* CDocPila::CargarEtiqueta(int idOrigen, int idDestino, int cantidad,
                                    CTransicion* transicion,
                                    CLectorLineas& lector) {
  CEtiquetaPila* etiqueta = new CEtiquetaPila();
  // Each parsed rule passes to the label, which deletes it. The header must have been read by now,
  // since ParsearRegla copies the translator flag.
  for (int i = 0; i < cantidad && lector.QuedanLineas(); ++i)
    etiqueta->GetReglas().AddTail(ParsearRegla(lector.LeerValor()));
  AgregarTransicion(transicion, idOrigen, idDestino, etiqueta);
  return etiqueta;
}

void CDocPila::SetSimboloInicialPila(const CString& s) {
  if (alfabetoPila.Find(s)) return;
  // The old symbol is looked up before simboloInicialPila is overwritten. With alphabet Z, A and
  // initial Z, setting X leaves A, X; setting A instead returns above with Z still initial.
  POSITION p = alfabetoPila.Find(simboloInicialPila);
  if (p) alfabetoPila.RemoveAt(p);
  simboloInicialPila = s;
  alfabetoPila.AddTail(s);
}

namespace {

// The tokens of a rule text: runs of characters other than blank and tab.
class CTokensRegla {
 public:
  explicit CTokensRegla(const CString& texto) : s_(texto.Std()) {}
  // Also moves past leading blanks, so Siguiente can take i_ as the start of a token.
  bool Quedan() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    return i_ < s_.size();
  }
  // The next token, "" when the text has no more.
  CString Siguiente() {
    if (!Quedan()) return CString();
    size_t inicio = i_;
    while (i_ < s_.size() && s_[i_] != ' ' && s_[i_] != '\t') ++i_;
    return CString(s_.substr(inicio, i_ - inicio));
  }
  // Up to cantidad tokens, each to agregar: only those the text holds.
  template <class F>
  void Leer(int cantidad, F agregar) {
    // The count is only an upper limit: 5 with two tokens left makes two calls, and zero or less
    // makes none.
    for (int i = 0; i < cantidad && Quedan(); ++i) agregar(Siguiente());
  }

 private:
  // Refers to the caller's text without copying it, so that text must outlive the tokenizer.
  const std::string& s_;
  size_t i_ = 0;
};

}  // namespace

// Consumes tokens strictly in order. In "a Z w 2 A Z s 1 x" the input is a, the top Z, w is a
// word, 2 counts the pushed A and Z, s separates, and 1 counts the output x.
CReglaPila* CDocPila::ParsearRegla(const CString& texto) {
  CReglaPila* r = new CReglaPila();
  r->SetTraductor(esTraductor != 0);
  CTokensRegla tokens(texto);
  r->SetEntrada(tokens.Siguiente());
  r->SetTope(tokens.Siguiente());
  // The comparison consumes the third token either way. A pop has no push count, so the separator
  // follows at once, as in "a Z DESAPILAR s 0".
  if (tokens.Siguiente() == "DESAPILAR") {
    r->SetDesapilar(true);
  } else {
    tokens.Leer(EnteroDeTexto(tokens.Siguiente()),
                [r](const CString& s) { r->AgregarApilar(s); });
  }
  tokens.Siguiente();  // separator word
  // Output symbols are read whatever the translator flag says; GetTexto decides whether they are
  // shown.
  tokens.Leer(EnteroDeTexto(tokens.Siguiente()),
              [r](const CString& s) { r->AgregarSalida(s); });
  return r;
}
