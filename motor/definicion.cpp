// Reading a textual machine definition into the engine's compact form.
// This file's external interface is motor/definicion.h.
#include "motor/definicion.h"

#include <string>

#include "plataforma/texto.h"

namespace {

// Turns the text entries of a machine definition into a CMaquinaMotor in one forward pass over a
// shared cursor. The header comes first, and its counts and machine type decide which sections
// must follow, in what order and how many entries each one holds. Symbols are numbered by the
// machine's own table as they are met, so the reading order also fixes their numbers. Submodule
// calls are kept with their names during the pass and tied to module indices at the end. The first
// failure writes its message and travels up as false through each caller, leaving the machine
// partly filled.
const char kVacio[] = "\x80";

// The definition's entries, read front to back, with the position of the
// entry at hand (from 1) for the messages.
class CLector {
 public:
  CLector(const CStringList& definicion, CString* error) : error_(error) {
    // Pointers into the caller's list, not copies: the list must outlive the reader and stay
    // unchanged while it is read.
    for (const CString& e : definicion) entradas_.push_back(&e);
  }

  bool Fin() const { return siguiente_ >= entradas_.size(); }
  // The next entry without its line feed; "" past the end.
  CString Mirar() const {
    // An empty entry gives "" as well, so callers that must tell it from the end ask Fin first.
    if (Fin()) return "";
    CString e = *entradas_[siguiente_];
    int n = e.GetLength();
    if (n > 0 && e[n - 1] == '\n') e = e.Left(n - 1);
    return e;
  }
  // At the end this gives "" and leaves the cursor where it is, so repeated calls do no harm.
  CString Tomar() {
    CString e = Mirar();
    if (!Fin()) ++siguiente_;
    return e;
  }
  // Position of the entry still to be taken. At the end it is one past the count (11 after 10
  // entries), which makes Fallar report a definition that ends too soon.
  int Numero() const { return static_cast<int>(siguiente_) + 1; }
  // The position of the entry Tomar gave last.
  int Anterior() const { return static_cast<int>(siguiente_); }

  // The result is false in both cases, so a caller can report and leave in one return statement.
  bool Fallar(int entrada, const CString& por_que) {
    if (entrada > static_cast<int>(entradas_.size()))
      error_->Format("la definici\xF3n termina antes de tiempo: %s",
                     por_que.GetString());
    else
      error_->Format("entrada %d: %s", entrada, por_que.GetString());
    return false;
  }
  // Blames the entry Tomar gave last. For an entry that was merely looked at, pass Numero() to the
  // other overload.
  bool Fallar(const CString& por_que) { return Fallar(Anterior(), por_que); }

 private:
  std::vector<const CString*> entradas_;
  size_t siguiente_ = 0;
  CString* error_;
};

CString Recortado(CString s) {
  s.Trim();
  return s;
}

// A decimal integer: optional sign, then 1 to 9 digits, blanks around.
bool Entero(const CString& texto, int* valor) {
  std::string s = Recortado(texto).Std();
  size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
  // A lone "-" fails the first test. Nine digits reach at most 999999999, which fits an int, so
  // the conversion below cannot throw. On refusal *valor keeps its old value, which is what leaves
  // the header defaults intact.
  if (s.size() == i || s.size() - i > 9) return false;
  if (s.find_first_not_of("0123456789", i) != std::string::npos) return false;
  *valor = std::stoi(s);
  return true;
}

bool EsEncabezado(const CString& e, const char* titulo) {
  return Recortado(e) == titulo;
}

bool EsCierre(const CString& e) { return Recortado(e) == "EJECUTAR_MAQUINA"; }

// The defaults mean "not given". Required counts start at -1, which the later check for negatives
// refuses; inicial starts at -2 because -1 is a legal value, a machine with no initial state. The
// fields that start at 0 may be left out.
struct CEncabezado {
  int tipo = -1, traductor = 0, estados = -1, alfabeto = -1, transiciones = -1,
      finales = -1, cintas = -1, inicial = -2, modulos = -1, traduccion = 0;
  CString topePila;
};

// One reading of one definition: the cursor does not rewind, so an object serves for a single call
// of Leer. Each section method expects the cursor at its heading, consumes its own entries and
// leaves the cursor at the next heading.
class CLecturaDefinicion {
 public:
  CLecturaDefinicion(const CStringList& d, CMaquinaMotor* m, CString* error)
      : l_(d, error), m_(m), bytes_(0) {
    // Total length of the text, used to judge whether the announced number of states is plausible.
    for (const CString& e : d) bytes_ += e.GetLength();
  }

