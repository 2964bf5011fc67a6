// `tramora ejecutar` and `tramora motor`: machines run on words, and the
// engine's end of the execution exchange on standard input and output.
// This file's external interface is the two subcommands' entry points,
// declared in cli/comandos.h.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>

#include "alfabeto/udalfabeto.h"
#include "cli/comandos.h"
#include "motor/intercambio.h"
#include "motor/motor.h"
#include "plataforma/archivo.h"
#include "plataforma/texto.h"

namespace {

// Submodule files read as `definicion` reads machine files: a relative
// path names a file beside the machine that calls it.
class CFuenteArchivos : public CFuenteSubmodulos {
 public:
  // Resolves a submodule's file and reads its definition. Success fills definicion and puts the
  // absolute path in clave; failure returns false with the reason in error. The host reports file
  // problems by throwing CErrorCli, so it is caught here and turned into the return value that
  // this interface uses.
  bool Definicion(const CString& archivo, const CString& origen,
                  CStringList* definicion, CString* clave,
                  CString* error) override {
    std::string ruta = archivo.Std();
    const std::string desde = origen.Std();
    // Only a relative path is changed, and only when the caller's path has a directory: from
    // "/m/a.QX", "sub/b.QX" becomes "/m/sub/b.QX". The +1 keeps the slash. With no slash in origen
    // the path is left as it is.
    if (!ruta.empty() && ruta[0] != '/' && desde.find('/') != std::string::npos)
      ruta = desde.substr(0, desde.rfind('/') + 1) + ruta;
    try {
      std::string absoluta;
      DefinicionDeArchivo(ruta, definicion, &absoluta);
      *clave = CString(absoluta);
      return true;
    } catch (const CErrorCli& e) {
      // The host's messages are UTF-8; the engine's texts Windows-1252.
      *error = AWindows1252Tolerante(e.mensaje);
      return false;
    }
  }

  // Runs inside the catch above, so it must not let a second CErrorCli out: a message that does
  // not convert is passed on with its bytes unchanged.
  static CString AWindows1252Tolerante(const std::string& utf8) {
    try {
      return AWindows1252(utf8, "mensaje");
    } catch (const CErrorCli&) {
      return CString(utf8);
    }
  }
};

// Memory comes in MiB and is kept in bytes, so 64 becomes 67108864; the other two limits pass
// through unchanged.
CLimitesMotor Limites(long long pasos, long long memoria, int anidamiento) {
  CLimitesMotor l;
  l.pasos = pasos;
  l.memoria = memoria * 1024 * 1024;
  l.anidamiento = anidamiento;
  return l;
}

// Turns the engine's name for the limit that stopped a run into the user's text, with the value in
// force. The shift by 20 undoes the multiplication in Limites, so the user sees the MiB given. An
// unknown name is returned as it came.
std::string Limite(const CString& limite, const CLimitesMotor& l) {
  const std::string que = AUtf8(limite);
  if (que == "pasos")
    return "límite de pasos (" + std::to_string(l.pasos) + ")";
  if (que == "memoria")
    return "límite de memoria (" + std::to_string(l.memoria >> 20) + " MiB)";
  if (que == "anidamiento")
    return "límite de anidamiento de submódulos (" +
           std::to_string(l.anidamiento) + ")";
  return que;
}

}  // namespace

