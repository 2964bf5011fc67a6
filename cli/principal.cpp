// tramora: the command-line host of the library. Parses the subcommands,
// runs one and turns its result or its failure into output and an exit code.
// This file's external interface is main.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/comandos.h"
#include "cli/comun.h"
#include "cli/operaciones.h"
#include "plataforma/escritura.h"
#include "tramora.h"

namespace {

// Options every subcommand takes besides its own.
struct COpcionesComunes {
  // A single instance is bound to the flags of every subcommand, and main reads it after parsing
  // whichever one was used.
  bool json = false;
  bool traza = false;
  // Offered only by subcommands that read a machine file, through the Estricto lambda in main;
  // elsewhere it stays false.
  bool estricto = false;
};

std::string Version() { return std::string("tramora ") + VersionTramora(); }

// Spanish labels for the help text.
void Traducir(CLI::App* app) {
  // Has to run before the subcommands are created, because each takes over the formatter and the
  // option defaults of its parent at that moment.
  auto f = app->get_formatter();
  f->label("Usage", "Uso");
  f->label("OPTIONS", "OPCIONES");
  f->label("SUBCOMMAND", "SUBORDEN");
  f->label("SUBCOMMANDS", "SUBÓRDENES");
  f->label("Positionals", "Argumentos");
  f->label("REQUIRED", "OBLIGATORIO");
  f->label("TEXT", "TEXTO");
  f->label("INT", "ENTERO");
  f->label("Needs", "Requiere");
  f->label("Excludes", "Excluye");
  f->column_width(34);
  // Defaults reach only the options added afterwards, so this precedes the help and version flags
  // to place them in the same group.
  app->option_defaults()->group("Opciones");
  app->set_help_flag("-h,--help", "Muestra esta ayuda y termina");
  app->set_version_flag("--version", Version(), "Muestra la versión y termina");
}

CLI::App* Suborden(CLI::App* app, const std::string& nombre,
                   const std::string& descripcion, COpcionesComunes* comunes) {
  // The parser owns the new subcommand. The common flags write through comunes, which must
  // therefore still exist when the command line is parsed.
  CLI::App* s = app->add_subcommand(nombre, descripcion);
  s->group("Subórdenes");
  s->set_help_flag("-h,--help", "Muestra esta ayuda y termina");
  s->set_version_flag("--version", Version(), "Muestra la versión y termina");
  s->add_flag("--json", comunes->json,
              "Escribe el resultado como un objeto JSON (UTF-8)");
  s->add_flag("--traza", comunes->traza,
              "Deja pasar la traza de diagnóstico de la biblioteca a la "
              "salida de errores (solo en compilaciones de depuración)");
  return s;
}

// Shown when the subcommand is missing or unknown. It is written by hand, so it must be kept in
// step with the Suborden calls in main and with COrdenesOperaciones::Registrar.
const char kSubordenes[] =
    "automata, expresion, dibujar, verificar, simbolos, definicion, "
    "ejecutar, motor, determinizar, minimizar, comparar, operar, palabras "
    "o tabla";

// The text of s before the suffix, or "" when s does not end with it.
std::string Antes(const std::string& s, const std::string& sufijo) {
  // "ARCHIVO is required" without " is required" gives "ARCHIVO". A text equal to the suffix gives
  // "" as well, so callers can take an empty result to mean that there is no name.
  if (s.size() <= sufijo.size() ||
      s.compare(s.size() - sufijo.size(), sufijo.size(), sufijo) != 0)
    return "";
  return s.substr(0, s.size() - sufijo.size());
}

// --alfabeto S1,S2,...: one comma-separated list each time it is given, so
// that it never takes the positional arguments after it; the lists of
// several add up. An empty symbol (two commas together, one at an end, an
// empty list) is refused here, for every command alike.
CLI::Option* OpcionAlfabeto(CLI::App* s, std::vector<std::string>* simbolos,
                            const std::string& descripcion) {
  // Runs during parsing, after OpcionAlfabeto has returned; hence the pointer is captured by
  // value, and the vector it points to must outlive the parse.
  auto Separar = [simbolos](const std::vector<std::string>& listas) {
    // The callback receives the lists of all occurrences together, so it builds the result from
    // nothing instead of adding to an earlier one.
    simbolos->clear();
    for (const std::string& lista : listas) {
      size_t inicio = 0;
      // n serves only the error message and starts again at 1 in each list.
      for (int n = 1;; ++n) {
        // For "a,bc" the first turn finds the comma at 1 and takes "a"; the second starts at 2,
        // finds no comma and takes "bc", as substr cuts an oversized count at the end of the text.
        // For "a," the second turn starts exactly at the end, where substr gives "" and the symbol
        // is refused as number 2.
        const size_t coma = lista.find(',', inicio);
        const std::string simbolo = lista.substr(inicio, coma - inicio);
        if (simbolo.empty())
          throw CLI::ValidationError(
              "--alfabeto: el símbolo " + std::to_string(n) + " de «" +
              Utf8Saneado(lista) + "» está vacío (¿sobra una coma?)");
        simbolos->push_back(simbolo);
        if (coma == std::string::npos) break;
        inicio = coma + 1;
      }
    }
  };
  return s
      ->add_option_function<std::vector<std::string>>("--alfabeto", Separar,
                                                      descripcion)
      ->allow_extra_args(false)
      ->type_name("S1,S2,...");
}

// A parse error in Spanish. The parser's own texts are English; the usual
// ones are said again here, the rest are quoted.
std::string MensajeDeUso(const CLI::ParseError& e, const CLI::App& app,
                         const CLI::App* suborden) {
  // Recognizes the parser's errors by their type and, where a name is needed, by fixed English
  // endings. If an ending does not match, a more general message is given, so a change of wording
  // in the library costs detail but not the message.
  const std::string m = e.what();
  if (dynamic_cast<const CLI::RequiredError*>(&e)) {
    // Without a chosen subcommand, the requirement that failed is the one for a subcommand. A
    // leftover word is then the unknown name: "tramora foo" reports «foo», while "tramora" alone
    // lists the choices.
    if (!suborden) {
      std::vector<std::string> resto = app.remaining();
      return resto.empty()
                 ? std::string("falta la suborden (") + kSubordenes + ")"
                 : "suborden desconocida «" + resto.front() + "» (use " +
                       kSubordenes + ")";
    }
    // The parser names options with their dashes and positionals without, which is what selects
    // the wording.
    const std::string nombre = Antes(m, " is required");
    if (!nombre.empty())
      return (nombre[0] == '-' ? "falta la opción " : "falta el argumento ") +
             nombre;
    return "falta un argumento obligatorio (" + m + ")";
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    // The parser's own text lists them backwards.
    std::string sobra;
    for (const std::string& a : (suborden ? suborden : &app)->remaining())
      sobra += (sobra.empty() ? "" : " ") + a;
    if (sobra.empty()) sobra = m;
    // The first leftover decides for all of them: "--foo x" is reported as an unknown option, "x
    // --foo" as surplus arguments.
    return (sobra[0] == '-' ? "opción desconocida «" : "sobra «") + sobra + "»";
  }
  // The validators' own texts are Spanish: "--opción: por qué".
  if (dynamic_cast<const CLI::ValidationError*>(&e)) return m;
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
    // The name ends at the first colon; with no colon, find gives npos and the whole text serves
    // as the name. The ending " missing" separates an absent value from a wrong number of values.
    const std::string nombre = m.substr(0, m.find(':'));
    return Antes(m, " missing").empty()
               ? "número de valores incorrecto para " + nombre
               : "falta el valor de " + nombre;
  }
  if (dynamic_cast<const CLI::ConversionError*>(&e))
    return "valor no válido (" + m + ")";
  return "uso incorrecto (" + m + ")";
}