  bool Leer() {
    if (!Encabezado()) return false;
    if (!Alfabeto()) return false;
    if (m_->tipo == kMaquinaTuring) {
      // Tapes must come before transitions: their number sets the width of a transition and their
      // names check the arguments of a call.
      if (!Cintas() || !Transiciones() || !Finales() || !Traduccion() ||
          !Modulos())
        return false;
    } else {
      if (!CintaEntrada() || !Transiciones() || !Finales() || !Traduccion())
        return false;
    }
    if (!l_.Fin() && EsCierre(l_.Mirar())) l_.Tomar();
    if (!l_.Fin()) {
      // The extra entry is taken first so that the one-argument Fallar names it and not the one
      // before.
      l_.Tomar();
      return l_.Fallar("sobra tras la \xFAltima secci\xF3n");
    }
    return ResolverLlamadas();
  }

 private:
  bool Encabezado() {
    // The header ends at the first heading or at the closing entry. Keys may come in any order,
    // blank entries are skipped, and a repeated key keeps its last value.
    while (!l_.Fin() && Recortado(l_.Mirar()).Left(1) != "#" &&
           !EsCierre(l_.Mirar())) {
      CString e = Recortado(l_.Tomar());
      if (e.IsEmpty()) continue;
      int corte = e.FindOneOf(" \t");
      CString clave = corte < 0 ? e : e.Left(corte);
      CString valor = corte < 0 ? CString() : Recortado(e.Mid(corte));
      // Handled apart because its value is a symbol's text, not a number.
      if (clave == "TOPE_PILA") {
        h_.topePila = valor;
        continue;
      }
      // Known keys whose values are not kept; without this line they would be refused as unknown.
      if (clave == "NO_TRADUCIR" || clave == "DESAPILAR" || clave == "BLANCO")
        continue;
      int* destino = clave == "TIPO"           ? &h_.tipo
                     : clave == "TRADUCTOR"    ? &h_.traductor
                     : clave == "ESTADOS"      ? &h_.estados
                     : clave == "ALFABETO"     ? &h_.alfabeto
                     : clave == "TRANSICIONES" ? &h_.transiciones
                     : clave == "FINALES"      ? &h_.finales
                     : clave == "TRADUCCION"   ? &h_.traduccion
                     : clave == "CINTAS"       ? &h_.cintas
                     : clave == "INICIAL"      ? &h_.inicial
                     : clave == "MODULOS"      ? &h_.modulos
                                               : nullptr;
      if (!destino)
        return l_.Fallar("palabra clave desconocida \xAB" + clave + "\xBB");
      if (!Entero(valor, destino))
        return l_.Fallar(clave + " no lleva un n\xFAmero (\xAB" + valor +
                         "\xBB)");
    }
    // A missing key has no entry of its own, so the checks below name the entry where the header
    // stopped.
    const int entrada = l_.Numero();
    if (h_.tipo < 0 || h_.tipo > 2)
      return l_.Fallar(entrada, "falta TIPO 0, 1 o 2 en la cabecera");
    m_->tipo = h_.tipo;
    m_->traductor = h_.traductor != 0 && m_->tipo != kMaquinaTuring;
    const bool turing = m_->tipo == kMaquinaTuring;
    struct Exigido {
      const char* clave;
      int valor;
    };
    // Counts that do not apply to this type are replaced by 0, so leaving them out is no error:
    // FINALES for a Turing machine, CINTAS and MODULOS for the other two.
    for (Exigido x :
         {Exigido{"ESTADOS", h_.estados}, Exigido{"ALFABETO", h_.alfabeto},
          Exigido{"TRANSICIONES", h_.transiciones},
          Exigido{"FINALES", turing ? 0 : h_.finales},
          Exigido{"CINTAS", turing ? h_.cintas : 0},
          Exigido{"MODULOS", turing ? h_.modulos : 0}})
      if (x.valor < 0)
        return l_.Fallar(entrada, CString("falta ") + x.clave +
                                      " (un n\xFAmero de 0 en adelante)");
    if (h_.inicial == -2)
      return l_.Fallar(entrada, "falta INICIAL en la cabecera");
    // Every state of a machine shows in some entry, apart from isolated
    // ones; a count far beyond what the entries could describe is refused
    // before anything is sized by it.
    if (static_cast<long long>(h_.estados) > 1024 + 16 * bytes_)
      return l_.Fallar(entrada,
                       "ESTADOS " + Texto(h_.estados) +
                           ": m\xE1s estados de los que la definici\xF3n "
                           "puede describir");
    m_->estados = h_.estados;
    // Sized after the bound above. A definition of 100 characters may declare up to 1024 + 16 *
    // 100 = 2624 states.
    m_->finales.assign(static_cast<size_t>(h_.estados), 0);
    // With 0 states the one value that passes is -1.
    if (h_.inicial < -1 || h_.inicial >= h_.estados)
      return l_.Fallar(entrada, "INICIAL " + Texto(h_.inicial) +
                                    " no es un estado (hay " +
                                    Texto(h_.estados) + ")");
    m_->inicial = h_.inicial;
    // Without TOPE_PILA the text is empty and gives kSimboloVacio, an empty stack. Any other text
    // is the first one added to the table and takes number 1, ahead of the alphabet.
    if (m_->tipo == kMaquinaPila) m_->topePila = m_->Simbolo(h_.topePila);
    return true;
  }

