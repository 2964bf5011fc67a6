// tramora: the command-line host of the library. Parses the subcommands,
// runs one and turns its result or its failure into output and an exit code.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/comandos.h"
#include "cli/comun.h"
#include "tramora.h"

namespace {

// Options every subcommand takes besides its own.
struct COpcionesComunes {
  bool json = false;
  bool traza = false;
};

std::string Version() { return std::string("tramora ") + VersionTramora(); }

// Spanish labels for the help text.
void Traducir(CLI::App* app) {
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
  app->option_defaults()->group("Opciones");
  app->set_help_flag("-h,--help", "Muestra esta ayuda y termina");
  app->set_version_flag("--version", Version(), "Muestra la versión y termina");
}

CLI::App* Suborden(CLI::App* app, const std::string& nombre,
                   const std::string& descripcion, COpcionesComunes* comunes) {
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

// A parse error in Spanish, on one line.
std::string MensajeDeUso(const CLI::ParseError& e) {
  std::string detalle = e.what();
  if (dynamic_cast<const CLI::RequiredError*>(&e))
    return "falta un argumento obligatorio (" + detalle + ")";
  if (dynamic_cast<const CLI::ExtrasError*>(&e))
    return "sobran argumentos (" + detalle + ")";
  if (dynamic_cast<const CLI::ConversionError*>(&e) ||
      dynamic_cast<const CLI::ValidationError*>(&e))
    return "valor no válido (" + detalle + ")";
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e))
    return "número de valores incorrecto (" + detalle + ")";
  return "uso incorrecto (" + detalle + ")";
}

