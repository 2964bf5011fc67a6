// The subcommands on finite automata: their options, the reading of their
// machines, and their results as a table, a saved automaton, a drawing or
// JSON.
// This file's external interface is cli/operaciones.h.
#include "cli/operaciones.h"

#include <cstdio>
#include <memory>

#include "cli/notacion.h"
#include "cli/tabla.h"
#include "expreg/ptreetoken.h"
#include "operaciones/operaciones.h"
#include "visualaf/visualaf.h"

namespace {

// Help text for OPERACION. The same six words stand again in the IsMember check of Agregar, and
// Ejecutar branches on them, so a new operation has to be added in all three places. If it takes
// two machines, the count in Ejecutar needs it as well.
const char kOperaciones[] =
    "complemento, interseccion, union, diferencia, sin-vacias o podar";

// One machine of the command line, as read.
struct CMaquina {
  std::string nombre;  // the file or the expression, for messages (UTF-8)
  std::unique_ptr<CVisualAF> af;
};

// Two routes to one result: an expression goes through the token tree and its automaton, a file
// through LeerAutomataGuardado. The alphabet cuts text on the expression route only; for files it
// comes in later, through opciones.alfabeto in Ejecutar.
CMaquina Cargar(bool esExpresion, const std::string& texto,
                const std::vector<CString>& alfabeto, CSalida* salida) {
  CMaquina m;
  m.nombre = "«" + Utf8Saneado(texto) + "»";
  if (esExpresion) {
    for (const std::string& a : AvisosDeNotacion(texto, alfabeto))
      salida->Aviso(a);
    std::unique_ptr<PTreeToken> arbol = LeerExpresion(texto, alfabeto);
    int n = 0;
    // The tree belongs to this block and is destroyed at the return, while the automaton lives on
    // in m.af.
    m.af.reset(arbol->GetAutomata(n));
    if (!m.af)
      throw CErrorCli{kSalidaUso, "la expresión no da ningún autómata", ""};
    return m;
  }
  m.af = LeerAutomataGuardado(texto, salida);
  // A missing initial state is only a warning: the operations still run, on a machine that accepts
  // nothing.
  if (!m.af->GetEstadoInicial())
    salida->Aviso(m.nombre + " no tiene estado inicial; su lenguaje es vacío");
  return m;
}

// A failed operation as the error that ends the command.
[[noreturn]] void Fallo(int estado, long long limite) {
  // Running out of states gets the undecided exit code because a larger --limite may still give an
  // answer. Any other status ends in the message about the broken transition, so a new status in
  // the library needs its own branch here.
  if (estado == kLimiteAlcanzado)
    throw CErrorCli{kSalidaIndeciso,
                    "se alcanzó el límite de " + std::to_string(limite) +
                        " estados sin terminar; --limite permite más",
                    ""};
  throw CErrorCli{kSalidaArchivo,
                  "una transición del autómata nombra un estado que no existe",
                  ""};
}

// Whether every symbol of the automata has one character: their words are
// then written with the symbols side by side.
bool DeUnCaracter(const std::vector<CMaquina>& maquinas) {
  // One longer symbol in either machine is enough for false, since comparar prints words of both
  // in the same style. With the symbols a, b and ab, the text "ab" could otherwise be one symbol
  // or two. Labels are examined besides the alphabet.
  for (const CMaquina& m : maquinas) {
    for (const CString& s : *m.af->GetAlfabeto())
      if (s.GetLength() > 1) return false;
    // The list holds untyped pointers; the cast relies on every element being a CVisualTransicion.
    for (void* p : *m.af->GetTransiciones())
      for (const CString& s : static_cast<CVisualTransicion*>(p)->etiquetas)
        if (s.GetLength() > 1) return false;
  }
  return true;
}

// For the word a, b, c this gives "abc" when juntas is true and "a · b · c" when it is not. The
// empty word gets a visible mark, because an empty line would look like missing output.
std::string Texto(const CPalabraAF& w, bool juntas) {
  if (w.empty()) return "\xCE\xB5";  // ε
  std::string r;
  for (size_t i = 0; i < w.size(); ++i)
    r += (i && !juntas ? " \xC2\xB7 " : "") + AUtf8(w[i]);
  return r;
}

// Keeps the symbols as a list beside the display text, so that a program need not split the text
// again. The symbols ab and c give ["ab","c"] with "ab · c"; the empty word gives an empty list
// with "ε".
CJson Json(const CPalabraAF& w, bool juntas) {
  std::vector<std::string> simbolos;
  for (const CString& s : w) simbolos.push_back(AUtf8(s));
  return CJson::Objeto()
      .Con("simbolos", CJson::ListaTextos(simbolos))
      .Con("texto", CJson::Texto(Texto(w, juntas)));
}

// The result automaton: saved and drawn where asked, shown as its table.
// The table streams: its text is written as it is made, its JSON made as it
// is printed.
void Mostrar(std::shared_ptr<CVisualAF> r,
             const COrdenesOperaciones::Opciones& o, CSalida* salida) {
  // The layout is computed only when a file is going to hold it. This comes before the table, so a
  // failure raised here ends the command before any table line is written.
  if (!o.guardar.empty() || !o.dibujo.empty()) {
    Disponer(r.get(), kMaquinaFinita, o.disposicion);
    GuardarYDibujar(r.get(), o.guardar, o.dibujo);
  }
  if (!salida->json) {
    // Set ahead of the first Linea call, so that the whole table is streamed rather than only its
    // tail.
    salida->directa = true;
    EscribirTabla(r.get(), [&](const std::string& l) { salida->Linea(l); });
  }
  // TablaJson receives the shared pointer because its rows are produced when main prints the JSON,
  // long after this function has returned; a plain pointer would dangle by then. In text mode the
  // table is not built a second time.
  salida->datos.Con("estados", CJson::Numero(r->GetEstados()->GetCount()))
      .Con("automata", salida->json ? TablaJson(r) : CJson())
      .Con("guardado", o.guardar.empty() ? CJson() : CJson::Texto(o.guardar))
      .Con("dibujo", o.dibujo.empty() ? CJson() : CJson::Texto(o.dibujo));
}

// A validator: an empty result accepts the value, other text is the reason for refusal. The length
// and digit tests come before std::stoll, which would throw on an empty or non-numeric text; 18
// digits still fit a long long. "007" passes as 7, while "-1" and "+5" fail because a sign is not
// a digit.
std::string Entero(const std::string& v, long long minimo, long long maximo) {
  const bool bien = !v.empty() && v.size() <= 18 &&
                    v.find_first_not_of("0123456789") == std::string::npos &&
                    std::stoll(v) >= minimo && std::stoll(v) <= maximo;
  return bien ? ""
              : "«" + v + "» no es un número entero de " +
                    std::to_string(minimo) + " a " + std::to_string(maximo);
}

}  // namespace