  static CString Texto(long long n) { return CString(std::to_string(n)); }

  bool Titulo(const char* titulo) {
    if (l_.Fin())
      return l_.Fallar(l_.Numero(), CString("falta la secci\xF3n ") + titulo);
    CString e = l_.Tomar();
    if (!EsEncabezado(e, titulo))
      return l_.Fallar(CString("se esperaba la secci\xF3n ") + titulo +
                       (l_.Anterior() > 0
                            ? CString(" y dice \xAB") + Recortado(e) + "\xBB"
                            : CString()));
    return true;
  }

  // n entries of a section announced by the count `cuenta`; the entry after
  // them must not be one more of them.
  bool Contadas(const char* seccion, const char* cuenta, int n,
                bool (CLecturaDefinicion::*una)(const CString&)) {
    for (int i = 0; i < n; ++i) {
      // A leading "#" is taken as the next heading, so a short section is caught before its
      // neighbour is consumed. Here i is the number of entries already read: with a count of 3 and
      // two entries present, the message says 2 against 3.
      if (l_.Fin() || Recortado(l_.Mirar()).Left(1) == "#")
        return l_.Fallar(l_.Numero(), CString("la secci\xF3n ") + seccion +
                                          " tiene " + Texto(i) +
                                          " entradas y " + cuenta + " dice " +
                                          Texto(n));
      if (!(this->*una)(l_.Tomar())) return false;
    }
    if (!l_.Fin() && Recortado(l_.Mirar()).Left(1) != "#" &&
        !EsCierre(l_.Mirar()))
      return l_.Fallar(l_.Numero(), CString("la secci\xF3n ") + seccion +
                                        " tiene m\xE1s entradas de las " +
                                        Texto(n) + " que " + cuenta + " dice");
    return true;
  }

  bool Alfabeto() {
    return Titulo("#ALFABETO:") &&
           Contadas("#ALFABETO:", "ALFABETO", h_.alfabeto,
                    &CLecturaDefinicion::SimboloDelAlfabeto);
  }
  // A repeated symbol stays repeated in alfabeto, under the same number.
  bool SimboloDelAlfabeto(const CString& e) {
    m_->alfabeto.push_back(m_->Simbolo(e));
    return true;
  }