// Checks of option values, with Spanish reasons.

// v is a decimal number of at most maxDigitos digits, no sign.
bool Digitos(const std::string& v, size_t maxDigitos) {
  // The cap on length lets callers pass the text to std::stoll or std::stoi without an overflow,
  // so it has to be tested before the conversion. Signs, blanks and the empty text are refused.
  return !v.empty() && v.size() <= maxDigitos &&
         v.find_first_not_of("0123456789") == std::string::npos;
}

// Like the validators after it, follows the parser's convention: an empty text accepts the value
// and anything else is the reason shown to the user.
std::string NumeroDeEstado(const std::string& v) {
  // Ten digits are needed for 1000000000 itself, but they also let 9999999999 through, so the
  // upper bound is compared as well.
  return Digitos(v, 10) && std::stoll(v) <= 1000000000
             ? ""
             : "«" + v + "» no es un número entero de 0 a 1000000000";
}

std::string Bytes(const std::string& v) {
  // Fifteen digits cannot exceed the stated maximum, so only the lower bound is compared; "0" and
  // "000" fail there.
  return Digitos(v, 15) && std::stoll(v) >= 1
             ? ""
             : "«" + v + "» no es un número de bytes de 1 a 999999999999999";
}

std::string Aceptar(const std::string& v) {
  return v == "final" || v == "pila-vacia"
             ? ""
             : "«" + v + "» no es final ni pila-vacia";
}