// Builds one subcommand in stages and returns early for those that need fewer options. All
// subcommands write into the same o_, which works because main demands exactly one of them per
// run; an option that a subcommand lacks leaves its field at the default. The pointers in the
// returned Orden belong to the parser.
COrdenesOperaciones::Orden COrdenesOperaciones::Agregar(
    const CFabricaOrdenes& f, const std::string& nombre,
    const std::string& descripcion, bool resultado) {
  Orden r;
  r.app = f.suborden(nombre, descripcion);
  // Added ahead of ARCHIVO because positionals are filled in the order of their definition: in
  // "operar union a.QX b.QX" the first word must go to OPERACION and the others to the files.
  if (nombre == "operar")
    r.app
        ->add_option("OPERACION", o_.operacion,
                     std::string("La operación: ") + kOperaciones)
        ->required()
        ->check(CLI::IsMember({"complemento", "interseccion", "union",
                               "diferencia", "sin-vacias", "podar"}))
        ->type_name("");
  // Not marked as required, since the machines may all come from -e; Ejecutar checks the total.
  r.archivos = r.app
                   ->add_option("ARCHIVO", o_.archivos,
                                "Autómata finito guardado (.QX o máquina)")
                   ->type_name("");
  // Each -e takes one value. Without that, "-e a+b x.QX" would swallow x.QX as a second
  // expression.
  r.expresiones = r.app
                      ->add_option("-e,--expresion", o_.expresiones,
                                   "Una expresión regular en lugar de un "
                                   "archivo (puede repetirse)")
                      ->allow_extra_args(false)
                      ->type_name("EXPR");
  f.alfabeto(r.app, &o_.alfabeto,
             "Símbolos en que se cortan las expresiones, que se agregan "
             "además al alfabeto de cada autómata; separados por comas");
  if (nombre == "tabla") return r;
  r.app
      ->add_option("--limite", o_.limite,
                   "Máximo de estados que se construyen; por omisión " +
                       std::to_string(COpcionesAF::kLimite))
      ->check(
          [](const std::string& v) { return Entero(v, 1, 1000000000000LL); })
      ->type_name("N");
  // What follows concerns a resulting automaton; comparar and palabras stop here, as they answer
  // with text.
  if (!resultado) return r;
  r.app->add_flag("--parcial", o_.parcial,
                  "Sin los estados desde los que no se acepta ninguna "
                  "palabra (un autómata determinista queda incompleto)");
  // minimizar already names its states q0, q1, ... so the flag would have nothing to change.
  if (nombre != "minimizar")
    r.app->add_flag("--renombrar", o_.renombrar,
                    "Nombra los estados q0, q1, ... en su orden (nombres "
                    "cortos para el dibujo)");
  r.app
      ->add_option("--guardar", o_.guardar,
                   "Guarda el autómata resultante (archivo .QX)")
      ->type_name("ARCHIVO.QX");
  r.app
      ->add_option("-o,--dibujo", o_.dibujo,
                   "Dibujo del autómata resultante: .svg, .png, .pdf, o .dot "
                   "(el grafo para Graphviz)")
      ->check([](const std::string& ruta) { return ValidarDibujo(ruta); })
      ->type_name("DIBUJO");
  AgregarOpcionDisposicion(r.app, &o_.disposicion);
  return r;
}