  bool CintaEntrada() {
    if (!Titulo("#CINTA ENTRADA")) return false;
    int n = 0;
    // The first entry of the section is the length; the entries it announces follow.
    if (!Entero(l_.Tomar(), &n) || n < 0)
      return l_.Fallar("la cinta de entrada no empieza por su longitud");
    return Contadas("#CINTA ENTRADA", "su longitud", n,
                    &CLecturaDefinicion::SimboloDeEntrada);
  }
  bool SimboloDeEntrada(const CString& e) {
    int s = m_->Simbolo(e);
    // The length counts entries, not symbols: a length of 3 with "a", "€" and "b" is accepted and
    // leaves two symbols in entrada.
    if (s != kSimboloVacio) m_->entrada.push_back(s);
    return true;
  }

  bool Cintas() {
    if (!Titulo("#CINTAS:")) return false;
    for (int t = 0; t < h_.cintas; ++t) {
      if (l_.Fin() || Recortado(l_.Mirar()).Left(1) == "#")
        return l_.Fallar(l_.Numero(), "la secci\xF3n #CINTAS: tiene " +
                                          Texto(t) + " cintas y CINTAS dice " +
                                          Texto(h_.cintas));
      std::vector<CString> c = CamposTab(l_.Tomar());
      int n = 0;
      if (c.size() != 2 || !Entero(c[1], &n) || n < 0)
        return l_.Fallar("una cinta es su nombre, un tabulador y su longitud");
      m_->cintas.push_back({Recortado(c[0]), {}});
      // Cells are appended as they are seen, so a huge announced length reserves nothing and fails
      // at the first missing cell.
      for (int i = 0; i < n; ++i) {
        if (l_.Fin() || Recortado(l_.Mirar()).Left(1) == "#")
          return l_.Fallar(l_.Numero(), "la cinta \xAB" + Recortado(c[0]) +
                                            "\xBB tiene menos celdas que las " +
                                            Texto(n) + " que anuncia");
        // Blank cells are kept, unlike in the input tape, because dropping one would shift the
        // cells after it.
        m_->cintas.back().celdas.push_back(m_->Simbolo(l_.Tomar()));
      }
    }
    if (!l_.Fin() && Recortado(l_.Mirar()).Left(1) != "#")
      return l_.Fallar(l_.Numero(),
                       "la secci\xF3n #CINTAS: tiene m\xE1s entradas "
                       "que las cintas que CINTAS dice");
    return true;
  }

  bool Transiciones() {
    return Titulo("#TRANSICIONES") &&
           Contadas("#TRANSICIONES", "TRANSICIONES", h_.transiciones,
                    &CLecturaDefinicion::Transicion);
  }

  // Reads a state index into *e and checks it against the declared states, so Encabezado must have
  // run. With 3 states it accepts 0 to 2, and also -1 when ninguno allows "no state".
  bool Estado(const CString& campo, const char* que, bool ninguno, int* e) {
    if (!Entero(campo, e))
      return l_.Fallar(CString(que) + " \xAB" + Recortado(campo) +
                       "\xBB no es un n\xFAmero de estado");
    if ((*e == -1 && ninguno) || (*e >= 0 && *e < m_->estados)) return true;
    return l_.Fallar(CString(que) + " " + Texto(*e) +
                     (*e == -1 ? CString(": el estado no existe")
                               : " fuera de 0.." + Texto(m_->estados - 1)));
  }

  static bool RestoVacio(const std::vector<CString>& c, size_t desde) {
    for (size_t i = desde; i < c.size(); ++i)
      if (!Recortado(c[i]).IsEmpty()) return false;
    return true;
  }

  bool Transicion(const CString& e) {
    std::vector<CString> c = CamposTab(e);
    switch (m_->tipo) {
      case kMaquinaFinita: {
        if (c.size() != 4)
          return l_.Fallar(
              "una transici\xF3n de un aut\xF3mata finito tiene "
              "cuatro campos");
        CTransicionFinita t;
        if (!Estado(c[0], "origen", false, &t.origen) ||
            !Estado(c[1], "destino", false, &t.destino))
          return false;
        // A symbol that is not in the alphabet section is not refused; the table gives it a new
        // number.
        t.simbolo = m_->Simbolo(c[2]);
        t.salida = Recortado(c[3]);
        // Both ways of writing an empty translation end as "", so users of salida have one case to
        // test.
        if (t.salida == kVacio) t.salida.Empty();
        m_->finitas.push_back(t);
        return true;
      }
      case kMaquinaPila:
        return Regla(c);
      default:
        return TransicionTuring(c);
    }
  }

