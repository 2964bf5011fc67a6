// The subcommands on finite automata: determinizar, minimizar, comparar,
// operar, palabras and tabla. Each takes its machines as saved automata
// (.QX or machine files) or as expressions (-e EXPR), in the order given.
#ifndef TRAMORA_CLI_OPERACIONES_H_
#define TRAMORA_CLI_OPERACIONES_H_

#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

#include "cli/comandos.h"

// What the host's parser offers every group of subcommands.
struct CFabricaOrdenes {
  // A subcommand with the options that every one takes.
  std::function<CLI::App*(const std::string& nombre,
                          const std::string& descripcion)>
      suborden;
  // The --alfabeto option as the other subcommands take it.
  std::function<CLI::Option*(CLI::App*, std::vector<std::string>*,
                             const std::string& descripcion)>
      alfabeto;
};

class COrdenesOperaciones {
 public:
  COrdenesOperaciones() = default;
  COrdenesOperaciones(const COrdenesOperaciones&) = delete;
  COrdenesOperaciones& operator=(const COrdenesOperaciones&) = delete;

  void Registrar(const CFabricaOrdenes& fabrica);
  // Runs the subcommand that was parsed, when it is one of these; whether
  // one ran. Failures raise CErrorCli.
  bool Ejecutar(CSalida* salida);

  struct Opciones {
    std::vector<std::string> archivos, expresiones;
    std::vector<std::string> alfabeto;
    std::string operacion;
    long long limite = 0;
    bool parcial = false;
    bool renombrar = false;
    std::string guardar, dibujo, disposicion;
    int cantidad = -1, largo = -1;
  };

 private:
  struct Orden {
    CLI::App* app = nullptr;
    CLI::Option* archivos = nullptr;
    CLI::Option* expresiones = nullptr;
  };
  Orden Agregar(const CFabricaOrdenes& f, const std::string& nombre,
                const std::string& descripcion, bool resultado);

  Opciones o_;
  Orden determinizar_, minimizar_, comparar_, operar_, palabras_, tabla_;
};

#endif  // TRAMORA_CLI_OPERACIONES_H_