// Must run before the command line is parsed. The options keep the addresses of the fields of o_,
// so this object has to stay in place until parsing ends; its deleted copy operations help to
// ensure that.
void COrdenesOperaciones::Registrar(const CFabricaOrdenes& f) {
  determinizar_ = Agregar(
      f, "determinizar",
      "Construye el autómata determinista de un autómata o una expresión "
      "(construcción por subconjuntos) y escribe su tabla de transiciones",
      true);
  minimizar_ = Agregar(
      f, "minimizar",
      "Construye el autómata determinista mínimo, con estados q0, q1, ... en "
      "orden canónico, y escribe su tabla",
      true);
  comparar_ = Agregar(
      f, "comparar",
      "Dice si dos lenguajes son iguales, si uno incluye al otro o ninguno, "
      "con la primera palabra que está en uno y no en el otro (salida 0 si "
      "son iguales, 3 si no)",
      false);
  operar_ = Agregar(f, "operar",
                    "Complemento, intersección, unión o diferencia de "
                    "autómatas o expresiones; también quita los movimientos "
                    "vacíos (sin-vacias) o los estados inútiles (podar)",
                    true);
  palabras_ = Agregar(
      f, "palabras",
      "Escribe las primeras palabras aceptadas (de menor a mayor largo y en "
      "orden alfabético) o cuántas hay de cada largo",
      false);
  // The default of 10 is applied in Ejecutar and not stored here: cantidad has to remain -1 to
  // show that -n was absent, which changes what --largo does.
  palabras_.app
      ->add_option("-n,--cantidad", o_.cantidad,
                   "Cuántas palabras escribir; por omisión 10")
      ->check([](const std::string& v) { return Entero(v, 0, 1000000); })
      ->type_name("K");
  palabras_.app
      ->add_option("--largo", o_.largo,
                   "Cuenta las palabras de cada largo de 0 a L (con -n, "
                   "escribe solo palabras de hasta L símbolos)")
      ->check([](const std::string& v) { return Entero(v, 0, 100000); })
      ->type_name("L");
  tabla_ = Agregar(f, "tabla",
                   "Escribe la tabla de transiciones de un autómata o una "
                   "expresión",
                   false);
}