  // Symbols of a count field and the symbols after it.
  bool Lista(const std::vector<CString>& c, size_t* i, const char* que,
             std::vector<int>* simbolos) {
    int n = 0;
    if (*i >= c.size() || !Entero(c[*i], &n) || n < 0)
      return l_.Fallar(CString("falta la cantidad de s\xEDmbolos ") + que);
    ++*i;
    // Compared with the fields that remain before any is read. The index is at most c.size() here,
    // so the subtraction cannot wrap around.
    if (static_cast<size_t>(n) > c.size() - *i)
      return l_.Fallar(CString("faltan s\xEDmbolos ") + que);
    for (int k = 0; k < n; ++k) simbolos->push_back(m_->Simbolo(c[(*i)++]));
    // An empty list may be written as its 0 followed by one empty field. That field must be
    // skipped, or the next list would try to read it as its count.
    if (n == 0 && *i < c.size() && c[*i].IsEmpty()) ++*i;
    return true;
  }

  bool Regla(const std::vector<CString>& c) {
    if (c.size() < 5)
      return l_.Fallar(
          "una regla de pila tiene origen, entrada, tope, "
          "destino y sus listas");
    CReglaMotor r;
    if (!Estado(c[0], "origen", false, &r.origen) ||
        !Estado(c[3], "destino", false, &r.destino))
      return false;
    r.entrada = m_->Simbolo(c[1]);
    r.tope = m_->Simbolo(c[2]);
    // The lists start at field 4. For the fields 0, a, Z, 1, 2, A, Z, 0 and an empty one, the
    // first list reads its count 2 and takes fields 5 and 6; the second reads 0 at field 7 and
    // skips field 8, so nothing is left over.
    size_t i = 4;
    if (!Lista(c, &i, "a apilar", &r.apilar) ||
        !Lista(c, &i, "de salida", &r.salida))
      return false;
    if (!RestoVacio(c, i)) return l_.Fallar("la regla tiene campos de m\xE1s");
    m_->reglas.push_back(std::move(r));
    return true;
  }

  bool TransicionTuring(const std::vector<CString>& c) {
    const size_t t = m_->cintas.size();
    // Origin, destination, one read symbol per tape, then a pair of written symbol and move per
    // tape. Two tapes make 8 fields: reads at 2 and 3, writes at 4 and 6, moves at 5 and 7.
    const size_t campos = 2 + 3 * t;
    // An empty line of the file leaves a column of empty cells.
    if (Recortado(c[0]) == "-1" && RestoVacio(c, 1)) return true;
    if (c.size() < campos || !RestoVacio(c, campos))
      return l_.Fallar("una transici\xF3n con " + Texto(t) + " cintas tiene " +
                       Texto(campos) + " campos");
    CTransicionTuring x;
    x.llamada = -1;
    x.destino = -1;
    if (!Estado(c[0], "origen", false, &x.origen)) return false;
    CString destino = Recortado(c[1]);
    if (destino.Left(1) == "@") {
      if (!Llamada(destino)) return false;
      // Llamada has just appended its record, so the last index is this transition's call; destino
      // stays -1.
      x.llamada = static_cast<int>(m_->llamadas.size()) - 1;
    } else if (destino.IsEmpty()) {
      return l_.Fallar("la transici\xF3n no tiene estado siguiente");
    } else if (!Estado(destino, "destino", false, &x.destino)) {
      return false;
    }
    for (size_t k = 0; k < t; ++k) x.lee.push_back(m_->Simbolo(c[2 + k]));
    for (size_t k = 0; k < t; ++k) {
      x.escribe.push_back(m_->Simbolo(c[2 + t + 2 * k]));
      CString m = Recortado(c[3 + t + 2 * k]);
      if (m == "D") {
        x.mueve.push_back(1);
      } else if (m == "I") {
        x.mueve.push_back(-1);
      } else if (m == "N") {
        x.mueve.push_back(0);
      } else {
        return l_.Fallar("movimiento \xAB" + m + "\xBB de la cinta " +
                         Texto(static_cast<long long>(k) + 1) +
                         ": se esperaba D, I o N");
      }
    }
    m_->turing.push_back(std::move(x));
    return true;
  }

