// The check of machine files against the layout the simulator writes.
// This file's external interface is cli/avisos.h.
#include "cli/avisos.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/comun.h"
#include "cli/definicion.h"
#include "docs/tablaporid.h"
#include "plataforma/archivo.h"
#include "plataforma/paginasgrandes.h"
#include "plataforma/texto.h"

namespace {

// The blanks that CString::Trim takes off.
bool EsBlanco(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string Recortado(std::string_view s) { return std::string(Recortada(s)); }

// A label compared loosely: ASCII letters in lower case, the Spanish
// accented letters (Windows-1252) without their accents, blanks trimmed and
// each run of blanks made one space. Hand-typed labels then still match.
std::string Normal(std::string_view s) {
  // Each byte other than a blank as it is compared.
  static const auto kTabla = [] {
    std::array<char, 256> t;
    for (int b = 0; b < 256; ++b) {
      char c = static_cast<char>(b);
      t[b] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const std::pair<unsigned char, char> kSinAcento[] = {
        {0xE1, 'a'}, {0xE9, 'e'}, {0xED, 'i'}, {0xF3, 'o'}, {0xFA, 'u'},
        {0xC1, 'a'}, {0xC9, 'e'}, {0xCD, 'i'}, {0xD3, 'o'}, {0xDA, 'u'},
        {0xF1, 'n'}, {0xD1, 'n'}, {0xFC, 'u'}, {0xDC, 'u'}};
    for (const auto& a : kSinAcento) t[a.first] = a.second;
    return t;
  }();
  std::string r;
  r.reserve(s.size());
  for (char c : Recortada(s)) {
    if (!EsBlanco(c))
      r += kTabla[static_cast<unsigned char>(c)];
    else if (r.back() != ' ')  // not first: the text is trimmed
      r += ' ';
  }
  return r;
}

// What the loaders take from a value line (ValorDeLinea).
std::string ValorDe(std::string_view linea) {
  return std::string(VistaDelValor(linea));
}

// The number the loaders read from a value; *entero tells whether the whole
// value is that number (digits after an optional sign, within int range).
int NumeroDe(std::string_view v, bool* entero) {
  int usados;
  const int n = EnteroDeVista(v, &usados);
  const size_t signo = !v.empty() && (v[0] == '+' || v[0] == '-') ? 1 : 0;
  const size_t cifras = v.find_first_not_of('0', signo);
  // Not clamped: at most ten significant digits, and the same value back.
  *entero = usados == static_cast<int>(v.size());
  if (*entero && cifras != std::string::npos) {
    *entero = v.size() - cifras <= 10;
    long long valor = 0;
    for (size_t i = cifras; *entero && i < v.size(); ++i)
      valor = valor * 10 + (v[i] - '0');
    *entero = *entero && valor == std::llabs(n);
  }
  return n;
}

// A line the layout expects: its label (normalised) and how it is shown.
struct CCampo {
  const char* etiqueta;
  const char* muestra;  // UTF-8
};

using CEtiquetas = std::vector<std::string>;

// Labels of the finite and pushdown layouts.
const CCampo kTipo{"tipo", "Tipo: …"};
const CCampo kEstados{"estados", "Estados: N"};
const CCampo kTransiciones{"transiciones", "Transiciones: N"};
const CCampo kTraductor{"es traductor", "Es traductor: Si|No"};
const CCampo kAlfabeto{"tamano alfabeto", "Tamaño alfabeto: N"};
const CCampo kAlfabetoTraduccion{"tamano alfabeto traduccion",
                                 "Tamaño alfabeto traducción: N"};
const CCampo kAlfabetoPila{"tamano alfabeto pila", "Tamaño alfabeto pila: N"};
const CCampo kInicialPila{"simbolo inicial pila", "Símbolo inicial pila: S"};
const CCampo kDescripcionEstados{"descripcion de estados",
                                 "Descripción de estados:"};
const std::vector<CCampo> kRegistroEstado = {
    {"id", "Id: N"},
    {"nombre", "Nombre: …"},
    {"inicial", "Inicial: Si|No"},
    {"final", "Final: Si|No"},
    {"descripcion visual", "Descripción visual:"},
    {"posicion", "Posición: (x, y)"}};
const CCampo kDescripcionTransiciones{"descripcion de transiciones",
                                      "Descripción de Transiciones:"};
const std::vector<CCampo> kRegistroTransicion = {
    {"transicion", "Transición: N"},
    {"id.origen", "Id.Origen: N"},
    {"id.destino", "Id.Destino: N"},
    {"etiquetas", "Etiquetas: N"}};
const CCampo kTraduccion{"traduccion", "Traduccion: N"};
const std::vector<CCampo> kVisualTransicion = {
    {"posicion", "Posición: (x, y)"},
    {"descripcion visual", "Descripción Visual:"},
    {"conector origen", "Conector origen: (x, y)"},
    {"conector destino", "Conector destino: (x, y)"},
    {"es directa", "Es directa: Si|No"}};
const std::vector<CCampo> kCurvaTransicion = {
    {"bezier origen", "Bezier Origen: (x, y)"},
    {"bezier destino", "Bezier Destino: (x, y)"}};
const CCampo kAlfabetoReconocido{"alfabeto reconocido", "Alfabeto reconocido:"};
const CCampo kAlfabetoTraducido{"alfabeto traduccion", "Alfabeto traducción:"};
const CCampo kAlfabetoDePila{"alfabeto pila", "Alfabeto pila:"};

// Labels of the Turing-machine layout.
const CCampo kCintas{"cantidad de cintas", "Cantidad de cintas: N"};
const CCampo kTituloEstados{"estados", "Estados:"};
const CCampo kTituloCintas{"cintas", "Cintas:"};
const CCampo kTituloTransiciones{"transiciones", "Transiciones:"};
const CCampo kTituloAlfabeto{"alfabeto", "Alfabeto:"};
const CCampo kEstadoFinal{"estado final", "Estado final: …"};
const CCampo kSubmodulos{"submodulos", "Submódulos:"};
const CCampo kCantidad{"cantidad", "Cantidad: N"};

// Whether a label is one the layouts use, so that a line carrying it is
// some other line of the file and not the expected one under another label
// (labels are free text to the loaders).
bool EsConocida(const std::string& etiqueta) {
  static const std::set<std::string> kConocidas = [] {
    std::set<std::string> r;
    for (const CCampo* c : {&kTipo,
                            &kEstados,
                            &kTransiciones,
                            &kTraductor,
                            &kAlfabeto,
                            &kAlfabetoTraduccion,
                            &kAlfabetoPila,
                            &kInicialPila,
                            &kDescripcionEstados,
                            &kDescripcionTransiciones,
                            &kTraduccion,
                            &kAlfabetoReconocido,
                            &kAlfabetoTraducido,
                            &kAlfabetoDePila,
                            &kCintas,
                            &kTituloCintas,
                            &kTituloAlfabeto,
                            &kEstadoFinal,
                            &kSubmodulos,
                            &kCantidad})
      r.insert(c->etiqueta);
    for (const auto* v : {&kRegistroEstado, &kRegistroTransicion,
                          &kVisualTransicion, &kCurvaTransicion})
      for (const CCampo& c : *v) r.insert(c.etiqueta);
    return r;
  }();
  return kConocidas.count(etiqueta) > 0 ||
         etiqueta.compare(0, 9, "etiqueta ") == 0 ||
         etiqueta.compare(0, 6, "regla ") == 0;
}

// The lines of a text held in one string: a file of short lines costs its
// bytes and an offset a line, not a list node a line. Both grow with the
// file, so large ones sit on huge pages.
struct CLineasCompactas {
  // the lines, without their line ends
  std::basic_string<char, std::char_traits<char>, CReservaGrande<char>> texto;
  // Line k is [Inicio(k), Inicio(k + 1)). The offsets take 32 bits while
  // the text fits them, half the table of a file of short lines; 64 past
  // that (then only anchos holds them).
  std::vector<uint32_t, CReservaGrande<uint32_t>> inicios{0};
  std::vector<size_t, CReservaGrande<size_t>> anchos;
  size_t Inicio(size_t k) const {
    return anchos.empty() ? inicios[k] : anchos[k];
  }
  size_t Cantidad() const {
    return (anchos.empty() ? inicios.size() : anchos.size()) - 1;
  }
  // Room for this many more lines of a text of this many bytes.
  void Reservar(size_t lineas, size_t bytes) {
    if (bytes > UINT32_MAX) Ensanchar();
    if (anchos.empty())
      inicios.reserve(inicios.size() + lineas);
    else
      anchos.reserve(anchos.size() + lineas);
  }
  // The line that ended at fin is followed by another.
  void Cortar(size_t fin) {
    if (anchos.empty() && fin > UINT32_MAX) Ensanchar();
    if (anchos.empty())
      inicios.push_back(static_cast<uint32_t>(fin));
    else
      anchos.push_back(fin);
  }
  // From 32-bit offsets to 64.
  void Ensanchar() {
    if (!anchos.empty()) return;
    anchos.assign(inicios.begin(), inicios.end());
    decltype(inicios)().swap(inicios);
  }
  void Agregar(const std::string& linea) {
    texto += linea;
    Cortar(texto.size());
  }
  // The line holding byte p of the text.
  size_t LineaDe(size_t p) const {
    auto en = [p](const auto& v) {
      return static_cast<size_t>(std::upper_bound(v.begin(), v.end(), p) -
                                 v.begin() - 1);
    };
    return anchos.empty() ? en(inicios) : en(anchos);
  }
  std::string_view Linea(size_t k) const {
    const size_t i = Inicio(k);
    return std::string_view(texto).substr(i, Inicio(k + 1) - i);
  }
  // Line k's label, normalised: "" when it has no colon.
  std::string Etiqueta(size_t k) const {
    const std::string_view l = Linea(k);
    const size_t dos = l.find(':');
    return dos == std::string_view::npos ? std::string()
                                         : Normal(l.substr(0, dos));
  }
};

class CRevisor {
 public:
  CRevisor(const CLineasCompactas& lineas, bool registros)
      : lineas_(lineas), cantidad_(lineas.Cantidad()), registros_(registros) {}

  CRevision Revisar() {
    if (cantidad_ == 0) return r_;
    const std::string tipo = ValorDe(L(0));
    if (tipo == "Finito") Automata(false);
    if (tipo == "Pila") Automata(true);
    if (tipo == "Maquina de Turing") Turing();
    std::stable_sort(
        r_.avisos.begin(), r_.avisos.end(),
        [](const CAviso& a, const CAviso& b) { return a.linea < b.linea; });
    return r_;
  }

 private:
  bool Fin() const { return i_ >= cantidad_; }
  // The label of the line here, worked out once per line.
  const std::string& Etiqueta() const {
    if (etiquetaDe_ != i_) {
      etiqueta_ = lineas_.Etiqueta(i_);
      etiquetaDe_ = i_;
    }
    return etiqueta_;
  }
  bool Es(std::string_view e) const { return !Fin() && Etiqueta() == e; }
  bool EsUna(const CEtiquetas& es) const {
    return !Fin() && std::find(es.begin(), es.end(), Etiqueta()) != es.end();
  }
  void Avisar(long indice, const std::string& texto) {
    r_.avisos.push_back({static_cast<int>(indice) + 1, texto});
  }
  // A line as the warnings quote it: trimmed, and cut after 60 bytes.
  std::string Cita(long indice) const {
    std::string l = Recortado(L(static_cast<size_t>(indice)));
    if (l.size() > 60) l = l.substr(0, 60) + "\x85";
    return "«" + AUtf8(CString(l)) + "»";
  }

  // The line labelled c is expected here: the index of the line taken for
  // it, or -1 when it is missing. It is missing when the file ends or the
  // line here is one that may follow it; any other line is taken for it,
  // with a warning when its label belongs to another line of the layout.
  long Tomar(const CCampo& c, const CEtiquetas& siguientes) {
    if (Es(c.etiqueta)) return static_cast<long>(i_++);
    const std::string falta = std::string("falta la línea «") + c.muestra + "»";
    if (Fin()) {
      Avisar(static_cast<long>(i_), falta + " (el archivo se acaba antes)");
      return -1;
    }
    if (EsUna(siguientes)) {
      Avisar(static_cast<long>(i_),
             falta + ": la lectura toma cada línea siguiente por la anterior");
      return -1;
    }
    if (EsConocida(Etiqueta()))
      Avisar(static_cast<long>(i_),
             std::string("se esperaba «") + c.muestra + "» y la línea dice " +
                 Cita(static_cast<long>(i_)) + ": la lectura la toma por esa");
    return static_cast<long>(i_++);
  }

  // A record's fields and, for each, the labels that show it missing: those
  // of the fields after it, of the first field (another record) and the
  // labels in despues (what may follow the record).
  struct CRegistro {
    const std::vector<CCampo>& campos;
    std::vector<CEtiquetas> siguientes;
    CEtiquetas etiquetas;  // of every field
    CRegistro(const std::vector<CCampo>& c, const CEtiquetas& despues)
        : campos(c) {
      for (size_t k = 0; k < campos.size(); ++k) {
        CEtiquetas s = despues;
        for (size_t j = k + 1; j < campos.size(); ++j)
          s.push_back(campos[j].etiqueta);
        if (k > 0) s.push_back(campos[0].etiqueta);
        siguientes.push_back(std::move(s));
        etiquetas.push_back(campos[k].etiqueta);
      }
    }
  };

  // The lines of a record, each by Tomar; -1 for the missing ones.
  std::vector<long> Registro(const CRegistro& registro) {
    std::vector<long> r(registro.campos.size());
    for (size_t k = 0; k < r.size(); ++k)
      r[k] = Tomar(registro.campos[k], registro.siguientes[k]);
    return r;
  }

  // The number of a line taken (0 for a missing one), warning when it is
  // not one.
  int NumeroEn(long indice) {
    if (indice < 0) return 0;
    bool entero;
    int n = NumeroDe(VistaDelValor(L(static_cast<size_t>(indice))), &entero);
    if (!entero)
      Avisar(indice, Cita(indice) + " no lleva un número entero: se lee como " +
                         std::to_string(n));
    return n;
  }
  int Numero(const CCampo& c, const CEtiquetas& siguientes, long* indice) {
    *indice = Tomar(c, siguientes);
    return NumeroEn(*indice);
  }

  bool BanderaEn(long indice) {
    if (indice < 0) return false;
    const std::string_view v = VistaDelValor(L(static_cast<size_t>(indice)));
    if (v != "Si" && v != "No")
      Avisar(indice, Cita(indice) + " no dice Si ni No: se lee como No");
    return v == "Si";
  }

  // A count against what the file holds; que names what is counted, in the
  // singular and the plural. Past the last section, blank lines at the end
  // of the file may be counted or not.
  void Contar(long indice, int dicho, int hay,
              const std::pair<const char*, const char*>& que,
              int enBlanco = 0) {
    if (indice < 0 || (dicho >= hay - enBlanco && dicho <= hay)) return;
    Avisar(indice, Cita(indice) + " pero hay " + std::to_string(hay) + " " +
                       (hay == 1 ? que.first : que.second) +
                       ": la lectura lee " +
                       std::to_string(std::max(dicho, 0)));
  }

  // Consecutive lines [inicio, fin), walked by index.
  struct CTramo {
    size_t inicio, fin;
    struct Iterador {
      size_t k;
      size_t operator*() const { return k; }
      Iterador& operator++() {
        ++k;
        return *this;
      }
      bool operator!=(const Iterador& o) const { return k != o.k; }
    };
    Iterador begin() const { return {inicio}; }
    Iterador end() const { return {fin}; }
    size_t size() const { return fin - inicio; }
    size_t operator[](size_t j) const { return inicio + j; }
  };

  // The lines from here up to one labelled in fin (or the end of the file).
  CTramo Hasta(const CEtiquetas& fin) {
    const size_t inicio = i_;
    while (!Fin() && (fin.empty() || !EsUna(fin))) ++i_;
    return {inicio, i_};
  }
  // How many of those lines at the end of the file are blank.
  int BlancasAlFinal(const CTramo& lineas) const {
    int n = 0;
    for (size_t k = lineas.fin; k > lineas.inicio; --k, ++n)
      if (!Recortado(L(k - 1)).empty()) break;
    return n;
  }

  void Automata(bool pila) {
    Tomar(kTipo, {});
    long lEstados, lTransiciones, lAlfabeto, lTraduccion, lPila = -1;
    const int n = Numero(kEstados, {kTransiciones.etiqueta}, &lEstados);
    const int t = Numero(kTransiciones, {kTraductor.etiqueta}, &lTransiciones);
    r_.traductor = BanderaEn(Tomar(kTraductor, {kAlfabeto.etiqueta}));
    const int a = Numero(kAlfabeto, {kAlfabetoTraduccion.etiqueta}, &lAlfabeto);
    const int b =
        Numero(kAlfabetoTraduccion,
               {pila ? kAlfabetoPila.etiqueta : kDescripcionEstados.etiqueta},
               &lTraduccion);
    int s = 0;
    if (pila) {
      s = Numero(kAlfabetoPila, {kInicialPila.etiqueta}, &lPila);
      Tomar(kInicialPila, {kDescripcionEstados.etiqueta});
    }
    Tomar(kDescripcionEstados,
          {kRegistroEstado[0].etiqueta, kDescripcionTransiciones.etiqueta});
    Estados(n, lEstados);
    Tomar(kDescripcionTransiciones,
          {kRegistroTransicion[0].etiqueta, kAlfabetoReconocido.etiqueta});
    Transiciones(pila, t, lTransiciones);
    // "": a symbol line, which carries no label.
    Tomar(kAlfabetoReconocido, {kAlfabetoTraducido.etiqueta, ""});
    Contar(lAlfabeto, a,
           static_cast<int>(Hasta({kAlfabetoTraducido.etiqueta}).size()),
           {"símbolo en el alfabeto", "símbolos en el alfabeto"});
    Tomar(kAlfabetoTraducido, {kAlfabetoDePila.etiqueta, ""});
    const CTramo traduccion =
        Hasta(pila ? CEtiquetas{kAlfabetoDePila.etiqueta} : CEtiquetas{});
    Contar(lTraduccion, b, static_cast<int>(traduccion.size()),
           {"símbolo en el alfabeto de traducción",
            "símbolos en el alfabeto de traducción"},
           pila ? 0 : BlancasAlFinal(traduccion));
    if (pila) {
      Tomar(kAlfabetoDePila, {""});
      const CTramo simbolos = Hasta({});
      Contar(lPila, s, static_cast<int>(simbolos.size()),
             {"símbolo en el alfabeto de la pila",
              "símbolos en el alfabeto de la pila"},
             BlancasAlFinal(simbolos));
    }
  }

  void Estados(int n, long lEstados) {
    const CRegistro registro(kRegistroEstado,
                             {kDescripcionTransiciones.etiqueta});
    // Sized once (no rehashing, which moves every entry at random), for as
    // many records as are said and the rest of the file can hold.
    const size_t caben = (cantidad_ - i_) / registro.campos.size() + 1;
    const size_t previstos =
        std::min(static_cast<size_t>(std::max(n, 0)), caben);
    estados_.Reservar(previstos);
    // The line of each name's first state, by the name's hash.
    CTablaPorId<long, uint32_t> nombres;
    nombres.Reservar(previstos);
    // Both lookups of a record are random in tables that outgrow the
    // cache: their lines are fetched now and the records checked a few
    // records later, in order, so the first of each id and name still wins.
    struct CPendiente {
      long id, nombre;  // the lines, -1 when missing or not to check
      int valor;        // the id
      uint32_t clave;   // the name's hash
    };
    auto comprobar = [&](const CPendiente& p) {
      if (p.id >= 0) {
        if (const long* otro = estados_.Buscar(p.valor))
          Avisar(p.id, "el Id " + std::to_string(p.valor) +
                           " ya es del estado de la línea " +
                           std::to_string(*otro + 1) +
                           ": las transiciones van a aquel");
        else
          estados_.Insertar(p.valor, p.id);
      }
      if (p.nombre < 0) return;
      const std::string_view nombre = Valor(p.nombre);
      const long* otro = nombres.Poner(p.clave, p.nombre, [&](long linea) {
        return Valor(linea) == nombre;
      });
      if (otro)
        Avisar(p.nombre, "el nombre «" + AUtf8(CString(std::string(nombre))) +
                             "» ya es del estado de la línea " +
                             std::to_string(*otro + 1) + ": se le da otro");
    };
    CColaAnticipada<CPendiente> pendientes;
    int cantidad = 0;
    while (EsUna(registro.etiquetas)) {
      std::vector<long> v = Registro(registro);
      ++cantidad;
      CPendiente p{v[0], -1, NumeroEn(v[0]), 0};
      if (v[0] >= 0) {
        if (registros_) r_.idsEstados.push_back(p.valor);
        estados_.Anticipar(p.valor);
      }
      if (v[1] >= 0) {
        const std::string_view nombre = Valor(v[1]);
        if (nombre.empty()) {
          Avisar(v[1], "el estado no tiene nombre: se le da «q" +
                           std::to_string(p.valor) + "»");
        } else {
          p.nombre = v[1];
          p.clave =
              static_cast<uint32_t>(std::hash<std::string_view>()(nombre));
          nombres.Anticipar(p.clave);
        }
      }
      pendientes.Poner(p, comprobar);
      BanderaEn(v[2]);
      BanderaEn(v[3]);
    }
    pendientes.Vaciar(comprobar);
    Contar(lEstados, n, cantidad, {"estado", "estados"});
  }

  // The value of line k, as the loaders take it.
  std::string_view Valor(long k) const {
    return VistaDelValor(L(static_cast<size_t>(k)));
  }

  // A transition's state id, checked a few transitions later: the lookup
  // is random in a table that outgrows the cache, so its line is fetched
  // now. The warning still sorts by its line.
  struct CIdPendiente {
    long indice;
    int id;
  };
  void IdDeEstado(long indice, int id) {
    if (indice < 0) return;
    estados_.Anticipar(id);
    idsPendientes_.Poner({indice, id},
                         [this](const CIdPendiente& p) { ComprobarId(p); });
  }
  void ComprobarId(const CIdPendiente& p) {
    if (!estados_.Buscar(p.id))
      Avisar(p.indice, "ningún estado tiene el Id " + std::to_string(p.id) +
                           ": la transición queda sin ese estado");
  }

  // The label lines of a transition: "Etiqueta k: …" or, for a pushdown
  // automaton, "Regla k: …".
  bool EsLineaDeEtiqueta(bool pila) const {
    if (Fin()) return false;
    const std::string& e = Etiqueta();
    const std::string_view prefijo = pila ? "regla" : "etiqueta";
    return e.compare(0, prefijo.size(), prefijo) == 0 && e != "etiquetas";
  }

  void Transiciones(bool pila, int t, long lTransiciones) {
    // Where a transition's translation lines end: the next line of the
    // layout that carries a label.
    const CEtiquetas fin = {kRegistroTransicion[0].etiqueta,
                            kAlfabetoReconocido.etiqueta,
                            "posicion",
                            kRegistroTransicion[1].etiqueta,
                            kRegistroTransicion[2].etiqueta,
                            kRegistroTransicion[3].etiqueta,
                            kAlfabetoTraducido.etiqueta};
    const CRegistro registro(kRegistroTransicion,
                             {"etiqueta 0", "regla 0", kTraduccion.etiqueta,
                              kAlfabetoReconocido.etiqueta});
    const CRegistro visual(kVisualTransicion,
                           {kCurvaTransicion[0].etiqueta, fin[0], fin[1]});
    const CRegistro curva(kCurvaTransicion, {fin[0], fin[1]});
    int cantidad = 0;
    while (EsUna(registro.etiquetas)) {
      std::vector<long> v = Registro(registro);
      ++cantidad;
      CRegistroTransicion reg;
      reg.idOrigen = NumeroEn(v[1]);
      IdDeEstado(v[1], reg.idOrigen);
      reg.idDestino = NumeroEn(v[2]);
      IdDeEstado(v[2], reg.idDestino);
      const int c = NumeroEn(v[3]);
      int etiquetas = 0;
      for (; EsLineaDeEtiqueta(pila); ++etiquetas, ++i_) {
        if (pila) {
          Regla(static_cast<long>(i_));
        } else if (registros_) {
          std::string valor = ValorDe(L(i_));
          if (!valor.empty()) reg.entradas.push_back(CString(std::move(valor)));
        }
      }
      Contar(v[3], c, etiquetas,
             pila ? std::make_pair("regla", "reglas")
                  : std::make_pair("etiqueta", "etiquetas"));
      if (!pila) {
        long lTraduccion;
        const int m = Numero(kTraduccion, fin, &lTraduccion);
        CTramo salidas = Hasta(fin);
        // Past the last record, lines beyond the count are the alphabet's
        // when its heading is missing.
        const size_t contadas = static_cast<size_t>(std::max(m, 0));
        if (salidas.size() > contadas && !EsUna(registro.etiquetas) &&
            !Es("posicion")) {
          salidas.fin = salidas.inicio + contadas;
          i_ = salidas.fin;
        }
        if (registros_)
          for (size_t k : salidas)
            reg.salidas.push_back(CString(Recortado(L(k))));
        Contar(lTraduccion, m, static_cast<int>(salidas.size()),
               {"traducción", "traducciones"});
        if (m > 0) r_.traductor = true;
      }
      // The visual lines of a saved automaton.
      if (Es("posicion")) {
        std::vector<long> w = Registro(visual);
        if (w.back() >= 0 && BanderaEn(w.back()) == false) Registro(curva);
      }
      if (registros_) r_.transiciones.push_back(std::move(reg));
    }
    idsPendientes_.Vaciar([this](const CIdPendiente& p) { ComprobarId(p); });
    Contar(lTransiciones, t, cantidad, {"transición", "transiciones"});
  }

  // A pushdown rule: input, top, action word, [push count and symbols],
  // separator, output count and symbols.
  void Regla(long indice) {
    const std::string v = ValorDe(L(static_cast<size_t>(indice)));
    std::vector<std::string_view>& p = tokens_;
    p.clear();
    for (size_t i = 0; i < v.size();) {
      if (v[i] == ' ' || v[i] == '\t') {
        ++i;
        continue;
      }
      size_t f = v.find_first_of(" \t", i);
      if (f == std::string::npos) f = v.size();
      p.push_back(std::string_view(v).substr(i, f - i));
      i = f;
    }
    size_t k = 3;
    bool bien = p.size() >= 3;
    auto Cantidad = [&]() {
      bool entero = false;
      int n = k < p.size() ? NumeroDe(p[k], &entero) : 0;
      bien = bien && entero && n >= 0;
      k += 1 + static_cast<size_t>(std::max(n, 0));
    };
    if (bien && p[2] != "DESAPILAR") Cantidad();
    ++k;  // separator
    if (bien) Cantidad();
    if (!bien || k > p.size())
      Avisar(indice, "la regla " + Cita(indice) +
                         " no tiene las partes que pide (entrada, tope, "
                         "acción, símbolos, separador, salida): la lectura "
                         "completa lo que falta con vacíos o 0");
  }

  void Turing() {
    Tomar(kTipo, {});
    long lEstados, lTransiciones, lAlfabeto, lCintas, lCantidad;
    const int n = Numero(kEstados, {kTransiciones.etiqueta}, &lEstados);
    const int t = Numero(kTransiciones, {kAlfabeto.etiqueta}, &lTransiciones);
    const int a = Numero(kAlfabeto, {kCintas.etiqueta}, &lAlfabeto);
    const int cintas = Numero(kCintas, {kTituloEstados.etiqueta}, &lCintas);
    Tomar(kTituloEstados, {kTituloCintas.etiqueta, ""});
    Contar(lEstados, n,
           static_cast<int>(Hasta({kTituloCintas.etiqueta}).size()),
           {"línea de estado", "líneas de estados"});
    Tomar(kTituloCintas, {kTituloTransiciones.etiqueta, ""});
    Contar(lCintas, cintas,
           static_cast<int>(Hasta({kTituloTransiciones.etiqueta}).size()),
           {"cinta", "cintas"});
    Tomar(kTituloTransiciones, {});
    if (!Fin() && !Es(kTituloAlfabeto.etiqueta)) ++i_;  // column headings
    const CTramo filas = Hasta({kTituloAlfabeto.etiqueta});
    Contar(lTransiciones, t, static_cast<int>(filas.size()),
           {"transición", "transiciones"});
    const long maximo = 5L * std::max(cintas, 0) + 4;
    for (size_t k : filas) {
      const std::string_view linea = L(k);
      long campos =
          1 + static_cast<long>(std::count(linea.begin(), linea.end(), '\t'));
      if (!linea.empty() && linea.back() == '\t') --campos;
      if (campos < 3L * std::max(cintas, 0) + 3 || campos > maximo)
        Avisar(static_cast<long>(k),
               "la transición tiene " + std::to_string(campos) +
                   (campos == 1 ? " campo" : " campos") + " y con " +
                   std::to_string(cintas) +
                   (cintas == 1 ? " cinta" : " cintas") + " lleva de " +
                   std::to_string(3L * std::max(cintas, 0) + 3) + " a " +
                   std::to_string(maximo));
    }
    Tomar(kTituloAlfabeto, {kEstadoFinal.etiqueta, ""});
    Contar(lAlfabeto, a,
           static_cast<int>(Hasta({kEstadoFinal.etiqueta}).size()),
           {"símbolo en el alfabeto", "símbolos en el alfabeto"});
    Tomar(kEstadoFinal, {kSubmodulos.etiqueta});
    Tomar(kSubmodulos, {kCantidad.etiqueta});
    const int k = Numero(kCantidad, {}, &lCantidad);
    const CTramo submodulos = Hasta({});
    Contar(lCantidad, k, static_cast<int>(submodulos.size()),
           {"submódulo", "submódulos"}, BlancasAlFinal(submodulos));
    for (size_t j = 0; j < submodulos.size() && static_cast<int>(j) < k; ++j)
      if (L(submodulos[j]).find('\t') == std::string::npos)
        Avisar(static_cast<long>(submodulos[j]),
               "el submódulo " + Cita(static_cast<long>(submodulos[j])) +
                   " no separa su nombre de su archivo con un tabulador");
  }

  // Line k (from 0).
  std::string_view L(size_t k) const { return lineas_.Linea(k); }

  const CLineasCompactas& lineas_;  // held by the caller
  const size_t cantidad_;
  mutable std::string etiqueta_;  // of line etiquetaDe_
  mutable size_t etiquetaDe_ = static_cast<size_t>(-1);
  size_t i_ = 0;
  CRevision r_;
  const bool registros_;       // whether ids and transitions are kept in r_
  CTablaPorId<long> estados_;  // state id -> its first line
  CColaAnticipada<CIdPendiente> idsPendientes_;
  std::vector<std::string_view> tokens_;  // of the rule Regla reads
};

}  // namespace

namespace {

// PuedeLlevarLineasVisuales on lines at hand: the label is searched for in
// the text, and only the lines that hold it are read.
bool LineasVisuales(const CLineasCompactas& lineas) {
  if (lineas.Cantidad() < 2) return false;
  const long long desde = PrimeraLineaVisual(lineas.Linea(0), lineas.Linea(1));
  if (desde < 0 || desde >= static_cast<long long>(lineas.Cantidad()))
    return false;
  const std::string_view texto(lineas.texto);
  for (size_t p = lineas.Inicio(static_cast<size_t>(desde));
       (p = texto.find(kEtiquetaVisual, p)) != std::string_view::npos;) {
    // The line holding p (lines are joined without their ends, so a match
    // may run into the next line: that line's own matches come later).
    const size_t k = lineas.LineaDe(p);
    if (EsLineaVisual(lineas.Linea(k))) return true;
    p = lineas.Inicio(k + 1);
  }
  return false;
}

CRevision Revisar(const CLineasCompactas& lineas, bool registros,
                  bool soloFinitos) {
  if (lineas.Cantidad() == 0) return CRevision();
  const std::string tipo = ValorDe(lineas.Linea(0));
  if (tipo != "Finito" &&
      (soloFinitos || (tipo != "Pila" && tipo != "Maquina de Turing")))
    return CRevision();
  return CRevisor(lineas, registros).Revisar();
}

}  // namespace

CRevision RevisarLineas(const CStringList& lineas, bool registros) {
  CLineasCompactas compactas;
  for (const CString& l : lineas) compactas.Agregar(l.Std());
  return Revisar(compactas, registros, false);
}

CRevision RevisarArchivo(const std::string& ruta, bool registros,
                         bool soloFinitos) {
  // The file is read whole into its place and its line ends taken out
  // there, lines split as the archive reads them: no string or offset array
  // is grown by doubling, which would hold up to three times the file.
  CLineasCompactas lineas;
  CFile archivo(ruta.c_str(), CFile::modeRead);
  auto& t = lineas.texto;
  const size_t largo = static_cast<size_t>(archivo.GetLength());
  t.reserve(largo);
  // Read in pieces that stay in cache while their line feeds are counted:
  // the file's bytes cross memory once on the way in.
  std::vector<char> pieza(std::min<size_t>(largo, 1u << 18) + 1);
  size_t lineasLeidas = 0;
  while (t.size() < largo) {
    const size_t pedido = std::min(largo - t.size(), pieza.size());
    const UINT n = archivo.Read(pieza.data(), static_cast<UINT>(pedido));
    if (n == 0) break;
    lineasLeidas +=
        static_cast<size_t>(std::count(pieza.data(), pieza.data() + n, '\n'));
    t.append(pieza.data(), n);
  }
  archivo.Close();
  lineas.Reservar(lineasLeidas + 1, t.size());
  size_t escrito = 0;
  for (size_t i = 0; i < t.size();) {
    const size_t lf = t.find('\n', i);
    size_t fin = lf == std::string::npos ? t.size() : lf;
    // The archive takes one carriage return off a line that a line feed ends.
    const size_t largo =
        fin - i - (lf != std::string::npos && fin > i && t[fin - 1] == '\r');
    if (largo) std::memmove(&t[escrito], &t[i], largo);
    escrito += largo;
    lineas.Cortar(escrito);
    i = lf == std::string::npos ? t.size() : lf + 1;
  }
  t.resize(escrito);
  CRevision r = Revisar(lineas, registros, soloFinitos);
  r.lineasVisuales = LineasVisuales(lineas);
  return r;
}

std::string TextoDeAviso(const std::string& ruta, const CAviso& aviso) {
  return "«" + Utf8Saneado(ruta) + "», línea " + std::to_string(aviso.linea) +
         ": " + aviso.texto;
}