// The file is read as it is scanned: of its lines only the state names are
// kept.
std::vector<CString> NombresDeEstados(const std::string& ruta) {
  // The result stays empty for an unknown machine type, negative counts or a read failure;
  // CEjecutor then shows states by number.
  std::vector<CString> r;
  try {
    CFile archivo(ruta.c_str(), CFile::modeRead);
    CArchive ar(&archivo, CArchive::load);
    CLectorLineas lector(&ar);
    // Skips to the line (from 0); false when the file ends before it.
    auto Hasta = [&](long long linea) {
      // Moves forward only: a line already passed is not returned to, so callers must ask for
      // lines in ascending order.
      while (lector.LineasLeidas() < linea && lector.QuedanLineas())
        lector.Ignorar();
      return lector.QuedanLineas();
    };
    const CString tipo = lector.LeerValor();
    if (tipo == "Finito" || tipo == "Pila") {
      // Six lines a state record, its name the second.
      const int n = lector.LeerNumero();
      const long long primera = (tipo == "Pila" ? 8 : 6) + 1;
      // A file that ends early gives fewer names than n, which the caller notices by comparing the
      // count with the machine's number of states.
      for (int i = 0; i < n && Hasta(primera + 6LL * i + 1); ++i)
        r.push_back(lector.LeerValor());
      return r;
    }
    if (tipo != "Maquina de Turing") return r;
    // The two initialisers run left to right, so n takes the first number in the file and t the
    // second.
    const int n = lector.LeerNumero(), t = lector.LeerNumero();
    lector.Ignorar();
    const int cintas = lector.LeerNumero();
    if (n < 0 || t < 0 || cintas < 0) return r;
    // The transitions' rows follow the states, the tapes and two headings;
    // a row names its state in field 1 and the next state after the tapes'
    // three fields each.
    const long long desde = 9LL + n + cintas;
    // With two tapes the next state is field 8: field 1 is the state and fields 2 to 7 belong to
    // the tapes.
    const size_t destino = 3 * static_cast<size_t>(cintas) + 2;
    // The set drops repeats and sorts, so a name's index in the result is its place in CString
    // order, not the order of the rows.
    std::set<CString> nombres;
    for (int i = 0; i < t && Hasta(desde + i); ++i) {
      const std::vector<CString> campos = CamposTab(lector.LeerCruda());
      for (size_t k : {size_t{1}, destino}) {
        // A short row simply lacks its next state; its other field still counts.
        if (k >= campos.size()) continue;
        CString c = campos[k];
        c.Trim();
        // Blank fields and names that begin with '@' are not taken as states.
        if (!c.IsEmpty() && c[0] != '@') nombres.insert(c);
      }
    }
    r.assign(nombres.begin(), nombres.end());
  } catch (CException* e) {
    // The exception arrives as a pointer and must be released with Delete. Names gathered before
    // the failure are dropped, so the caller gets a full scan or nothing.
    e->Delete();
    return {};
  }
  return r;
}

namespace {

// A trace shows the input, the stack and each tape up to this many symbols
// from the head (the stack from its top): each line, and the time to make
// it, stay bounded however long the word.
constexpr size_t kVentana = 20;

// Indexed by the machine's tipo, so the order must follow the engine's type constants.
const char* const kTipos[] = {"autómata finito", "autómata de pila",
                              "máquina de Turing"};

// One run of the subcommand. Correr() loads the machine and prepares the engine; Palabra cuts each
// word into symbols, and the private Correr runs it and reports it twice, as text lines and as
// JSON. nombres_, limites_ and alfabeto_ are set once before the first word, while resultados_ and
// codigo_ build up over the words.
class CEjecutor {
 public:
  CEjecutor(const COpcionesEjecutar& o, CSalida* salida)
      : o_(o), salida_(salida) {}