  // "@Nombre(a,b[,c],(cinta,...))" with state indices.
  bool Llamada(const CString& texto) {
    const CString forma =
        "llamada \xAB" + texto + "\xBB: se esperaba @Nombre(a,b,c,(cintas))";
    int p = texto.Find('(');
    if (p < 0 || texto.Right(2) != "))") return l_.Fallar(forma);
    // Drops the name and the outer parentheses. "@M(1,2,(A,B))" leaves "1,2,(A,B)", with q at 4;
    // the states are then "1" and "2", and the tape list is "A,B".
    CString dentro = texto.Mid(p + 1, texto.GetLength() - p - 2);
    int q = dentro.Find('(');
    if (q < 0) return l_.Fallar(forma);
    CLlamadaMotor ll;
    ll.modulo = -1;
    ll.estados[0] = ll.estados[1] = ll.estados[2] = -1;
    std::vector<CString> estados;
    int inicio = 0;
    // Only commas before the inner parenthesis separate states. Each state needs its comma, so the
    // text between the last one and the parenthesis must be blank.
    for (int coma; (coma = dentro.Find(',', inicio)) >= 0 && coma < q;
         inicio = coma + 1)
      estados.push_back(dentro.Mid(inicio, coma - inicio));
    if (!Recortado(dentro.Mid(inicio, q - inicio)).IsEmpty() ||
        estados.size() > 3 || estados.empty())
      return l_.Fallar(forma);
    // A state left blank or not written keeps the -1 set above, the same as an explicit -1.
    for (size_t i = 0; i < estados.size(); ++i)
      if (!Recortado(estados[i]).IsEmpty() &&
          !Estado(estados[i], "estado de la llamada", true, &ll.estados[i]))
        return false;
    CString args = dentro.Mid(q + 1, dentro.GetLength() - q - 2);
    inicio = 0;
    for (;;) {
      int coma = args.Find(',', inicio);
      CString a = Recortado(coma < 0 ? args.Mid(inicio)
                                     : args.Mid(inicio, coma - inicio));
      // Blank names are skipped, so "()" is a call without tape arguments.
      if (!a.IsEmpty()) {
        bool hay = false;
        for (const CCintaMotor& c : m_->cintas) hay = hay || c.nombre == a;
        if (!hay)
          return l_.Fallar("la llamada nombra la cinta \xAB" + a +
                           "\xBB, que la m\xE1quina no tiene");
        ll.argumentos.push_back(a);
      }
      if (coma < 0) break;
      inicio = coma + 1;
    }
    // nombres_ and llamadas grow together, one element each, so that index i means the same call
    // in both. The module index must wait because #MODULOS is read after the transitions; the
    // entry number is kept for the message.
    nombres_.push_back({Recortado(texto.Mid(1, p - 1)), l_.Anterior()});
    m_->llamadas.push_back(std::move(ll));
    return true;
  }

  bool Finales() {
    if (!Titulo("#FINALES:")) return false;
    if (m_->tipo != kMaquinaTuring)
      return Contadas("#FINALES:", "FINALES", h_.finales,
                      &CLecturaDefinicion::Final);
    // A Turing machine has exactly one entry here, a state or -1 for none, whatever the header
    // says about FINALES.
    int f = 0;
    if (!Estado(l_.Tomar(), "estado final", true, &f)) return false;
    if (f >= 0) m_->finales[static_cast<size_t>(f)] = 1;
    return true;
  }
  bool Final(const CString& e) {
    int f = 0;
    if (!Estado(e, "estado final", false, &f)) return false;
    // Finals are flags per state, so a state listed twice has the same effect as once.
    m_->finales[static_cast<size_t>(f)] = 1;
    return true;
  }