bool Escribir(const std::string& s) {
  return std::fwrite(s.data(), 1, s.size(), stdout) == s.size();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Herramientas de teoría de autómatas: expresiones regulares, "
      "autómatas finitos, alfabetos y definiciones de máquinas.",
      "tramora"};
  Traducir(&app);
  app.require_subcommand(1);
  app.footer(
      "Cada suborden acepta --help, --version, --json y --traza.\n"
      "Salida: 0 bien, 1 problema con un archivo, 2 error de uso o de "
      "sintaxis.");
  COpcionesComunes comunes;

  COpcionesAutomata oa;
  CLI::App* automata = Suborden(
      &app, "automata",
      "Construye el autómata finito de una expresión regular, lo dispone y "
      "escribe su descripción",
      &comunes);
  automata->add_option("EXPR", oa.expresion, "La expresión regular")
      ->required()
      ->type_name("EXPR");
  automata
      ->add_option("--alfabeto", oa.alfabeto,
                   "Símbolos en que se cortan los tramos, separados por comas")
      ->delimiter(',')
      ->allow_extra_args(false)
      ->type_name("S1,S2,...");
  automata
      ->add_option("--desde", oa.desde,
                   "Primer número de estado (e N); por omisión 0")
      ->check(CLI::Range(0, 1000000000))
      ->type_name("N");
  automata
      ->add_option("-o,--dibujo", oa.dibujo,
                   "Dibujo del autómata: .svg, .png o .pdf")
      ->type_name("DIBUJO");
  automata
      ->add_option("--guardar", oa.guardar,
                   "Guarda la descripción del autómata (archivo .QX)")
      ->type_name("ARCHIVO.QX");

  COpcionesExpresion oe;
  CLI::App* expresion = Suborden(
      &app, "expresion",
      "Escribe una expresión regular del lenguaje de un autómata guardado",
      &comunes);
  expresion
      ->add_option("ARCHIVO", oe.archivo, "Autómata finito (.QX o máquina)")
      ->required()
      ->type_name("ARCHIVO");
  expresion
      ->add_option("--formato", oe.formato,
                   "suma: S*U(T+VS*U)*; producto: S*U(T*(VS*U)*)*")
      ->check(CLI::IsMember({"suma", "producto"}))
      ->type_name("suma|producto");

  COpcionesDibujar od;
  CLI::App* dibujar =
      Suborden(&app, "dibujar", "Dibuja un autómata finito guardado", &comunes);
  dibujar->add_option("ARCHIVO", od.archivo, "Autómata finito (.QX o máquina)")
      ->required()
      ->type_name("ARCHIVO");
  dibujar->add_option("-o,--dibujo", od.dibujo, "Dibujo: .svg, .png o .pdf")
      ->required()
      ->type_name("DIBUJO");
  dibujar->add_flag("--disponer", od.disponer,
                    "Dispone el autómata de nuevo aunque el archivo traiga "
                    "su dibujo");

  COpcionesVerificar ov;
  CLI::App* verificar = Suborden(
      &app, "verificar",
      "Dice si un alfabeto es unívocamente decodificable y, si no, da la "
      "palabra ambigua más corta con sus dos cortes",
      &comunes);
  verificar->add_option("SIMBOLOS", ov.simbolos, "Los símbolos del alfabeto")
      ->type_name("S1 S2 ...");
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
  simbolos
      ->add_option("--alfabeto", os.alfabeto, "Símbolos separados por comas")
      ->required()
      ->delimiter(',')
      ->allow_extra_args(false)
      ->type_name("S1,S2,...");
  simbolos->add_option("PALABRA", os.palabra, "La palabra")
      ->required()
      ->type_name("PALABRA");

  COpcionesDefinicion of;
  CLI::App* definicion = Suborden(
      &app, "definicion",
      "Escribe la definición textual de una máquina guardada (autómata "
      "finito, de pila o máquina de Turing)",
      &comunes);
  definicion->add_option("ARCHIVO", of.archivo, "Archivo de la máquina")
      ->required()
      ->type_name("ARCHIVO");
  definicion->add_flag("--crudo", of.crudo,
                       "Escribe los bytes exactos (Windows-1252), sin "
                       "convertir");

  for (CLI::App* s : {automata, dibujar})
    s->get_option("--dibujo")->check([](const std::string& ruta) {
      return ValidarDibujo(ruta);
    });

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    Escribir(app.help());
    return kSalidaBien;
  } catch (const CLI::CallForAllHelp&) {
    Escribir(app.help("", CLI::AppFormatMode::All));
    return kSalidaBien;
  } catch (const CLI::CallForVersion& e) {
    Escribir(std::string(e.what()) + "\n");
    return kSalidaBien;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "tramora: %s\n", MensajeDeUso(e).c_str());
    std::fprintf(stderr, "Pruebe «tramora --help».\n");
    return kSalidaUso;
  }

  // The library's diagnostic trace stays quiet unless asked for.
  SetSumideroTraza(comunes.traza ? SumideroError() : SumideroTraza());

  CSalida salida;
  salida.json = comunes.json;
  try {
    if (automata->parsed()) ComandoAutomata(oa, &salida);
    if (expresion->parsed()) ComandoExpresion(oe, &salida);
    if (dibujar->parsed()) ComandoDibujar(od, &salida);
    if (verificar->parsed()) ComandoVerificar(ov, &salida);
    if (simbolos->parsed()) ComandoSimbolos(os, &salida);
    if (definicion->parsed()) ComandoDefinicion(of, &salida);
  } catch (const CErrorCli& e) {
    std::fprintf(stderr, "tramora: %s\n", e.mensaje.c_str());
    if (!e.detalle.empty()) std::fprintf(stderr, "%s\n", e.detalle.c_str());
    return e.codigo;
  } catch (CException* e) {
    std::string m = AUtf8(e->Mensaje());
    e->Delete();
    std::fprintf(stderr, "tramora: %s\n", m.c_str());
    return kSalidaArchivo;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "tramora: memoria agotada\n");
    return kSalidaArchivo;
  }
  bool bien = Escribir(salida.json ? salida.datos.Serializar() : salida.texto);
  if (std::fflush(stdout) != 0 || !bien) {
    std::fprintf(stderr, "tramora: no se pudo escribir la salida\n");
    return kSalidaArchivo;
  }
  return kSalidaBien;
}