std::string Positivo(const std::string& v) {
  return Digitos(v, 15) && std::stoll(v) >= 1
             ? ""
             : "«" + v + "» no es un número de 1 a 999999999999999";
}

// The engine's options, shared by ejecutar and motor.
template <typename O>
void OpcionesDelMotor(CLI::App* s, O* o) {
  // A template because the option structs of ejecutar and motor are separate types; each needs the
  // fields aceptar, limitePasos, limiteMemoria and limiteAnidamiento. The object behind o is
  // written during parsing and must last until then.
  s->add_option("--aceptar", o->aceptar,
                "Autómatas de pila: por estado final (omisión) o por pila "
                "vacía")
      ->check(Aceptar)
      ->type_name("final|pila-vacia");
  s->add_option("--limite-pasos", o->limitePasos,
                "Pasos como mucho, submódulos incluidos; por omisión 10^7")
      ->check(Positivo)
      ->type_name("N");
  s->add_option("--limite-memoria", o->limiteMemoria,
                "Memoria de las configuraciones, en MiB; por omisión 1024")
      ->check(Positivo)
      ->type_name("MIB");
  s->add_option(
       "--limite-anidamiento", o->limiteAnidamiento,
       "Llamadas a submódulos abiertas a la vez (hasta 1000); por omisión "
       "64")
      ->check([](const std::string& v) {
        // Four digits keep std::stoi within range before the comparison with kAnidamientoMaximo.
        // The help text above states the maximum as a literal 1000, so it has to change together
        // with the constant.
        return Digitos(v, 4) && std::stoi(v) >= 1 &&
                       std::stoi(v) <= kAnidamientoMaximo
                   ? std::string()
                   : "«" + v + "» no es un número de 1 a " +
                         std::to_string(kAnidamientoMaximo);
      })
      ->type_name("N");
}

std::string Formato(const std::string& v) {
  return v == "suma" || v == "producto" ? ""
                                        : "«" + v + "» no es suma ni producto";
}

std::string FormatoDeDibujos(const std::string& v) {
  // Compared exactly, so "SVG" is refused.
  return v == "svg" || v == "png" || v == "pdf"
             ? ""
             : "«" + v + "» no es svg, png ni pdf";
}

// An error message as one printable line of UTF-8.
std::string UnaLinea(const std::string& mensaje) {
  // Line breaks become blanks one by one, so a CR LF pair leaves two. main passes its error
  // messages through here to keep each on a single line of stderr.
  std::string r = Utf8Saneado(mensaje);
  for (char& c : r)
    if (c == '\n' || c == '\r') c = ' ';
  return r;
}

// Writes the command's output and ends: a standard output that cannot take
// it all (a full disk, a closed pipe) is a file problem.
int Terminar(const std::string& s) {
  // fwrite may only fill the buffer and succeed, with a full disk showing up at the flush; both
  // results count. ferror also remembers failures of earlier writes to stdout, so a call with an
  // empty text still detects trouble in output that was already streamed.
  bool bien = std::fwrite(s.data(), 1, s.size(), stdout) == s.size();
  if (std::fflush(stdout) != 0 || !bien || std::ferror(stdout)) {
    std::fprintf(stderr, "tramora: no se pudo escribir la salida\n");
    return kSalidaArchivo;
  }
  return kSalidaBien;
}

// A termination signal removes the fresh files of unfinished writes, then
// ends the process as the signal would have.
void AlTerminar(int senal) {
  // The order matters: the files go first, and the default action must be back before raise, or
  // the signal would enter this handler again instead of ending the process. The parent then sees
  // a death by signal and not an ordinary exit. Code added here runs inside a signal handler and
  // is limited to async-signal-safe calls.
  CEscrituraSegura::QuitarTemporales();
  std::signal(senal, SIG_DFL);
  std::raise(senal);
}