  // The translation alphabet: the engine has no use for it.
  bool Traduccion() {
    if (!Titulo("#TRADUCCION")) return false;
    // Entries are skipped without checking their number, up to the next heading or the closing
    // entry, where the caller goes on.
    while (!l_.Fin() && Recortado(l_.Mirar()).Left(1) != "#" &&
           !EsCierre(l_.Mirar()))
      l_.Tomar();
    return true;
  }

  bool Modulos() {
    if (!Titulo("#MODULOS")) return false;
    for (int i = 0; i < h_.modulos; ++i) {
      // In this last section a leading "#" does not end the list, unlike in the counted sections.
      // Entries beyond the count are refused later, by Leer.
      if (l_.Fin() || EsCierre(l_.Mirar()))
        return l_.Fallar(l_.Numero(),
                         "la secci\xF3n #MODULOS tiene " + Texto(i) +
                             " entradas y MODULOS dice " + Texto(h_.modulos));
      CString e = l_.Tomar();
      int tab = e.Find('\t');
      if (tab < 0)
        return l_.Fallar(
            "un subm\xF3"
            "dulo es su nombre, un tabulador y su "
            "archivo");
      // Split at the first tab, so the file part may contain others; trimming removes the
      // separator itself.
      m_->modulos.push_back({Recortado(e.Left(tab)), Recortado(e.Mid(tab))});
    }
    return true;
  }

  bool ResolverLlamadas() {
    for (size_t i = 0; i < nombres_.size(); ++i) {
      // The first module with the name wins when two share it. An index still at -1 after the
      // search means that no name matched.
      for (size_t k = 0; k < m_->modulos.size(); ++k)
        if (m_->modulos[k].nombre == nombres_[i].nombre) {
          m_->llamadas[i].modulo = static_cast<int>(k);
          break;
        }
      if (m_->llamadas[i].modulo < 0)
        return l_.Fallar(nombres_[i].entrada,
                         "la llamada nombra el subm\xF3"
                         "dulo \xAB" +
                             nombres_[i].nombre +
                             "\xBB, que no est\xE1 en #MODULOS");
    }
    return true;
  }

  struct CNombreLlamada {
    CString nombre;
    int entrada;
  };

  CLector l_;
  CMaquinaMotor* m_;
  long long bytes_;
  CEncabezado h_;
  std::vector<CNombreLlamada> nombres_;
};

}  // namespace

// Number 0 must be taken before any other text comes in, because kSimboloVacio is 0. The empty
// text shares that number but has no entry in textos_, so Texto(0) gives the mark.
CTablaSimbolos::CTablaSimbolos() {
  textos_.push_back(kVacio);
  indice_[kVacio] = kSimboloVacio;
  indice_[""] = kSimboloVacio;
}

// The new number is the position the text takes in textos_, so numbers are dense and do not change
// later. In a fresh table "a", " b " and "a" give 1, 2 and 1.
int CTablaSimbolos::Simbolo(const CString& texto) {
  CString t = Recortado(texto);
  auto it = indice_.find(t);
  if (it != indice_.end()) return it->second;
  int n = static_cast<int>(textos_.size());
  textos_.push_back(t);
  indice_.emplace(t, n);
  return n;
}

// Unlike Simbolo, this leaves the table as it is, so a lookup of an unknown text does not create a
// symbol.
int CTablaSimbolos::Buscar(const CString& texto) const {
  auto it = indice_.find(Recortado(texto));
  return it == indice_.end() ? -1 : it->second;
}

// Gives the lowest marked state; the reader marks at most one for a Turing machine.
int CMaquinaMotor::FinalTuring() const {
  for (size_t i = 0; i < finales.size(); ++i)
    if (finales[i]) return static_cast<int>(i);
  return -1;
}

// *error is written on failure and left untouched on success. After false, *maquina may hold the
// sections read so far and must not be run or read into again.
bool LeerDefinicion(const CStringList& definicion, CMaquinaMotor* maquina,
                    CString* error) {
  return CLecturaDefinicion(definicion, maquina, error).Leer();
}