  void Correr() {
    CStringList definicion;
    std::string ruta;
    DefinicionDeArchivo(o_.archivo, &definicion, &ruta, salida_);
    CString error;
    if (!LeerDefinicion(definicion, &maquina_, &error))
      throw CErrorCli{kSalidaArchivo,
                      "la definición de «" + Utf8Saneado(o_.archivo) +
                          "» no se puede ejecutar: " + AUtf8(error),
                      ""};
    // Can be checked only now, because the machine's type comes from the definition just read.
    if (o_.aceptar == "pila-vacia" && maquina_.tipo != kMaquinaPila)
      throw CErrorCli{kSalidaUso,
                      "--aceptar pila-vacia es solo para autómatas de pila",
                      ""};
    // The engine is given pointers to two members and the machine's resolved path, so maquina_ and
    // fuente_ must stay in place while motor_ lives.
    motor_.reset(new CMotor(&maquina_, &fuente_, CString(ruta)));
    nombres_ = NombresDeEstados(ruta);
    // Names are used only if there is one for each state. A Turing machine state that no
    // transition mentions makes the count fall short, and then the whole list is dropped rather
    // than label states wrongly.
    if (static_cast<int>(nombres_.size()) != maquina_.estados) nombres_.clear();
    limites_ = Limites(o_.limitePasos, o_.limiteMemoria, o_.limiteAnidamiento);
    motor_->SetLimites(limites_);
    motor_->SetPilaVacia(o_.aceptar == "pila-vacia");
    // A trace is asked for when it may be shown, and also for transducers and pushdown automata,
    // the same machines whose "salida" is reported after each run.
    motor_->SetRecorrido(o_.pasos || salida_->json || maquina_.traductor ||
                         maquina_.tipo == kMaquinaPila);
    // Comes after the settings above and before the first word, so a machine that cannot be
    // prepared stops the command with no result reported.
    if (!motor_->Preparar(&error))
      throw CErrorCli{kSalidaArchivo,
                      "«" + Utf8Saneado(o_.archivo) + "»: " + AUtf8(error), ""};
    // Builds the symbol list that words are cut with. Empty texts and a lone 0x80, the empty word
    // mark, are left out because they consume nothing of a word. If nothing remains, Palabra takes
    // each byte as a symbol.
    for (const CString& s : maquina_.alfabeto.empty()
                                ? std::vector<CString>()
                                : Textos(maquina_.alfabeto))
      if (!s.IsEmpty() && s != "\x80") alfabeto_.AddTail(s);

    salida_->datos.Con("archivo", CJson::Texto(Utf8Saneado(o_.archivo)))
        .Con("tipo", CJson::Texto(kTipos[maquina_.tipo]));
    resultados_ = CJson::Lista();
    bool alguna = false;
    // An empty argument counts as a word: it runs the machine on the empty word and keeps the run
    // on its own input below from happening.
    for (const std::string& p : o_.palabras) {
      Palabra(p);
      alguna = true;
    }
    if (!o_.archivoPalabras.empty()) {
      std::ifstream archivo;
      std::istream* entrada = &std::cin;
      if (o_.archivoPalabras != "-") {
        archivo.open(o_.archivoPalabras, std::ios::binary);
        if (!archivo)
          throw CErrorCli{
              kSalidaArchivo,
              "no se puede leer «" + Utf8Saneado(o_.archivoPalabras) + "»", ""};
        entrada = &archivo;
      }
      std::string linea;
      // Each line is a word and a blank line is the empty word, while the final line end adds
      // none: "ab\n\nba\n" gives ab, the empty word and ba. The file is opened in binary, so a
      // '\r' before the line end is removed here.
      while (std::getline(*entrada, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        Palabra(linea);
        alguna = true;
      }
    }
    // Reached when there are no word arguments and the word file, if given, has no lines. The null
    // pointer makes the engine run on the input that the machine itself carries.
    if (!alguna) Correr(nullptr, "(cinta de la máquina)", CJson());
    salida_->datos.Con("resultados", std::move(resultados_));
    salida_->codigo = codigo_;
  }

 private:
  std::vector<CString> Textos(const std::vector<int>& simbolos) const {
    std::vector<CString> r;
    for (int s : simbolos) r.push_back(maquina_.Texto(s));
    return r;
  }

  // A state as the trace shows it: its name when the file gives them.
  std::string NombreDeEstado(int estado) const {
    // An index outside the list, as when nombres_ was cleared, falls back to the number.
    if (estado >= 0 && static_cast<size_t>(estado) < nombres_.size())
      return AUtf8(nombres_[static_cast<size_t>(estado)]);
    return "estado " + std::to_string(estado);
  }

  // Keeps the most serious exit code whatever the order of the words: usage error, then undecided,
  // then rejected, then accepted. One undecided word among rejected ones leaves kSalidaIndeciso.
  void Peor(int codigo) {
    auto rango = [](int c) {
      return c == kSalidaUso ? 3 : c == kSalidaIndeciso ? 2 : c == kSalidaNo;
    };
    if (rango(codigo) > rango(codigo_)) codigo_ = codigo;
  }

  // One word: cut into the machine's symbols, then run.
  void Palabra(const std::string& texto) {
    // A CErrorCli from this conversion is not caught here and ends the whole command, unlike a
    // word that does not cut, which is reported below before going on to the next.
    CString w = AWindows1252(texto, "la palabra");
    std::vector<int> simbolos;
    // The empty word and the lone mark both leave simbolos empty, which is still a word: Correr
    // gets a pointer to an empty vector, not null.
    if (!(w.IsEmpty() || w == "\x80")) {
      if (alfabeto_.IsEmpty()) {
        for (int i = 0; i < w.GetLength(); ++i)
          simbolos.push_back(maquina_.Simbolo(CString(w[i])));
      } else {
        CStringList corte;
        int cortes = CCortesAlfabeto::ContarCortes(&alfabeto_, w, &corte);
        // Only a single possible cut is accepted, since two could give different runs. With the
        // alphabet {a, ab, b}, "ab" is refused because it reads as a·b and as ab.
        if (cortes != CCortesAlfabeto::CORTES_UNO) {
          const std::string por_que =
              cortes == CCortesAlfabeto::CORTES_NINGUNO
                  ? "no se puede cortar en símbolos del alfabeto "
                  : "admite más de un corte en símbolos del alfabeto ";
          std::string alfabeto;
          for (const CString& s : alfabeto_)
            alfabeto += (alfabeto.empty() ? "" : ", ") + AUtf8(s);
          const std::string m =
              "«" + Corto(texto) + "» " + por_que + "{" + alfabeto + "}";
          // The word still gets its own line and JSON entry, so the results keep one entry for
          // each word in order.
          salida_->Linea(Corto(texto) + ": " + m);
          resultados_.Agregar(CJson::Objeto()
                                  .Con("palabra", CJson::Texto(Corto(texto)))
                                  .Con("error", CJson::Texto(m)));
          std::fprintf(stderr, "tramora: %s\n", m.c_str());
          Peor(kSalidaUso);
          return;
        }
        for (const CString& s : corte) simbolos.push_back(maquina_.Simbolo(s));
      }
    }
    Correr(&simbolos, Corto(texto), CJson());
  }

  // The word as shown: long words are cut short.
  static std::string Corto(const std::string& texto) {
    if (texto.empty()) return "€";
    // Lengths are in bytes of UTF-8: 30 two-byte letters are shown whole and 31 are shortened.
    if (texto.size() <= 60) return texto;
    std::string r = texto.substr(0, 40);
    while (!r.empty() && (static_cast<unsigned char>(r.back()) & 0xC0) == 0x80)
      r.pop_back();
    return r + "… (" + std::to_string(texto.size()) + " bytes)";
  }

  // Joins the symbols of [desde, hasta) with spaces. cinta chooses who names them: the engine for
  // tape symbols, the machine for input and stack symbols.
  std::string Simbolos(const std::vector<int>& s, size_t desde, size_t hasta,
                       bool cinta) const {
    std::string r;
    for (size_t i = desde; i < hasta; ++i)
      r += (r.empty() ? "" : " ") +
           AUtf8(cinta ? motor_->Texto(s[i]) : maquina_.Texto(s[i]));
    return r;
  }

  // The input with the head's symbol in brackets ("[]" past the end), at
  // most kVentana symbols on each side ("…" where it is cut).
  std::string Entrada(const std::vector<int>& w, int posicion) const {
    // posicion must lie in 0..w.size(); w.size() is the head past the end. For 60 symbols and
    // position 30, desde is 10 and hasta is 51: twenty symbols on each side of the bracketed one
    // and a cut mark at both ends.
    const size_t p = static_cast<size_t>(posicion);
    const size_t desde = p > kVentana ? p - kVentana : 0;
    const size_t hasta = std::min(w.size(), p + 1 + kVentana);
    std::string r = desde > 0 ? "…" : "";
    const std::string antes = Simbolos(w, desde, p, false);
    if (!antes.empty()) r += (r.empty() ? "" : " ") + antes;
    r += (r.empty() ? "" : " ") + std::string("[") +
         (p < w.size() ? AUtf8(maquina_.Texto(w[p])) : "") + "]";
    if (p + 1 < hasta) r += " " + Simbolos(w, p + 1, hasta, false);
    if (hasta < w.size()) r += " …";
    return r;
  }

  // The stack, top first: the symbols the window holds, then how many
  // more.
  std::string Pila(const CConfiguracion& k) const {
    if (k.altura == 0) return "€";
    std::string r = Simbolos(k.pila, 0, k.pila.size(), false);
    // altura is the full height while pila holds only the window, so a stack of 25 with a window
    // of 20 ends in "(+5)".
    if (k.altura > k.pila.size())
      r += " … (+" + std::to_string(k.altura - k.pila.size()) + ")";
    return r;
  }

  // Cell i stands at tape position primera + i and cabeza is a position on that same scale: with
  // primera -2 and cabeza 0 the third cell is bracketed. A head outside the stored cells gets no
  // brackets.
  std::string Cinta(const CCintaFinal& c) const {
    std::string r;
    for (size_t i = 0; i < c.celdas.size(); ++i) {
      const bool cabeza = c.primera + static_cast<long long>(i) == c.cabeza;
      r += (i ? " " : "") + std::string(cabeza ? "[" : "") +
           AUtf8(motor_->Texto(c.celdas[i])) + (cabeza ? "]" : "");
    }
    return AUtf8(c.nombre) + ": " + r;
  }

  // cabeza is a tape position, not an index into celdas; a reader subtracts primera to find the
  // cell.
  CJson CintaJson(const CCintaFinal& c) const {
    std::vector<std::string> celdas;
    for (int s : c.celdas) celdas.push_back(AUtf8(motor_->Texto(s)));
    return CJson::Objeto()
        .Con("nombre", CJson::Texto(AUtf8(c.nombre)))
        .Con("primera", CJson::Numero(c.primera))
        .Con("cabeza", CJson::Numero(c.cabeza))
        .Con("celdas", CJson::ListaTextos(celdas));
  }

  // Runs one word and adds its verdict, output, final tapes and trace to both reports. A null
  // palabra means the machine's own input, so w, which is used only to draw the trace, is then
  // taken from maquina_.entrada.
  void Correr(const std::vector<int>* palabra, const std::string& mostrada,
              CJson) {
    CEjecucion e = motor_->Ejecutar(palabra);
    const std::vector<int>& w = palabra ? *palabra : maquina_.entrada;
    std::string linea = mostrada + ": " + TextoVeredicto(e.veredicto);
    if (e.veredicto == kIndecidida)
      linea += " (" + Limite(e.limite, limites_) + ")";
    salida_->Linea(linea);
    CJson r = CJson::Objeto()
                  .Con("palabra", CJson::Texto(mostrada))
                  .Con("veredicto", CJson::Texto(TextoVeredicto(e.veredicto)));
    if (e.veredicto == kIndecidida)
      r.Con("limite", CJson::Texto(Limite(e.limite, limites_)));
    r.Con("pasos_dados", CJson::Numero(e.pasosDados));
    if (maquina_.traductor || maquina_.tipo == kMaquinaPila) {
      // Output counts only for an accepted word. Otherwise the JSON field is still there but holds
      // an empty CJson, which tells "no output" from an empty output.
      const bool hay = e.veredicto == kAceptada;
      if (maquina_.traductor)
        salida_->Linea("  salida: " +
                       (hay ? (e.salida.IsEmpty() ? "€" : AUtf8(e.salida))
                            : std::string("(ninguna)")));
      r.Con("salida", hay ? CJson::Texto(AUtf8(e.salida)) : CJson());
    }
    if (maquina_.tipo == kMaquinaTuring) {
      CJson cintas = CJson::Lista();
      for (const CCintaFinal& c : e.cintas) {
        salida_->Linea("  " + Cinta(c));
        cintas.Agregar(CintaJson(c));
      }
      r.Con("cintas", std::move(cintas));
    }
    // Asking for the steps is not enough: the engine must also have kept a trace for this run.
    if (o_.pasos && e.conRecorrido) {
      CJson recorrido = CJson::Lista();
      // Calls back with each configuration and the step that led to it. A negative paso is the
      // starting configuration, which has no transition; since paso + 1 is printed, -1 shows as 0.
      // Other values index e.pasos.
      motor_->Recorrer(
          e, palabra,
          [&](const CConfiguracion& k, int paso) {
            std::string t = "  " + std::to_string(paso + 1) + ". " +
                            NombreDeEstado(k.estado);
            CJson j =
                CJson::Objeto()
                    .Con("paso", CJson::Numero(paso + 1))
                    .Con("transicion",
                         paso < 0
                             ? CJson()
                             : CJson::Numero(e.pasos[static_cast<size_t>(paso)]
                                                 .transicion))
                    .Con("estado", CJson::Numero(k.estado))
                    .Con("nombre", CJson::Texto(NombreDeEstado(k.estado)));
            if (maquina_.tipo != kMaquinaTuring) {
              t += "   " + Entrada(w, k.posicion);
              j.Con("posicion", CJson::Numero(k.posicion));
            }
            if (maquina_.tipo == kMaquinaPila) {
              t += "   pila: " + Pila(k);
              std::vector<std::string> p;
              // The list holds the window only; "altura" gives the real height.
              for (int x : k.pila) p.push_back(AUtf8(maquina_.Texto(x)));
              j.Con("pila", CJson::ListaTextos(p))
                  .Con("altura",
                       CJson::Numero(static_cast<long long>(k.altura)));
            }
            if (maquina_.tipo == kMaquinaTuring) {
              CJson cintas = CJson::Lista();
              for (const CCintaFinal& c : k.cintas) {
                t += "   " + Cinta(c);
                cintas.Agregar(CintaJson(c));
              }
              j.Con("cintas", std::move(cintas));
            }
            // A value of 0 or more is the verdict of a submodule call made in this step; a
            // negative one adds no field.
            if (paso >= 0 && e.pasos[static_cast<size_t>(paso)].llamada >= 0)
              j.Con("llamada",
                    CJson::Texto(TextoVeredicto(static_cast<CVeredicto>(
                        e.pasos[static_cast<size_t>(paso)].llamada))));
            salida_->Linea(t);
            recorrido.Agregar(std::move(j));
          },
          kVentana);
      r.Con("recorrido", std::move(recorrido));
    }
    resultados_.Agregar(std::move(r));
    // An undecided run has its own exit code, so scripts can tell it from a rejection.
    Peor(e.veredicto == kAceptada    ? kSalidaBien
         : e.veredicto == kRechazada ? kSalidaNo
                                     : kSalidaIndeciso);
  }

  const COpcionesEjecutar& o_;
  CSalida* salida_;
  CMaquinaMotor maquina_;
  CFuenteArchivos fuente_;
  // Declared after maquina_ and fuente_ so that it is destroyed before the objects it points to.
  std::unique_ptr<CMotor> motor_;
  CLimitesMotor limites_;
  CStringList alfabeto_;
  std::vector<CString> nombres_;
  CJson resultados_;
  int codigo_ = kSalidaBien;
};

}  // namespace

// Gives the caller its own reader through the interface, so CFuenteArchivos stays private to this
// file.
std::unique_ptr<CFuenteSubmodulos> FuenteDeArchivos() {
  return std::unique_ptr<CFuenteSubmodulos>(new CFuenteArchivos());
}

void ComandoEjecutar(const COpcionesEjecutar& o, CSalida* salida) {
  CEjecutor(o, salida).Correr();
}

void ComandoMotor(const COpcionesMotor& o) {
  // Declaration order matters: destruction runs backwards, so the server goes before its archives,
  // and these before the files they use.
  CFile entrada(STDIN_FILENO), salida(STDOUT_FILENO);
  CArchive lee(&entrada, CArchive::load), escribe(&salida, CArchive::store);
  CFuenteArchivos fuente;
  CServidorMotor servidor(&lee, &escribe, &fuente);
  servidor.SetLimites(
      Limites(o.limitePasos, o.limiteMemoria, o.limiteAnidamiento));
  servidor.SetPilaVacia(o.aceptar == "pila-vacia");
  servidor.Servir();
  // Closing writes out what the archive still buffers, while the output file is open.
  escribe.Close();
}