void PrepararSenales() {
  for (int senal : {SIGTERM, SIGINT, SIGHUP}) std::signal(senal, AlTerminar);
  // Past a file-size limit a write fails (and is reported naming its file)
  // instead of killing the process with a partial file behind.
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

// Sets up signals and texts, registers the subcommands, parses, runs the chosen one and writes
// what it left in salida. Parsing and running have separate try blocks: errors of the first end
// with a hint to --help, errors of the second with the code that the failure carries.
int main(int argc, char** argv) {
  PrepararSenales();
  CLI::App app{
      "Herramientas de teoría de autómatas: expresiones regulares, "
      "autómatas finitos, alfabetos y definiciones de máquinas.",
      "tramora"};
  Traducir(&app);
  // Exactly one subcommand per run. The shared option fields and the row of tests that starts the
  // commands depend on it.
  app.require_subcommand(1);
  app.footer(
      "Cada suborden acepta --help, --version, --json y --traza.\n"
      "Salida: 0 bien o sí (palabra aceptada, lenguajes iguales), 1 problema "
      "con un archivo, 2 error de uso o de sintaxis, 3 un no (palabra "
      "rechazada, lenguajes distintos, ningún corte, alfabeto no "
      "unívocamente decodificable), 4 sin decidir (se "
      "alcanzó un límite).");
  COpcionesComunes comunes;

  // This and the other option structs live in main because the parser stores pointers to their
  // fields and the commands read them after parsing.
  COpcionesAutomata oa;
  CLI::App* automata = Suborden(
      &app, "automata",
      "Construye el autómata finito de una expresión regular, lo dispone y "
      "escribe un resumen y su tabla de transiciones",
      &comunes);
  // Kept in a variable because its count is needed after parsing, to tell an empty expression from
  // an absent one.
  CLI::Option* expr =
      automata
          ->add_option(
              "EXPR", oa.expresion,
              "La expresión regular; «-» la lee de la entrada estándar")
          ->type_name("");
  automata->add_option("--archivo", oa.archivo, "Lee la expresión del archivo")
      ->type_name("ARCHIVO");
  OpcionAlfabeto(automata, &oa.alfabeto,
                 "Símbolos en que se cortan los tramos, separados por comas");
  automata
      ->add_option("--desde", oa.desde,
                   "Primer número de estado (e N); por omisión 0")
      ->check(NumeroDeEstado)
      ->type_name("N");
  AgregarOpcionesDibujo(automata, &oa.imagen, false);
  automata->add_flag("--descripcion", oa.descripcion,
                     "Escribe la descripción completa (la del archivo .QX) "
                     "en lugar del resumen");

  COpcionesExpresion oe;
  CLI::App* expresion = Suborden(
      &app, "expresion",
      "Escribe una expresión regular del lenguaje de un autómata guardado",
      &comunes);
  expresion
      ->add_option("ARCHIVO", oe.archivo, "Autómata finito (.QX o máquina)")
      ->required()
      ->type_name("");
  expresion
      ->add_option("--formato", oe.formato,
                   "suma: S*U(T+VS*U)*; producto: S*U(T*(VS*U)*)*")
      ->check(Formato)
      ->type_name("suma|producto");
  expresion
      ->add_option("--maximo", oe.maximo,
                   "Longitud máxima de la expresión, en bytes; por omisión " +
                       std::to_string(kMaximoExpresion))
      ->check(Bytes)
      ->type_name("BYTES");
  OpcionAlfabeto(expresion, &oe.alfabeto,
                 "Símbolos de la expresión, separados por comas: se escriben "
                 "de modo que se lean de vuelta con este alfabeto");
  // One argument holds the whole list: "--orden q1,q2 a.QX" gives q1 and q2, and leaves a.QX for
  // ARCHIVO.
  expresion
      ->add_option("--orden", oe.orden,
                   "Estados que se eliminan primero, en este orden, "
                   "separados por comas")
      ->delimiter(',')
      ->allow_extra_args(false)
      ->type_name("E1,E2,...");
  expresion->add_flag("--pasos", oe.pasos,
                      "Muestra el autómata generalizado tras cada eliminación");
  expresion
      ->add_option("--pasos-dibujo", oe.pasosDibujo,
                   "Carpeta donde dibujar el autómata de cada paso "
                   "(paso-00.svg, paso-01.svg, ...)")
      ->type_name("CARPETA");
  expresion
      ->add_option("--pasos-formato", oe.pasosFormato,
                   "Formato de esos dibujos: svg (por omisión), png o pdf")
      ->check(FormatoDeDibujos)
      ->type_name("svg|png|pdf");
  expresion->add_flag("--crudo", oe.crudo,
                      "Escribe los bytes exactos (Windows-1252, € como "
                      "palabra vacía), sin convertir");

  COpcionesDibujar od;
  CLI::App* dibujar = Suborden(
      &app, "dibujar",
      "Dibuja una máquina guardada: autómata finito, de pila o máquina de "
      "Turing",
      &comunes);
  dibujar
      ->add_option("ARCHIVO", od.archivo,
                   "Autómata finito (.QX o máquina), de pila o máquina de "
                   "Turing")
      ->required()
      ->type_name("");
  AgregarOpcionesDibujo(dibujar, &od.imagen, true);
  dibujar->add_flag("--disponer", od.disponer,
                    "Dispone el autómata de nuevo aunque el archivo traiga "
                    "su dibujo");

  COpcionesVerificar ov;
  CLI::App* verificar = Suborden(
      &app, "verificar",
      "Dice si un alfabeto es unívocamente decodificable y, si no, da la "
      "palabra ambigua más corta con sus dos cortes",
      &comunes);
  // Optional, as the symbols may come from --alfabeto or from a file instead.
  verificar
      ->add_option("SIMBOLOS", ov.simbolos,
                   "Los símbolos del alfabeto, uno por argumento")
      ->type_name("");
  OpcionAlfabeto(verificar, &ov.alfabeto, "Símbolos separados por comas");
  verificar
      ->add_option("--archivo", ov.archivo,
                   "Lee los símbolos de un archivo UTF-8, uno por línea")
      ->type_name("ARCHIVO");

  COpcionesSimbolos os;
  CLI::App* simbolos = Suborden(
      &app, "simbolos",
      "Corta una palabra en los símbolos de un alfabeto (corte voraz de la "
      "biblioteca) y dice si hay otro corte cuando el voraz falla",
      &comunes);
  OpcionAlfabeto(simbolos, &os.alfabeto, "Símbolos separados por comas")
      ->required();
  simbolos->add_option("PALABRA", os.palabra, "La palabra")
      ->required()
      ->type_name("");

  COpcionesDefinicion of;
  CLI::App* definicion = Suborden(
      &app, "definicion",
      "Escribe la definición textual de una máquina guardada (autómata "
      "finito, de pila o máquina de Turing)",
      &comunes);
  definicion->add_option("ARCHIVO", of.archivo, "Archivo de la máquina")
      ->required()
      ->type_name("");
  definicion->add_flag("--crudo", of.crudo,
                       "Escribe los bytes exactos (Windows-1252), sin "
                       "convertir");

  COpcionesEjecutar oj;
  CLI::App* ejecutar = Suborden(
      &app, "ejecutar",
      "Ejecuta una máquina guardada (autómata finito, de pila o máquina de "
      "Turing) sobre palabras; sin palabras, sobre su propia cinta. Con "
      "--json da el veredicto, la salida y las cintas, y con --pasos "
      "también el recorrido",
      &comunes);
  // Defined before PALABRA so that the first free word is the machine file and the later ones are
  // words to run.
  ejecutar->add_option("ARCHIVO", oj.archivo, "Archivo de la máquina")
      ->required()
      ->type_name("");
  ejecutar
      ->add_option("PALABRA", oj.palabras,
                   "Palabras, cortadas en los símbolos del alfabeto de "
                   "la máquina; «€» o «» es la palabra vacía")
      ->type_name("");
  ejecutar
      ->add_option("--palabras", oj.archivoPalabras,
                   "Lee una palabra por línea de un archivo (- para la "
                   "entrada estándar)")
      ->type_name("ARCHIVO");
  ejecutar->add_flag("--pasos", oj.pasos,
                     "Muestra cada configuración del recorrido informado");
  OpcionesDelMotor(ejecutar, &oj);

  COpcionesMotor om;
  CLI::App* motor =
      Suborden(&app, "motor",
               "Atiende el intercambio de ejecución en la entrada y la salida "
               "estándar: recibe definiciones con EJECUTAR_MAQUINA y responde "
               "RESULTADO_EJECUCION",
               &comunes);
  OpcionesDelMotor(motor, &om);

  // The commands that read a machine or saved-automaton file.
  auto Estricto = [&](CLI::App* s) {
    // Returns its argument so that it can wrap Suborden in the factory given to operaciones below.
    s->add_flag("--estricto", comunes.estricto,
                "Rechaza el archivo (salida 1) si su lectura tiene que "
                "suponer algo: una línea que falta, un número mal escrito...");
    return s;
  };
  for (CLI::App* s : {expresion, dibujar, definicion, ejecutar}) Estricto(s);

  COrdenesOperaciones operaciones;
  // Registrar calls both functions at once and does not keep them, so capturing locals of main by
  // reference is enough. Through them this group gets the same common flags and the same
  // --alfabeto rules as the subcommands above.
  operaciones.Registrar(
      {[&](const std::string& nombre, const std::string& descripcion) {
         return Estricto(Suborden(&app, nombre, descripcion, &comunes));
       },
       OpcionAlfabeto});

  try {
    // Requests for help and version also arrive as exceptions. Their types derive from ParseError,
    // so their handlers must stay ahead of the general one, or "--help" would end as a usage
    // error.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // The parser hands this over to the chosen subcommand, so "tramora palabras --help" shows the
    // help of palabras.
    return Terminar(app.help());
  } catch (const CLI::CallForAllHelp&) {
    return Terminar(app.help("", CLI::AppFormatMode::All));
  } catch (const CLI::CallForVersion& e) {
    return Terminar(std::string(e.what()) + "\n");
  } catch (const CLI::ParseError& e) {
    const CLI::App* suborden = nullptr;
    // Without a filter, get_subcommands gives the ones met on the command line, so suborden stays
    // null when the error came before any was recognized. The hint then points to the general
    // help.
    for (const CLI::App* s : app.get_subcommands()) suborden = s;
    const std::string ayuda =
        suborden ? "tramora " + suborden->get_name() + " --help"
                 : std::string("tramora --help");
    std::fprintf(stderr, "tramora: %s; pruebe «%s»\n",
                 UnaLinea(MensajeDeUso(e, app, suborden)).c_str(),
                 ayuda.c_str());
    return kSalidaUso;
  }

  // The library's diagnostic trace is closed unless TRAMORA_TRAZA opened it
  // at load; --traza opens it here.
  if (comunes.traza) SetSumideroTraza(SumideroError());

  CSalida salida;
  salida.json = comunes.json;
  salida.estricto = comunes.estricto;
  try {
    // Must precede ComandoAutomata, which gets it inside oa: 'tramora automata ""' gives an empty
    // expression, which the text alone could not tell from none.
    oa.conExpresion = expr->count() > 0;
    if (automata->parsed()) ComandoAutomata(oa, &salida);
    if (expresion->parsed()) ComandoExpresion(oe, &salida);
    if (dibujar->parsed()) ComandoDibujar(od, &salida);
    if (verificar->parsed()) ComandoVerificar(ov, &salida);
    if (simbolos->parsed()) ComandoSimbolos(os, &salida);
    if (definicion->parsed()) ComandoDefinicion(of, &salida);
    if (ejecutar->parsed()) ComandoEjecutar(oj, &salida);
    // Does nothing and returns false when the subcommand is one of those tested around it.
    operaciones.Ejecutar(&salida);
    // Leaves before the common ending: standard output carries the exchange of this command, and
    // text or JSON added after it would corrupt the stream.
    if (motor->parsed()) {
      ComandoMotor(om);
      return kSalidaBien;
    }
  } catch (const CErrorCli& e) {
    // Lines gathered in salida.texto are dropped on this path, so a failed command leaves on
    // standard output only what it had already streamed. The detail is printed as it is, since it
    // may span several lines.
    std::fprintf(stderr, "tramora: %s\n", UnaLinea(e.mensaje).c_str());
    if (!e.detalle.empty()) std::fprintf(stderr, "%s\n", e.detalle.c_str());
    return e.codigo;
  } catch (CException* e) {
    // The text is copied out first because Delete ends the life of the exception object.
    std::string m = AUtf8(e->Mensaje());
    e->Delete();
    std::fprintf(stderr, "tramora: %s\n", UnaLinea(m).c_str());
    return kSalidaArchivo;
  } catch (const std::bad_alloc&) {
    // A fixed text, so that reporting needs no new string when memory has run out.
    std::fprintf(stderr, "tramora: memoria agotada\n");
    return kSalidaArchivo;
  }
  // Added last, once the command can raise no more warnings.
  if (salida.json)
    salida.datos.Con("avisos", CJson::ListaTextos(salida.avisos));
  // JSON goes out as it is made: some lists are made only as they are
  // written. A command that ran reports its own exit code (a rejected word
  // is 3).
  if (salida.json) salida.datos.Escribir(stdout);
  // In JSON mode the object has already gone to stdout and the text lines are dropped; the call
  // with an empty text remains necessary, as it flushes and finds any write error.
  const int codigo = Terminar(salida.json ? std::string() : salida.texto);
  // A failed write outranks the command's own code: a comparison that would end with 3 ends with 1
  // if its result could not be written.
  return codigo == kSalidaBien ? salida.codigo : codigo;
}