// Collects the operands, checks their number, loads them and then takes one of three ways out:
// comparar, palabras, or an automaton that goes to Mostrar.
bool COrdenesOperaciones::Ejecutar(CSalida* salida) {
  const Orden* orden = nullptr;
  // The null test covers a call made before Registrar, when no subcommand exists yet.
  for (const Orden* x :
       {&determinizar_, &minimizar_, &comparar_, &operar_, &palabras_, &tabla_})
    if (x->app && x->app->parsed()) orden = x;
  if (!orden) return false;
  const std::string nombre = orden->app->get_name();

  // The machines in the order given, files and expressions mixed.
  std::vector<std::pair<bool, std::string>> dadas;
  size_t archivo = 0, expresion = 0;
  // Each entry of the parse order takes the next unused value of its option. "a.QX -e a*" gives
  // the file first and the expression second, and "-e a* a.QX" the reverse. The order matters to
  // diferencia and to the first and second language of comparar.
  for (const CLI::Option* op : orden->app->parse_order()) {
    if (op == orden->archivos && archivo < o_.archivos.size())
      dadas.emplace_back(false, o_.archivos[archivo++]);
    if (op == orden->expresiones && expresion < o_.expresiones.size())
      dadas.emplace_back(true, o_.expresiones[expresion++]);
  }
  // o_.operacion is filled by operar alone and is empty elsewhere, so its value can be tested
  // without looking at nombre.
  size_t esperadas = 1;
  if (nombre == "comparar" || o_.operacion == "interseccion" ||
      o_.operacion == "union" || o_.operacion == "diferencia")
    esperadas = 2;
  if (dadas.size() != esperadas)
    throw CErrorCli{
        kSalidaUso,
        nombre + (o_.operacion.empty() ? "" : " " + o_.operacion) +
            (esperadas == 1 ? " lleva un autómata" : " lleva dos autómatas") +
            " (archivo o -e EXPR); se dieron " + std::to_string(dadas.size()),
        ""};
  bool hayExpresion = false;
  for (const auto& d : dadas) hayExpresion |= d.first;
  const std::vector<CString> simbolos =
      AlfabetoDeUsuario(o_.alfabeto, "--alfabeto", hayExpresion);
  std::vector<CMaquina> m;
  for (const auto& d : dadas)
    m.push_back(Cargar(d.first, d.second, simbolos, salida));

  // opciones keeps only the address of this list, so it must live as long as the calls that use
  // opciones.
  CStringList extra;
  for (const CString& s : simbolos) extra.AddTail(s);
  COpcionesAF opciones;
  // Zero means that --limite was not given, as its validator refuses values below 1; the library's
  // default then stays.
  if (o_.limite > 0) opciones.limite = o_.limite;
  opciones.completo = !o_.parcial;
  opciones.renombrar = o_.renombrar;
  opciones.alfabeto = &extra;
  int estado = kOperacionHecha;
  // Borrowed pointers into m. b is null with a single machine, and only the branches for which two
  // were demanded above use it.
  CVisualAF* a = m[0].af.get();
  CVisualAF* b = m.size() > 1 ? m[1].af.get() : nullptr;

  if (nombre == "comparar") {
    CComparacionAF c;
    if (OperacionesAF::Comparar(a, b, &c, opciones, &estado) < 0)
      Fallo(estado, opciones.limite);
    const bool juntas = DeUnCaracter(m);
    // Indexed by the value of c.relacion, so the order of these texts must follow the enumerators
    // of CComparacionAF.
    static const char* const kRelacion[] = {"iguales", "primero_incluido",
                                            "segundo_incluido", "distintos"};
    switch (c.relacion) {
      case CComparacionAF::kIguales:
        salida->Linea("Los dos lenguajes son iguales.");
        break;
      case CComparacionAF::kPrimeroIncluido:
        salida->Linea("El lenguaje de " + m[0].nombre +
                      " está incluido en el de " + m[1].nombre +
                      ", que tiene más palabras.");
        break;
      case CComparacionAF::kSegundoIncluido:
        salida->Linea("El lenguaje de " + m[1].nombre +
                      " está incluido en el de " + m[0].nombre +
                      ", que tiene más palabras.");
        break;
      case CComparacionAF::kDistintos:
        salida->Linea("Ninguno de los dos lenguajes incluye al otro.");
        break;
    }
    // The flag decides, not the length of the word: an empty soloPrimero is a real answer when the
    // languages differ in the empty word.
    if (c.haySoloPrimero)
      salida->Linea("Solo en " + m[0].nombre + ": " +
                    Texto(c.soloPrimero, juntas));
    if (c.haySoloSegundo)
      salida->Linea("Solo en " + m[1].nombre + ": " +
                    Texto(c.soloSegundo, juntas));
    salida->datos.Con("relacion", CJson::Texto(kRelacion[c.relacion]))
        .Con("iguales", CJson::Booleano(c.relacion == CComparacionAF::kIguales))
        .Con("solo_primero",
             c.haySoloPrimero ? Json(c.soloPrimero, juntas) : CJson())
        .Con("solo_segundo",
             c.haySoloSegundo ? Json(c.soloSegundo, juntas) : CJson());
    // Reported through codigo and not thrown, so that the comparison is still printed.
    if (c.relacion != CComparacionAF::kIguales) salida->codigo = kSalidaNo;
    return true;
  }

  if (nombre == "palabras") {
    const bool juntas = DeUnCaracter(m);
    // With neither option ten words are listed; with --largo alone the words are only counted;
    // with -n alone they are listed; with both, the list comes first and the counts after it.
    const bool contar = o_.largo >= 0;
    const bool listar = o_.cantidad >= 0 || !contar;
    if (listar) {
      std::vector<CPalabraAF> palabras;
      // Testing for >= 0 keeps "-n 0" as a request for no words instead of turning it into ten.
      if (OperacionesAF::PrimerasPalabras(
              a, o_.cantidad >= 0 ? o_.cantidad : 10, o_.largo, &palabras,
              opciones, &estado) < 0)
        Fallo(estado, opciones.limite);
      CJson lista = CJson::Lista();
      for (const CPalabraAF& w : palabras) {
        salida->Linea(Texto(w, juntas));
        lista.Agregar(Json(w, juntas));
      }
      salida->datos.Con("palabras", lista);
    }
    if (contar) {
      std::vector<std::string> cuentas;
      if (OperacionesAF::ContarPalabras(a, o_.largo, &cuentas, opciones,
                                        &estado) < 0)
        Fallo(estado, opciones.limite);
      CJson lista = CJson::Lista();
      // The position in the list is the word length. The count stays text in the JSON too: over
      // two symbols there can be 2^64 words of length 64, which no 64-bit integer holds.
      for (size_t l = 0; l < cuentas.size(); ++l) {
        salida->Linea("largo " + std::to_string(l) + ": " + cuentas[l]);
        lista.Agregar(
            CJson::Objeto()
                .Con("largo", CJson::Numero(static_cast<long long>(l)))
                .Con("cantidad", CJson::Texto(cuentas[l])));
      }
      salida->datos.Con("cuentas", lista);
    }
    return true;
  }

  std::unique_ptr<CVisualAF> r;
  // The machine moves from m to r as it was read; estado keeps its initial value and r is not
  // null, so the test below lets it through.
  if (nombre == "tabla") {
    r = std::move(m[0].af);
  } else if (nombre == "determinizar") {
    r.reset(OperacionesAF::Determinizar(a, opciones, &estado));
  } else if (nombre == "minimizar") {
    r.reset(OperacionesAF::Minimizar(a, opciones, &estado));
  } else if (o_.operacion == "complemento") {
    r.reset(OperacionesAF::Complemento(a, opciones, &estado));
  } else if (o_.operacion == "interseccion") {
    r.reset(OperacionesAF::Interseccion(a, b, opciones, &estado));
  } else if (o_.operacion == "union") {
    r.reset(OperacionesAF::Union(a, b, opciones, &estado));
  } else if (o_.operacion == "diferencia") {
    r.reset(OperacionesAF::Diferencia(a, b, opciones, &estado));
  } else if (o_.operacion == "sin-vacias") {
    r.reset(OperacionesAF::EliminarVacias(a, &estado, 1));
  } else {
    r.reset(OperacionesAF::Podar(a, &estado));
  }
  // A null result is how these operations report failure; estado then tells Fallo which one.
  if (!r) Fallo(estado, opciones.limite);
  Mostrar(std::move(r), o_, salida);
  return true;
}
